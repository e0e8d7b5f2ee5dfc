// The job editor's body without a window: fields bound to the form's job,
// the buttons' requests, "Trova" and its spinner, the category shown for a
// job whose category is gone, the own colour and symbol, the resolved folder
// line (also while its check never answers) and the image's "✖".

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "app/interfaccia/pannelli.hpp"
#include "app/nucleo/controllo_cartelle.hpp"
#include "comune/attesa.hpp"
#include "comune/cartella_temporanea.hpp"
#include "ui/glifi.hpp"
#include "ui/stile.hpp"
#include "ui/widget.hpp"
#include "ui/imgui_di_prova.hpp"

namespace carvesta::interfaccia {
namespace {

using ui::prova::ImGuiDiProva;

// The tests find the folder line's state by looking for these exact packed values among the drawn
// vertices, so they must stay equal to the colours the editor draws with.
constexpr ImU32 VERDE = stile::rgb(40, 140, 70);
constexpr ImU32 ARANCIO = stile::rgb(200, 120, 0);
// The two categories need different colours: a vertex in one of them then tells which category was
// drawn.
constexpr Rgb COLORE_PRIMA{10, 130, 90};
constexpr Rgb COLORE_SECONDA{90, 20, 160};

// Draws the editor's body in a child window, frame by frame, on data the tests change between
// frames. The lambdas capture this, so a change to a member takes effect at the next frame.
class Editor : public ImGuiDiProva {
protected:
    void SetUp() override {
        ImGuiDiProva::SetUp();
        dati_.base = cartella_.percorso().string();
        // The form below uses id 2, the second entry, so falling back to the first one can be told
        // apart from showing the right one.
        dati_.categorie.categorie = {Categoria{1, "Preventivo", COLORE_PRIMA, ""},
                                     Categoria{2, "In corso", COLORE_SECONDA, "\u26A1"}};
        // Stands in for the disk: notes each path asked for and answers with esiste_, where an
        // empty optional means that no answer has come yet.
        dati_.cartella_esiste = [this](const std::string& p) -> std::optional<bool> {
            chieste_.push_back(p);
            return esiste_;
        };
        form_.lavoro.id = 7;
        form_.lavoro.nome = "Casa Rossi";
        form_.lavoro.indirizzo = "Via Cantonale 1, Lugano";
        form_.lavoro.categoria = 2;
    }

    void corpo() {
        ImGui::SetCursorScreenPos(ImVec2(20.0f, 20.0f));
        ImGui::BeginChild("##editor", ImVec2(620.0f, 760.0f), false);
        // A fresh object each frame, holding just what this frame asks for; the lines after the
        // draw gather it into richieste_.
        RichiesteEditor r;
        r.cerca_in_corso = cerca_in_corso_;
        finestra_lavoro(form_, dati_, r);
        ImGui::EndChild();
        // Requests pile up across frames, because a frame drawn after the one that handled the
        // click would otherwise wipe them. A test that wants one click's effect has to reset
        // richieste_ first.
        if (r.da_cercare) richieste_.da_cercare = r.da_cercare;
        richieste_.scegli_cartella |= r.scegli_cartella;
        richieste_.apri_in_esplora |= r.apri_in_esplora;
        richieste_.scegli_immagine |= r.scegli_immagine;
        richieste_.salva |= r.salva;
        richieste_.annulla |= r.annulla;
    }
    std::function<void()> f() {
        return [this] { corpo(); };
    }
    ImGuiWindow* editor() { return finestra_con("##editor"); }
    ImGuiID id(const char* testo) { return id_in(editor(), testo); }
    // Where the items of the editor's content are.
    std::map<ImGuiID, ImVec2> mappa() {
        // The content's extent is known only after it has been drawn, hence the frames before
        // CursorMaxPos is read. The map is a snapshot: positions go stale if a later change moves
        // the items.
        fotogrammi(2, f());
        const ImVec2 fine = editor()->DC.CursorMaxPos;
        return elementi(ImVec2(20.0f, 20.0f), ImVec2(fine.x + 2.0f, fine.y + 2.0f), f(), ImVec2(10.0f, 6.0f));
    }
    // Looks only at the child's own draw list as the last frame left it, so popups don't count.
    // The match is on the whole packed value, alpha included.
    bool disegnato(ImU32 colore) {
        for (const ImDrawVert& v : editor()->DrawList->VtxBuffer)
            if (v.col == colore) return true;
        return false;
    }

