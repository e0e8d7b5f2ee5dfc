// The top panel without a window: Enter in the search field starts the
// search as "Cerca" does, the spinner only for a search from this field, the
// marker's buttons, the results row, the settings row by the update state,
// the labels switch and the base-map choice, and the settings row in a
// window of the least width.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "app/interfaccia/pannelli.hpp"
#include "ui/glifi.hpp"
#include "ui/stile.hpp"
#include "ui/widget.hpp"
#include "ui/imgui_di_prova.hpp"

namespace carvesta::interfaccia {
namespace {

using ui::prova::ImGuiDiProva;

// Draws the top panel with its two services replaced: a started task is put in compiti_, and a
// search that reaches the address service leaves its text in cercati_. A test calls
// esegui_compiti() when it wants the kept tasks to run.
class PannelloRicerca : public ImGuiDiProva {
protected:
    void SetUp() override {
        ImGuiDiProva::SetUp();
        // Takes the channel's sender but sends no answer through it, so no result reaches the
        // panel from here.
        app_.servizi.cerca_indirizzo = [this](std::string testo, CanaleRicerca::Mittente, ManigliaGui) {
            cercati_.push_back(std::move(testo));
        };
        // The workers are kept, not run: the search stays in progress.
        app_.servizi.avvia_compito = [this](std::string, std::function<void()> c) { compiti_.push_back(std::move(c)); };
    }

    void corpo() {
        ImGui::SetCursorScreenPos(ImVec2(18.0f, 10.0f));
        ImGui::BeginChild("##ricerca", ImVec2(larghezza_, 200.0f), false);
        pannello_ricerca(app_);
        // Where the next item would go, which is the lower end of the panel's content.
        // RigaAllaLarghezza works out the number of rows from it.
        fine_ = ImGui::GetCursorScreenPos().y;
        // Read straight after the panel and within the same frame, as code drawn after it would
        // see the setting.
        sfondo_visto_.push_back(app_.impostazioni.sfondo);
        ImGui::EndChild();
    }
    std::function<void()> f() {
        return [this] { corpo(); };
    }
    ImGuiWindow* pannello() { return finestra_con("##ricerca"); }
    // Needs the panel's window, so at least one frame must have been drawn; the tests call mappa()
    // first.
    ImGuiID id(const char* testo) { return id_in(pannello(), testo); }
    // Where the panel's items are, by their ids.
    std::map<ImGuiID, ImVec2> mappa() {
        fotogrammi(2, f());
        // Covers the top 120 points of the child window, starting from the same origin as corpo().
        // An item drawn lower than that would not be found.
        return elementi(ImVec2(18.0f, 10.0f), ImVec2(18.0f + larghezza_, 130.0f), f(), ImVec2(8.0f, 4.0f));
    }
    void esegui_compiti() {
        // Runs the tasks in the order they were started. Clearing them afterwards keeps a second
        // call from running them again.
        for (auto& c : compiti_) c();
        compiti_.clear();
    }

