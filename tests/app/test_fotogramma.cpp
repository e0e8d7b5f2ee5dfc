// The frame's steps without a window: the window title, the address-search
// result, the update message, the periodic check of the archive file, the
// Escape and Enter keys, and the order of panels, dispatch and windows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/nucleo/archivi.hpp"
#include "app/nucleo/fotogramma_logica.hpp"
#include "app/nucleo_di_prova.hpp"
#include "comune/finestra_finta.hpp"
#include "comune/orologio_finto.hpp"

namespace carvesta {
namespace {

using namespace std::chrono_literals;
using prova::NucleoDiProva;

using prova::FinestraFinta;

using prova::OrologioFinto;

// A GUI that remembers the deadlines asked for.
class GuiScadenze : public ContestoGui {
public:
    // Left empty on purpose of counting: immediate redraws do not enter scadenze, so its size is
    // the number of timed requests alone.
    void richiedi_ridisegno() override {}
    void richiedi_ridisegno_entro(std::chrono::milliseconds entro) override { scadenze.push_back(entro); }
    std::vector<std::chrono::milliseconds> scadenze;
};

// ---------------------------------------------------------------- title

struct CasoTitolo {
    const char* nome;
    std::string titolo;
    std::vector<VoceArchivio> archivi;
    // Decides which entry of archivi is the open one: the entry whose path equals this gives its
    // name to the title.
    std::string file_dati;
    std::string atteso;
};

// The archive name appears only when there are at least two entries. With one entry or none the
// title is the setting and the version, and a setting that is blank once trimmed, no-break space
// included, gives way to the program's name. The expected strings contain the version, so they
// must change along with it.
TEST(TitoloFinestra, Modelli) {
    const std::vector<CasoTitolo> casi = {
        {"un archivio", "Studio Rossi", {{"Lavori", "/a/lavori.json", ""}}, "/a/lavori.json",
         "Studio Rossi  \u00b7  v1.4.0"},
        {"nessun archivio", "Studio Rossi", {}, "/a/lavori.json", "Studio Rossi  \u00b7  v1.4.0"},
        {"spazi attorno", " \t Studio Rossi \u00a0", {{"Lavori", "/a/lavori.json", ""}}, "/a/lavori.json",
         "Studio Rossi  \u00b7  v1.4.0"},
        {"vuoto", "", {{"Lavori", "/a/lavori.json", ""}}, "/a/lavori.json",
         "Mappa lavori Carvesta  \u00b7  v1.4.0"},
        {"solo spazi", "   ", {{"Lavori", "/a/lavori.json", ""}}, "/a/lavori.json",
         "Mappa lavori Carvesta  \u00b7  v1.4.0"},
        {"due archivi", "Studio",
         {{"Lavori", "/a/lavori.json", ""}, {"Cantieri 2024", "/b/cantieri.json", ""}},
         "/b/cantieri.json", "Studio  \u00b7  Cantieri 2024  \u00b7  v1.4.0"},
        {"due archivi, titolo vuoto", "",
         {{"Lavori", "/a/lavori.json", ""}, {"Cantieri", "/b/cantieri.json", ""}}, "/a/lavori.json",
         "Mappa lavori Carvesta  \u00b7  Lavori  \u00b7  v1.4.0"},
        {"due archivi, voce senza nome", "Studio",
         {{"", "/a/lavori.json", ""}, {"Cantieri", "/b/cantieri.json", ""}}, "/a/lavori.json",
         "Studio  \u00b7  Lavori  \u00b7  v1.4.0"},
    };
    for (const CasoTitolo& c : casi) {
        // Each case starts from the default settings, so nothing set by one row reaches the next.
        Impostazioni imp = impostazioni_predefinite();
        imp.titolo = c.titolo;
        imp.archivi = c.archivi;
        imp.file_dati = c.file_dati;
        EXPECT_EQ(componi_titolo(imp), c.atteso) << c.nome;
    }
}

TEST(TitoloFinestra, InviatoSoloQuandoCambia) {
    App app;
    auto finestra = std::make_shared<FinestraFinta>();
    app.servizi.finestra = finestra;
    app.impostazioni = impostazioni_predefinite();
    app.impostazioni.titolo = "Studio";

    EXPECT_TRUE(aggiorna_titolo(app));   // the first frame always sends
    EXPECT_FALSE(aggiorna_titolo(app));  // nothing changed
    EXPECT_FALSE(aggiorna_titolo(app));
    // What counts is the composed title, not the raw setting: both spellings give "Studio  ·
    // v1.4.0", so the window hears nothing.
    app.impostazioni.titolo = "  Studio  ";  // the same title once trimmed
    EXPECT_FALSE(aggiorna_titolo(app));
    app.impostazioni.titolo = "Ufficio";
    EXPECT_TRUE(aggiorna_titolo(app));
    EXPECT_EQ(finestra->titoli,
              (std::vector<std::string>{"Studio  \u00b7  v1.4.0", "Ufficio  \u00b7  v1.4.0"}));
    // Holds the full text last sent, version included, and not just the setting.
    EXPECT_EQ(app.titolo_finestra, "Ufficio  \u00b7  v1.4.0");
}

// ---------------------------------------------------------------- search result

enum class Esito { Errore, Zero, Uno, Due };
// Becomes the flag in RicercaInCorso that says whether the editor asked for the search.
enum class Origine { Ricerca, Editor };

struct Atteso {
    // Empty means that no notice may appear, not that its text goes unchecked.
    std::optional<std::string> avviso;
    std::optional<std::string> errore_form;  // only checked with the editor open
    bool form_spostato = false;               // the editor's job took the first place
    bool mappa_centrata = false;              // at the first place, zoom 16
    bool segnaposto = false;                  // set to the single place
    // Only 2 is compared as such. With 0 the list is expected either empty (one place found from
    // the search box) or still holding its one old entry, depending on origine and esito.
    std::size_t risultati = 0;
};

struct CasoRicerca {
    Origine origine;
    Esito esito;
    bool editor_aperto;
    Atteso atteso;
};

EsitoRicerca esito_di(Esito e) {
    // The table test compares the map, the marker and the editor's job with these exact numbers,
    // so a change here must be repeated there.
    const RisultatoRicerca a{"Via Roma 1, Lugano", 46.01, 8.96};
    const RisultatoRicerca b{"Via Roma 1, Bellinzona", 46.19, 9.02};
    switch (e) {
        case Esito::Errore: return EsitoRicerca{Errore{"Ricerca non riuscita: timeout"}};
        case Esito::Zero: return EsitoRicerca{std::vector<RisultatoRicerca>{}};
        case Esito::Uno: return EsitoRicerca{std::vector<RisultatoRicerca>{a}};
        case Esito::Due: return EsitoRicerca{std::vector<RisultatoRicerca>{a, b}};
    }
    // The four cases above all return. This line covers a value outside the enumerators, so that
    // control never runs off the end of the function.
    return EsitoRicerca{std::vector<RisultatoRicerca>{}};
}

TEST(EsitoRicercaFotogramma, Tabella) {
    const std::string errore = "Ricerca non riuscita: timeout";
    // Two origins, four outcomes and the editor open or closed make sixteen rows. A failed search
    // always raises the notice, whoever asked. Other answers for the editor count only while it is
    // open: no place sets the form's error, while one or two places clear it and move the job to
    // the first, without offering the list.
    const std::vector<CasoRicerca> casi = {
        // From the top search box: the editor plays no part.
        {Origine::Ricerca, Esito::Errore, false, {errore, {}, false, false, false, 0}},
        {Origine::Ricerca, Esito::Errore, true, {errore, "vecchio", false, false, false, 0}},
        {Origine::Ricerca, Esito::Zero, false, {"Nessun risultato trovato.", {}, false, false, false, 0}},
        {Origine::Ricerca, Esito::Zero, true, {"Nessun risultato trovato.", "vecchio", false, false, false, 0}},
        {Origine::Ricerca, Esito::Uno, false, {{}, {}, false, true, true, 0}},
        {Origine::Ricerca, Esito::Uno, true, {{}, "vecchio", false, true, true, 0}},
        {Origine::Ricerca, Esito::Due, false, {{}, {}, false, false, false, 2}},
        {Origine::Ricerca, Esito::Due, true, {{}, "vecchio", false, false, false, 2}},
        // From the editor's "Trova".
        {Origine::Editor, Esito::Errore, false, {errore, {}, false, false, false, 0}},
        {Origine::Editor, Esito::Errore, true, {errore, "vecchio", false, false, false, 0}},
        {Origine::Editor, Esito::Zero, false, {{}, {}, false, false, false, 0}},
        {Origine::Editor, Esito::Zero, true, {{}, "Indirizzo non trovato.", false, false, false, 0}},
        {Origine::Editor, Esito::Uno, false, {{}, {}, false, false, false, 0}},
        {Origine::Editor, Esito::Uno, true, {{}, std::nullopt, true, true, false, 0}},
        {Origine::Editor, Esito::Due, false, {{}, {}, false, false, false, 0}},
        {Origine::Editor, Esito::Due, true, {{}, std::nullopt, true, true, false, 0}},
    };
    int n = 0;
    for (const CasoRicerca& c : casi) {
        SCOPED_TRACE(::testing::Message() << "caso " << n++);
        App app;
        // The starting view differs from both places in esito_di, so a map that should have stayed
        // put cannot pass for one that was centred.
        app.memoria_mappa.centra(45.0, 8.0);
        app.memoria_mappa.zoom = 11.0;
        // One old entry makes the three possible ends distinguishable: emptied (0), replaced (2)
        // or untouched (1).
        app.risultati = {{"vecchio risultato", 1.0, 2.0}};
        if (c.editor_aperto) {
            // The old error "vecchio" shows whether an answer changes the form's error, clears it
            // or leaves it alone.
            app.form = FormLavoro{prova::lavoro(0, "Nuovo", 46.5, 8.5), std::string("vecchio"), true};
        }
        auto [tx, rx] = CanaleRicerca::crea();
        // Stays empty for the search box and for a closed editor. Otherwise it ties the answer to
        // the very form that is open now.
        std::optional<std::uint64_t> generazione;
        if (c.origine == Origine::Editor && app.form) generazione = app.form->generazione;
        app.rx_ricerca = RicercaInCorso{std::move(rx), c.origine == Origine::Editor, generazione};
        // The answer is already in the channel when ricevi_esito_ricerca looks, so the test needs
        // neither a thread nor a wait.
        ASSERT_TRUE(tx.invia(esito_di(c.esito)));

        ricevi_esito_ricerca(app);

        EXPECT_FALSE(app.rx_ricerca.has_value()) << "the receiver goes with its one result";
        if (c.atteso.avviso) {
            ASSERT_TRUE(app.avviso.has_value());
            EXPECT_EQ(app.avviso->messaggio, *c.atteso.avviso);
            EXPECT_FALSE(app.avviso->cartella_da_creare.has_value());
        } else {
            EXPECT_FALSE(app.avviso.has_value());
        }
        if (c.editor_aperto) {
            ASSERT_TRUE(app.form.has_value());
            EXPECT_EQ(app.form->errore, c.atteso.errore_form);
            // Exact comparison of doubles works here because the coordinates are copied and never
            // computed.
            EXPECT_EQ(app.form->lavoro.lat, c.atteso.form_spostato ? 46.01 : 46.5);
            EXPECT_EQ(app.form->lavoro.lon, c.atteso.form_spostato ? 8.96 : 8.5);
        }
        if (c.atteso.mappa_centrata) {
            EXPECT_EQ(app.memoria_mappa.modo, ModoCentro::Esatto);
            EXPECT_EQ(app.memoria_mappa.lat, 46.01);
            EXPECT_EQ(app.memoria_mappa.lon, 8.96);
            EXPECT_EQ(app.memoria_mappa.zoom, 16.0);
        } else {
            EXPECT_EQ(app.memoria_mappa.lat, 45.0);
            EXPECT_EQ(app.memoria_mappa.zoom, 11.0);
        }
        if (c.atteso.segnaposto) {
            EXPECT_EQ(app.segnaposto, (Segnaposto{"Via Roma 1, Lugano", 46.01, 8.96}));
        } else {
            EXPECT_FALSE(app.segnaposto.has_value());
        }
        // A single place from the search box is gone to at once, so the list has nothing left to
        // offer and is emptied.
        if (c.origine == Origine::Ricerca && c.esito == Esito::Uno) {
            EXPECT_TRUE(app.risultati.empty());
        } else if (c.atteso.risultati == 2) {
            ASSERT_EQ(app.risultati.size(), 2u);
            EXPECT_EQ(app.risultati[0].etichetta, "Via Roma 1, Lugano");
            EXPECT_EQ(app.risultati[1].etichetta, "Via Roma 1, Bellinzona");
        } else {
            // The list under the search box is left as it was.
            EXPECT_EQ(app.risultati.size(), 1u);
        }
    }
}

TEST(EsitoRicercaFotogramma, PerUnAltroEditorVieneScartato) {
    App app;
    app.form = FormLavoro{prova::lavoro(3, "Primo", 46.5, 8.5), std::nullopt, false};
    // Both forms carry the same job and the same fields, so only this number can tell them apart.
    // Matching on the job's id would let the old answer move the new editor's job.
    const std::uint64_t primo = app.form->generazione;
    // The editor is closed and another one opened on the same job.
    app.form = FormLavoro{prova::lavoro(3, "Primo", 46.5, 8.5), std::nullopt, false};
    auto [tx, rx] = CanaleRicerca::crea();
    app.rx_ricerca = RicercaInCorso{std::move(rx), true, primo};
    // One place would move an editor's job if the generations matched, as the table above shows,
    // so an unchanged latitude proves that the answer was dropped.
    tx.invia(esito_di(Esito::Uno));

    ricevi_esito_ricerca(app);

    EXPECT_FALSE(app.rx_ricerca.has_value());
    EXPECT_EQ(app.form->lavoro.lat, 46.5);
    EXPECT_EQ(app.memoria_mappa.modo, ModoCentro::Libero);
}

TEST(EsitoRicercaFotogramma, NienteAncoraONessunInvioLascianoIlRicevitore) {
    App app;
    {
        // The sender lives only in this block. The first call below finds a channel that is open
        // but empty, the second one finds it closed and empty.
        auto [tx, rx] = CanaleRicerca::crea();
        app.rx_ricerca = RicercaInCorso{std::move(rx), false, std::nullopt};
        ricevi_esito_ricerca(app);
        EXPECT_TRUE(app.rx_ricerca.has_value()) << "nothing yet";
    }  // the worker ends without sending
    ricevi_esito_ricerca(app);
    EXPECT_TRUE(app.rx_ricerca.has_value()) << "a worker that sent nothing leaves the receiver";
    EXPECT_FALSE(app.avviso.has_value());
}

// ---------------------------------------------------------------- update message

TEST(MessaggioAggiornamento, Tabella) {
    namespace sa = stato_aggiornamento;
    namespace ec = esito_controllo;
    const InfoRelease r{"1.5.0", "note", "https://x/p", "https://x/d", std::nullopt, 10};
    struct Caso {
        const char* nome;
        StatoAggiornamento prima;
        MessaggioAggiornamento messaggio;
        StatoAggiornamento dopo;
        bool dialogo;
    };
    // Risultato holds either a value or an Errore, so one lambda wraps both the good and the
    // failed endings of a check.
    const auto controllo = [](Risultato<EsitoControllo> e) { return MessaggioAggiornamento{FineControllo{e}}; };
    const auto installa = [](Risultato<std::string> e) {
        return MessaggioAggiornamento{FineInstallazione{e}};
    };
    // The flag in InControllo decides how much is told. With true, an error, "up to date" or "no
    // release" becomes the new state; with false the state quietly returns to Inattivo. An
    // available release opens the dialog either way, even from another state, and so does a failed
    // installation. A finished installation changes the state but does not open the dialog.
    const std::vector<Caso> casi = {
        {"errore, manuale", sa::InControllo{true}, controllo(Errore{"rete"}), sa::Errore{"rete"}, false},
        {"errore, automatico", sa::InControllo{false}, controllo(Errore{"rete"}), sa::Inattivo{}, false},
        {"errore, altro stato", sa::Inattivo{}, controllo(Errore{"rete"}), sa::Inattivo{}, false},
        {"aggiornato, manuale", sa::InControllo{true}, controllo(EsitoControllo{ec::Aggiornato{"1.4.0"}}),
         sa::Aggiornato{"1.4.0"}, false},
        {"aggiornato, automatico", sa::InControllo{false}, controllo(EsitoControllo{ec::Aggiornato{"1.4.0"}}),
         sa::Inattivo{}, false},
        {"nessuna release, manuale", sa::InControllo{true}, controllo(EsitoControllo{ec::NessunaRelease{}}),
         sa::NessunaRelease{}, false},
        {"nessuna release, automatico", sa::InControllo{false},
         controllo(EsitoControllo{ec::NessunaRelease{}}), sa::Inattivo{}, false},
        {"disponibile, automatico", sa::InControllo{false}, controllo(EsitoControllo{ec::Disponibile{r}}),
         sa::Disponibile{r}, true},
        {"disponibile, altro stato", sa::Aggiornato{"1.4.0"}, controllo(EsitoControllo{ec::Disponibile{r}}),
         sa::Disponibile{r}, true},
        {"installato", sa::Scaricamento{r, nullptr}, installa(std::string("/opt/x.new")),
         sa::Installato{"/opt/x.new"}, false},
        {"installazione fallita", sa::Scaricamento{r, nullptr}, installa(Errore{"disco pieno"}),
         sa::Errore{"disco pieno"}, true},
    };
    for (const Caso& c : casi) {
        // A new App per row starts with the dialog closed, so a true flag afterwards can only come
        // from the message.
        App app;
        app.aggiornamento = c.prima;
        auto [tx, rx] = CanaleAggiornamento::crea();
        app.rx_aggiornamento = std::move(rx);
        tx.invia(c.messaggio);
        ricevi_messaggio_aggiornamento(app);
        EXPECT_FALSE(app.rx_aggiornamento.has_value()) << c.nome;
        // Compares the content as well as the kind of state, such as the error text or the release
        // found.
        EXPECT_EQ(app.aggiornamento, c.dopo) << c.nome;
        EXPECT_EQ(app.dialogo_aggiornamento, c.dialogo) << c.nome;
    }
}

// ---------------------------------------------------------------- periodic archive check

class ControlloFile : public NucleoDiProva {
protected:
    void SetUp() override {
        // The base set-up goes first, as the lines below already use the settings and write to the
        // path in file_dati.
        NucleoDiProva::SetUp();
        app.servizi.orologio = orologio;
        app.servizi.gui = gui_scadenze;
        // Starts the period at the fake clock's present time, so the sum of the passa calls is
        // exactly the time elapsed since the last check.
        app.ultimo_controllo_file = orologio->t;
        // The file time 100 is the starting point for the tests below: another time, or another
        // file with this same time, stands for a save by someone else.
        prova::scrivi_archivio_a(app.impostazioni.file_dati, prova::archivio_con({prova::lavoro(1, "Primo")}), 100);
        ASSERT_TRUE(ricarica_archivio(app));
    }

