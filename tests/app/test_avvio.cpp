// Building the state at start-up from what the settings folder holds.

#include "app/nucleo/avvio.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/nucleo_di_prova.hpp"
#include "model/impostazioni.hpp"

namespace carvesta {
namespace {

using namespace prova;

class Avvio : public NucleoDiProva {
protected:
    // Puts these settings in the settings folder exactly as given.
    void metti_impostazioni(const Impostazioni& imp) {
        std::filesystem::create_directories(cartella_impostazioni());
        scrivi(file_impostazioni(), impostazioni_in_json(imp));
    }

    std::unique_ptr<App> avvia() {
        PezziAvvio pezzi;
        pezzi.servizi.gui = gui;
        pezzi.servizi.avvia_compito = [](std::string, std::function<void()> compito) { compito(); };
        pezzi.servizi.cerca_aggiornamento = [this](std::string repo, CanaleAggiornamento::Mittente,
                                                   ManigliaGui) { controlli.push_back(std::move(repo)); };
        return crea_app(std::move(pezzi));
    }

    std::vector<std::string> controlli;
};

TEST_F(Avvio, SenzaFileDelleImpostazioniPartePredefinita) {
    auto app = avvia();
    EXPECT_EQ(app->memoria_mappa.modo, ModoCentro::Esatto);
    EXPECT_EQ(app->memoria_mappa.centro(), std::make_pair(LAT_REGIONE, LON_REGIONE));
    EXPECT_EQ(app->memoria_mappa.zoom, ZOOM_REGIONE);
    ASSERT_EQ(app->impostazioni.archivi.size(), 1u);
    EXPECT_EQ(app->impostazioni.archivi[0].nome, "Lavori");
    EXPECT_EQ(app->impostazioni.archivi[0].percorso, app->impostazioni.file_dati);
    EXPECT_TRUE(app->impostazioni_aperte);
    EXPECT_EQ(controlli.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file_impostazioni())) << "start-up writes no settings";
}

TEST_F(Avvio, DalleImpostazioniSalvate) {
    struct Caso {
        const char* nome;
        std::function<void(Impostazioni&)> prepara;
        double zoom;
        bool finestra_impostazioni;
        bool controllo;
    };
    const Caso casi[] = {
        {"zoom 27", [](Impostazioni& i) { i.ultimo_zoom = 27; }, 16, false, true},
        {"zoom -1", [](Impostazioni& i) { i.ultimo_zoom = -1; }, 16, false, true},
        {"zoom 0 kept", [](Impostazioni& i) { i.ultimo_zoom = 0; }, 0, false, true},
        {"zoom 26 kept", [](Impostazioni& i) { i.ultimo_zoom = 26; }, 26, false, true},
        {"zoom 12.5 kept", [](Impostazioni& i) { i.ultimo_zoom = 12.5; }, 12.5, false, true},
        {"a blank base folder is not empty", [](Impostazioni& i) { i.archivio_base = " "; }, 11, false, true},
        {"an empty base folder opens the settings", [](Impostazioni& i) { i.archivio_base = ""; }, 11, true, true},
        {"update check switched off", [](Impostazioni& i) { i.controlla_aggiornamenti = false; }, 11, false,
         false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        controlli.clear();
        Impostazioni imp = impostazioni_predefinite();
        imp.archivio_base = cartella;
        imp.ultima_lat = 47.0;
        imp.ultima_lon = 9.5;
        imp.ultimo_zoom = 11;
        imp.repo_aggiornamenti = "ditta/mappa";
        c.prepara(imp);
        metti_impostazioni(imp);

        auto app = avvia();
        EXPECT_EQ(app->memoria_mappa.modo, ModoCentro::Esatto);
        EXPECT_EQ(app->memoria_mappa.centro(), std::make_pair(47.0, 9.5));
        EXPECT_EQ(app->memoria_mappa.zoom, c.zoom);
        EXPECT_EQ(app->impostazioni_aperte, c.finestra_impostazioni);
        EXPECT_EQ(controlli, c.controllo ? std::vector<std::string>{"ditta/mappa"} : std::vector<std::string>{});
        EXPECT_EQ(std::holds_alternative<stato_aggiornamento::Inattivo>(app->aggiornamento), !c.controllo);
    }
}

TEST_F(Avvio, LArchivioFuoriElencoVaInTestaSenzaScrivere) {
    Impostazioni imp = impostazioni_predefinite();
    imp.archivio_base = cartella;
    imp.file_dati = file("Cantieri 2024.json");
    imp.archivi = {VoceArchivio{"Altro", file("altro.json"), ""}};
    metti_impostazioni(imp);
    const std::string prima = leggi(file_impostazioni());

    auto app = avvia();
    ASSERT_EQ(app->impostazioni.archivi.size(), 2u);
    EXPECT_EQ(app->impostazioni.archivi[0].nome, "Cantieri 2024");
    EXPECT_EQ(app->impostazioni.archivi[0].percorso, file("Cantieri 2024.json"));
    EXPECT_EQ(app->impostazioni.archivi[0].cartella_base, cartella);
    EXPECT_EQ(app->impostazioni.archivi[1].nome, "Altro");
    EXPECT_EQ(leggi(file_impostazioni()), prima) << "the list is written with the next save only";
}

TEST(VistaIniziale, UnoZoomCheNonENumeroDiventa16) {
    for (double zoom : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()}) {
        Impostazioni imp = impostazioni_predefinite();
        imp.ultimo_zoom = zoom;
        EXPECT_EQ(vista_iniziale(imp).zoom, 16.0) << zoom;
    }
}

}  // namespace
}  // namespace carvesta
