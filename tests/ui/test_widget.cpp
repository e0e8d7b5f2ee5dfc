// Widgets without a window: sizes, looks by state, clicks through a
// simulated pointer, text fields that keep what they hold and show their
// focus, check boxes, radio buttons, combo boxes and tooltips.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "ui/cornici.hpp"
#include "ui/glifi.hpp"
#include "ui/widget.hpp"
#include "ui/imgui_di_prova.hpp"

namespace carvesta::ui {
namespace {

using prova::ImGuiDiProva;

// Compares all 32 bits, alpha included, so the transparent vertices of a smoothed edge do not
// count as the solid colour.
bool contiene(const std::vector<ImU32>& colori, ImU32 c) {
    return std::find(colori.begin(), colori.end(), c) != colori.end();
}

// --- Colours by state --------------------------------------------------------

struct CasoColori {
    const char* nome;
    StatoWidget stato;
    // The expected colours, in the order in which the cases list them.
    ImU32 riempimento, riempimento_debole, bordo, testo;
};

// Needs no ImGui context, as the colours depend on the state alone.
class ColoriPerStato : public ::testing::TestWithParam<CasoColori> {};

TEST_P(ColoriPerStato, RiempimentiBordoETesto) {
    const CasoColori& c = GetParam();
    const ColoriWidget colori = colori_widget(c.stato);
    EXPECT_EQ(colori.riempimento, c.riempimento);
    EXPECT_EQ(colori.riempimento_debole, c.riempimento_debole);
    EXPECT_EQ(colori.bordo, c.bordo);
    EXPECT_FLOAT_EQ(colori.spessore_bordo, 1.0f);
    EXPECT_EQ(colori.testo, c.testo);
}

// The colours are written out as numbers and not taken from the named constants, so a change to a
// constant shows up here. Only the inactive state has two different fills, 238 and 255, and only
// the pressed one has white text.
INSTANTIATE_TEST_SUITE_P(
    Widget, ColoriPerStato,
    ::testing::Values(
        CasoColori{"NonInterattivo", StatoWidget::NonInterattivo, stile::rgb(255, 255, 255), stile::rgb(255, 255, 255),
                   stile::rgb(181, 181, 181), stile::rgb(5, 5, 5)},
        CasoColori{"Inattivo", StatoWidget::Inattivo, stile::rgb(238, 238, 238), stile::rgb(255, 255, 255),
                   stile::rgb(181, 181, 181), stile::rgb(5, 5, 5)},
        CasoColori{"Sopra", StatoWidget::Sopra, stile::rgb(245, 245, 245), stile::rgb(245, 245, 245),
                   stile::rgb(5, 5, 5), stile::rgb(5, 5, 5)},
        CasoColori{"Premuto", StatoWidget::Attivo, stile::rgb(5, 5, 5), stile::rgb(5, 5, 5), stile::rgb(5, 5, 5),
                   stile::rgb(255, 255, 255)},
        CasoColori{"Aperto", StatoWidget::Aperto, stile::rgb(245, 245, 245), stile::rgb(245, 245, 245),
                   stile::rgb(5, 5, 5), stile::rgb(5, 5, 5)}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- Sizes -------------------------------------------------------------------

class Widget : public ImGuiDiProva {};

struct CasoPulsante {
    const char* nome;
    TestoFormattato testo;
    OpzioniPulsante opzioni;
    // The primary button takes just the string and applies its own style. The case's text must
    // then spell out that same style, or the expected size would be measured from another font.
    bool primario;
};

class DimensionePulsante : public ImGuiDiProva, public ::testing::WithParamInterface<CasoPulsante> {};

TEST_P(DimensionePulsante, TestoPiuMarginiAlmenoAltezzaWidget) {
    const CasoPulsante& c = GetParam();
    Risposta r;
    ImVec2 elemento;
    fotogramma([&] {
        r = c.primario ? pulsante_primario(c.testo.testo) : pulsante(c.testo, c.opzioni);
        // Read right after the button, while it is still ImGui's last item. It must agree with the
        // size the button itself reports, because ImGui lays out what follows from this one.
        elemento = ImGui::GetItemRectSize();
    });
    const ImVec2 testo = misura(c.testo);
    // The margins are 12 on each side and 5 above and below. "OK" with a minimum width of 200 is
    // 200 wide, since its text plus 24 is less. Height works the same way with a floor of 26,
    // which two rows at 17 points exceed.
    const float attesa_x = std::max(testo.x + 2.0f * 12.0f, c.opzioni.larghezza_minima);
    const float attesa_y = std::max(testo.y + 2.0f * 5.0f, 26.0f);
    EXPECT_FLOAT_EQ(r.dimensione().x, attesa_x);
    EXPECT_FLOAT_EQ(r.dimensione().y, attesa_y);
    EXPECT_FLOAT_EQ(elemento.x, attesa_x);
    EXPECT_FLOAT_EQ(elemento.y, attesa_y);
}

// Sets one option and leaves the others at their defaults, in a form that fits inside the list of
// cases.
OpzioniPulsante larga(float punti) {
    OpzioniPulsante o;
    o.larghezza_minima = punti;
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Widget, DimensionePulsante,
    ::testing::Values(
        CasoPulsante{"Ordinario", testo_formattato("Annulla", 11.5f, stile::NERO, false, 1.2f), {}, false},
        CasoPulsante{"Primario", testo_formattato("Crea cartella e apri", 11.5f, stile::BIANCO, true, 1.2f), {}, true},
        CasoPulsante{"Vuoto", testo_formattato("", 13.0f, stile::NERO, false, 0.0f), {}, false},
        CasoPulsante{"LarghezzaMinima", testo_formattato("OK", 13.0f, stile::NERO, false, 0.0f), larga(200.0f), false},
        CasoPulsante{"DueRighe", testo_formattato("Riga uno\nRiga due", 17.0f, stile::NERO, false, 0.0f), {}, false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Widget, PulsantePrimarioBiancoGrassettoSuNero) {
    Risposta r;
    fotogramma([&] { r = pulsante_primario("OK"); });
    // White bold text with spacing 1.2 on a near-black fill.
    EXPECT_FLOAT_EQ(r.dimensione().x, misura(testo_formattato("OK", 11.5f, stile::BIANCO, true, 1.2f)).x + 24.0f);
    // Vertices are looked at, not pixels. A fill has its vertices at the corners and edges, so
    // leaving out the outer 3 pixels leaves those of the text.
    const auto colori = colori_in(prova::OSPITE, r.min, r.max, 3.0f);
    EXPECT_TRUE(contiene(colori, stile::BIANCO));
    EXPECT_FALSE(contiene(colori, stile::NERO));
    // Without the inset the corners are included, and the near-black of the fill must appear.
    const auto angoli = colori_in(prova::OSPITE, r.min, r.max);
    EXPECT_TRUE(contiene(angoli, stile::NERO));
}

struct CasoRiga {
    const char* nome;
    float larghezza;
    std::string contenuto;
};

class RigaFissa : public ImGuiDiProva, public ::testing::WithParamInterface<CasoRiga> {};

// A fixed row takes the same room whatever it holds. If a long text widened it or an empty one
// made it lower, everything after it would move while someone types.
TEST_P(RigaFissa, AreaEsattaQualunqueContenuto) {
    const CasoRiga& c = GetParam();
    std::string testo = c.contenuto;
    Risposta r;
    ImVec2 area;
    fotogrammi(2, [&] {
        // riga_fissa hands back the answer of the widget laid out inside it, so the rectangle is
        // the field's. The line after it reads the rectangle of the whole area.
        r = riga_fissa(c.larghezza, [&] { return campo_testo("##nome", testo); });
        area = ImGui::GetItemRectSize();
    });
    EXPECT_FLOAT_EQ(area.x, c.larghezza);
    EXPECT_FLOAT_EQ(area.y, 22.0f);
    // The field fills the area.
    EXPECT_FLOAT_EQ(r.dimensione().x, c.larghezza);
    EXPECT_FLOAT_EQ(r.dimensione().y, 22.0f);
    // Just showing the text must not change it, not even the 300 letters that do not fit.
    EXPECT_EQ(testo, c.contenuto);
}

INSTANTIATE_TEST_SUITE_P(Widget, RigaFissa,
                         ::testing::Values(CasoRiga{"Vuota", 250.0f, ""}, CasoRiga{"Breve", 250.0f, "Casa 🏠"},
                                           CasoRiga{"Lunga", 250.0f, std::string(300, 'M')},
                                           CasoRiga{"Categoria", 170.0f, "Impianti elettrici"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Both fields use the same label, and ImGui derives a widget's identity from label and scope.
// Unless each fixed row opens a scope of its own, focus and typing would get mixed up between the
// two.
TEST_F(Widget, DueRigheFisseNelloStessoAmbitoRestanoDistinte) {
    std::string a = "uno", b = "due";
    Risposta ra, rb;
    fotogrammi(2, [&] {
        ra = riga_fissa(250.0f, [&] { return campo_testo("##nome", a); });
        rb = riga_fissa(250.0f, [&] { return campo_testo("##nome", b); });
    });
    EXPECT_FLOAT_EQ(rb.dimensione().y, 22.0f);
    EXPECT_GE(rb.min.y, ra.max.y);
    // Typing into the second changes only the second.
    clic(ImVec2(rb.max.x - 4.0f, prova::ImGuiDiProva::centro(rb.min, rb.max).y), [&] {
        // The body repeats the same calls in the same order, because ImGui recognises the fields
        // from frame to frame only by their identity.
        ra = riga_fissa(250.0f, [&] { return campo_testo("##nome", a); });
        rb = riga_fissa(250.0f, [&] { return campo_testo("##nome", b); });
    });
    // Takes effect in the frame that follows. The click landed 4 pixels from the right end, behind
    // the text, so "due" becomes "due!".
    inoltra_carattere('!');
    fotogramma([&] {
        riga_fissa(250.0f, [&] { return campo_testo("##nome", a); });
        riga_fissa(250.0f, [&] { return campo_testo("##nome", b); });
    });
    EXPECT_EQ(a, "uno");
    EXPECT_EQ(b, "due!");
}

// An empty label must still be as tall as a row, or the widgets below it would jump when a message
// appears or goes.
TEST_F(Widget, EtichettaVuotaOccupaUnaRiga) {
    Risposta r;
    fotogramma([&] { r = etichetta(""); });
    EXPECT_FLOAT_EQ(r.dimensione().x, 0.0f);
    EXPECT_FLOAT_EQ(r.dimensione().y, altezza_riga(stile::TESTO_CORPO));
}

TEST_F(Widget, EtichettaAndaACapoAllaLarghezzaData) {
    const std::string testo = "Cartella non trovata: una cartella con un nome piuttosto lungo da mostrare";
    Risposta intera, a_capo;
    fotogramma([&] {
        // The same text without wrapping serves as the reference: one row tall, against which the
        // wrapped label must be taller.
        intera = etichetta(testo, SENZA_A_CAPO);
        a_capo = etichetta(testo, 200.0f);
    });
    EXPECT_FLOAT_EQ(intera.dimensione().y, altezza_riga(stile::TESTO_CORPO));
    EXPECT_LE(a_capo.dimensione().x, 200.0f);
    EXPECT_GT(a_capo.dimensione().y, intera.dimensione().y);
}

struct CasoLarghezzaMinima {
    const char* nome;
    float punti;
    const char* testo;
    // Which of the two decides the width: the text, or the minimum in punti.
    bool vince_il_testo;
};

class LarghezzaMinima : public ImGuiDiProva, public ::testing::WithParamInterface<CasoLarghezzaMinima> {};

TEST_P(LarghezzaMinima, LaFinestraAlContenutoCresceFinoALei) {
    const CasoLarghezzaMinima& c = GetParam();
    Risposta testo;
    // A window that fits its content takes its size from what an earlier frame measured, so the
    // first frame cannot show the final width.
    fotogrammi(3, [&] {
        ImGui::SetNextWindowPos(ImVec2(50.0f, 50.0f));
        ImGui::Begin("##al_contenuto", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoDecoration);
        larghezza_minima(c.punti);
        testo = etichetta(c.testo, SENZA_A_CAPO);
        ImGui::End();
    });
    ImGuiWindow* f = finestra("##al_contenuto");
    ASSERT_NE(f, nullptr);
    const float margini = 2.0f * ImGui::GetStyle().WindowPadding.x;
    // The larger of minimum and text wins, and the window's margins come on top: 460 plus the
    // margins for "OK", but the text's own width where the minimum is 20 or 0.
    const float attesa = c.vince_il_testo ? testo.dimensione().x : c.punti;
    // Rounded down, because the window's size comes out in whole pixels.
    EXPECT_FLOAT_EQ(f->Size.x, std::floor(attesa + margini));
}

INSTANTIATE_TEST_SUITE_P(
    Widget, LarghezzaMinima,
    ::testing::Values(CasoLarghezzaMinima{"TestoBreve", 460.0f, "OK", false},
                      CasoLarghezzaMinima{"TestoPiuLargo", 20.0f, "Salvataggio fallito: disco pieno.", true},
                      CasoLarghezzaMinima{"Zero", 0.0f, "OK", true}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- Clicks ------------------------------------------------------------------

struct CasoClic {
    const char* nome;
    ImVec2 pressione;  // relative to the button's top left; negative: outside
    ImVec2 rilascio;
    // ImGui's button index: 0 is the left one, 1 the right one.
    int tasto;
    bool abilitato;
    bool cliccato;
    bool secondario;
};

class ClicPulsante : public ImGuiDiProva, public ::testing::WithParamInterface<CasoClic> {};

TEST_P(ClicPulsante, PremereERilasciareSopra) {
    const CasoClic& c = GetParam();
    OpzioniPulsante opzioni;
    opzioni.abilitato = c.abilitato;
    Risposta r;
    int clic_visti = 0, secondari_visti = 0;
    // A click is reported in a single frame while the drag runs the body over several. Counting
    // catches one reported twice, which looking at the last answer would miss.
    auto corpo = [&] {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        r = pulsante("Salva", opzioni);
        clic_visti += r.cliccato;
        secondari_visti += r.cliccato_secondario;
    };
    // One frame first, to learn where the button stands. The pointer positions of the case are
    // relative to it.
    fotogramma(corpo);
    const ImVec2 da(r.min.x + c.pressione.x, r.min.y + c.pressione.y);
    const ImVec2 a(r.min.x + c.rilascio.x, r.min.y + c.rilascio.y);
    trascina(da, a, corpo, c.tasto);
    EXPECT_EQ(clic_visti, c.cliccato ? 1 : 0);
    EXPECT_EQ(secondari_visti, c.secondario ? 1 : 0);
}

// A click needs both press and release on the button: leaving it before the release cancels, and
// arriving with the button already down does nothing. The right button sets only the secondary
// click, and a disabled button reports none.
INSTANTIATE_TEST_SUITE_P(
    Widget, ClicPulsante,
    ::testing::Values(CasoClic{"DentroDentro", {10, 10}, {12, 12}, 0, true, true, false},
                      CasoClic{"RilascioFuori", {10, 10}, {-50, -50}, 0, true, false, false},
                      CasoClic{"PressioneFuori", {-50, -50}, {10, 10}, 0, true, false, false},
                      CasoClic{"Disabilitato", {10, 10}, {10, 10}, 0, false, false, false},
                      CasoClic{"TastoDestro", {10, 10}, {10, 10}, 1, true, false, true}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Widget, AspettoSecondoLoStato) {
    Risposta r;
    auto corpo = [&] {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        r = pulsante("Annulla");
    };
    fotogramma(corpo);
    // At rest: white fill, near-black text.
    auto interno = colori_in(prova::OSPITE, r.min, r.max, 3.0f);
    EXPECT_TRUE(contiene(interno, stile::NERO));
    EXPECT_FALSE(contiene(colori_in(prova::OSPITE, r.min, r.max), stile::RIEMPIMENTO_SOPRA));

    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = centro(r.min, r.max);
    // The answer and the colours are those of the second frame, once the pointer has been seen
    // over the button.
    fotogrammi(2, corpo);
    EXPECT_TRUE(r.sopra);
    EXPECT_TRUE(contiene(colori_in(prova::OSPITE, r.min, r.max), stile::RIEMPIMENTO_SOPRA));

    // Held down without a release, so that the pressed look can be examined before the click
    // completes.
    io.MouseDown[0] = true;
    fotogramma(corpo);
    EXPECT_TRUE(r.premuto);
    // Pressed: near-black fill with white text.
    interno = colori_in(prova::OSPITE, r.min, r.max, 3.0f);
    EXPECT_TRUE(contiene(interno, stile::BIANCO));
    EXPECT_FALSE(contiene(interno, stile::NERO));
    EXPECT_TRUE(contiene(colori_in(prova::OSPITE, r.min, r.max), stile::NERO));
    // The release needs a frame of its own to reach ImGui, so the test does not end with the
    // button held.
    io.MouseDown[0] = false;
    fotogramma(corpo);
}

// --- Text fields -------------------------------------------------------------

struct CasoCampo {
    const char* nome;
    std::string iniziale;
    std::u32string digitato;
    // Counted in characters. 0 means no limit.
    std::size_t limite;
    std::string atteso;
};

class CampoTesto : public ImGuiDiProva, public ::testing::WithParamInterface<CasoCampo> {};

// The field edits the caller's string directly, so the string must stay byte for byte the same
// until something is really typed, and then differ only by what was typed.
TEST_P(CampoTesto, TieneIlTestoComeScritto) {
    const CasoCampo& c = GetParam();
    std::string testo = c.iniziale;
    OpzioniCampo opzioni;
    opzioni.massimo_caratteri = c.limite;
    Risposta r;
    bool cambiato = false, attivo = false;
    auto corpo = [&] {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        r = campo_testo("##campo", testo, opzioni);
        // Gathered over all frames, since a change is reported in the frame where it happens and
        // the last frame would often say no.
        cambiato = cambiato || r.cambiato;
        attivo = ImGui::IsItemActive();
    };
    // Frames without focus: neither the text nor the changed flag may move.
    fotogrammi(2, corpo);
    EXPECT_EQ(testo, c.iniziale);
    EXPECT_FALSE(cambiato);

    // A click at its right end puts the cursor after the text.
    clic(ImVec2(r.max.x - 4.0f, centro(r.min, r.max).y), corpo);
    ASSERT_TRUE(attivo);
    EXPECT_EQ(testo, c.iniziale);
    // All characters are queued before the next frame, which also checks that their order is kept
    // when ordinary letters and symbols above 16 bits are mixed.
    for (char32_t ch : c.digitato) inoltra_carattere(static_cast<unsigned int>(ch));
    fotogrammi(3, corpo);
    EXPECT_EQ(testo, c.atteso);
    // A change is reported exactly when the text differs: a character refused at the limit must
    // not count as one.
    EXPECT_EQ(cambiato, c.atteso != c.iniziale);
}

// "Casa 🏠" is 6 characters but 9 bytes. A limit of 7 thus leaves room for one more: of "🔥x" the
// flame goes in and the "x" does not, and of "xyz" only the "x". A limit of 3, below what is
// already there, refuses new input but cuts nothing. Private-use characters and invalid bytes stay
// as they are.
INSTANTIATE_TEST_SUITE_P(
    Widget, CampoTesto,
    ::testing::Values(CasoCampo{"AttivoSenzaDigitare", "Casa 🏠", U"", 0, "Casa 🏠"},
                      CasoCampo{"UnaLettera", "Casa 🏠", U"x", 0, "Casa 🏠x"},
                      CasoCampo{"SimboloOltre16Bit", "Casa 🏠", U"🔥", 0, "Casa 🏠🔥"},
                      CasoCampo{"OrdineMisto", "Casa 🏠", U"a🔥b", 0, "Casa 🏠a🔥b"},
                      CasoCampo{"SimboloAlLimite", "Casa 🏠", U"🔥x", 7, "Casa 🏠🔥"},
                      CasoCampo{"CarattereDiUsoPrivato", "\uE001", U"x", 0, "\uE001x"},
                      CasoCampo{"LimiteInCaratteriNonByte", "Casa 🏠", U"x", 7, "Casa 🏠x"},
                      CasoCampo{"LimiteRaggiunto", "Casa 🏠", U"x", 6, "Casa 🏠"},
                      CasoCampo{"LimiteTagliaIlSuperfluo", "Casa 🏠", U"xyz", 7, "Casa 🏠x"},
                      CasoCampo{"OltreIlLimiteNonSiTaglia", "Casa 🏠", U"x", 3, "Casa 🏠"},
                      CasoCampo{"ByteNonValidiIntatti", "a\xFF", U"", 0, "a\xFF"}),
    [](const auto& info) { return std::string(info.param.nome); });

// The text ends in the first byte of an unfinished UTF-8 sequence. A field that converted the text
// and wrote it back every frame would replace that byte.
TEST_F(Widget, CampoInattivoNonTocca) {
    std::string testo = "Casa 🏠 \xC3";
    fotogrammi(3, [&] { campo_testo("##campo", testo, {}); });
    EXPECT_EQ(testo, "Casa 🏠 \xC3");
}

TEST_F(Widget, CampoConSuggerimentoEInvio) {
    std::string testo;
    OpzioniCampo opzioni;
    // Shown in the empty field only. The check for "a" after typing proves that it never becomes
    // part of the text.
    opzioni.suggerimento = "Cerca indirizzo…";
    Risposta r;
    bool invio = false, perso = false;
    auto corpo = [&] {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        r = campo_testo("##cerca", testo, opzioni);
        invio = invio || r.invio;
        perso = perso || r.fuoco_perso;
    };
    fotogramma(corpo);
    clic(centro(r.min, r.max), corpo);
    inoltra_carattere('a');
    fotogramma(corpo);
    EXPECT_EQ(testo, "a");
    EXPECT_FALSE(invio);
    // Enter through the key map of the platform layer.
    ImGuiIO& io = ImGui::GetIO();
    // Any free index would do, as long as the key map and KeysDown use the same one. The key is
    // down for one frame and up in the next, like a short press.
    io.KeyMap[ImGuiKey_Enter] = 257;
    io.KeysDown[257] = true;
    fotogramma(corpo);
    io.KeysDown[257] = false;
    fotogramma(corpo);
    EXPECT_TRUE(invio);
    // Enter also ends the editing, so the field reports both the confirmation and the loss of
    // focus. It adds nothing to the text.
    EXPECT_TRUE(perso);
    EXPECT_EQ(testo, "a");
}

TEST_F(Widget, SuggerimentoSoloSopra) {
    Risposta r;
    auto corpo = [&] {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        r = pulsante("Apri");
        // Refers to the item laid out just before it, so it has to follow the button directly.
        suggerimento("Apre la cartella");
    };
    fotogrammi(2, corpo);
    ImGuiWindow* t = finestra("##Tooltip_00");
    // Before the first hover the window may not exist at all, and afterwards it may still exist
    // but be inactive. Both mean that no tooltip is shown. The name is the one ImGui gives its
    // first tooltip window.
    EXPECT_TRUE(t == nullptr || !t->Active);
    ImGui::GetIO().MousePos = centro(r.min, r.max);
    fotogrammi(2, corpo);
    t = finestra("##Tooltip_00");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->Active);
}

// --- Check boxes, radio buttons and combo boxes -------------------------------

// The colours of the last frame's vertices inside the first LATO_CASELLA
// square of `r` (the box or the circle, vertically centred).
std::vector<ImU32> colori_scatola(const Risposta& r, float rientro) {
    // The box is centred in the taller row and moved up to a whole pixel. A side of 15 in a row of
    // 26 would leave 5.5 above it, so the box would start 5 pixels down.
    const float alto = std::floor(r.min.y + (r.dimensione().y - stile::LATO_CASELLA) * 0.5f);
    return ImGuiDiProva::colori_in(prova::OSPITE, ImVec2(r.min.x, alto),
                                   ImVec2(r.min.x + stile::LATO_CASELLA, alto + stile::LATO_CASELLA), rientro);
}

// The colours of the last frame's vertices along the edge of `min`..`max`,
// within 2 pixels of it, in every window (a multi-line field's frame is a
// child window): fills' corners and borders, not what lies inside.
std::vector<ImU32> colori_sul_bordo(ImVec2 min, ImVec2 max) {
    constexpr float FASCIA = 2.0f;
    std::vector<ImU32> colori;
    for (ImGuiWindow* w : GImGui->Windows) {
        // A window that was not laid out in this frame still holds its old vertices, which must
        // not count.
        if (!w->Active) continue;
        for (const ImDrawVert& v : w->DrawList->VtxBuffer) {
            // The rectangle grown by 2 pixels on each side.
            const bool dentro = v.pos.x >= min.x - FASCIA && v.pos.x <= max.x + FASCIA && v.pos.y >= min.y - FASCIA &&
                                v.pos.y <= max.y + FASCIA;
            // Strictly inside the rectangle shrunk by 2 pixels. What is within the grown one but
            // not in here forms the band along the edge: for a left edge at 100, x from 98 to 102.
            const bool lontano = v.pos.x > min.x + FASCIA && v.pos.x < max.x - FASCIA && v.pos.y > min.y + FASCIA &&
                                 v.pos.y < max.y - FASCIA;
            if (dentro && !lontano) colori.push_back(v.col);
        }
    }
    return colori;
}

enum class Tipo { Casella, Radio, Combo };

struct CasoAspetto {
    const char* nome;
    Tipo tipo;
};

// The same look is expected of three widgets, so the test is written once and the parameter picks
// which one is laid out.
class AspettoPerStato : public ImGuiDiProva, public ::testing::WithParamInterface<CasoAspetto> {
protected:
    // Lays out the widget at (100, 100); true once it reported a click.
    void corpo() {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        switch (GetParam().tipo) {
        // Bound to a member, so that a click's change lasts into the next frame. The radio button
        // is always passed false and therefore never draws its dot.
        case Tipo::Casella: r_ = casella_spunta("Etichette", valore_); break;
        case Tipo::Radio: r_ = pulsante_radio("Usa questo archivio", false); break;
        case Tipo::Combo: {
            // The object stands for the combo box during this frame: it gives the answer of the
            // closed part and converts to true while its list is open. The braces give it a scope
            // of its own inside the switch.
            Combo c("sfondo", "Carta nazionale", {210.0f});
            r_ = c.risposta();
            aperta_ = static_cast<bool>(c);
            break;
        }
        }
    }
    // Along the edge of the box, or of the whole combo box: the fill's
    // corners and the border.
    std::vector<ImU32> bordo() const {
        // The frame of a combo box is the whole widget, while a check box or radio button has one
        // only around the small square, not around its label.
        if (GetParam().tipo == Tipo::Combo) return colori_sul_bordo(r_.min, r_.max);
        const float alto = std::floor(r_.min.y + (r_.dimensione().y - stile::LATO_CASELLA) * 0.5f);
        return colori_sul_bordo(ImVec2(r_.min.x, alto),
                                ImVec2(r_.min.x + stile::LATO_CASELLA, alto + stile::LATO_CASELLA));
    }
    Risposta r_;
    bool valore_ = false;
    bool aperta_ = false;
};

TEST_P(AspettoPerStato, RiempimentoEBordoDeiCinqueAspetti) {
    auto f = [&] { corpo(); };
    fotogrammi(2, f);
    // At rest: the fill 238, the light border.
    EXPECT_TRUE(contiene(bordo(), stile::RIEMPIMENTO_INATTIVO));
    EXPECT_TRUE(contiene(bordo(), stile::GRIGIO_BORDO));
    EXPECT_FALSE(contiene(bordo(), stile::NERO)) << "no near-black border at rest";

    ImGuiIO& io = ImGui::GetIO();
    // 5 pixels from the left edge lies within the square of a check box as well as within the
    // combo box.
    io.MousePos = ImVec2(r_.min.x + 5.0f, centro(r_.min, r_.max).y);
    fotogrammi(2, f);
    EXPECT_TRUE(r_.sopra);
    EXPECT_TRUE(contiene(bordo(), stile::RIEMPIMENTO_SOPRA));
    EXPECT_TRUE(contiene(bordo(), stile::NERO)) << "near-black border while hovered";
    // The light border must be replaced and not merely drawn over, as vertices of both would be
    // found.
    EXPECT_FALSE(contiene(bordo(), stile::GRIGIO_BORDO));

    io.MouseDown[0] = true;
    fotogramma(f);
    EXPECT_TRUE(r_.premuto);
    EXPECT_TRUE(contiene(bordo(), stile::NERO)) << "near-black fill and border while pressed";
    // Both lighter fills must be gone, or the pressed look would be drawn on top of another state.
    EXPECT_FALSE(contiene(bordo(), stile::RIEMPIMENTO_SOPRA));
    EXPECT_FALSE(contiene(bordo(), stile::RIEMPIMENTO_INATTIVO));
    // This completes a click: the check box flips, the radio button reports it, and the combo box
    // opens, which the rest of the test builds on.
    io.MouseDown[0] = false;
    fotogrammi(2, f);

    if (GetParam().tipo != Tipo::Combo) return;
    // Open: the light fill with the near-black border, pointer or not.
    ASSERT_TRUE(aperta_);
    // Moves the pointer off the combo box. Hovered and open look alike, so only this shows that
    // the look comes from the open list.
    io.MousePos = ImVec2(5.0f, 5.0f);
    fotogrammi(2, f);
    EXPECT_TRUE(aperta_);
    EXPECT_FALSE(r_.sopra);
    EXPECT_TRUE(contiene(bordo(), stile::RIEMPIMENTO_SOPRA));
    EXPECT_TRUE(contiene(bordo(), stile::NERO));
}

INSTANTIATE_TEST_SUITE_P(Widget, AspettoPerStato,
                         ::testing::Values(CasoAspetto{"Casella", Tipo::Casella}, CasoAspetto{"Radio", Tipo::Radio},
                                           CasoAspetto{"Combo", Tipo::Combo}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct CasoSpunta {
    const char* nome;
    bool iniziale;
    // 5 is inside the box and 60 beyond it, on the label.
    float x;  // where the click lands, from the item's left edge; negative: outside
    bool atteso;
};

class CasellaSpunta : public ImGuiDiProva, public ::testing::WithParamInterface<CasoSpunta> {};

TEST_P(CasellaSpunta, UnClicSullaCasellaOSulTestoLaInverte) {
    const CasoSpunta& c = GetParam();
    bool valore = c.iniziale;
    Risposta r;
    int cambi = 0;
    auto corpo = [&] {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        r = casella_spunta("Controlla le nuove versioni all'avvio", valore);
        // Counts the changes, as a second flip would restore the old value and could pass
        // unnoticed.
        cambi += r.cambiato;
    };
    fotogrammi(2, corpo);
    clic(ImVec2(r.min.x + c.x, centro(r.min, r.max).y), corpo);
    EXPECT_EQ(valore, c.atteso);
    EXPECT_EQ(cambi, c.atteso != c.iniziale ? 1 : 0);
    // Ticked, the check mark in the foreground colour stands in the box.
    fotogramma(corpo);
    // The pointer is still over the item, so its border is near-black too. The inset of 3 leaves
    // the border out and keeps the check mark. The comparison holds both ways: no mark when the
    // value is false.
    EXPECT_EQ(contiene(colori_scatola(r, 3.0f), stile::NERO), valore);
}

INSTANTIATE_TEST_SUITE_P(Widget, CasellaSpunta,
                         ::testing::Values(CasoSpunta{"SullaCasella", false, 5.0f, true},
                                           CasoSpunta{"SulTesto", false, 60.0f, true},
                                           CasoSpunta{"TogliLaSpunta", true, 5.0f, false},
                                           CasoSpunta{"Fuori", false, -20.0f, false}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Widget, CaselleAltezzaStandardETestoAccanto) {
    bool valore = false;
    Risposta con_testo, senza;
    const TestoFormattato testo = testo_formattato("Etichette", 10.5f, stile::GRIGIO_DIDASCALIA, false, 1.2f);
    fotogramma([&] {
        con_testo = casella_spunta(testo, valore);
        senza = pulsante_radio("", true);
    });
    EXPECT_FLOAT_EQ(con_testo.dimensione().y, 26.0f);
    // Square, gap and text side by side. With an empty text the gap goes as well, and only the
    // square is left, as the radio button below shows.
    EXPECT_FLOAT_EQ(con_testo.dimensione().x, stile::LATO_CASELLA + ImGui::GetStyle().ItemInnerSpacing.x + misura(testo).x);
    EXPECT_FLOAT_EQ(senza.dimensione().x, stile::LATO_CASELLA);
    EXPECT_FLOAT_EQ(senza.dimensione().y, 26.0f);
    // The text keeps its own colour.
    EXPECT_TRUE(contiene(colori_in(prova::OSPITE, con_testo.min, con_testo.max), stile::GRIGIO_DIDASCALIA));
}

TEST_F(Widget, RadioRiferisceIlClicELaSceltaResta) {
    std::vector<int> scelti;
    int scelta = 0;
    Risposta righe[2];
    auto corpo = [&] {
        for (int i = 0; i < 2; ++i) {
            // Both radio buttons have an empty label, so without the index in the scope they would
            // be one and the same widget to ImGui.
            ImGui::PushID(i);
            righe[i] = pulsante_radio("", scelta == i);
            // The click is only recorded and scelta is left alone, which proves that the widget
            // does not change the choice by itself.
            if (righe[i].cliccato) scelti.push_back(i);
            ImGui::PopID();
        }
    };
    fotogrammi(2, corpo);
    // The chosen one shows the dot in the foreground colour.
    EXPECT_TRUE(contiene(colori_scatola(righe[0], 4.0f), stile::NERO));
    // The inset of 4 leaves out the circle's outline, so that only the dot can supply the
    // near-black.
    EXPECT_FALSE(contiene(colori_scatola(righe[1], 4.0f), stile::NERO));
    clic(centro(righe[1].min, righe[1].max), corpo);
    EXPECT_EQ(scelti, std::vector<int>{1});
    EXPECT_EQ(scelta, 0) << "the caller changes the choice";
}

// Lays out one combo box with four entries and keeps what the tests look at: rectangles, list
// window, chosen entry. The two settings are members, so a test can change them before its first
// frame.
class ComboAperta : public ImGuiDiProva {
protected:
    void corpo() {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        OpzioniCombo o;
        o.larghezza = 210.0f;
        o.larghezza_lista = larghezza_lista_;
        Combo c("sfondo", testo_formattato(mostrato_, 12.0f, stile::NERO, true, 1.2f), o);
        r_ = c.risposta();
        aperta_ = static_cast<bool>(c);
        // With the list closed no entry may be laid out. The list window and the entries'
        // rectangles then keep the values of the last frame in which it was open.
        if (!c) return;
        // While the list is open, it is ImGui's current window, so its position, margins and
        // vertices can be checked later.
        lista_ = ImGui::GetCurrentWindow();
        for (int i = 0; i < 4; ++i) {
            // All entries have the same text and are told apart by their index alone.
            ImGui::PushID(i);
            OpzioniPulsante v;
            v.cornice = false;
            if (pulsante("Foto aerea", v).cliccato) {
                scelto_ = i;
                c.chiudi();
            }
            // Must come right after the entry, while that is still ImGui's last item.
            voci_[i] = rettangolo_ultimo();
            ImGui::PopID();
        }
    }
    static Risposta rettangolo_ultimo() {
        Risposta r;
        r.min = ImGui::GetItemRectMin();
        r.max = ImGui::GetItemRectMax();
        return r;
    }
    // The body in the form the frame helpers take. It captures this, so it must not outlive the
    // test object.
    std::function<void()> f() {
        return [this] { corpo(); };
    }

    std::string mostrato_ = "Carta nazionale";
    float larghezza_lista_ = 0.0f;
    Risposta r_;
    Risposta voci_[4];
    bool aperta_ = false;
    ImGuiWindow* lista_ = nullptr;
    // -1 means that nothing was chosen.
    int scelto_ = -1;
};

TEST_F(ComboAperta, ListaSottoConMargineEOmbraUnaSceltaLaChiude) {
    fotogrammi(2, f());
    EXPECT_FALSE(aperta_);
    EXPECT_FLOAT_EQ(r_.dimensione().x, 210.0f);
    EXPECT_FLOAT_EQ(r_.dimensione().y, 26.0f);
    clic(centro(r_.min, r_.max), f());
    // Gives the list time to settle in size and position before it is measured.
    fotogrammi(2, f());
    ASSERT_TRUE(aperta_);
    ASSERT_NE(lista_, nullptr);
    EXPECT_FLOAT_EQ(lista_->WindowPadding.x, 8.0f);
    EXPECT_FLOAT_EQ(lista_->WindowPadding.y, 8.0f);
    // With no list width asked for, the list is at least as wide as the combo box.
    EXPECT_GE(lista_->Size.x, 210.0f);
    EXPECT_NEAR(lista_->Pos.x, r_.min.x, 1.0f);
    EXPECT_GE(lista_->Pos.y, r_.max.y - 1.0f);
    // The windows' shadow around it: black layers at alpha 4.
    bool ombra = false;
    // The exact colour of one shadow layer. A single vertex in it shows that the shadow was drawn
    // into the list's own draw list.
    for (const ImDrawVert& v : lista_->DrawList->VtxBuffer) ombra = ombra || v.col == IM_COL32(0, 0, 0, 4);
    EXPECT_TRUE(ombra);
    // The entries inside the margin of 8.
    EXPECT_FLOAT_EQ(voci_[0].min.x, lista_->Pos.x + 8.0f);
    EXPECT_FLOAT_EQ(voci_[0].min.y, lista_->Pos.y + 8.0f);

    clic(centro(voci_[2].min, voci_[2].max), f());
    EXPECT_EQ(scelto_, 2);
    // One more frame, because in the frame of the click the list was still open when aperta_ was
    // read.
    fotogramma(f());
    EXPECT_FALSE(aperta_);
}

TEST_F(ComboAperta, UnClicFuoriOSullaComboLaChiude) {
    // Both ways run in the same context, so the second round also shows that the combo box opens
    // again after being closed.
    for (const bool sulla_combo : {false, true}) {
        SCOPED_TRACE(sulla_combo ? "sulla combo" : "fuori");
        fotogrammi(2, f());
        clic(centro(r_.min, r_.max), f());
        fotogrammi(2, f());
        ASSERT_TRUE(aperta_);
        // On the combo box itself one click could close the list as a click outside it and then
        // open it again. It must end closed.
        clic(sulla_combo ? centro(r_.min, r_.max) : ImVec2(900.0f, 700.0f), f());
        fotogrammi(2, f());
        EXPECT_FALSE(aperta_);
        // Closing without a choice must not report an entry.
        EXPECT_EQ(scelto_, -1);
    }
}

TEST_F(ComboAperta, ListaAlmenoLargaComeChiestoTestoLungoTagliato) {
    larghezza_lista_ = 400.0f;
    mostrato_ = std::string(80, 'M');
    fotogrammi(2, f());
    // The shown text ends before the arrow's square.
    const auto testo = colori_in(prova::OSPITE, ImVec2(r_.max.x - 26.0f, r_.min.y), r_.max, 2.0f);
    clic(centro(r_.min, r_.max), f());
    fotogrammi(2, f());
    ASSERT_TRUE(aperta_);
    EXPECT_GE(lista_->Size.x, 400.0f);
    // Only the list grows to 400. The combo box keeps its 210.
    EXPECT_FLOAT_EQ(r_.dimensione().x, 210.0f);
    // The rightmost near-black vertex to the left of the arrow's square, 26 pixels wide. The top
    // and bottom 3 pixels are skipped, because the border there has the same colour.
    float destra = 0.0f;
    for (const ImDrawVert& v : finestra(prova::OSPITE)->DrawList->VtxBuffer)
        if (v.col == stile::NERO && v.pos.y > r_.min.y + 3.0f && v.pos.y < r_.max.y - 3.0f &&
            v.pos.x < r_.max.x - 26.0f)
            destra = std::max(destra, v.pos.x);
    // Ensures that there is a text at all: it must reach more than 100 of the 184 pixels before
    // the arrow.
    EXPECT_GT(destra, r_.min.x + 100.0f);
    EXPECT_LE(destra, r_.max.x - 26.0f);
}

// --- Focus and tooltips --------------------------------------------------------

struct CasoFuoco {
    const char* nome;
    bool multiriga;
};

class FuocoCampo : public ImGuiDiProva, public ::testing::WithParamInterface<CasoFuoco> {};

TEST_P(FuocoCampo, ContornoNelTrattoDellaSelezione) {
    std::string testo = "Lugano";
    OpzioniCampo o;
    o.multiriga = GetParam().multiriga;
    o.larghezza = 300.0f;
    Risposta r;
    auto corpo = [&] {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        r = campo_testo("##campo", testo, o);
    };
    // Reads the rectangle and the vertices at each call, so the same lambda serves before, during
    // and after the focus.
    auto bordo = [&] { return colori_sul_bordo(r.min, r.max); };
    fotogrammi(2, corpo);
    EXPECT_FALSE(contiene(bordo(), stile::TRATTO_SELEZIONE));
    EXPECT_TRUE(contiene(bordo(), stile::GRIGIO_BORDO));
    // Near the top left and not at the centre, so that the click falls on the first row in the
    // tall field too.
    clic(ImVec2(r.min.x + 20.0f, r.min.y + 8.0f), corpo);
    fotogramma(corpo);
    ASSERT_TRUE(ImGui::IsAnyItemActive());
    EXPECT_TRUE(contiene(bordo(), stile::TRATTO_SELEZIONE));
    // Away from the field, the outline goes.
    clic(ImVec2(900.0f, 700.0f), corpo);
    fotogramma(corpo);
    // The outline follows the focus and must not remain once another place was clicked.
    EXPECT_FALSE(contiene(bordo(), stile::TRATTO_SELEZIONE));
}

INSTANTIATE_TEST_SUITE_P(Widget, FuocoCampo,
                         ::testing::Values(CasoFuoco{"UnaRiga", false}, CasoFuoco{"Multiriga", true}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Widget, SuggerimentoConMarginePopupEOmbra) {
    Risposta r;
    auto corpo = [&] {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        r = pulsante("Cartella");
        suggerimento("Mostra il file in Esplora risorse");
    };
    fotogramma(corpo);
    ImGui::GetIO().MousePos = centro(r.min, r.max);
    // A tooltip is sized from its content, so it needs a few frames before its rectangle can be
    // trusted.
    fotogrammi(3, corpo);
    ImGuiWindow* t = finestra("##Tooltip_00");
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->Active);
    EXPECT_FLOAT_EQ(t->WindowPadding.x, 8.0f);
    EXPECT_FLOAT_EQ(t->WindowPadding.y, 8.0f);
    // The lowest vertex in the shadow's colour, as y grows downwards. Without any shadow it stays
    // 0 and the comparison below fails.
    float basso = 0.0f;
    for (const ImDrawVert& v : t->DrawList->VtxBuffer)
        if (v.col == IM_COL32(0, 0, 0, 4)) basso = std::max(basso, v.pos.y);
    // The shadow reaches 6 + 12 below the tooltip.
    EXPECT_NEAR(basso, t->Pos.y + t->Size.y + 18.0f, 1.0f);
}

// --- Areas, list entries, the spinner, menus ---------------------------------------

TEST_F(Widget, AreaDoppioClicSulRilascioCheLoCompleta) {
    // Over the two clicks of a double click: a click on the first release,
    // a click that completes a double click on the second; nothing on the
    // presses.
    struct Fotogramma {
        bool cliccato, doppio;
    };
    std::vector<Fotogramma> visti;
    Risposta r;
    auto corpo = [&] {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        r = area_cliccabile("##riga", ImVec2(200.0f, 22.0f));
        // One entry per frame, so that the test can tell not only whether but when a click is
        // reported.
        visti.push_back({r.cliccato, r.doppio_clic});
    };
    fotogramma(corpo);
    const ImVec2 dove = centro(r.min, r.max);
    // Drops the frame used to find the area, so that the indices below count from the first click.
    visti.clear();
    clic(dove, corpo);
    clic(dove, corpo);
    // Each click: rest, press, move, release.
    ASSERT_EQ(visti.size(), 8u);
    for (std::size_t i = 0; i < visti.size(); ++i) {
        SCOPED_TRACE(i);
        // Indices 3 and 7 are the two releases. The second one sets both flags: a caller that
        // handles single clicks sees two of them during a double click.
        EXPECT_EQ(visti[i].cliccato, i == 3 || i == 7);
        EXPECT_EQ(visti[i].doppio, i == 7);
    }
    // A third click, later, is a plain click again.
    visti.clear();
    // Idle frames, to let the time allowed between the clicks of a pair run out.
    fotogrammi(30, corpo);
    visti.clear();
    clic(dove, corpo);
    EXPECT_TRUE(visti[3].cliccato);
    // Index 3 is again the release. Without the pause this click could have been taken as part of
    // the pair before.
    EXPECT_FALSE(visti[3].doppio);
}

TEST_F(Widget, AreaClicSecondario) {
    Risposta r;
    bool secondario = false;
    auto corpo = [&] {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        r = area_cliccabile("##riga", ImVec2(200.0f, 22.0f));
        secondario = secondario || r.cliccato_secondario;
        // Checked inside the body, thus in every frame: the right button must never pass for a
        // primary click.
        EXPECT_FALSE(r.cliccato);
    };
    fotogramma(corpo);
    clic(centro(r.min, r.max), corpo, 1);
    EXPECT_TRUE(secondario);
}

struct CasoDimensione {
    const char* nome;
    OpzioniPulsante opzioni;
};

// Fills in options within a single expression, which the list of cases needs. Whatever the
// function does not set keeps its default.
OpzioniPulsante con(std::function<void(OpzioniPulsante&)> f) {
    OpzioniPulsante o;
    f(o);
    return o;
}

class DimensioneMisurata : public ImGuiDiProva, public ::testing::WithParamInterface<CasoDimensione> {};

// dimension_pulsante gives the size before anything is drawn, for callers that must place a button
// first. It has to agree with the drawn one for every option, or the layout would be off.
TEST_P(DimensioneMisurata, ComeIlPulsanteDisegnato) {
    const TestoFormattato t = testo_formattato("Sfoglia…", 11.5f, stile::NERO, false, 1.2f);
    Risposta r;
    fotogramma([&] { r = pulsante(t, GetParam().opzioni); });
    const ImVec2 d = dimensione_pulsante(t, GetParam().opzioni);
    EXPECT_FLOAT_EQ(r.dimensione().x, d.x);
    EXPECT_FLOAT_EQ(r.dimensione().y, d.y);
}

INSTANTIATE_TEST_SUITE_P(
    Widget, DimensioneMisurata,
    ::testing::Values(CasoDimensione{"Ordinario", {}},
                      CasoDimensione{"Piccolo", pulsante_piccolo()},
                      CasoDimensione{"Alto30Largo250", con([](OpzioniPulsante& o) {
                                         o.altezza_minima = 30.0f;
                                         o.larghezza_minima = 250.0f;
                                     })},
                      CasoDimensione{"Voce", opzioni_voce(true, 0.0f)}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Widget, PulsantePiccoloSenzaAltezzaMinima) {
    const TestoFormattato t = testo_formattato("✖", 11.5f, stile::NERO, false, 1.2f);
    const ImVec2 piccolo = dimensione_pulsante(t, pulsante_piccolo());
    // Exactly the height of the text: neither the floor of 26 nor a vertical margin applies.
    // Across, 8 pixels are added in all.
    EXPECT_FLOAT_EQ(piccolo.y, misura(t).y);
    EXPECT_FLOAT_EQ(piccolo.x, misura(t).x + 8.0f);
}

TEST_F(Widget, VoceSceltaNelRiempimentoDellaSelezione) {
    Risposta scelta, altra;
    fotogrammi(2, [&] {
        scelta = voce_selezionabile("OpenStreetMap", true);
        altra = voce_selezionabile("Foto aerea (swisstopo)", false);
    });
    // Both as wide as the line; the chosen one filled, the other bare.
    EXPECT_FLOAT_EQ(scelta.dimensione().x, altra.dimensione().x);
    // An entry takes the width of the line and not that of its text, so it can be clicked anywhere
    // along the row.
    EXPECT_GT(scelta.dimensione().x, 1000.0f);
    EXPECT_TRUE(contiene(colori_in(prova::OSPITE, scelta.min, scelta.max), stile::SELEZIONE));
    const auto colori = colori_in(prova::OSPITE, altra.min, altra.max);
    EXPECT_FALSE(contiene(colori, stile::SELEZIONE));
    // Without pointer or selection the entry draws no fill, unlike an ordinary button.
    EXPECT_FALSE(contiene(colori, stile::RIEMPIMENTO_SOPRA));
    // Hovered, the other shows the hover frame.
    ImGui::GetIO().MousePos = centro(altra.min, altra.max);
    // Two frames with the pointer in place. The first entry is laid out again so that the second
    // stays where it was.
    fotogrammi(2, [&] {
        voce_selezionabile("OpenStreetMap", true);
        altra = voce_selezionabile("Foto aerea (swisstopo)", false);
    });
    EXPECT_TRUE(contiene(colori_in(prova::OSPITE, altra.min, altra.max), stile::RIEMPIMENTO_SOPRA));
}

TEST_F(Widget, SpinnerTieneVivaLAnimazione) {
    fotogramma([] { spinner(); });
    EXPECT_TRUE(animazione_in_corso());
    // A frame without a spinner. The request for animation must lapse by itself, or the program
    // would go on redrawing for nothing.
    fotogramma([] {});
    EXPECT_FALSE(animazione_in_corso());
}

TEST_F(Widget, CampoConMargineAltoComeDetto) {
    std::string testo;
    Risposta r;
    OpzioniCampo o;
    o.margine = ImVec2(8.0f, 5.0f);
    o.larghezza = 360.0f;
    fotogrammi(2, [&] { r = campo_testo("##cerca", testo, o); });
    // altezza_campo tells the height in advance from the margin alone: the font's size plus 5
    // above and 5 below.
    EXPECT_FLOAT_EQ(r.dimensione().y, altezza_campo(ImVec2(8.0f, 5.0f)));
    EXPECT_FLOAT_EQ(r.dimensione().y, ImGui::GetFontSize() + 10.0f);
    EXPECT_FLOAT_EQ(r.dimensione().x, 360.0f);
}

TEST_F(Widget, MenuContestualeSulClicSecondario) {
    Risposta r;
    bool aperto = false;
    ImGuiWindow* menu = nullptr;
    auto corpo = [&] {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        r = pulsante("Casa Rossi");
        // Created right after the button, whose secondary click opens it. Like the combo box, it
        // converts to true while it is open.
        MenuContestuale m("##menu");
        aperto = static_cast<bool>(m);
        if (m) {
            // The current window is the menu only inside this branch, so the pointer has to be
            // taken here.
            menu = ImGui::GetCurrentWindow();
            if (voce_selezionabile("Apri cartella", false, 0.0f).cliccato) m.chiudi();
        }
    };
    fotogramma(corpo);
    clic(centro(r.min, r.max), corpo);
    EXPECT_FALSE(aperto) << "a primary click opens nothing";
    // The frame after the click is the one checked, so that the menu has been laid out as an open
    // window.
    clic(centro(r.min, r.max), corpo, 1);
    fotogramma(corpo);
    ASSERT_TRUE(aperto);
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(menu->WindowPadding.x, 8.0f);
    EXPECT_FLOAT_EQ(menu->WindowPadding.y, 8.0f);
    // At the pointer, with the windows' shadow.
    EXPECT_NEAR(menu->Pos.x, centro(r.min, r.max).x, 2.0f);
    bool ombra = false;
    for (const ImDrawVert& v : menu->DrawList->VtxBuffer) ombra = ombra || v.col == IM_COL32(0, 0, 0, 4);
    EXPECT_TRUE(ombra);
    // Its entry closes it.
    clic(ImVec2(menu->Pos.x + 20.0f, menu->Pos.y + 12.0f), corpo);
    // The click at 20 and 12 from the menu's corner is past its margin of 8 and hits the only
    // entry, which calls chiudi. The closed state can be read one frame later.
    fotogramma(corpo);
    EXPECT_FALSE(aperto);
}

}  // namespace
}  // namespace carvesta::ui