    // Another user saves the file with one more job.
    void altro_utente_salva(long secondi) {
        prova::scrivi_archivio_a(app.impostazioni.file_dati,
                                 prova::archivio_con({prova::lavoro(1, "Primo"), prova::lavoro(2, "Secondo")}),
                                 secondi);
    }

    // Plays one frame: the clock moves first, then the check runs once. However long the step,
    // there is one check and not one per period passed.
    void passa(std::chrono::milliseconds tempo) {
        orologio->t += tempo;
        controlla_file_archivio(app);
    }

    std::shared_ptr<OrologioFinto> orologio = std::make_shared<OrologioFinto>();
    std::shared_ptr<GuiScadenze> gui_scadenze = std::make_shared<GuiScadenze>();
};

TEST_F(ControlloFile, CinqueSecondiEsattiNonBastano) {
    altro_utente_salva(200);
    passa(5000ms);
    EXPECT_EQ(app.archivio.lavori.size(), 1u);
    // The elapsed time must be strictly greater than the period: 5000 ms do nothing, 5001 ms read
    // the second job.
    passa(1ms);
    EXPECT_EQ(app.archivio.lavori.size(), 2u);
    EXPECT_EQ(prova::tempo_di(app.mtime_archivio), prova::secondi(200));
}

// The first call is too early for a check and the second is due, yet both ask for a wake-up. The
// delay must exceed the period, because a frame woken after exactly 5000 ms would find the check
// not yet due and nothing read.
TEST_F(ControlloFile, OgniFotogrammaChiedeUnaSvegliaPocoDopoIlPeriodo) {
    passa(1ms);
    passa(6000ms);
    ASSERT_EQ(gui_scadenze->scadenze.size(), 2u);
    for (auto s : gui_scadenze->scadenze) {
        EXPECT_GT(s, PERIODO_CONTROLLO_FILE);
        EXPECT_LE(s, 5100ms);
    }
}

TEST_F(ControlloFile, EditorApertoSaltaIlControlloMaRiparteIlPeriodo) {
    altro_utente_salva(200);
    app.form = FormLavoro{prova::lavoro(0, "Nuovo"), std::nullopt, true};
    passa(5001ms);
    EXPECT_EQ(app.archivio.lavori.size(), 1u);
    // The skipped check still restarts the period. From here 4000 ms are too few, and 4000 + 1001
    // = 5001 ms are enough, although more than 9000 ms have passed since the file was loaded.
    EXPECT_EQ(app.ultimo_controllo_file, orologio->t);

    app.form.reset();
    passa(4000ms);  // within the period that began while the editor was open
    EXPECT_EQ(app.archivio.lavori.size(), 1u);
    passa(1001ms);
    EXPECT_EQ(app.archivio.lavori.size(), 2u);
}

TEST_F(ControlloFile, FileInvariatoNonVieneRiletto) {
    // The same version (time, size, file): the content is not looked at,
    // even when it differs.
    prova::cambia_sul_posto(app.impostazioni.file_dati, "\"Primo\"", "\"Altro\"");
    passa(5001ms);
    ASSERT_EQ(app.archivio.lavori.size(), 1u);
    EXPECT_EQ(app.archivio.lavori[0].nome, "Primo");
}

TEST_F(ControlloFile, UnFileSostituitoConLoStessoTempoVieneRiletto) {
    // Another user's save within the share's time resolution: the time is
    // the same, the file is not.
    altro_utente_salva(100);
    passa(5001ms);
    EXPECT_EQ(app.archivio.lavori.size(), 2u);
    // The whole identity is remembered after the reload, not just the time, so the next check has
    // the new file to compare with.
    EXPECT_EQ(app.mtime_archivio, piattaforma::identita_file(app.impostazioni.file_dati));
}

TEST_F(ControlloFile, FileCancellatoTieneILavori) {
    ASSERT_TRUE(std::filesystem::remove(app.impostazioni.file_dati));
    // Two periods in a row, to show that neither the first failed look nor a later one clears the
    // jobs or raises a notice.
    passa(5001ms);
    passa(5001ms);
    EXPECT_EQ(app.archivio.lavori.size(), 1u);
    EXPECT_FALSE(app.avviso.has_value());
    EXPECT_EQ(prova::tempo_di(app.mtime_archivio), prova::secondi(100));
}

TEST_F(ControlloFile, FileNonValidoSegnalatoUnaVoltaPerTempo) {
    prova::scrivi(app.impostazioni.file_dati, "{ non valido");
    // A time other than the 100 of SetUp marks the file as changed. Setting it by hand also keeps
    // it fixed over the checks that follow.
    prova::imposta_tempo(app.impostazioni.file_dati, 200);
    passa(5001ms);
    ASSERT_TRUE(app.avviso.has_value());
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(app.avviso->messaggio.rfind("File dati non valido: ", 0), 0u) << app.avviso->messaggio;
    // A file that cannot be read does not replace the jobs in memory.
    EXPECT_EQ(app.archivio.lavori.size(), 1u);

    app.avviso.reset();  // "OK"
    passa(5001ms);
    passa(5001ms);
    EXPECT_FALSE(app.avviso.has_value()) << "the same broken file is not reported again";

    // The content is left as it was. The new time alone makes it count as another save, and so as
    // worth another notice.
    prova::imposta_tempo(app.impostazioni.file_dati, 300);  // saved again, still broken
    passa(5001ms);
    EXPECT_TRUE(app.avviso.has_value()) << "a new time reports again";
    app.avviso.reset();

    // The broken versions must not stop later checks: a valid file with a new time is loaded
    // without any notice.
    altro_utente_salva(400);  // repaired
    passa(5001ms);
    EXPECT_FALSE(app.avviso.has_value());
    EXPECT_EQ(app.archivio.lavori.size(), 2u);
    EXPECT_EQ(prova::tempo_di(app.mtime_archivio), prova::secondi(400));
}

// ---------------------------------------------------------------- a result chosen

struct CasoScelta {
    const char* nome;
    // With n places, 0 to n-1 name a place and n is the close button. Here there are two places,
    // so 1 is the second place and 2 closes.
    std::optional<std::size_t> indice;
    bool sposta;  // the view and the marker go to the second place
};

TEST(SceltaRisultato, Tabella) {
    const CasoScelta casi[] = {
        {"UnLuogo", 1, true},
        {"Chiudi", 2, false},  // "✖" names no place
        {"Nessuna", std::nullopt, false},
    };
    for (const CasoScelta& c : casi) {
        SCOPED_TRACE(c.nome);
        App app;
        app.risultati = {{"Via Roma 1, Lugano", 46.0, 8.95}, {"Via Roma 1, Bellinzona", 46.19, 9.02}};
        // The old marker and view match neither place, so it shows at once whether a choice moved
        // them.
        app.segnaposto = Segnaposto{"prima", 45.9, 8.9};
        app.memoria_mappa.centra(46.5, 9.5);
        app.memoria_mappa.imposta_zoom(11.0);
        const MemoriaMappa prima = app.memoria_mappa;
        scegli_risultato(app, c.indice);
        // The list is emptied in all three cases, even when no index is given.
        EXPECT_TRUE(app.risultati.empty());
        if (c.sposta) {
            EXPECT_EQ(app.memoria_mappa.modo, ModoCentro::Esatto);
            EXPECT_DOUBLE_EQ(app.memoria_mappa.lat, 46.19);
            EXPECT_DOUBLE_EQ(app.memoria_mappa.lon, 9.02);
            EXPECT_DOUBLE_EQ(app.memoria_mappa.zoom, 16.0);
            EXPECT_EQ(app.segnaposto, (Segnaposto{"Via Roma 1, Bellinzona", 46.19, 9.02}));
        } else {
            // Compares the whole view with the copy taken before the call, so a change of mode or
            // zoom would show too.
            EXPECT_EQ(app.memoria_mappa, prima);
            EXPECT_EQ(app.segnaposto, (Segnaposto{"prima", 45.9, 8.9}));
        }
    }
}

// ---------------------------------------------------------------- Escape

TEST(TastoEsc, LasciaPosizionamentoESvuotaRisultati) {
    App app;
    app.posizionamento = posizionamento::Spostamento{4};
    app.risultati = {{"A", 1, 2}, {"B", 3, 4}};
    app.segnaposto = Segnaposto{"Qui", 46, 9};
    app.form = FormLavoro{prova::lavoro(4, "X"), std::nullopt, false};
    app.avviso = Avviso{"avviso", std::nullopt};
    app.da_eliminare = 4;

    // The second argument counts the presses in this frame. Zero must change nothing, since the
    // function may be called in frames without the key.
    gestisci_esc(app, 0);
    EXPECT_EQ(app.risultati.size(), 2u);
    EXPECT_EQ(app.posizionamento, Posizionamento{posizionamento::Spostamento{4}});

    // Two presses in one frame act like one: the placement ends and the list empties together,
    // rather than one step per press.
    gestisci_esc(app, 2);
    EXPECT_EQ(app.posizionamento, Posizionamento{posizionamento::Nessuno{}});
    EXPECT_TRUE(app.risultati.empty());
    // Nothing else reacts to Escape.
    EXPECT_TRUE(app.segnaposto.has_value());
    EXPECT_TRUE(app.form.has_value());
    EXPECT_TRUE(app.avviso.has_value());
    EXPECT_TRUE(app.da_eliminare.has_value());
}

// ---------------------------------------------------------------- one whole frame

// Bodies that record their calls and press what a test asks.
class CorpiFinti : public CorpiFotogramma {
public:
    // One entry per body called, in call order. The tests read both the order and the absence of a
    // window from it.
    std::vector<std::string> chiamate;
    // Lets a test act from inside a panel, in the middle of a frame. Empty by default, and tested
    // before use because calling an empty std::function throws.
    std::function<void(CodaAzioni&, App&)> su_laterale;
    std::function<void(App&, RichiesteImpostazioni&)> su_impostazioni;
    std::string nome_eliminando;
    // Nessuna draws the confirmation without answering it, so a pending deletion stays pending
    // unless a test sets another choice.
    SceltaEliminazione scelta = SceltaEliminazione::Nessuna;
    bool ok_avviso = false;

