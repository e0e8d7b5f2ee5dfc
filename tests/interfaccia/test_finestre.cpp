// Modal dialogs and the notice and delete windows without a window:
// backdrop, order, pointer and keyboard, and the buttons' requests.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "app/interfaccia/finestre_avviso.hpp"
#include "ui/glifi.hpp"
#include "ui/modali.hpp"
#include "ui/widget.hpp"
#include "ui/imgui_di_prova.hpp"

namespace carvesta::interfaccia {
namespace {

using ui::prova::DISPLAY;
using ui::prova::ImGuiDiProva;

// The helpers read what ImGui kept from the last frame, so they mean something only after a frame
// has run.
class Modali : public ui::prova::ImGuiDiProva {
protected:
    // Where the window stands in the display order (higher is in front).
    static int posto(const char* nome) {
        ImGuiContext& g = *GImGui;
        ImGuiWindow* f = ImGui::FindWindowByName(nome);
        // ImGui keeps this array from back to front, so the index itself is the height in the
        // stack.
        for (int i = 0; i < g.Windows.Size; ++i)
            if (g.Windows[i] == f) return i;
        // A window that was never created ends here too, since the lookup gives null and no entry
        // is null.
        return -1;
    }
    static bool visibile(const char* nome) {
        ImGuiWindow* f = ImGui::FindWindowByName(nome);
        // Active is not enough: ImGui keeps a new self-sizing window hidden while it measures it.
        // That is why the tests draw more than one frame before they look.
        return f && f->Active && !f->Hidden;
    }
    // The window's draw lists in the order they are painted.
    static int ordine_disegno(const char* nome) {
        // There is no draw data until a frame has been rendered; the loop's condition covers that
        // case and the unknown window alike.
        ImDrawData* dati = ImGui::GetDrawData();
        ImGuiWindow* f = ImGui::FindWindowByName(nome);
        for (int i = 0; dati && f && i < dati->CmdListsCount; ++i)
            if (dati->CmdLists[i] == f->DrawList) return i;
        return -1;
    }
    static void modale(const char* id, const char* testo) {
        // The dialog lasts as long as this object, so the label has to be drawn before the end of
        // the scope.
        ui::Modale m(id);
        ui::etichetta(testo);
    }
};

TEST_F(Modali, DueAperteInsiemeSonoDisegnateEntrambe) {
    fotogrammi(3, [] {
        modale("##uno", "Primo");
        modale("##due", "Secondo");
    });
    EXPECT_TRUE(visibile("##uno"));
    EXPECT_TRUE(visibile("##due"));
    // Each modal has a backdrop window of its own, named after the dialog with "##fondale" added.
    for (const char* fondale : {"##uno##fondale", "##due##fondale"}) {
        ImGuiWindow* f = ImGui::FindWindowByName(fondale);
        ASSERT_NE(f, nullptr) << fondale;
        EXPECT_TRUE(f->Active);
        EXPECT_FLOAT_EQ(f->Pos.x, 0.0f);
        EXPECT_FLOAT_EQ(f->Pos.y, 0.0f);
        EXPECT_FLOAT_EQ(f->Size.x, DISPLAY.x);
        EXPECT_FLOAT_EQ(f->Size.y, DISPLAY.y);
        // Black at alpha 100 from corner to corner.
        bool alto_sinistra = false, basso_destra = false;
        // Looks at the vertices really drawn and not just the window's size: the dark colour has
        // to reach both opposite corners. The comparisons allow a shape that goes past the edges.
        for (const ImDrawVert& v : f->DrawList->VtxBuffer) {
            if (v.col != IM_COL32(0, 0, 0, 100)) continue;
            alto_sinistra = alto_sinistra || (v.pos.x <= 0.0f && v.pos.y <= 0.0f);
            basso_destra = basso_destra || (v.pos.x >= DISPLAY.x && v.pos.y >= DISPLAY.y);
        }
        EXPECT_TRUE(alto_sinistra && basso_destra) << fondale;
    }
    // Painted in order: host, first backdrop, first dialog, second backdrop,
    // second dialog.
    const int ospite = ordine_disegno(ui::prova::OSPITE);
    const int f1 = ordine_disegno("##uno##fondale"), d1 = ordine_disegno("##uno");
    const int f2 = ordine_disegno("##due##fondale"), d2 = ordine_disegno("##due");
    // Together with the strict chain below, this also proves that all five were painted, because a
    // missing one would give -1.
    ASSERT_GE(ospite, 0);
    EXPECT_LT(ospite, f1);
    EXPECT_LT(f1, d1);
    EXPECT_LT(d1, f2);
    EXPECT_LT(f2, d2);
}

TEST_F(Modali, QuellaMostrataDopoNelFotogrammaStaSopra) {
    // Whichever appeared first, the one shown later in the frame is on top.
    for (const char* primo : {"##uno", "##due"}) {
        // The first dialog gets two frames alone, so it is the older window when both are shown.
        // In the second round "##due" is the older, and "##uno" must still end up behind it.
        fotogrammi(2, [&] { modale(primo, "Da solo"); });
        fotogrammi(2, [] {
            modale("##uno", "Primo");
            modale("##due", "Secondo");
        });
        // The second backdrop has to lie above the first dialog, or that dialog would still look
        // and act as if it were in front.
        EXPECT_LT(posto("##uno"), posto("##due##fondale")) << primo;
        EXPECT_LT(posto("##due##fondale"), posto("##due")) << primo;
        // Frames without dialogs close both, so that the next round starts with neither showing.
        fotogrammi(2, [] {});
    }
}

TEST_F(Modali, DialogoCentrato) {
    // The size is known only after the first frame has measured the content, so the centre is
    // checked later. The tolerance of 1 leaves room for rounding to whole pixels.
    fotogrammi(3, [] { modale("##uno", "Un messaggio"); });
    ImGuiWindow* d = ImGui::FindWindowByName("##uno");
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->Pos.x + d->Size.x * 0.5f, DISPLAY.x * 0.5f, 1.0f);
    EXPECT_NEAR(d->Pos.y + d->Size.y * 0.5f, DISPLAY.y * 0.5f, 1.0f);
}

TEST_F(Modali, IlFondalePrendeIlPuntatore) {
    // The round without the dialog proves that the click really hits the button; only then does a
    // count of 0 with the dialog mean that the backdrop took it.
    for (bool con_modale : {false, true}) {
        int clic_visti = 0;
        ui::Risposta r;
        auto corpo = [&] {
            ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
            r = ui::pulsante("Sotto");
            // Adds up over all the frames of the click, so the frame in which the button answers
            // doesn't matter.
            clic_visti += r.cliccato;
            if (con_modale) modale("##uno", "Sopra");
        };
        // The button's rectangle must be known before the click is aimed, and the dialog must
        // already be showing.
        fotogrammi(2, corpo);
        clic(centro(r.min, r.max), corpo);
        EXPECT_EQ(clic_visti, con_modale ? 0 : 1) << con_modale;
        fotogrammi(2, [] {});
    }
}

TEST_F(Modali, LaTastieraPassaAlDialogo) {
    std::string testo = "Casa";
    bool con_modale = false;
    ui::Risposta r;
    auto corpo = [&] {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        r = ui::campo_testo("##sotto", testo);
        if (con_modale) modale("##uno", "Sopra");
    };
    fotogramma(corpo);
    // Just inside the right edge, past the end of the text, which puts the caret after "Casa".
    clic(ImVec2(r.max.x - 4.0f, centro(r.min, r.max).y), corpo);
    ui::inoltra_carattere('a');
    fotogramma(corpo);
    // Proves that the field had the keyboard. Without this, unchanged text at the end would say
    // nothing about the dialog.
    ASSERT_EQ(testo, "Casaa");
    con_modale = true;
    // The dialog needs to be up and to have taken the keyboard before the next character is sent.
    fotogrammi(2, corpo);
    ui::inoltra_carattere('b');
    fotogrammi(2, corpo);
    EXPECT_EQ(testo, "Casaa");
}

TEST_F(Modali, UnClicSulFondaleLasciaLaTastieraAlDialogo) {
    auto corpo = [] { modale("##uno", "Sopra"); };
    fotogrammi(3, corpo);
    // This corner is covered by the backdrop, far from the centred dialog.
    clic(ImVec2(10.0f, 10.0f), corpo);
    fotogramma(corpo);
    ImGuiContext& g = *GImGui;
    // The window that gets the keyboard. A click normally gives it to the window under the
    // pointer, which here would be the backdrop.
    ASSERT_NE(g.NavWindow, nullptr);
    EXPECT_STREQ(g.NavWindow->Name, "##uno");
    EXPECT_TRUE(visibile("##uno"));
}

// --- The notice --------------------------------------------------------------

struct Rettangolo {
    ImVec2 min, max;
};

// Draws the real windows inside their modals. Positions are replaced at every frame while requests
// add up, so a test can click, let further frames pass and still read the answer.
class Finestre : public ui::prova::ImGuiDiProva {
protected:
    // The notice in its modal; records the requests of every frame, the
    // last button's rectangle and the left edge of the dialog's content.
    void avviso(const Avviso& a) {
        RichiesteAvviso r;
        {
            // The rectangles and the cursor are read while the dialog is still open; after this
            // scope the last item and the current window would be others.
            ui::Modale m("##avviso");
            finestra_avviso(a, r);
            ultimo_ = {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
            inizio_x_ = ImGui::GetCurrentWindow()->DC.CursorStartPos.x;
        }
        // Copied only when set, so the frames after the click, which ask for nothing, don't wipe
        // it.
        if (r.crea_cartella) crea_ = r.crea_cartella;
        ok_ = ok_ || r.ok;
    }
    void elimina(std::string_view nome) {
        SceltaEliminazione s = SceltaEliminazione::Nessuna;
        {
            ui::Modale m("##elimina");
            finestra_elimina(nome, s);
            ultimo_ = {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
        }
        // Every choice is kept, so a test can tell one answer from the same answer given twice.
        if (s != SceltaEliminazione::Nessuna) scelte_.push_back(s);
    }
    // A point inside the button to the left of the last one.
    ImVec2 penultimo() const {
        // The neighbour ends one item spacing before the last button, and 6 more lands inside it.
        // With a spacing of 8 and a last button that starts at 200, the neighbour ends at 192 and
        // the point is at 186.
        return ImVec2(ultimo_.min.x - ImGui::GetStyle().ItemSpacing.x - 6.0f, centro(ultimo_.min, ultimo_.max).y);
    }

    // Belongs to the window drawn last in the frame, whichever of the two that is.
    Rettangolo ultimo_{};
    float inizio_x_ = 0.0f;
    std::optional<std::string> crea_;
    bool ok_ = false;
    std::vector<SceltaEliminazione> scelte_;
};

struct CasoAvviso {
    const char* nome;
    std::string messaggio;
    // With a folder the notice has a second button, to the left of "OK".
    std::optional<std::string> cartella;
};

class LarghezzaAvviso : public Finestre, public ::testing::WithParamInterface<CasoAvviso> {};

TEST_P(LarghezzaAvviso, CorpoLargo460ERigheAlPiuCosi) {
    const CasoAvviso& c = GetParam();
    const Avviso a{c.messaggio, c.cartella};
    fotogrammi(3, [&] { avviso(a); });
    ImGuiWindow* d = ImGui::FindWindowByName("##avviso");
    ASSERT_NE(d, nullptr);
    // 460 of body and the dialog's margins of 8.
    EXPECT_FLOAT_EQ(d->Size.x, 460.0f + 2.0f * 8.0f);
    // "OK" comes last; it starts the row only without a folder.
    if (c.cartella)
        EXPECT_GT(ultimo_.min.x, inizio_x_ + 1.0f);
    else
        EXPECT_FLOAT_EQ(ultimo_.min.x, inizio_x_);
    // Merely showing the notice must not ask for anything.
    EXPECT_FALSE(ok_);
    EXPECT_FALSE(crea_);
}

// The name of each case becomes part of the test's name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Finestre, LarghezzaAvviso,
    ::testing::Values(CasoAvviso{"Breve", "Nessun risultato trovato.", std::nullopt},
                      CasoAvviso{"Lungo",
                                 "Salvataggio fallito: impossibile scrivere il file dell'archivio nella cartella "
                                 "condivisa, che forse non è raggiungibile in questo momento o è protetta.",
                                 std::nullopt},
                      CasoAvviso{"ConCartella", "Cartella non trovata:\nC:\\Lavori\\2024\\Casa 🏠",
                                 std::string("C:\\Lavori\\2024\\Casa 🏠")}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Finestre, RigheDelMessaggio) {
    const Avviso breve{"Cartella non trovata:", std::nullopt};
    const Avviso due_righe{"Cartella non trovata:\nC:\\Lavori", std::nullopt};
    // Both messages use the same window, so each gets a few frames for the height to settle before
    // it is read.
    fotogrammi(3, [&] { avviso(breve); });
    const float altezza_una = ImGui::FindWindowByName("##avviso")->Size.y;
    fotogrammi(3, [&] { avviso(due_righe); });
    const float altezza_due = ImGui::FindWindowByName("##avviso")->Size.y;
    // A line break in the message adds exactly one row of body text and nothing else.
    EXPECT_NEAR(altezza_due - altezza_una, ui::altezza_riga(stile::TESTO_CORPO), 1.0f);
}

struct CasoPulsantiAvviso {
    const char* nome;
    std::optional<std::string> cartella;
    bool sul_penultimo;  // "Crea cartella e apri" rather than "OK"
    bool ok;
    std::optional<std::string> crea;
};

class PulsantiAvviso : public Finestre, public ::testing::WithParamInterface<CasoPulsantiAvviso> {};

TEST_P(PulsantiAvviso, OgniPulsanteLaSuaRichiesta) {
    const CasoPulsantiAvviso& c = GetParam();
    const Avviso a{"Cartella non trovata:\nC:\\Lavori\\Casa", c.cartella};
    auto corpo = [&] { avviso(a); };
    fotogrammi(3, corpo);
    clic(c.sul_penultimo ? penultimo() : centro(ultimo_.min, ultimo_.max), corpo);
    // Both results are checked in every case, so a button that also sent the other one's request
    // would fail.
    EXPECT_EQ(ok_, c.ok);
    EXPECT_EQ(crea_, c.crea);
}

// The middle case has a folder on offer but presses "OK", which must not create it. The last one
// expects the path back unchanged, including a character outside the basic Unicode plane.
INSTANTIATE_TEST_SUITE_P(
    Finestre, PulsantiAvviso,
    ::testing::Values(CasoPulsantiAvviso{"OkSenzaCartella", std::nullopt, false, true, std::nullopt},
                      CasoPulsantiAvviso{"OkConCartella", std::string("C:\\Lavori\\Casa"), false, true, std::nullopt},
                      CasoPulsantiAvviso{"CreaCartella", std::string("C:\\Lavori\\Casa 🏠"), true, false,
                                         std::string("C:\\Lavori\\Casa 🏠")}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- The delete confirmation -------------------------------------------------

struct CasoElimina {
    const char* nome;
    bool sul_penultimo;  // "Elimina" rather than "Annulla"
    SceltaEliminazione attesa;
};

class PulsantiElimina : public Finestre, public ::testing::WithParamInterface<CasoElimina> {};

TEST_P(PulsantiElimina, OgniPulsanteLaSuaScelta) {
    const CasoElimina& c = GetParam();
    auto corpo = [&] { elimina("12 – Casa Rossi"); };
    fotogrammi(3, corpo);
    // No choice is made until a button is pressed.
    EXPECT_TRUE(scelte_.empty());
    clic(c.sul_penultimo ? penultimo() : centro(ultimo_.min, ultimo_.max), corpo);
    // The click spans more than one frame but must count as a single choice.
    ASSERT_EQ(scelte_.size(), 1u);
    EXPECT_EQ(scelte_.front(), c.attesa);
}

// "Annulla" gives Tieni and not Nessuna: the user has answered, which differs from a dialog still
// waiting.
INSTANTIATE_TEST_SUITE_P(Finestre, PulsantiElimina,
                         ::testing::Values(CasoElimina{"Elimina", true, SceltaEliminazione::Elimina},
                                           CasoElimina{"Annulla", false, SceltaEliminazione::Tieni}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Finestre, EliminaSenzaNomeHaLoStessoCorpo) {
    fotogrammi(3, [&] { elimina(""); });
    const ImVec2 vuoto = ImGui::FindWindowByName("##elimina")->Size;
    fotogrammi(3, [&] { elimina("12 – Casa Rossi"); });
    const ImVec2 con_nome = ImGui::FindWindowByName("##elimina")->Size;
    // Only the height is compared. An empty name still takes up its row, while the width may
    // follow the text.
    EXPECT_FLOAT_EQ(vuoto.y, con_nome.y);
    EXPECT_GT(vuoto.x, 0.0f);
    // Two rows of text, the heading, the buttons.
    EXPECT_GE(vuoto.y, 3.0f * ui::altezza_riga(stile::TESTO_CORPO) + 26.0f);
}

TEST_F(Finestre, AvvisoSopraLaConfermaEntrambiVisibili) {
    const Avviso a{"Salvataggio fallito: disco pieno", std::nullopt};
    // The notice is drawn second, so it lies on top and ultimo_ ends up holding its "OK" and not a
    // button of the confirmation.
    auto corpo = [&] {
        elimina("12 – Casa Rossi");
        avviso(a);
    };
    fotogrammi(3, corpo);
    ImGuiWindow* e = ImGui::FindWindowByName("##elimina");
    ImGuiWindow* n = ImGui::FindWindowByName("##avviso");
    ASSERT_TRUE(e && n);
    EXPECT_TRUE(e->Active && !e->Hidden);
    EXPECT_TRUE(n->Active && !n->Hidden);
    // "OK" of the notice answers; the confirmation under it does not.
    clic(centro(ultimo_.min, ultimo_.max), corpo);
    EXPECT_TRUE(ok_);
    // The click must not pass through to the confirmation, which would otherwise record a choice
    // about deleting.
    EXPECT_TRUE(scelte_.empty());
}

}  // namespace
}  // namespace carvesta::interfaccia
