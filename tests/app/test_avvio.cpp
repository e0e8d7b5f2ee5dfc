// Building the state at start-up from what the settings folder holds.

#include "app/nucleo/avvio.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/nucleo_di_prova.hpp"
#include "app/nucleo/archivi.hpp"
#include "model/impostazioni.hpp"
#include "piattaforma/file.hpp"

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

    // Builds the app the way a start does and returns it ready to inspect. The services hold a
    // pointer to this fixture, so the app must not outlive it.
    std::unique_ptr<App> avvia() {
        PezziAvvio pezzi;
        pezzi.servizi.gui = gui;
        // Runs the task at once in the calling thread, so its effects are there when avvia returns
        // and the tests need not wait.
        pezzi.servizi.avvia_compito = [](std::string, std::function<void()> compito) { compito(); };
        // Notes the repository and sends no answer. No network is used, and the update state stays
        // where start-up left it.
        pezzi.servizi.cerca_aggiornamento = [this](std::string repo, CanaleAggiornamento::Mittente,
                                                   ManigliaGui) { controlli.push_back(std::move(repo)); };
        return crea_app(std::move(pezzi));
    }

    // Grows with each start; a test that starts the app several times has to clear it in between.
    std::vector<std::string> controlli;
};

TEST_F(Avvio, SenzaFileDelleImpostazioniPartePredefinita) {
    auto app = avvia();
    EXPECT_EQ(app->memoria_mappa.modo, ModoCentro::Esatto);
    EXPECT_EQ(app->memoria_mappa.centro(), std::make_pair(LAT_REGIONE, LON_REGIONE));
    EXPECT_EQ(app->memoria_mappa.zoom, ZOOM_REGIONE);
    ASSERT_EQ(app->impostazioni.archivi.size(), 1u);
    EXPECT_EQ(app->impostazioni.archivi[0].nome, "Lavori");
    // The single entry is made from the default data file, so list and current archive agree from
    // the start.
    EXPECT_EQ(app->impostazioni.archivi[0].percorso, app->impostazioni.file_dati);
    // On a first start the settings window opens by itself.
    EXPECT_TRUE(app->impostazioni_aperte);
    EXPECT_EQ(controlli.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file_impostazioni())) << "start-up writes no settings";
    // Absent files are the normal first start and not an error, so no message is shown.
    EXPECT_FALSE(app->avviso);
}