    void pannello_ricerca(App&) override { chiamate.push_back("ricerca"); }
    void pannello_laterale(CodaAzioni& coda, App& app) override {
        chiamate.push_back("laterale");
        if (su_laterale) su_laterale(coda, app);
    }
    void pannello_mappa(CodaAzioni&, App&) override { chiamate.push_back("mappa"); }
    void finestra_lavoro(App&, RichiesteEditor&) override { chiamate.push_back("editor"); }
    void finestra_impostazioni(App& app, RichiesteImpostazioni& r) override {
        chiamate.push_back("impostazioni");
        if (su_impostazioni) su_impostazioni(app, r);
    }
    void finestra_elimina(const std::string& nome, SceltaEliminazione& s) override {
        chiamate.push_back("elimina");
        nome_eliminando = nome;
        s = scelta;
    }
    void finestra_avviso(const Avviso& avviso, RichiesteAvviso& r) override {
        // The message joins the entry, so a test can check the place in the order and the text
        // together.
        chiamate.push_back("avviso:" + avviso.messaggio);
        r.ok = ok_avviso;
    }
    void finestra_aggiornamento(const StatoAggiornamento&, RichiesteAggiornamento&) override {
        chiamate.push_back("aggiornamento");
    }
};

class FotogrammaIntero : public NucleoDiProva {
protected:
    void SetUp() override {
        NucleoDiProva::SetUp();
        app.servizi.finestra = finestra;
        Lavoro l = prova::lavoro(7, "Scuola");
        // The spaces around the number are deliberate: the label is expected as "24-118 – Scuola",
        // with the number trimmed.
        l.numero = " 24-118 ";
        prova::scrivi_archivio_a(app.impostazioni.file_dati, prova::archivio_con({l}), 100);
        // The jobs must be in memory before a frame runs, as the tests refer to job 7 by its id.
        ASSERT_TRUE(ricarica_archivio(app));
    }
    std::shared_ptr<FinestraFinta> finestra = std::make_shared<FinestraFinta>();
    CorpiFinti corpi;
};

TEST_F(FotogrammaIntero, PannelliPoiFinestreNellOrdine) {
    // This form and the flags below open the windows that do not depend on the queue. The delete
    // confirmation and the notice are left to the panel's actions.
    app.form = FormLavoro{prova::lavoro(7, "Scuola"), std::nullopt, false};
    app.impostazioni_aperte = true;
    app.dialogo_aggiornamento = true;
    app.aggiornamento = stato_aggiornamento::Installato{"/x"};
    // The side panel asks to delete and the confirmation shows in the same
    // frame; so does the notice the first dispatch raises.
    corpi.su_laterale = [](CodaAzioni& coda, App&) {
        coda.push_back(azione::ChiediEliminazione{7});
        coda.push_back(azione::ApriCartella{7});  // no folder: a notice
    };
    esegui_fotogramma(app, corpi, {});
    // Three panels and five windows. The sixth and seventh entries exist only because the queue is
    // carried out after the panels and before the windows.
    ASSERT_EQ(corpi.chiamate.size(), 8u);
    EXPECT_EQ(corpi.chiamate[0], "ricerca");
    EXPECT_EQ(corpi.chiamate[1], "laterale");
    EXPECT_EQ(corpi.chiamate[2], "mappa");
    EXPECT_EQ(corpi.chiamate[3], "editor");
    EXPECT_EQ(corpi.chiamate[4], "impostazioni");
    EXPECT_EQ(corpi.chiamate[5], "elimina");
    EXPECT_EQ(corpi.chiamate[6].rfind("avviso:Il lavoro \u00ab24-118 \u2013 Scuola\u00bb", 0), 0u)
        << corpi.chiamate[6];
    EXPECT_EQ(corpi.chiamate[7], "aggiornamento");
    EXPECT_EQ(corpi.nome_eliminando, "24-118 \u2013 Scuola");
    // The frame also sends the title, once, since none had been sent before.
    EXPECT_EQ(finestra->titoli.size(), 1u);
}

TEST_F(FotogrammaIntero, EliminazioneDiUnLavoroSparitoMostraNomeVuoto) {
    // The archive holds only job 7, so no label can be built for 99 and the frame has to go
    // through without one.
    app.da_eliminare = 99;
    esegui_fotogramma(app, corpi, {});
    EXPECT_EQ(corpi.nome_eliminando, "");
}

TEST_F(FotogrammaIntero, SecondaEsecuzioneDopoLeImpostazioni) {
    // An archive chosen in the settings window is switched to in that frame,
    // before the delete confirmation of the old archive would show.
    const std::string altro = file("altro.json");
    prova::scrivi_archivio_a(altro, prova::archivio_con({prova::lavoro(1, "Altro")}), 100);
    app.impostazioni_aperte = true;
    // This id belongs to the archive being left. If it outlived the switch, the confirmation would
    // look for job 7 in an archive that holds only job 1.
    app.da_eliminare = 7;
    // The request is written while the settings window is drawn, after the panels' actions have
    // been carried out. Hence the second dispatch, before the remaining windows.
    corpi.su_impostazioni = [&](App&, RichiesteImpostazioni& r) { r.azione = azione::ApriArchivio{altro}; };
    esegui_fotogramma(app, corpi, {});
    EXPECT_EQ(app.impostazioni.file_dati, altro);
    ASSERT_EQ(app.archivio.lavori.size(), 1u);
    EXPECT_EQ(app.archivio.lavori[0].nome, "Altro");
    EXPECT_EQ(std::count(corpi.chiamate.begin(), corpi.chiamate.end(), "elimina"), 0);
}

TEST_F(FotogrammaIntero, InvioChiudeSoloUnAvvisoGiaMostrato) {
    // The Enter press that raised the notice (here: the side panel's action
    // in the same frame) does not close it.
    corpi.su_laterale = [](CodaAzioni& coda, App&) { coda.push_back(azione::ApriCartella{7}); };
    // The first number counts the Escape presses, the second the Enter presses.
    esegui_fotogramma(app, corpi, TastiFotogramma{0, 1});
    EXPECT_TRUE(app.avviso.has_value());

    // Without this the panel would raise a fresh notice in each frame, and Enter would never meet
    // one already seen.
    corpi.su_laterale = nullptr;
    esegui_fotogramma(app, corpi, TastiFotogramma{0, 0});
    EXPECT_TRUE(app.avviso.has_value()) << "no Enter: the notice stays";
    esegui_fotogramma(app, corpi, TastiFotogramma{0, 1});
    EXPECT_FALSE(app.avviso.has_value()) << "Enter on a notice already seen closes it";
}

TEST_F(FotogrammaIntero, InvioNonChiudeUnAvvisoAppenaSostituito) {
    app.imposta_avviso("primo");
    // This frame shows "primo", so it counts as seen. The point is that having been seen belongs
    // to that notice and does not pass to the one that replaces it.
    esegui_fotogramma(app, corpi, {});
    // A new notice replaces the one shown, in the same frame as the Enter.
    corpi.su_laterale = [](CodaAzioni&, App& a) { a.imposta_avviso("secondo"); };
    esegui_fotogramma(app, corpi, TastiFotogramma{0, 1});
    ASSERT_TRUE(app.avviso.has_value());
    EXPECT_EQ(app.avviso->messaggio, "secondo");
}

TEST_F(FotogrammaIntero, EscNelFotogramma) {
    app.posizionamento = posizionamento::NuovoLavoro{};
    app.risultati = {{"A", 1, 2}};
    esegui_fotogramma(app, corpi, TastiFotogramma{1, 0});
    EXPECT_EQ(app.posizionamento, Posizionamento{posizionamento::Nessuno{}});
    EXPECT_TRUE(app.risultati.empty());
}

TEST_F(FotogrammaIntero, RiavvioEChiusuraDelDialogoAggiornamento) {
    std::vector<std::string> avviati;
    // A text makes the start fail with that reason and an empty value makes it succeed. The lambda
    // captures it by reference, so the reset further down changes the outcome of the next start.
    std::optional<std::string> esito_avvio = "Permission denied";
    app.servizi.avvia_processo = [&](const std::string& e) {
        avviati.push_back(e);
        return prova::esito_da(esito_avvio);
    };
    app.dialogo_aggiornamento = true;
    app.aggiornamento = stato_aggiornamento::Installato{"/opt/carvesta.new"};

    // The second field asks to start the program at that path, the third to close the dialog. A
    // failed start keeps the window and the dialog open and turns the state into an error, so the
    // reason can be read.
    gestisci_aggiornamento(app, RichiesteAggiornamento{std::nullopt, "/opt/carvesta.new", false});
    EXPECT_EQ(avviati, std::vector<std::string>{"/opt/carvesta.new"});
    EXPECT_EQ(app.aggiornamento, StatoAggiornamento{stato_aggiornamento::Errore{
                                     "Impossibile avviare la nuova versione: Permission denied"}});
    EXPECT_TRUE(app.dialogo_aggiornamento);
    EXPECT_EQ(finestra->chiusure, 0);
    EXPECT_TRUE(std::filesystem::exists(file_impostazioni())) << "the view is stored before the start";

    // Closing the dialog also clears the error, and the state goes back to Inattivo.
    gestisci_aggiornamento(app, RichiesteAggiornamento{std::nullopt, std::nullopt, true});
    EXPECT_FALSE(app.dialogo_aggiornamento);
    EXPECT_EQ(app.aggiornamento, StatoAggiornamento{stato_aggiornamento::Inattivo{}});

    esito_avvio.reset();
    app.dialogo_aggiornamento = true;
    // Only a start that succeeds closes this window: the count goes from 0 to 1. The state is
    // Inattivo by now, so the path comes from the request and not from the state.
    gestisci_aggiornamento(app, RichiesteAggiornamento{std::nullopt, "/opt/carvesta.new", false});
    EXPECT_EQ(finestra->chiusure, 1);
}

}  // namespace
}  // namespace carvesta