    prova::CartellaTemporanea cartella_;
    DatiEditor dati_;
    FormLavoro form_;
    bool cerca_in_corso_ = false;
    std::optional<bool> esiste_;
    std::vector<std::string> chieste_;
    RichiesteEditor richieste_;
};

struct CasoCampo {
    const char* nome;
    const char* id;
    // The member pointer lets one test body read whichever string the row names.
    std::string Lavoro::*campo;
};

class CampiEditor : public Editor, public ::testing::WithParamInterface<CasoCampo> {};

TEST_P(CampiEditor, ScrivereCambiaSubitoIlLavoro) {
    const CasoCampo& c = GetParam();
    const std::map<ImGuiID, ImVec2> m = mappa();
    ASSERT_TRUE(m.contains(id(c.id)));
    const std::string prima = form_.lavoro.*c.campo;
    clic(m.at(id(c.id)), f());
    // The click has given the field the focus; the character is taken in by the next frame. One
    // frame is all it gets, so the job must change while typing, without Enter or a loss of focus.
    ui::inoltra_carattere('x');
    fotogramma(f());
    EXPECT_NE(form_.lavoro.*c.campo, prima);
    // None of the starting texts contains an "x", so finding one proves that the typed character
    // arrived. The rest of the text is left open.
    EXPECT_NE((form_.lavoro.*c.campo).find('x'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Editor, CampiEditor,
                         ::testing::Values(CasoCampo{"Numero", "##numero", &Lavoro::numero},
                                           CasoCampo{"Nome", "##nome", &Lavoro::nome},
                                           CasoCampo{"Cliente", "##cliente", &Lavoro::cliente},
                                           CasoCampo{"Indirizzo", "##indirizzo", &Lavoro::indirizzo},
                                           CasoCampo{"Cartella", "##cartella", &Lavoro::cartella},
                                           CasoCampo{"Note", "##note", &Lavoro::note},
                                           CasoCampo{"Immagine", "##immagine", &Lavoro::immagine}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct CasoPulsante {
    // Becomes part of the test's name, where GoogleTest wants letters and digits; the button's
    // label, with its ellipsis, is kept apart in testo.
    const char* nome;
    const char* testo;
    bool RichiesteEditor::*flag;  // none: "Trova"
};

class PulsantiEditor : public Editor, public ::testing::WithParamInterface<CasoPulsante> {};

TEST_P(PulsantiEditor, OgniPulsanteLaSuaRichiesta) {
    const CasoPulsante& c = GetParam();
    const std::map<ImGuiID, ImVec2> m = mappa();
    ASSERT_TRUE(m.contains(id(c.testo)));
    // Drops whatever the frames drawn for the map may have gathered, so that only the click
    // counts.
    richieste_ = RichiesteEditor{};
    clic(m.at(id(c.testo)), f());
    const bool RichiesteEditor::*tutti[] = {&RichiesteEditor::scegli_cartella, &RichiesteEditor::apri_in_esplora,
                                            &RichiesteEditor::scegli_immagine, &RichiesteEditor::salva,
                                            &RichiesteEditor::annulla};
    // Checks both ways: for "Salva" the salva flag must be true and the others false. For "Trova"
    // c.flag is null, equal to none of them, so all must stay false.
    for (const bool RichiesteEditor::*flag : tutti) EXPECT_EQ(richieste_.*flag, flag == c.flag);
    if (c.flag) {
        EXPECT_FALSE(richieste_.da_cercare.has_value());
    } else {
        // The search is handed the address as it stands in the form.
        EXPECT_EQ(richieste_.da_cercare, "Via Cantonale 1, Lugano");
    }
    // The form is left to the frame.
    EXPECT_EQ(form_.lavoro.nome, "Casa Rossi");
}

INSTANTIATE_TEST_SUITE_P(
    Editor, PulsantiEditor,
    ::testing::Values(CasoPulsante{"Trova", "Trova", nullptr},
                      CasoPulsante{"Sfoglia", "Sfoglia\u2026", &RichiesteEditor::scegli_cartella},
                      CasoPulsante{"Apri", "Apri", &RichiesteEditor::apri_in_esplora},
                      CasoPulsante{"Scegli", "Scegli\u2026", &RichiesteEditor::scegli_immagine},
                      CasoPulsante{"Salva", "Salva", &RichiesteEditor::salva},
                      CasoPulsante{"Annulla", "Annulla", &RichiesteEditor::annulla}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Editor, DuranteLaRicercaUnoSpinnerAlPostoDiTrova) {
    cerca_in_corso_ = true;
    const std::map<ImGuiID, ImVec2> m = mappa();
    EXPECT_FALSE(m.contains(id("Trova")));
    // The animation state is read after a plain frame that draws the spinner.
    fotogramma(f());
    EXPECT_TRUE(ui::animazione_in_corso());
    cerca_in_corso_ = false;
    EXPECT_TRUE(mappa().contains(id("Trova")));
    EXPECT_FALSE(ui::animazione_in_corso());
}

TEST_F(Editor, CategoriaSparitaMostraLaPrimaETieneLId) {
    // No category has the id 99, as if it had been deleted while the job still pointed to it.
    form_.lavoro.categoria = 99;
    fotogrammi(3, f());
    // The combo box's text and the pin in the first category's colour.
    EXPECT_TRUE(disegnato(stile::rgb(COLORE_PRIMA)));
    EXPECT_FALSE(disegnato(stile::rgb(COLORE_SECONDA)));
    // The fallback is for display only: drawing must not rewrite the id, or merely opening the
    // editor would change the job.
    EXPECT_EQ(form_.lavoro.categoria, 99u);

    // Choosing one sets it.
    const std::map<ImGuiID, ImVec2> m = mappa();
    ASSERT_TRUE(m.contains(id("categoria")));
    clic(m.at(id("categoria")), f());
    fotogramma(f());
    // ImGui's own name for the popup of a combo box that isn't nested. The window is kept for
    // reuse after closing, so Active is checked as well as its existence.
    ImGuiWindow* lista = finestra("##Combo_00");
    ASSERT_TRUE(lista && lista->Active);
    const std::vector<ImVec2> voci = voci_dall_alto(lista, f(), 20.0f);
    // Just the two existing categories are offered; the missing one gets no entry.
    ASSERT_EQ(voci.size(), 2u);
    clic(voci[1], f());
    EXPECT_EQ(form_.lavoro.categoria, 2u);
}

TEST_F(Editor, ColoreProprioPrendeQuelloDellaCategoria) {
    const std::map<ImGuiID, ImVec2> m = mappa();
    ASSERT_TRUE(m.contains(id("Colore proprio")));
    clic(m.at(id("Colore proprio")), f());
    // The job is in category 2, so ticking the box starts the own colour from that category's.
    EXPECT_EQ(form_.lavoro.colore, COLORE_SECONDA);
    // The colour button with its picker shows beside it.
    EXPECT_TRUE(mappa().contains(ImHashStr("##ColorButton", 0, id("##colore_proprio"))));
    // Uses the old map again: the checkbox must not move when the colour button appears beside it.
    // Unticking empties the optional rather than leaving a colour behind.
    clic(m.at(id("Colore proprio")), f());
    EXPECT_FALSE(form_.lavoro.colore.has_value());
}

struct CasoSimbolo {
    const char* nome;
    std::string simbolo_categoria;
};

class SimboloProprio : public Editor, public ::testing::WithParamInterface<CasoSimbolo> {};

TEST_P(SimboloProprio, PrendeQuelloDellaCategoriaAncheVuoto) {
    dati_.categorie.categorie[1].simbolo = GetParam().simbolo_categoria;
    const std::map<ImGuiID, ImVec2> m = mappa();
    ASSERT_TRUE(m.contains(id("Simbolo proprio")));
    clic(m.at(id("Simbolo proprio")), f());
    // An own symbol that is empty differs from having none: for "Vuoto" the optional must hold "",
    // so has_value is checked before the text.
    ASSERT_TRUE(form_.lavoro.simbolo.has_value());
    EXPECT_EQ(*form_.lavoro.simbolo, GetParam().simbolo_categoria);
    // The category's symbol changes later: the own one stays.
    dati_.categorie.categorie[1].simbolo = "EV";
    // Gives the editor the chance to copy the symbol again, which it must not do while the box
    // stays ticked.
    fotogrammi(2, f());
    EXPECT_EQ(*form_.lavoro.simbolo, GetParam().simbolo_categoria);
    clic(m.at(id("Simbolo proprio")), f());
    EXPECT_FALSE(form_.lavoro.simbolo.has_value());
}

INSTANTIATE_TEST_SUITE_P(Editor, SimboloProprio,
                         ::testing::Values(CasoSimbolo{"Vuoto", ""}, CasoSimbolo{"Fulmine", "\u26A1"}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct CasoCartella {
    const char* nome;
    std::string base;
    std::string cartella;
    std::optional<bool> esiste;
    std::optional<std::string> chiesta;  // none: no line
    ImU32 colore;
};

class CartellaRisolta : public Editor, public ::testing::WithParamInterface<CasoCartella> {};

TEST_P(CartellaRisolta, SegnoEColoreDallUltimaRisposta) {
    const CasoCartella& c = GetParam();
    // Replaces the temporary folder set by the fixture. The paths are only compared as text, since
    // the stub answers for them.
    dati_.base = c.base;
    form_.lavoro.cartella = c.cartella;
    esiste_ = c.esiste;
    fotogrammi(2, f());
    // Blank folders, spaces included, must not even be asked about. Their rows answer true, so a
    // line drawn by mistake would show up in green.
    if (!c.chiesta) {
        EXPECT_TRUE(chieste_.empty());
        EXPECT_FALSE(disegnato(VERDE));
        EXPECT_FALSE(disegnato(ARANCIO));
        return;
    }
    ASSERT_FALSE(chieste_.empty());
    // The path may be asked for in every frame, so the last one is compared; the assertion before
    // it keeps back() off an empty vector.
    EXPECT_EQ(chieste_.back(), *c.chiesta);
    EXPECT_TRUE(disegnato(c.colore));
    EXPECT_FALSE(disegnato(c.colore == VERDE ? ARANCIO : VERDE));
}

// With a base, "12 Casa" is asked for as "/srv/lavori/12 Casa"; with an empty base it stays "12
// Casa". No answer yet and a plain no both give ARANCIO.
INSTANTIATE_TEST_SUITE_P(
    Editor, CartellaRisolta,
    ::testing::Values(CasoCartella{"Vuota", "/srv/lavori", "", true, std::nullopt, 0},
                      CasoCartella{"SoloSpazi", "/srv/lavori", "   ", true, std::nullopt, 0},
                      CasoCartella{"Esiste", "/srv/lavori", "12 Casa", true, "/srv/lavori/12 Casa", VERDE},
                      CasoCartella{"Manca", "/srv/lavori", "12 Casa", false, "/srv/lavori/12 Casa", ARANCIO},
                      CasoCartella{"NessunaRispostaAncora", "/srv/lavori", "12 Casa", std::nullopt,
                                   "/srv/lavori/12 Casa", ARANCIO},
                      CasoCartella{"RelativaSenzaBase", "", "12 Casa", false, "12 Casa", ARANCIO}),
    [](const auto& info) { return std::string(info.param.nome); });

// A share that never answers: the check of the folder hangs on a worker;
// every frame goes on at once and shows "⚠" until the answer comes.
TEST_F(Editor, UnaCartellaCheNonRispondeNonFermaIFotogrammi) {
    // Holds the check back until the test sets the promise, so the share is "hanging" for exactly
    // as long as the test wants.
    std::promise<void> sblocca;
    std::shared_future<void> sbloccata = sblocca.get_future().share();
    std::atomic<int> iniziati{0};
    ControlloCartelle controllo([&, sbloccata](const std::string&) {
        ++iniziati;
        sbloccata.wait();
        return true;
    });
    Servizi servizi;
    std::vector<std::thread> thread;
    // Runs each task on a real thread, kept here to be joined: destroying a std::thread that is
    // still joinable ends the program.
    servizi.avvia_compito = [&](std::string, std::function<void()> c) { thread.emplace_back(std::move(c)); };
    dati_.cartella_esiste = [&](const std::string& p) { return controllo.esiste(servizi, p); };
    form_.lavoro.cartella = "12 Casa";

    // If the check ran inside a frame, this loop would never end, because the promise is set only
    // after it.
    for (int i = 0; i < 5; ++i) {
        fotogramma(f());
        controllo.ricevi(servizi);
    }
    // The thread may not have been scheduled yet, so the count is waited for. The checks up to the
    // join are EXPECTs: leaving early would destroy a thread that is still running.
    EXPECT_TRUE(prova::attendi([&] { return iniziati.load() == 1; }));
    EXPECT_TRUE(disegnato(ARANCIO));
    EXPECT_FALSE(disegnato(VERDE));

    // The order matters: release the check, join so that it has finished, let ricevi take in the
    // answer, then draw the frame that shows it.
    sblocca.set_value();
    for (std::thread& t : thread) t.join();
    controllo.ricevi(servizi);
    fotogramma(f());
    EXPECT_TRUE(disegnato(VERDE));
    // The same path was asked for in every frame, before and after the answer, yet the check
    // started once.
    EXPECT_EQ(iniziati.load(), 1) << "one check at a time for the path";
}

TEST_F(Editor, XDellImmagineSoloConUnTesto) {
    // A single space counts as text here, unlike in the folder field: "" gives no button, " "
    // gives one, and clicking it leaves "".
    for (const char* immagine : {"", " "}) {
        SCOPED_TRACE(std::string("\"") + immagine + "\"");
        form_.lavoro.immagine = immagine;
        const std::map<ImGuiID, ImVec2> m = mappa();
        // The button's id is nested: the window's root id seeds "immagine", which in turn seeds
        // the label. Hashing the label alone would not find it.
        const ImGuiID x = ImHashStr("\u2716", 0, ImHashStr("immagine", 0, editor()->IDStack[0]));
        EXPECT_EQ(m.contains(x), !form_.lavoro.immagine.empty());
        if (!m.contains(x)) continue;
        clic(m.at(x), f());
        EXPECT_EQ(form_.lavoro.immagine, "");
    }
}

}  // namespace
}  // namespace carvesta::interfaccia
