// The panels and the job editor with their bodies in the real program
// window: the side panel with its categories and a long job list, the top
// panel with results, marker and the settings row, the editor for a new
// and for an existing job, each at the usual width and at the least one
// (800); and a job found by its coordinates, placed and saved by hand.
//
// Each scene is saved as a PNG beside this test's executable.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "app/interfaccia/elenco_lavori.hpp"
#include "app/interfaccia/finestra_programma.hpp"
#include "model/archivio.hpp"
#include "model/impostazioni.hpp"
#include "ui/glifi.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"
#include "ui/widget.hpp"
#include "gui/finestra_di_prova.hpp"

namespace carvesta::interfaccia {
namespace {

using namespace prova;

// Three categories and 30 jobs, some with a client, one long name.
Archivio archivio_di_prova() {
    Archivio a;
    a.categorie = {Categoria{1, "Preventivo", {207, 46, 46}, ""}, Categoria{2, "In corso", {30, 110, 200}, "\u26A1"},
                   Categoria{3, "Concluso", {150, 150, 150}, "\u2714"}};
    const char* nomi[] = {"Casa Bernasconi", "Scuola elementare", "Palestra comunale", "Villa Rossi",
                          "Capannone Est", "Ufficio postale", "Stazione di pompaggio", "Asilo nido",
                          "Centro sportivo", "Municipio"};
    for (int i = 0; i < 30; ++i) {
        Lavoro l;
        l.id = static_cast<std::uint64_t>(i + 1);
        l.numero = std::to_string(24000 + i * 7);
        l.nome = std::string(nomi[i % 10]) + (i >= 10 ? " " + std::to_string(i / 10 + 1) : "");
        if (i == 4) l.nome = "Ristrutturazione completa dell'edificio scolastico con palestra e mensa";
        if (i % 3 == 0) l.cliente = "Comune di Lugano";
        if (i % 7 == 0) l.cliente = "Fondazione per l'assistenza agli anziani del Mendrisiotto";
        l.categoria = static_cast<std::uint64_t>(i % 3 + 1);
        l.lat = 46.0 + i * 0.01;
        l.lon = 8.9 + i * 0.01;
        a.lavori.push_back(l);
    }
    return a;
}

constexpr Colore RIEMPIMENTO_INATTIVO{238, 238, 238};

class Pannelli : public Finestra {
protected:
    // The grey-filled boxes (combo boxes) inside `dove`, `larghezza` points
    // wide, top to bottom.
    std::vector<Rettangolo> combo_larghe(const Schermata& s, const Rettangolo& dove, float larghezza) {
        std::vector<Rettangolo> trovate;
        for (const Regione& g : regioni(s, dove, [](Colore c) { return colore_vicino(c, RIEMPIMENTO_INATTIVO, 0); }))
            if (std::abs(g.r.larghezza() - larghezza * scala_) <= 3.0f * scala_ && g.piena()) trovate.push_back(g.r);
        return trovate;
    }
    // The side panel's content, in pixels.
    Rettangolo laterale(const Schermata& s) const {
        const int x0 = s.larghezza - static_cast<int>(std::lround(290 * scala_));
        return {x0 + static_cast<int>(30 * scala_), 0, s.larghezza - static_cast<int>(30 * scala_) - 1, s.altezza - 1};
    }
};

TEST_F(Pannelli, PannelloLateraleConCategorieEFiltro) {
    prepara_archivio_con(archivio_di_prova());
    avvia();
    app().selezionato = 2;
    const Schermata s = cattura("laterale_1280");
    const Rettangolo contenuto = laterale(s);

    // The archive switcher's list.
    const std::vector<Rettangolo> archivio = combo_larghe(s, contenuto, 230.0f);
    ASSERT_EQ(archivio.size(), 1u);
    clic(archivio[0].centro());
    cattura("laterale_archivi");
    premi(GLFW_KEY_ESCAPE);

    // The colour squares down the panel's left edge: three categories, then
    // the rows; the second row's menu.
    const Rettangolo colonna{contenuto.x0, 0, contenuto.x0 + static_cast<int>(8 * scala_), s.altezza - 1};
    std::vector<Rettangolo> quadrati;
    for (const Regione& g : regioni(s, colonna, [](Colore c) { return !colore_vicino(c, BIANCO, 30); }))
        if (g.r.larghezza() == static_cast<int>(8 * scala_) && g.r.altezza() == static_cast<int>(8 * scala_))
            quadrati.push_back(g.r);
    ASSERT_GE(quadrati.size(), 5u);
    clic_destro(ImVec2(quadrati[4].centro().x + 60.0f * scala_, quadrati[4].centro().y));
    cattura("laterale_menu_lavoro");
    premi(GLFW_KEY_ESCAPE);
    puntatore_ = ImVec2(quadrati[3].centro().x + 60.0f * scala_, quadrati[3].centro().y);
    fotogrammi(40);
    cattura("laterale_suggerimento_riga");
    app().categorie_nascoste = {3};
    app().filtro = "lugano";
    cattura("laterale_filtro_1280");
    ridimensiona(800, 600);
    cattura("laterale_filtro_800");
    // The least window: the list keeps its least height of 60.
    ridimensiona(800, 500);
    cattura("laterale_filtro_800x500");
}

TEST_F(Pannelli, PannelloInAltoConRisultatiERigaImpostazioni) {
    prepara_archivio_con(archivio_di_prova());
    avvia();
    app().testo_ricerca = "Via Cantonale";
    app().risultati = {{"Via Cantonale 1, 6900 Lugano", 46.0, 8.95},
                       {"Via Cantonale 12, 6500 Bellinzona", 46.19, 9.02},
                       {"Via Cantonale, 6850 Mendrisio", 45.87, 8.98},
                       {"Via Cantonale 3, 6600 Locarno", 46.17, 8.79},
                       {"Via Cantonale 40, 6710 Biasca", 46.36, 8.97}};
    app().segnaposto = Segnaposto{"Via Cantonale 1, 6900 Lugano", 46.0, 8.95};
    app().aggiornamento = stato_aggiornamento::Disponibile{InfoRelease{"1.5.0", "", "", "", std::nullopt, 0}};
    cattura("ricerca_1280");
    ridimensiona(800, 600);
    cattura("ricerca_800");
}

TEST_F(Pannelli, EditorNuovoEdEsistente) {
    prepara_archivio_con(archivio_di_prova());
    avvia();
    FormLavoro nuovo;
    nuovo.lavoro.categoria = 1;
    nuovo.lavoro.lat = 46.0;
    nuovo.lavoro.lon = 8.95;
    nuovo.lavoro.indirizzo = "Via Cantonale 1, 6900 Lugano";
    nuovo.nuovo = true;
    app().form = nuovo;
    cattura("editor_nuovo_1280");

    fs::create_directories(radice_ / "base" / "24007 Scuola");
    FormLavoro esistente;
    esistente.lavoro = app().archivio.lavori[1];
    esistente.lavoro.cartella = "24007 Scuola";
    esistente.lavoro.colore = Rgb{240, 200, 20};
    esistente.lavoro.simbolo = "\U0001F3E0";
    app().form = esistente;
    const Schermata s = cattura("editor_esistente_1280");
    ImGuiWindow* editor = finestra_imgui("###finestra_lavoro");
    ASSERT_NE(editor, nullptr);
    const Rettangolo area{static_cast<int>(editor->Pos.x), static_cast<int>(editor->Pos.y),
                          static_cast<int>(editor->Pos.x + editor->Size.x) - 1,
                          static_cast<int>(editor->Pos.y + editor->Size.y) - 1};
    const std::vector<Rettangolo> simbolo = combo_larghe(s, area, 24.0f);
    ASSERT_EQ(simbolo.size(), 1u);
    clic(simbolo[0].centro());
    cattura("editor_simboli");
    premi(GLFW_KEY_ESCAPE);
    const std::vector<Rettangolo> categoria = combo_larghe(s, area, 200.0f);
    ASSERT_EQ(categoria.size(), 1u);
    clic(categoria[0].centro());
    cattura("editor_categorie");
    premi(GLFW_KEY_ESCAPE);

    app().form->lavoro.cartella = "manca";
    cattura("editor_cartella_mancante_1280");
    app().form.reset();
    ridimensiona(800, 820);
    app().form = esistente;
    cattura("editor_esistente_800");

    // In the lowest window the editor fits and scrolls: "Salva" can be reached.
    app().form.reset();
    ridimensiona(800, 500);
    app().form = esistente;
    cattura("editor_esistente_800x500");
    ImGuiWindow* basso = finestra_imgui("###finestra_lavoro");
    ASSERT_NE(basso, nullptr);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    EXPECT_GE(basso->Pos.y, vp->WorkPos.y);
    EXPECT_LE(basso->Pos.y + basso->Size.y, vp->WorkPos.y + vp->WorkSize.y);
    EXPECT_TRUE(basso->ScrollbarY);
}

// The whole road by hand: coordinates typed in the search field, Enter, a
// click on the marker on the map, the name typed in the editor, "Salva": the
// job is in the archive file, its row in the list, its pin at the marker.
TEST_F(Pannelli, DalleCoordinateAlLavoroSalvato) {
    prepara_archivio_con(archivio_di_prova());
    avvia();
    const float s = scala_;
    clic(ImVec2((18.0f + 180.0f) * s, (10.0f + 13.0f) * s));
    digita(U"46.01, 8.95");
    premi(GLFW_KEY_ENTER);
    ASSERT_TRUE(runner_->esegui_finche(*programma_, [&] { return app().segnaposto.has_value(); }, 300));
    EXPECT_DOUBLE_EQ(app().segnaposto->lat, 46.01);
    EXPECT_DOUBLE_EQ(app().segnaposto->lon, 8.95);
    EXPECT_DOUBLE_EQ(app().memoria_mappa.zoom, 16.0);
    cattura("e2e_segnaposto");

    // The marker sits at the middle of the map: a click on it opens the editor there.
    ImGuiWindow* mappa = finestra_imgui("##pannello_mappa");
    ASSERT_NE(mappa, nullptr);
    const ImVec2 centro(mappa->Pos.x + mappa->Size.x / 2, mappa->Pos.y + mappa->Size.y / 2);
    clic(centro);
    ASSERT_TRUE(app().form.has_value());
    ASSERT_TRUE(app().form->nuovo);

    // The name field, the grid's second row, well right of the labels.
    ImGuiWindow* editor = finestra_imgui("###finestra_lavoro");
    ASSERT_NE(editor, nullptr);
    const float riga = ImGui::GetFrameHeight();
    const ImVec2 inizio = editor->DC.CursorStartPos;
    clic(ImVec2(inizio.x + 250.0f * s, inizio.y + riga + 8.0f * s + riga * 0.5f));
    digita(U"Casa Nuova 🏠");
    ASSERT_EQ(app().form->lavoro.nome, "Casa Nuova 🏠");
    const Schermata prima = cattura("e2e_editor");
    const Rettangolo area{static_cast<int>(editor->Pos.x), static_cast<int>(editor->Pos.y),
                          static_cast<int>(editor->Pos.x + editor->Size.x) - 1,
                          static_cast<int>(editor->Pos.y + editor->Size.y) - 1};
    const std::vector<Rettangolo> scuri = pulsanti_scuri(prima, area, s);
    ASSERT_EQ(scuri.size(), 1u) << "\"Salva\"";
    clic(scuri[0].centro());

    EXPECT_FALSE(app().form.has_value());
    EXPECT_FALSE(app().segnaposto.has_value()) << "a new job takes the marker away";
    auto su_disco = carica_archivio(file_archivio_);
    ASSERT_TRUE(su_disco);
    ASSERT_EQ(su_disco.valore().lavori.size(), 31u);
    const Lavoro& salvato = su_disco.valore().lavori.back();
    EXPECT_EQ(salvato.id, 31u);
    EXPECT_EQ(salvato.nome, "Casa Nuova 🏠");
    EXPECT_DOUBLE_EQ(salvato.lat, 46.01);
    EXPECT_DOUBLE_EQ(salvato.lon, 8.95);
    EXPECT_EQ(salvato.indirizzo, app().archivio.lavori.back().indirizzo);
    EXPECT_EQ(app().selezionato, 31u);
    // Its row: in the side panel's list, which shows the selection.
    const std::vector<const Lavoro*> elenco = lavori_visibili(app());
    EXPECT_TRUE(std::any_of(elenco.begin(), elenco.end(), [](const Lavoro* l) { return l->id == 31u; }));
    // Its pin: selected, drawn on top at the middle of the map.
    const Schermata dopo = cattura("e2e_pin");
    const int testa_y = static_cast<int>(centro.y - 2.4f * 13.75f * s);
    EXPECT_FALSE(colore_vicino(dopo.pixel(static_cast<int>(centro.x - 9.0f * s), testa_y), FONDO_MAPPA, 6))
        << "no pin head above the marker's point";
    app().filtro = "casa nuova";
    cattura("e2e_salvato");
}

}  // namespace
}  // namespace carvesta::interfaccia