namespace carvesta {
namespace {

TEST_F(FotogrammaIntero, DialogoAggiornamentoPaginaEBarraCheSiMuove) {
    std::vector<std::string> aperte;
    std::optional<std::string> errore_apertura;
    app.servizi.apri_indirizzo = [&](const std::string& u) {
        aperte.push_back(u);
        return prova::esito_da(errore_apertura);
    };
    auto gui = std::make_shared<GuiScadenze>();
    app.servizi.gui = gui;
    app.dialogo_aggiornamento = true;
    InfoRelease info;
    info.versione = "1.5.0";
    info.dimensione = 10;
    // A download under way: its counter stands at 3 and the release's size is 10.
    app.aggiornamento = stato_aggiornamento::Scaricamento{info, std::make_shared<std::atomic<std::uint64_t>>(3)};

    RichiesteAggiornamento r;
    r.apri_pagina = "https://codice.example/rel";
    gestisci_aggiornamento(app, r);
    EXPECT_EQ(aperte, std::vector<std::string>{"https://codice.example/rel"});
    EXPECT_FALSE(app.avviso);
    // With the dialog open during a download, one redraw within 100 ms is asked for, so the bar
    // advances without any input from the user.
    EXPECT_EQ(gui->scadenze, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(100)});

    // A page that cannot be opened is told; a closed dialog asks for no frames.
    errore_apertura = "No such file or directory";
    // The state is still a download, so the closed dialog alone explains why no second deadline is
    // added.
    app.dialogo_aggiornamento = false;
    // The same request is used again with its page still set, and only the outcome of the opening
    // differs.
    gestisci_aggiornamento(app, r);
    ASSERT_TRUE(app.avviso);
    EXPECT_EQ(app.avviso->messaggio,
              "Impossibile aprire la pagina https://codice.example/rel: No such file or directory");
    EXPECT_EQ(gui->scadenze.size(), 1u);
}

}  // namespace
}  // namespace carvesta
