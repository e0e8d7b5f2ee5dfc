// Switching archives, the re-read before a change, the filter, the start
// folder of the archive dialogs and storing the map view.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "anteprime/anteprime.hpp"
#include "app/nucleo/archivi.hpp"
#include "model/percorsi.hpp"
#include "app/nucleo_di_prova.hpp"

namespace carvesta {
namespace {

using namespace prova;

// The state a switch resets, and the state it keeps.
class Cambio : public NucleoDiProva {
public:
    // Loads a one-job archive stamped 1000 and then gives a value of its own to the state a switch
    // clears and to the state it leaves alone. A field still at its default could not show whether
    // the switch touched it. The helper returns void because ASSERT_TRUE needs that; a failed
    // assertion leaves this helper, not the test that called it.
    void stato_in_uso() {
        nuova_app();
        scrivi_archivio_a(app.impostazioni.file_dati, archivio_con({lavoro(1, "Uno", 46.0, 9.0)}), 1000);
        ASSERT_TRUE(ricarica_archivio(app));
        // Set after the load and not yet filed under any entry of the list. A switch has to store
        // it with the archive being left, so the tests look for this text in archivi[0].
        app.impostazioni.archivio_base = "/base/corrente";
        // The centre 47, 10 and the zoom 12 are the numbers vista_invariata compares with; change
        // them in both places together.
        app.memoria_mappa.centra(47.0, 10.0);
        app.memoria_mappa.zoom = 12.0;
        app.selezionato = 1;
        app.form = FormLavoro{lavoro(1, "Uno"), std::nullopt, false};
        app.da_eliminare = 1;
        app.categorie_in_modifica = categorie_predefinite();
        app.posizionamento = posizionamento::NuovoLavoro{};
        app.categorie_nascoste = {2};
        app.avviso = Avviso{"già mostrato", std::nullopt};
        app.segnaposto = Segnaposto{"Lugano", 46.0, 8.95};
        app.filtro = "uno";
        app.testo_ricerca = "Lugano";
        app.risultati = {RisultatoRicerca{"Lugano", 46.0, 8.95}};
        // The two callbacks yield no image and no texture, so the cache works without decoding a
        // picture or needing a graphics context. The tests care about the number of entries, not
        // about their content.
        app.cache_anteprime = std::make_shared<Anteprime>(
            [](const std::string&) { return std::optional<ImmagineColore>(); },
            [](const std::string&, const ImmagineColore&, const OpzioniTexture&) { return std::unique_ptr<Texture>(); },
            ChiavePercorso{}, 1);
        // Leaves one entry in the cache. The tests read voci() as 1 while nothing has been
        // switched and as 0 after a switch.
        richiedi_anteprima(*app.cache_anteprime, file("foto.jpg"), app.servizi.gui);
    }