    App app_;
    // The panel's width in a window of 1280 points, less 18 on either side.
    float larghezza_ = 1244.0f;
    float fine_ = 0.0f;
    std::vector<std::string> cercati_;
    std::vector<std::function<void()>> compiti_;
    std::vector<Sfondo> sfondo_visto_;
};

struct CasoAvvio {
    const char* nome;
    bool invio;
    bool cerca;
    // Whether a search is expected: true for Enter and for the button, false for typing alone.
    bool avviata;
};

class AvvioRicerca : public PannelloRicerca, public ::testing::WithParamInterface<CasoAvvio> {};

TEST_P(AvvioRicerca, InvioComeCercaDigitareSoltantoNiente) {
    const CasoAvvio& c = GetParam();
    const std::map<ImGuiID, ImVec2> m = mappa();
    ASSERT_TRUE(m.contains(id("##cerca")));
    ASSERT_TRUE(m.contains(id("Cerca")));
    // Gives the field the keyboard; without the focus the characters sent next would not reach it.
    clic(m.at(id("##cerca")), f());
    for (char ch : std::string("46.01, 8.95")) ui::inoltra_carattere(static_cast<unsigned char>(ch));
    fotogrammi(2, f());
    // Checked before Enter or the button, so a failure in typing is not mistaken for one in
    // starting the search.
    EXPECT_EQ(app_.testo_ricerca, "46.01, 8.95");
    if (c.invio) {
        ImGuiIO& io = ImGui::GetIO();
        // ImGui looks up Enter through this table. The number only has to be the index used in
        // KeysDown right after. Press and release get a frame each, so that ImGui sees the key
        // change.
        io.KeyMap[ImGuiKey_Enter] = 257;
        io.KeysDown[257] = true;
        fotogramma(f());
        io.KeysDown[257] = false;
        fotogramma(f());
    }
    if (c.cerca) clic(m.at(id("Cerca")), f());
    // The tasks have to run before cercati_ is read, since the fixture holds them back.
    esegui_compiti();
    if (!c.avviata) {
        EXPECT_TRUE(cercati_.empty());
        // Typing must leave no search pending either, not just no text sent.
        EXPECT_FALSE(app_.rx_ricerca.has_value());
        return;
    }
    // Compares the whole list: one search and not two, with the text exactly as typed, comma and
    // blank included.
    EXPECT_EQ(cercati_, (std::vector<std::string>{"46.01, 8.95"}));
    ASSERT_TRUE(app_.rx_ricerca.has_value());
    // Marks the search as coming from this field, the mark on which the spinner test below
    // depends.
    EXPECT_FALSE(app_.rx_ricerca->dal_form);
}

INSTANTIATE_TEST_SUITE_P(Pannelli, AvvioRicerca,
                         ::testing::Values(CasoAvvio{"Invio", true, false, true}, CasoAvvio{"Cerca", false, true, true},
                                           CasoAvvio{"SoloDigitare", false, false, false}),
                         [](const auto& info) { return std::string(info.param.nome); });

// The same pending search is shown with each origin. The field's own comes first, so the second
// round also shows that the animation stops when the search belongs to the editor.
TEST_F(PannelloRicerca, SpinnerSoloPerUnaRicercaDaQuestoCampo) {
    for (const bool dal_form : {false, true}) {
        SCOPED_TRACE(dal_form ? "from the editor" : "from the field");
        // The sender lives to the end of the round and sends nothing, so the search is still
        // pending while the frame is drawn.
        auto [tx, rx] = CanaleRicerca::crea();
        app_.rx_ricerca = RicercaInCorso{std::move(rx), dal_form, std::nullopt};
        fotogramma(f());
        EXPECT_EQ(ui::animazione_in_corso(), !dal_form);
    }
    app_.rx_ricerca.reset();
    fotogramma(f());
    EXPECT_FALSE(ui::animazione_in_corso());
}

TEST_F(PannelloRicerca, PulsantiDelSegnaposto) {
    app_.segnaposto = Segnaposto{"Via Cantonale 1, Lugano", 46.0, 8.95};
    app_.posizionamento = posizionamento::NuovoLavoro{};
    const std::map<ImGuiID, ImVec2> m = mappa();
    const ImGuiID aggiungi = id("+ Aggiungi lavoro qui");
    // The results row has a button with the same glyph. The two are told apart by the scope pushed
    // around them, "segnaposto" here and "risultati" there, so the hash needs both steps.
    const ImGuiID togli = ImHashStr("\u2716", 0, ImHashStr("segnaposto", 0, pannello()->IDStack[0]));
    ASSERT_TRUE(m.contains(aggiungi));
    ASSERT_TRUE(m.contains(togli));
    // The form must open as a new job with the marker's address and coordinates already in it.
    clic(m.at(aggiungi), f());
    ASSERT_TRUE(app_.form.has_value());
    EXPECT_TRUE(app_.form->nuovo);
    EXPECT_EQ(app_.form->lavoro.indirizzo, "Via Cantonale 1, Lugano");
    EXPECT_DOUBLE_EQ(app_.form->lavoro.lat, 46.0);
    EXPECT_DOUBLE_EQ(app_.form->lavoro.lon, 8.95);
    EXPECT_TRUE(app_.segnaposto.has_value()) << "the marker stays";
    // The map made before the first click still serves, as the marker has stayed and its row with
    // it.
    clic(m.at(togli), f());
    EXPECT_FALSE(app_.segnaposto.has_value());
}

struct CasoRisultato {
    const char* nome;
    int pulsante;  // 0 to 2 the places, 3 "✖"
    bool sposta;
};

class RigaRisultati : public PannelloRicerca, public ::testing::WithParamInterface<CasoRisultato> {};

TEST_P(RigaRisultati, UnClicSpostaEFissaIlSegnapostoLaXSvuota) {
    app_.risultati = {{"Via Roma 1, Lugano", 46.0, 8.95},
                      {"Via Roma 1, Bellinzona", 46.19, 9.02},
                      {"Via Roma 1, Locarno", 46.17, 8.79}};
    app_.segnaposto = Segnaposto{"prima", 45.9, 8.9};
    // Gives the map a centre and zoom unlike those a result leads to, so that both a move and its
    // absence can be seen.
    app_.memoria_mappa.centra(46.5, 9.5);
    app_.memoria_mappa.imposta_zoom(11.0);
    // A full copy, against which the closing case can check that no part of the map's state has
    // changed.
    const MemoriaMappa prima = app_.memoria_mappa;
    const std::map<ImGuiID, ImVec2> m = mappa();
    const ImGuiID radice = pannello()->IDStack[0];
    const int i = GetParam().pulsante;
    // A place's button is hashed from its index and then its label, so two results with the same
    // address would still have different ids. Button 3 takes the other branch, since it has no
    // entry in risultati.
    const ImGuiID bottone = i < 3 ? ImHashStr(app_.risultati[static_cast<std::size_t>(i)].etichetta.c_str(), 0,
                                              ImHashData(&i, sizeof i, radice))
                                  : ImHashStr("\u2716", 0, ImHashStr("risultati", 0, radice));
    ASSERT_TRUE(m.contains(bottone));
    clic(m.at(bottone), f());
    EXPECT_TRUE(app_.risultati.empty());
    if (GetParam().sposta) {
        // Written out again because the click has emptied app_.risultati. The reference keeps the
        // temporary alive to the end of the block.
        const RisultatoRicerca& r = i == 1 ? RisultatoRicerca{"Via Roma 1, Bellinzona", 46.19, 9.02}
                                           : RisultatoRicerca{"Via Roma 1, Lugano", 46.0, 8.95};
        EXPECT_EQ(app_.memoria_mappa.modo, ModoCentro::Esatto);
        EXPECT_DOUBLE_EQ(app_.memoria_mappa.lat, r.lat);
        // From the 11 set above to 16: choosing a place zooms in as well as centring.
        EXPECT_DOUBLE_EQ(app_.memoria_mappa.zoom, 16.0);
        EXPECT_EQ(app_.segnaposto, (Segnaposto{r.etichetta, r.lat, r.lon}));
    } else {
        // Closing the row discards the results but leaves the map and the earlier marker as they
        // were.
        EXPECT_EQ(app_.memoria_mappa, prima);
        EXPECT_EQ(app_.segnaposto, (Segnaposto{"prima", 45.9, 8.9}));
    }
}

INSTANTIATE_TEST_SUITE_P(Pannelli, RigaRisultati,
                         ::testing::Values(CasoRisultato{"Primo", 0, true}, CasoRisultato{"Secondo", 1, true},
                                           CasoRisultato{"Chiudi", 3, false}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct CasoAggiornamento {
    const char* nome;
    StatoAggiornamento stato;
    const char* pulsante;  // none: no update button
    bool rosso;
};

class PulsanteAggiornamento : public PannelloRicerca, public ::testing::WithParamInterface<CasoAggiornamento> {};

TEST_P(PulsanteAggiornamento, SecondoLoStato) {
    const CasoAggiornamento& c = GetParam();
    app_.aggiornamento = c.stato;
    const std::map<ImGuiID, ImVec2> m = mappa();
    for (const char* testo : {"Aggiornamento\u2026", "Aggiorna a 1.5.0"})
        EXPECT_EQ(m.contains(id(testo)), c.pulsante && std::string(c.pulsante) == testo) << testo;
    // The red fill only on the available release's button.
    bool rosso = false;
    // The fill is read from the vertices of the last frame drawn, where one vertex in exactly this
    // red is enough.
    for (const ImDrawVert& v : pannello()->DrawList->VtxBuffer) rosso = rosso || v.col == stile::ROSSO;
    EXPECT_EQ(rosso, c.rosso);
    // Also needed because the lines below turn the label into an id, which a null label does not
    // allow.
    if (!c.pulsante) return;
    clic(m.at(id(c.pulsante)), f());
    EXPECT_TRUE(app_.dialogo_aggiornamento);
    // The update button sits in the same row as "Impostazioni", so this rules out a click that
    // lands on its neighbour.
    EXPECT_FALSE(app_.impostazioni_aperte);
}

// The version is the one value that counts here, as it appears in the label "Aggiorna a 1.5.0".
InfoRelease release() { return InfoRelease{"1.5.0", "", "", "", std::nullopt, 0}; }

INSTANTIATE_TEST_SUITE_P(
    Pannelli, PulsanteAggiornamento,
    ::testing::Values(
        CasoAggiornamento{"Inattivo", stato_aggiornamento::Inattivo{}, nullptr, false},
        CasoAggiornamento{"InControllo", stato_aggiornamento::InControllo{true}, nullptr, false},
        CasoAggiornamento{"Aggiornato", stato_aggiornamento::Aggiornato{"1.4.0"}, nullptr, false},
        CasoAggiornamento{"NessunaRelease", stato_aggiornamento::NessunaRelease{}, nullptr, false},
        CasoAggiornamento{"Errore", stato_aggiornamento::Errore{"rete"}, nullptr, false},
        CasoAggiornamento{"Disponibile", stato_aggiornamento::Disponibile{release()}, "Aggiorna a 1.5.0", true},
        CasoAggiornamento{"Scaricamento", stato_aggiornamento::Scaricamento{release(), nullptr}, "Aggiornamento\u2026",
                          false},
        CasoAggiornamento{"Installato", stato_aggiornamento::Installato{"/opt/carvesta"}, "Aggiornamento\u2026", false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(PannelloRicerca, ImpostazioniEtichetteESfondo) {
    const std::map<ImGuiID, ImVec2> m = mappa();
    ASSERT_TRUE(m.contains(id("Impostazioni")));
    ASSERT_TRUE(m.contains(id("Etichette")));
    ASSERT_TRUE(m.contains(id("sfondo")));
    // From the right end: the settings button, the labels, the base map.
    EXPECT_GT(m.at(id("Impostazioni")).x, m.at(id("Etichette")).x);
    EXPECT_GT(m.at(id("Etichette")).x, m.at(id("sfondo")).x);
    EXPECT_GT(m.at(id("sfondo")).x, m.at(id("Cerca")).x);

    clic(m.at(id("Impostazioni")), f());
    EXPECT_TRUE(app_.impostazioni_aperte);
    // The starting value has to be true, or the click could not show that it switches the labels
    // off.
    ASSERT_TRUE(app_.impostazioni.mostra_etichette);
    clic(m.at(id("Etichette")), f());
    EXPECT_FALSE(app_.impostazioni.mostra_etichette);

    // The base-map list: the current entry changes nothing, another one
    // switches the layer, seen by what follows the panel in that frame.
    for (const auto& [voce, attesa] : {std::pair{0, Sfondo::SwisstopoCarta}, std::pair{2, Sfondo::SwisstopoFoto}}) {
        // The round with entry 0 has to come first, while SwisstopoCarta is still the setting. The
        // round with entry 2 then changes it.
        SCOPED_TRACE(voce);
        clic(m.at(id("sfondo")), f());
        fotogramma(f());
        ImGuiWindow* lista = finestra("##Combo_00");
        ASSERT_TRUE(lista && lista->Active);
        const std::vector<ImVec2> voci = voci_dall_alto(lista, f(), 20.0f);
        ASSERT_EQ(voci.size(), 4u);
        // Leaves out the frames that opened and scanned the list, so that the indexes below count
        // from the click on the entry.
        sfondo_visto_.clear();
        clic(voci[static_cast<std::size_t>(voce)], f());
        EXPECT_EQ(app_.impostazioni.sfondo, attesa);
        // The release frame already shows it to the map after the panel.
        ASSERT_EQ(sfondo_visto_.size(), 4u);
        // The last of the four frames recorded during the click. A change applied one frame late
        // would still show the old base map here.
        EXPECT_EQ(sfondo_visto_[3], attesa);
    }
}

struct CasoLarghezza {
    const char* nome;
    float larghezza;  // of the window, points
    // Adds the marker and the update button, which compete with the other items for the same
    // width.
    bool segnaposto_e_aggiornamento;
    int righe;
};

class RigaAllaLarghezza : public PannelloRicerca, public ::testing::WithParamInterface<CasoLarghezza> {};

TEST_P(RigaAllaLarghezza, NienteSiSovrappone) {
    const CasoLarghezza& c = GetParam();
    // Takes off the margins of 18 on both sides: 1280 gives 1244, and 800 gives 764.
    larghezza_ = c.larghezza - 36.0f;
    if (c.segnaposto_e_aggiornamento) {
        app_.segnaposto = Segnaposto{"Via Cantonale 1, Lugano", 46.0, 8.95};
        app_.aggiornamento = stato_aggiornamento::Disponibile{release()};
    }
    const std::map<ImGuiID, ImVec2> m = mappa();
    // One row is the field's 26 and the spacing; a second row below it.
    EXPECT_NEAR(fine_ - 10.0f, c.righe * (26.0f + 6.0f), 1.0f);
    // Every item was found, so none hides another; the settings row keeps
    // its order at the right end.
    for (const char* t : {"##cerca", "Cerca", "Impostazioni", "Etichette", "sfondo"})
        EXPECT_TRUE(m.contains(id(t))) << t;
    const float destra = 18.0f + larghezza_;
    EXPECT_LT(m.at(id("Impostazioni")).x, destra);
    // The point found lies somewhere on the button, not at its edge, so it is only required to be
    // within 100 points of the right end.
    EXPECT_GT(m.at(id("Impostazioni")).x, destra - 100.0f);
    if (c.righe == 2) {
        // On two rows the base-map choice must be clearly below the search button. On one row, the
        // other branch, the two may differ by 2 points at most.
        EXPECT_GT(m.at(id("sfondo")).y, m.at(id("Cerca")).y + 20.0f);
    } else {
        EXPECT_NEAR(m.at(id("sfondo")).y, m.at(id("Cerca")).y, 2.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Pannelli, RigaAllaLarghezza,
                         ::testing::Values(CasoLarghezza{"Larga", 1280.0f, false, 1},
                                           CasoLarghezza{"LargaConTutto", 1280.0f, true, 1},
                                           CasoLarghezza{"Minima", 800.0f, false, 2},
                                           CasoLarghezza{"MinimaConTutto", 800.0f, true, 2}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace carvesta::interfaccia