TEST_F(Avvio, ImpostazioniInutilizzabiliConservateEDette) {
    namespace fs = std::filesystem;
    Impostazioni mie = impostazioni_predefinite();
    // An archive of its own makes these settings differ from the defaults, so the check on
    // file_dati below can tell which of the two are in use.
    mie.archivi = {VoceArchivio{"Ufficio", "/mnt/lavori/lavori.json", "/mnt/lavori"}};
    std::string tipo_sbagliato = impostazioni_in_json(mie);
    // Swaps 24 characters for 24 others, turning true into 1 and three spaces. The text stays
    // valid JSON and just one value has the wrong type. Should the key be written differently,
    // find would return npos and replace would throw.
    tipo_sbagliato.replace(tipo_sbagliato.find("\"mostra_etichette\": true"), 24, "\"mostra_etichette\": 1   ");
    const struct {
        const char* nome;
        std::optional<std::string> testo;  // none: a folder stands there
        const char* motivo;
    } casi[] = {
        {"un valore del tipo sbagliato", tipo_sbagliato, "(il file non è valido)"},
        {"non è JSON", "{ rotto", "(il file non è valido)"},
        {"una cartella al suo posto", std::nullopt, "(il file non si può leggere: È una cartella)"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        fs::remove_all(cartella_impostazioni());
        fs::create_directories(cartella_impostazioni());
        // Either a file with the row's text or a folder of that name, which exists but cannot be
        // read as a file.
        if (c.testo)
            scrivi(file_impostazioni(), *c.testo);
        else
            fs::create_directory(file_impostazioni());

        auto app = avvia();

        // The user's file is kept beside itself, under a name of its own.
        std::vector<std::string> conservati;
        for (const auto& voce : fs::directory_iterator(cartella_impostazioni()))
            conservati.push_back(voce.path().string());
        // A single entry means two things: the unusable file was moved rather than copied, and
        // start-up wrote no new settings in its place.
        ASSERT_EQ(conservati.size(), 1u);
        const std::string conservato = conservati[0];
        EXPECT_EQ(fs::path(conservato).filename().string().rfind("impostazioni.json.non-valido-", 0), 0u)
            << conservato;
        // Compares the length with a pattern of eight date digits, a hyphen and six time digits,
        // as the time itself is not known here. It also rules out an added counter.
        EXPECT_EQ(fs::path(conservato).filename().string().size(), std::string("impostazioni.json.non-valido-AAAAMMGG-hhmmss").size());
        if (c.testo) EXPECT_EQ(leggi(conservato), *c.testo);
        else EXPECT_TRUE(fs::is_directory(conservato));
        ASSERT_TRUE(app->avviso);
        // The message has to give both the reason and the full path of the kept file, so the user
        // can find it.
        EXPECT_NE(app->avviso->messaggio.find(c.motivo), std::string::npos) << app->avviso->messaggio;
        EXPECT_NE(app->avviso->messaggio.find(conservato), std::string::npos) << app->avviso->messaggio;
        // One bad value makes the whole file unusable: the archive named in it is not taken over,
        // although that part could be read.
        EXPECT_EQ(app->impostazioni.file_dati, impostazioni_predefinite().file_dati);

        // The settings written afterwards leave the kept copy alone.
        salva_vista(*app);
        // Checked together with the next line: the save creates a new file under the usual name
        // and does not reuse or remove the kept one.
        EXPECT_TRUE(fs::exists(file_impostazioni()));
        EXPECT_TRUE(fs::exists(conservato));
    }
}

TEST_F(Avvio, DueFileConservatiNelloStessoSecondoNonSiSovrascrivono) {
    namespace fs = std::filesystem;
    fs::create_directories(cartella_impostazioni());
    std::set<std::string> nomi;
    for (const char* testo : {"primo", "secondo"}) {
        // Has to be written anew in each turn, because keeping the file moves it away, as the last
        // check of the test confirms.
        scrivi(file_impostazioni(), testo);
        auto conservato = conserva_file_non_valido(file_impostazioni());
        ASSERT_TRUE(conservato) << conservato.errore();
        EXPECT_EQ(leggi(conservato.valore()), testo);
        // The set drops equal names, so a size of 2 below means that the two names differ.
        nomi.insert(conservato.valore());
    }
    // Within one second the second name gets "-2"; a second later the date
    // alone tells them apart. Either way both copies are there.
    EXPECT_EQ(nomi.size(), 2u);
    EXPECT_FALSE(fs::exists(file_impostazioni()));
}

TEST_F(Avvio, IlMessaggioDelleImpostazioniPrecedeQuelloDellArchivio) {
    std::filesystem::create_directories(cartella_impostazioni());
    scrivi(file_impostazioni(), "[1, 2");
    // Goes to the default data path because the settings are unusable too, and start-up then falls
    // back to that path. Both loads therefore fail in one start.
    scrivi(impostazioni_predefinite().file_dati, "{ archivio rotto");
    auto app = avvia();
    ASSERT_TRUE(app->avviso);
    const std::string& m = app->avviso->messaggio;
    // The two messages share one window: settings first, then an empty line, then the archive. A
    // plain assignment by the second failure would hide the first.
    EXPECT_EQ(m.rfind("Le impostazioni salvate non si possono usare", 0), 0u) << m;
    EXPECT_NE(m.find("\n\nFile dati non valido: "), std::string::npos) << m;
}

TEST_F(Avvio, UnaScritturaFallitaAllUscitaVaSuStderr) {
    // A file stands where the settings folder should be.
    std::filesystem::create_directories(std::filesystem::path(cartella_impostazioni()).parent_path());
    scrivi(cartella_impostazioni(), "un file");
    auto app = avvia();
    // Starts after avvia, so whatever start-up may print is not part of the comparison.
    testing::internal::CaptureStderr();
    // On the way out no window is left to show a message, so the failure goes to stderr.
    salva_vista_in_uscita(*app);
    const std::string uscita = testing::internal::GetCapturedStderr();
    // Creating the folder fails because something of that name exists. The text comes from the
    // same helper the program uses, so the test does not depend on the system's wording.
    EXPECT_EQ(uscita, "Mappa lavori Carvesta: impostazioni non salvate all'uscita: " +
                          piattaforma::testo_errore(EEXIST) + "\n");
}

TEST_F(Avvio, DalleImpostazioniSalvate) {
    struct Caso {
        const char* nome;
        std::function<void(Impostazioni&)> prepara;
        double zoom;
        bool finestra_impostazioni;
        bool controllo;
    };
    // The zoom is valid from 0 to 26, both included. Values outside, here 27 and -1, are replaced
    // by 16 and not moved to the nearer bound. A base folder of one space counts as set, so the
    // settings window stays closed.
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
        // A base folder is set by default in this test, so the settings window stays closed except
        // in the row that empties it.
        imp.archivio_base = cartella;
        imp.ultima_lat = 47.0;
        imp.ultima_lon = 9.5;
        imp.ultimo_zoom = 11;
        imp.repo_aggiornamenti = "ditta/mappa";
        // Applied after the common values, so the row's single change wins.
        c.prepara(imp);
        metti_impostazioni(imp);

        auto app = avvia();
        EXPECT_EQ(app->memoria_mappa.modo, ModoCentro::Esatto);
        EXPECT_EQ(app->memoria_mappa.centro(), std::make_pair(47.0, 9.5));
        EXPECT_EQ(app->memoria_mappa.zoom, c.zoom);
        EXPECT_EQ(app->impostazioni_aperte, c.finestra_impostazioni);
        // Comparing the whole list also checks the number of calls: one with the saved repository,
        // or none when the check is switched off.
        EXPECT_EQ(controlli, c.controllo ? std::vector<std::string>{"ditta/mappa"} : std::vector<std::string>{});
        EXPECT_EQ(std::holds_alternative<stato_aggiornamento::Inattivo>(app->aggiornamento), !c.controllo);
    }
}