    // Gives up the app's share of the cache; if it is the last one, the cache is destroyed here
    // and not at some later point of the test. The pointer is null afterwards, so checks on voci()
    // have to come before this call.
    void attendi_nessun_lavoro_in_corso() { app.cache_anteprime.reset(); }
};

// One row of the switching table: which file to open, how to prepare it and what must hold
// afterwards.
struct CasoCambio {
    const char* nome;
    std::string destinazione;  // relative to the folder
    // Runs after stato_in_uso, so it can also rewrite the file that is already loaded, as the
    // first row does.
    std::function<void(Cambio&)> prepara;
    // Nulla and Rifiutato share the same common checks, namely that the state is as before. What
    // tells them apart, the message of a refusal, is checked by the row's own verifica.
    enum { Nulla, Cambiato, Rifiutato } esito;
    std::function<void(const App&)> verifica;  // more to check, may be empty
};

// Compares with the view set in stato_in_uso. Exact equality is right here because an untouched
// view has gone through no arithmetic.
void vista_invariata(const App& a) {
    EXPECT_EQ(a.memoria_mappa.lat, 47.0);
    EXPECT_EQ(a.memoria_mappa.lon, 10.0);
    EXPECT_EQ(a.memoria_mappa.zoom, 12.0);
}

TEST_F(Cambio, ApriArchivio) {
    // Builds the preparation step for rows that differ in their jobs alone. The inner lambda
    // captures the vector by value because the parameter is gone by the time the step runs. The
    // time 3000 differs from the 1000 of the loaded file, so a stored 3000 proves that the new
    // file was read.
    const auto scrivi_lavori = [](std::vector<Lavoro> lavori) {
        return [lavori](Cambio& t) { scrivi_archivio_a(t.file("altro.json"), archivio_con(lavori), 3000); };
    };
    const std::vector<CasoCambio> casi = {
        {"lo stesso file non fa nulla, nemmeno rileggerlo", "lavori.json",
         [](Cambio& t) { scrivi_archivio_a(t.app.impostazioni.file_dati, archivio_con({}), 2000); },
         CasoCambio::Nulla,
         [](const App& a) {
             // The file on disk was replaced by an archive without jobs and stamped 2000. One job
             // and the time 1000 in memory therefore show that opening the current file again does
             // not even reload it.
             EXPECT_EQ(a.archivio.lavori.size(), 1u);
             EXPECT_EQ(tempo_di(a.mtime_archivio), secondi(1000));
             vista_invariata(a);
         }},
        {"un solo lavoro: centrato a zoom 16", "altro.json", scrivi_lavori({lavoro(7, "Sette", 46.5, 9.5)}),
         CasoCambio::Cambiato,
         [](const App& a) {
             EXPECT_EQ(a.memoria_mappa.modo, ModoCentro::Esatto);
             EXPECT_EQ(a.memoria_mappa.lat, 46.5);
             EXPECT_EQ(a.memoria_mappa.lon, 9.5);
             // A single job has no extent, and dividing 360 by a span of zero gives no usable
             // zoom, so this case has a fixed value.
             EXPECT_EQ(a.memoria_mappa.zoom, 16.0);
             EXPECT_EQ(tempo_di(a.mtime_archivio), secondi(3000));
         }},
        {"lavori su tutta la regione: zoom di circa 9.41", "altro.json",
         scrivi_lavori({lavoro(1, "Sud-ovest", 45.8, 8.4), lavoro(2, "Nord-est", 46.6, 9.2)}), CasoCambio::Cambiato,
         [](const App& a) {
             // The centre is the middle of the extremes: (45.8 + 46.6) / 2 = 46.2 and (8.4 + 9.2)
             // / 2 = 8.8. These decimals have no exact binary form, hence the small tolerance.
             EXPECT_NEAR(a.memoria_mappa.lat, 46.2, 1e-12);
             EXPECT_NEAR(a.memoria_mappa.lon, 8.8, 1e-12);
             // Both spans are 0.8 degrees: 360 / 0.8 = 450, log2 of that is about 8.81, and 0.6
             // more gives 9.41. In the next row the spans are 100 degrees, for which the same
             // formula gives about 2.45, and the lower bound of 8 takes over.
             EXPECT_NEAR(a.memoria_mappa.zoom, std::log2(360.0 / 0.8) + 0.6, 1e-9);
             // Checks the written-out number as well, so a slip in the formula above would not go
             // unnoticed.
             EXPECT_NEAR(a.memoria_mappa.zoom, 9.41, 0.01);
         }},
        {"lavori lontanissimi: zoom non sotto 8", "altro.json",
         scrivi_lavori({lavoro(1, "Nord", 60.0, 0.0), lavoro(2, "Sud", -40.0, 100.0)}), CasoCambio::Cambiato,
         [](const App& a) { EXPECT_EQ(a.memoria_mappa.zoom, 8.0); }},
        {"file mancante: archivio vuoto con le categorie, vista ferma, nessun file creato", "manca.json",
         [](Cambio&) {}, CasoCambio::Cambiato,
         [](const App& a) {
             // A missing file is a switch like the others, not an error. Memory gets an archive
             // without jobs, and with no jobs there is nothing to centre on.
             EXPECT_EQ(a.archivio, archivio_con({}));
             // file_dati already names the new path here. Opening does not create that file; it
             // appears when something is first saved.
             EXPECT_FALSE(fs::exists(a.impostazioni.file_dati));
             // No file was read, so there is no identity to compare with at the next change.
             EXPECT_FALSE(a.mtime_archivio);
             vista_invariata(a);
         }},
        {"archivio vuoto: vista ferma", "altro.json", [](Cambio& t) { scrivi(t.file("altro.json"), "{}"); },
         CasoCambio::Cambiato,
         [](const App& a) {
             // The file holds an object with neither key. Missing jobs become an empty list, while
             // missing categories are filled in with the default ones.
             EXPECT_TRUE(a.archivio.lavori.empty());
             EXPECT_EQ(a.archivio.categorie, categorie_predefinite());
             vista_invariata(a);
         }},
        {"categorie vuote nel file: l'archivio ne riceve", "altro.json",
         [](Cambio& t) { scrivi(t.file("altro.json"), R"({"categorie": [], "lavori": []})"); },
         CasoCambio::Cambiato, [](const App& a) { EXPECT_FALSE(a.archivio.categorie.empty()); }},
        {"file non valido: nulla cambia", "altro.json", [](Cambio& t) { scrivi(t.file("altro.json"), "[1,"); },
         CasoCambio::Rifiutato,
         [](const App& a) {
             // Must be fatal, as the next line dereferences the message.
             ASSERT_TRUE(a.avviso);
             // rfind with position 0 tests for a prefix. What follows it comes from the parser and
             // is left open.
             EXPECT_EQ(a.avviso->messaggio.rfind("File dati non valido: ", 0), 0u) << a.avviso->messaggio;
             vista_invariata(a);
         }},
        {"file illeggibile (una cartella): nulla cambia", "cartella.json",
         [](Cambio& t) { fs::create_directories(t.file("cartella.json")); }, CasoCambio::Rifiutato,
         [](const App& a) {
             // A folder fails at reading, before any parsing, and so gives another prefix than
             // broken JSON. In both cases the new message takes the place of the one stato_in_uso
             // had put there.
             ASSERT_TRUE(a.avviso);
             EXPECT_EQ(a.avviso->messaggio.rfind("Impossibile leggere ", 0), 0u) << a.avviso->messaggio;
         }},
    };

    for (const CasoCambio& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The rows reuse altro.json, and the check on the settings file below counts on none being
        // left from an earlier row that did switch.
        fs::remove_all(cartella);
        fs::create_directories(cartella);
        stato_in_uso();
        caso.prepara(*this);
        // Taken after the row's preparation and right before the call, so any difference found
        // later comes from apri_archivio.
        const Impostazioni prima = app.impostazioni;
        const Archivio archivio_prima = app.archivio;
        const std::string destinazione = file(caso.destinazione);

        apri_archivio(app, destinazione);

        // Runs before the common checks. A fatal assertion inside it ends the row's function only,
        // and the loop goes on with the checks below.
        if (caso.verifica) caso.verifica(app);
        const bool cambiato = caso.esito == CasoCambio::Cambiato;
        // The settings file is written only by a switch that happened.
        EXPECT_EQ(fs::exists(file_impostazioni()), cambiato);
        // Rows that did not switch must leave things exactly as stato_in_uso set them, including
        // the open form and the cached preview.
        if (!cambiato) {
            EXPECT_EQ(app.impostazioni, prima);
            EXPECT_EQ(app.archivio, archivio_prima);
            EXPECT_EQ(app.selezionato, 1u);
            EXPECT_TRUE(app.form);
            EXPECT_EQ(app.da_eliminare, 1u);
            EXPECT_TRUE(app.categorie_in_modifica);
            EXPECT_EQ(app.categorie_nascoste, std::set<std::uint64_t>{2});
            EXPECT_EQ(app.posizionamento, Posizionamento{posizionamento::NuovoLavoro{}});
            EXPECT_EQ(app.cache_anteprime->voci(), 1u);
            attendi_nessun_lavoro_in_corso();
            continue;
        }

        // The switch itself.
        EXPECT_EQ(app.impostazioni.file_dati, destinazione);
        // The archive being left stays first and the new one is added at the end. Fatal, because
        // the next lines index the list.
        ASSERT_EQ(app.impostazioni.archivi.size(), 2u);
        // The base folder in use went into the entry of the archive being left; without that it
        // would be lost with the switch.
        EXPECT_EQ(app.impostazioni.archivi[0], (VoceArchivio{"Lavori", file("lavori.json"), "/base/corrente"}));
        // An archive not seen before is named after its file and starts without a base folder of
        // its own, which is also why archivio_base ends up empty.
        EXPECT_EQ(app.impostazioni.archivi[1], (VoceArchivio{nome_da_percorso(destinazione), destinazione, ""}));
        EXPECT_EQ(app.impostazioni.archivio_base, "");
        // Reset ...
        EXPECT_FALSE(app.selezionato);
        EXPECT_FALSE(app.form);
        EXPECT_FALSE(app.da_eliminare);
        EXPECT_FALSE(app.categorie_in_modifica);
        EXPECT_TRUE(app.categorie_nascoste.empty());
        EXPECT_EQ(app.posizionamento, Posizionamento{posizionamento::Nessuno{}});
        EXPECT_EQ(app.cache_anteprime->voci(), 0u);
        // ... and kept.
        ASSERT_TRUE(app.avviso);
        EXPECT_EQ(app.avviso->messaggio, "già mostrato");
        EXPECT_TRUE(app.segnaposto);
        EXPECT_EQ(app.filtro, "uno");
        EXPECT_EQ(app.testo_ricerca, "Lugano");
        EXPECT_EQ(app.risultati.size(), 1u);
        // The settings file holds the switch and the view.
        auto scritte = impostazioni_da_json(leggi(file_impostazioni()));
        // Fatal, since valore() is used below and a failed parse has no settings to give.
        ASSERT_TRUE(scritte) << scritte.errore();
        EXPECT_EQ(scritte.valore().file_dati, destinazione);
        EXPECT_EQ(scritte.valore().archivi, app.impostazioni.archivi);
        // The view has to be recalculated before the settings are written, otherwise the file
        // would hold the zoom of the archive just left.
        EXPECT_EQ(scritte.valore().ultimo_zoom, app.memoria_mappa.zoom);
        EXPECT_EQ(scritte.valore().ultima_lat, app.memoria_mappa.lat);
        attendi_nessun_lavoro_in_corso();
    }
}

// Switches to a listed archive and back, checking that each base folder is filed under the archive
// it was set in and no entry is added twice.
TEST_F(Cambio, UnArchivioGiaInElencoPortaLaSuaCartellaBase) {
    stato_in_uso();
    scrivi_archivio_a(file("altro.json"), archivio_con({}), 3000);
    app.impostazioni.archivi.push_back(VoceArchivio{"Altro", file("altro.json"), "/base/altro"});
    // An uninvolved third entry, whose file is never written. With it at the end, taking the last
    // entry instead of looking up the path would give the wrong base folder.
    app.impostazioni.archivi.push_back(VoceArchivio{"Terzo", file("terzo.json"), "/base/terzo"});

    apri_archivio(app, file("altro.json"));
    EXPECT_EQ(app.impostazioni.archivio_base, "/base/altro");
    ASSERT_EQ(app.impostazioni.archivi.size(), 3u);
    EXPECT_EQ(app.impostazioni.archivi[0].cartella_base, "/base/corrente");

    // And back: the base set while in "Altro" goes with it.
    app.impostazioni.archivio_base = "/base/cambiata";
    apri_archivio(app, file("lavori.json"));
    // This value can only come from entry 0, where the first switch stored it, as archivio_base
    // had been overwritten in the meantime.
    EXPECT_EQ(app.impostazioni.archivio_base, "/base/corrente");
    EXPECT_EQ(app.impostazioni.archivi[1].cartella_base, "/base/cambiata");
    EXPECT_EQ(app.impostazioni.archivi.size(), 3u);
    attendi_nessun_lavoro_in_corso();
}

// The archive in memory has categories from the start, also when the first
// load fails.
TEST_F(NucleoDiProva, LArchivioInMemoriaHaSempreLeCategorie) {
    // The reference value: a default archive after normalisation, compared first with the one in a
    // fresh App and then with what a failed load leaves.
    Archivio normalizzato;
    normalizza_archivio(normalizzato);
    EXPECT_EQ(App{}.archivio, normalizzato);

    scrivi(app.impostazioni.file_dati, "");
    EXPECT_FALSE(ricarica_archivio(app));
    ASSERT_TRUE(app.avviso);
    EXPECT_EQ(app.avviso->messaggio.rfind("File dati non valido: ", 0), 0u);
    EXPECT_EQ(app.archivio, normalizzato);
    // A failed load stores no identity, which makes a later prepara_modifica read the file as soon
    // as it is valid.
    EXPECT_FALSE(app.mtime_archivio);
}

// The first half of every change of the shared file.
TEST_F(NucleoDiProva, PreparaModificaRileggeSoloQuandoServe) {
    struct Caso {
        const char* nome;
        std::function<void(NucleoDiProva&)> fuori;  // what happens to the file meanwhile
        bool caricato_prima;                         // the file was loaded before
        // The expected return value of prepara_modifica: whether the caller may go on to change
        // and write the archive.
        bool pronto;
        std::vector<std::uint64_t> ids;  // in memory afterwards
        std::optional<long> tempo;       // stored afterwards, seconds; none: absent
    };
    // Makes a step that plays the part of a colleague: job 2 is gone and job 9 is new, so the ids
    // in memory tell which version is loaded.
    const auto riscritto = [](long tempo) {
        return [tempo](NucleoDiProva& t) {
            scrivi_archivio_a(t.app.impostazioni.file_dati, archivio_con({lavoro(1, "Uno"), lavoro(9, "Nuovo")}),
                              tempo);
        };
    };
    // In the first row the file says id 8 while memory must keep 2, which proves that it was not
    // read. A vanished file does not block the change: the jobs in memory and the stored time
    // stay, and the caller may write them again.
    const std::vector<Caso> casi = {
        {"stessa versione: nessuna rilettura, anche se il contenuto è cambiato sul posto",
         [](NucleoDiProva& t) { cambia_sul_posto(t.app.impostazioni.file_dati, "\"id\": 2", "\"id\": 8"); }, true,
         true, {1, 2}, 1000},
        // A share that keeps whole seconds (or two) leaves the time as it
        // was; the file that replaced the loaded one is another file.
        {"stesso tempo ma file sostituito: riletto", riscritto(1000), true, true, {1, 9}, 1000},
        {"tempo cambiato: riletto", riscritto(2000), true, true, {1, 9}, 2000},
        {"tempo cambiato ma file non valido: fermo", [](NucleoDiProva& t) {
             // Valid JSON, but the jobs are a number and not a list, so the load must refuse it
             // and keep jobs 1 and 2.
             scrivi(t.app.impostazioni.file_dati, "{\"lavori\": 3}");
             // Has to follow the write, which would otherwise set a time of its own.
             imposta_tempo(t.app.impostazioni.file_dati, 2000);
         },
         true, false, {1, 2}, 1000},
        {"file sparito: l'archivio in memoria resta", [](NucleoDiProva& t) { fs::remove(t.app.impostazioni.file_dati); },
         true, true, {1, 2}, 1000},
        {"primo caricamento fallito, poi il file è valido: riletto", riscritto(2000), false, true, {1, 9}, 2000},
        {"mai caricato e file assente: nulla da rileggere",
         [](NucleoDiProva& t) { fs::remove(t.app.impostazioni.file_dati); }, false, true, {1, 2}, std::nullopt},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        nuova_app();
        const std::string dati = app.impostazioni.file_dati;
        scrivi_archivio_a(dati, archivio_con({lavoro(1, "Uno"), lavoro(2, "Due")}), 1000);
        if (caso.caricato_prima) {
            ASSERT_TRUE(ricarica_archivio(app));
        } else {
            // Puts the same jobs in memory without loading, so that no file identity is stored.
            // That missing identity is what these rows are about.
            app.archivio = archivio_con({lavoro(1, "Uno"), lavoro(2, "Due")});
        }
        // Comes after the load; done earlier, the change would simply be part of the version
        // loaded.
        caso.fuori(*this);

        EXPECT_EQ(prepara_modifica(app), caso.pronto);
        std::vector<std::uint64_t> ids;
        for (const Lavoro& l : app.archivio.lavori) ids.push_back(l.id);
        EXPECT_EQ(ids, caso.ids);
        EXPECT_EQ(tempo_di(app.mtime_archivio), caso.tempo ? std::optional(secondi(*caso.tempo)) : std::nullopt);
        // A message appears exactly when the change may not go on, so the user always learns why
        // nothing happened.
        EXPECT_EQ(app.avviso.has_value(), !caso.pronto);
    }
}

TEST_F(NucleoDiProva, ScriviArchivioMemorizzaIlTempoNuovoOMostraLErrore) {
    app.archivio = archivio_con({lavoro(4, "Quattro")});
    ASSERT_TRUE(scrivi_archivio(app));
    EXPECT_TRUE(app.mtime_archivio);
    // Writing stores the identity of the file just written. Otherwise the app would take its own
    // save for a change by somebody else and re-read it.
    EXPECT_EQ(app.mtime_archivio, piattaforma::identita_file(app.impostazioni.file_dati));
    EXPECT_EQ(carica_archivio(app.impostazioni.file_dati).valore(), app.archivio);

    // A plain file where the path needs a folder makes un_file/lavori.json impossible to create.
    scrivi(file("un_file"), "x");
    const auto tempo = app.mtime_archivio;
    app.impostazioni.file_dati = file("un_file/lavori.json");
    EXPECT_FALSE(scrivi_archivio(app));
    ASSERT_TRUE(app.avviso);
    // A failed write keeps the identity from the last good one.
    EXPECT_EQ(app.mtime_archivio, tempo);
}

TEST_F(NucleoDiProva, DataModificaComeValoreFacoltativo) {
    EXPECT_FALSE(piattaforma::data_modifica(file("manca.json")));
    scrivi(file("c.json"), "{}");
    imposta_tempo(file("c.json"), 1234);
    EXPECT_EQ(piattaforma::data_modifica(file("c.json")), secondi(1234));
    EXPECT_NE(piattaforma::data_modifica(file("c.json")), std::nullopt);
}

TEST_F(NucleoDiProva, CartellaEsistente) {
    fs::create_directories(file("Lavori"));
    scrivi(file("un_file"), "x");
    // A folder is returned only if it exists here and is a folder, which un_file is not. A bare
    // name gives none rather than the working directory, and the root keeps its slash. The drive
    // and share paths name no folder on this system.
    const std::vector<std::pair<std::string, std::optional<std::string>>> casi = {
        {file("Lavori/archivio.json"), file("Lavori")},
        {file("Manca/archivio.json"), std::nullopt},
        {file("un_file/archivio.json"), std::nullopt},
        {"archivio.json", std::nullopt},
        {"/archivio.json", "/"},
        {"C:\\Lavori\\archivio.json", std::nullopt},
        {"\\\\server\\lavori\\archivio.json", std::nullopt},
    };
    for (const auto& [percorso, atteso] : casi) {
        EXPECT_EQ(cartella_esistente_del_file(percorso), atteso) << percorso;
    }
}

TEST(LavoroVisibile, FiltroECategorieNascoste) {
    Lavoro l;
    l.id = 1;
    l.numero = "2024-07";
    l.nome = "Casa à Lugano";
    l.cliente = "ROSSI SA";
    l.indirizzo = "Via Cantonale 3";
    // The capital sigma has two small forms, and the filter below ends with the final one. Plain
    // lowercasing letter by letter would give the other and miss the match.
    l.note = "ΣΑΣ";
    l.cartella = "Progetti\\2024\\Rossi";
    // Image and symbol are filled in to show that the filter does not search them: "facciata" and
    // the star must find nothing.
    l.immagine = "foto facciata.jpg";
    l.simbolo = "★";
    l.categoria = 2;
    struct Caso {
        std::string filtro;
        std::set<std::uint64_t> nascoste;
        bool visibile;
    };
    // The filter is used untrimmed. " lugano" matches because a space precedes the word in the
    // name, while "Lugano " fails because nothing follows it. Letter case is ignored, also for
    // accented letters. A hidden category wins even if the text matches, and hiding 1 and 3 does
    // not affect a job of category 2.
    const std::vector<Caso> casi = {
        {"", {}, true},
        {"rossi", {}, true},
        {"À", {}, true},
        {"2024-07", {}, true},
        {"cantonale", {}, true},
        {"σας", {}, true},
        {"progetti\\2024", {}, true},
        {" lugano", {}, true},
        {" ", {}, true},
        {"  ", {}, false},
        {"facciata", {}, false},
        {"★", {}, false},
        {"Nuova categoria", {}, false},
        {"Lugano ", {}, false},
        {"rossi", {2}, false},
        {"", {2}, false},
        {"", {1, 3}, true},
    };
    for (const Caso& caso : casi) {
        App app;
        app.filtro = caso.filtro;
        app.categorie_nascoste = caso.nascoste;
        EXPECT_EQ(lavoro_visibile(app, l), caso.visibile) << "«" << caso.filtro << "»";
    }
}

TEST_F(NucleoDiProva, SalvaVista) {
    struct Caso {
        const char* nome;
        MemoriaMappa memoria;
        double lat, lon, zoom;
    };
    // The mode is left at its default, so 10 and 20 are leftovers that must not be saved. The
    // region's centre, 46.3 and 8.88, is expected instead.
    MemoriaMappa libera;
    libera.lat = 10.0;
    libera.lon = 20.0;
    libera.zoom = 11.5;
    MemoriaMappa esatta;
    esatta.centra(46.1, 8.7);
    esatta.zoom = 13.0;
    MemoriaMappa planata = esatta;
    planata.modo = ModoCentro::Planata;
    // A speed is set to show that saving takes the current centre and does not work out where the
    // glide would end.
    planata.velocita_x = 40.0;
    const std::vector<Caso> casi = {
        {"senza centro proprio: il centro della regione", libera, 46.3, 8.88, 11.5},
        {"centro esatto", esatta, 46.1, 8.7, 13.0},
        {"in planata: il centro di adesso", planata, 46.1, 8.7, 13.0},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        app.memoria_mappa = caso.memoria;
        salva_vista(app);
        EXPECT_FALSE(app.avviso);
        EXPECT_EQ(app.impostazioni.ultima_lat, caso.lat);
        EXPECT_EQ(app.impostazioni.ultima_lon, caso.lon);
        EXPECT_EQ(app.impostazioni.ultimo_zoom, caso.zoom);
        auto scritte = impostazioni_da_json(leggi(file_impostazioni()));
        ASSERT_TRUE(scritte) << scritte.errore();
        // Exact equality after a trip through JSON means the numbers are written with enough
        // digits to give back the same double, for instance 46.1.
        EXPECT_EQ(scritte.valore().ultima_lat, caso.lat);
        EXPECT_EQ(scritte.valore().ultima_lon, caso.lon);
        EXPECT_EQ(scritte.valore().ultimo_zoom, caso.zoom);
    }
}

TEST_F(NucleoDiProva, SalvaVistaNonScrivibileMostraLErrore) {
    scrivi(file("un_file"), "x");
    ::setenv("XDG_CONFIG_HOME", file("un_file").c_str(), 1);
    app.memoria_mappa.centra(46.0, 9.0);
    // The settings folder would have to be created below a plain file, so the save fails.
    salva_vista(app);
    ASSERT_TRUE(app.avviso);
    EXPECT_FALSE(app.avviso->messaggio.empty());
    // The view in memory is updated even though the file could not be written.
    EXPECT_EQ(app.impostazioni.ultima_lat, 46.0);
}

}  // namespace
}  // namespace carvesta