TEST_F(Avvio, LArchivioFuoriElencoVaInTestaSenzaScrivere) {
    Impostazioni imp = impostazioni_predefinite();
    imp.archivio_base = cartella;
    // A current archive that the saved list does not mention, as the list below names just another
    // file.
    imp.file_dati = file("Cantieri 2024.json");
    imp.archivi = {VoceArchivio{"Altro", file("altro.json"), ""}};
    metti_impostazioni(imp);
    const std::string prima = leggi(file_impostazioni());

    auto app = avvia();
    ASSERT_EQ(app->impostazioni.archivi.size(), 2u);
    // The name is the file name without its extension, and the base folder in use goes into the
    // new entry.
    EXPECT_EQ(app->impostazioni.archivi[0].nome, "Cantieri 2024");
    EXPECT_EQ(app->impostazioni.archivi[0].percorso, file("Cantieri 2024.json"));
    EXPECT_EQ(app->impostazioni.archivi[0].cartella_base, cartella);
    EXPECT_EQ(app->impostazioni.archivi[1].nome, "Altro");
    EXPECT_EQ(leggi(file_impostazioni()), prima) << "the list is written with the next save only";
}

TEST(VistaIniziale, UnoZoomCheNonENumeroDiventa16) {
    // Set directly in the structure, as JSON has no notation for these values. Comparisons with
    // NaN are false, so a test for "below 0 or above 26" alone would let it through.
    for (double zoom : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()}) {
        Impostazioni imp = impostazioni_predefinite();
        imp.ultimo_zoom = zoom;
        EXPECT_EQ(vista_iniziale(imp).zoom, 16.0) << zoom;
    }
}

}  // namespace
}  // namespace carvesta
