// What the frame does with the windows' buttons: saving and deleting jobs
// against a shared archive file changed by others, the editor's pickers and
// "Trova", the settings window's archive move and closing, the category
// editor, and the notice.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

#include "comune/cartella_temporanea.hpp"
#include "comune/dialoghi_finti.hpp"
#include "anteprime/anteprime.hpp"
#include "comune/esito.hpp"
#include "comune/limite_dimensione.hpp"
#include "app/nucleo/archivi.hpp"
#include "app/nucleo/azioni.hpp"
#include "app/nucleo/fotogramma_logica.hpp"
#include "app/nucleo/gestori.hpp"
#include "app/nucleo_di_prova.hpp"
#include "model/cartelle.hpp"
#include "model/impostazioni.hpp"
#include "model/percorsi.hpp"
#include "piattaforma/file.hpp"

namespace carvesta {
namespace {

namespace fs = std::filesystem;
using piattaforma::TempoFile;

// Modification times far apart from each other and from "now", so a change
// is seen whatever the file system's granularity.
TempoFile tempo(int n) { return std::chrono::seconds(1'600'000'000 + 1000 * n); }

// Makes a job whose latitude follows its id, so two jobs of one test differ in position as well as
// in name: id 1 gives 46.01, id 9 gives 46.09. Tests pass id 0 for a job not saved yet, since the
// real id is given out while saving.
Lavoro lavoro(std::uint64_t id, std::string nome) {
    Lavoro l;
    l.id = id;
    l.nome = std::move(nome);
    l.categoria = 1;
    l.lat = 46.0 + static_cast<double>(id) * 0.01;
    l.lon = 8.9;
    return l;
}

// Keeps the order of the list and repeated ids, so comparing the result checks where each job
// stands and how many copies there are, not just which ids exist.
std::vector<std::uint64_t> ids(const std::vector<Lavoro>& lavori) {
    std::vector<std::uint64_t> risultato;
    for (const Lavoro& l : lavori) risultato.push_back(l.id);
    return risultato;
}


// A temporary folder holding the shared archive and the user's settings
// (XDG_CONFIG_HOME points into it), and an App whose services are fakes.
class Gestori : public ::testing::Test {
protected:
    // The archive file is named here but not created. A test that skips carica() starts with no
    // file on disk and an empty archive in memory, which the failed-write test relies on.
    void SetUp() override {
        file = cartella + "/lavori.json";

        // The fixture holds the same object as the App, so a test can queue answers and then read
        // which dialogs were shown.
        dialoghi = std::make_shared<prova::DialoghiFinti>();
        app.servizi.dialoghi = dialoghi;
        // errore_apertura is read when the folder is opened, not here, so a test can set it after
        // SetUp. The path is recorded even when the opening is made to fail.
        app.servizi.apri_cartella = [this](const std::string& c) -> Esito {
            aperte.push_back(c);
            return prova::esito_da(errore_apertura);
        };
        // The task runs inside the call that starts it, so its work is done when the handler
        // returns and no test has to wait for a thread.
        app.servizi.avvia_compito = [](std::string, std::function<void()> compito) { compito(); };
        // No search takes place. The text and the sending end of the channel are put aside, so a
        // test picks the moment the result arrives and can change the editor before that.
        app.servizi.cerca_indirizzo = [this](std::string testo, CanaleRicerca::Mittente tx, ManigliaGui) {
            cercati.push_back(std::move(testo));
            mittenti.push_back(std::move(tx));
        };
        // Counts the requests and drops the sender, so no answer about updates reaches the App
        // from here.
        app.servizi.cerca_aggiornamento = [this](std::string, CanaleAggiornamento::Mittente, ManigliaGui) {
            ++controlli;
        };
        // The active file and the one listed archive share the same path. The move test depends on
        // this, because both must point to the new place afterwards.
        app.impostazioni.file_dati = file;
        app.impostazioni.archivi = {VoceArchivio{"Lavori", file, ""}};
    }

    // Another user (or the test) writes the file with that time.
    void scrivi(const std::string& percorso, std::vector<Lavoro> lavori, int n) {
        // The file must be written before its time is set, because writing stamps it with the
        // current time. The small n then decides which version the program takes for a changed
        // one.
        ASSERT_TRUE(salva_archivio(percorso, Archivio{categorie_predefinite(), std::move(lavori)}).ok());
        ASSERT_TRUE(piattaforma::imposta_data_modifica(percorso, tempo(n)).ok());
    }
    // Bypasses the archive format, for content that must not parse as an archive or for a plain
    // file that stands in the way of a folder.
    void scrivi_byte(const std::string& percorso, const std::string& byte, int n) {
        ASSERT_TRUE(piattaforma::scrivi_sostituendo(percorso, percorso + ".tmp", byte).ok());
        ASSERT_TRUE(piattaforma::imposta_data_modifica(percorso, tempo(n)).ok());
    }
    // The program loads the file as it is now.
    void carica(std::vector<Lavoro> lavori) {
        // Uses time 1, so a later write by "another user" with 2 or 3 differs from what the App
        // remembers. The two assertions confirm that the load worked and that this time was
        // recorded.
        scrivi(file, std::move(lavori), 1);
        ASSERT_TRUE(ricarica_archivio(app));
        ASSERT_EQ(prova::tempo_di(app.mtime_archivio), tempo(1));
    }
    // An unreadable file gives a fixed text instead of stopping the test, so a comparison with the
    // expected bytes fails and shows why.
    std::string byte(const std::string& percorso) const {
        auto letto = piattaforma::leggi_file(percorso);
        return letto ? letto.valore() : "<illeggibile>";
    }
    // Reads the file anew through the loader and ignores the App's memory, which shows what other
    // users would get. A file that cannot be loaded counts as having no jobs.
    std::vector<Lavoro> sul_disco() const {
        auto letto = carica_archivio(file);
        return letto ? letto.valore().lavori : std::vector<Lavoro>{};
    }
    // With nuovo true the job gets its id when it is saved; with false it keeps its own id and is
    // matched by it in the file.
    void apri_editor(Lavoro l, bool nuovo) { app.form = FormLavoro{std::move(l), std::nullopt, nuovo}; }
    void salva() { gestisci_editor(app, RichiesteEditor{.salva = true}); }

    // The order of these members matters: utente and cartella are built from temporanea, so it has
    // to be declared before them. On destruction it outlives both for the same reason.
    prova::CartellaTemporanea temporanea{"gestori"};
    prova::CartelleUtente utente{temporanea.percorso()};
    std::string cartella = temporanea.testo();
    std::string file;
    App app;
    std::shared_ptr<prova::DialoghiFinti> dialoghi;
    std::vector<std::string> aperte;
    // Empty means that opening a folder succeeds; a text makes it fail with that message.
    std::optional<std::string> errore_apertura;
    std::vector<std::string> cercati;
    std::vector<CanaleRicerca::Mittente> mittenti;
    int controlli = 0;
};

// ---------------------------------------------------------------------------
// Reload-change-write

TEST_F(Gestori, NuovoLavoroDopoUnaModificaAltruiTieneIlSuoLavoroEPrendeIlSuoIdPiuUno) {
    carica({lavoro(1, "Primo")});
    app.segnaposto = Segnaposto{"Via Roma 1", 46.1, 8.9};
    // The other user's job 9 reaches the file after the App has loaded just job 1. An id taken
    // from memory would be 1 + 1 = 2, while the reread list gives 9 + 1 = 10, which is what the
    // test expects on disk.
    scrivi(file, {lavoro(1, "Primo"), lavoro(9, "Di Bruno")}, 2);

    apri_editor(lavoro(0, "Nuovo"), true);
    salva();

    EXPECT_FALSE(app.form);
    EXPECT_FALSE(app.avviso);
    EXPECT_EQ(ids(sul_disco()), (std::vector<std::uint64_t>{1, 9, 10}));
    EXPECT_EQ(sul_disco()[1].nome, "Di Bruno");
    // The selection must follow the id given during the save, not the 0 the form was opened with.
    EXPECT_EQ(app.selezionato, 10u);
    EXPECT_FALSE(app.segnaposto);
    // After its own write the App must remember the identity of the file just written; otherwise
    // it would take its own save for a change made by someone else.
    EXPECT_EQ(app.mtime_archivio, piattaforma::identita_file(file));
}

// The edited job is no longer in the file when it is saved. The reread list is {1, 3}, with no
// place left for id 2, so the job goes to the end and gives {1, 3, 2}. The edit is kept instead of
// vanishing with the other user's deletion.
TEST_F(Gestori, LavoroModificatoTolteDaAltriNelFrattempoTornaInFondoColSuoId) {
    carica({lavoro(1, "Uno"), lavoro(2, "Due"), lavoro(3, "Tre")});
    Lavoro modificato = app.archivio.lavori[1];
    modificato.nome = "Due, rivisto";
    apri_editor(modificato, false);
    scrivi(file, {lavoro(1, "Uno"), lavoro(3, "Tre")}, 2);

    salva();

    const auto lavori = sul_disco();
    ASSERT_EQ(ids(lavori), (std::vector<std::uint64_t>{1, 3, 2}));
    EXPECT_EQ(lavori[2].nome, "Due, rivisto");
    EXPECT_EQ(app.selezionato, 2u);
}

// The counterpart of the previous case: id 2 is still in the file, so the edited job takes its old
// place and the order stays {1, 2, 3}.
TEST_F(Gestori, LavoroModificatoSostituisceIlPrimoColSuoIdAlSuoPosto) {
    carica({lavoro(1, "Uno"), lavoro(2, "Due"), lavoro(3, "Tre")});
    app.segnaposto = Segnaposto{"Resta", 46.0, 8.0};
    Lavoro modificato = app.archivio.lavori[1];
    modificato.cliente = "Rossi SA";
    apri_editor(modificato, false);

    salva();

    const auto lavori = sul_disco();
    ASSERT_EQ(ids(lavori), (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(lavori[1].cliente, "Rossi SA");
    EXPECT_TRUE(app.segnaposto);  // only a new job takes the marker away
}

// Each change that goes through reload-change-write, started on a loaded
// archive {1 "Uno", 2 "Due"} with job 1 selected.
struct Modifica {
    const char* nome;
    std::function<void(Gestori&, App&)> prepara;  // before the file is touched
    // Runs after the file has been damaged or removed, and goes through the same handler the frame
    // uses for the button.
    std::function<void(App&)> esegui;
};

// The parameter is an index into modifiche() and not the entry itself. Each test below therefore
// runs once for each kind of change.
class ModificheArchivio : public Gestori, public ::testing::WithParamInterface<int> {};

// The table is built at the first call and then shared, so the returned reference stays valid. Its
// row names become part of the test names and one test branches on them, so renaming a row has
// effects beyond this table.
const std::vector<Modifica>& modifiche() {
    static const std::vector<Modifica> tabella = {
        {"SalvaNuovo",
         [](Gestori&, App& a) { a.form = FormLavoro{lavoro(0, "Nuovo"), std::nullopt, true}; },
         [](App& a) { gestisci_editor(a, RichiesteEditor{.salva = true}); }},
        {"SalvaModificato",
         [](Gestori&, App& a) {
             // Starts from the loaded job so that the id is kept; the save then treats it as an
             // edit of job 1.
             Lavoro l = a.archivio.lavori[0];
             l.nome = "Uno, rivisto";
             a.form = FormLavoro{l, std::nullopt, false};
         },
         [](App& a) { gestisci_editor(a, RichiesteEditor{.salva = true}); }},
        {"Elimina", [](Gestori&, App& a) { a.da_eliminare = 1; },
         [](App& a) { gestisci_eliminazione(a, SceltaEliminazione::Elimina); }},
        {"SalvaCategorie",
         [](Gestori&, App& a) {
             // Changes the working copy and leaves the archive as it was, so the tests can tell an
             // applied change from a pending one. at(0) throws if there are no categories, which
             // would end the test with an error.
             a.categorie_in_modifica = clona_categorie(a.archivio.categorie);
             a.categorie_in_modifica->at(0).nome = "Rinominata";
         },
         [](App& a) { gestisci_categorie(a, RichiesteCategorie{.salva = true}); }},
    };
    return tabella;
}

// The change must be refused before anything is touched. If the App wrote its own list over a file
// it cannot read, the other user's work would be lost; if it applied the change just in memory,
// the screen would show something that was not saved.
TEST_P(ModificheArchivio, UnaRiletturaFallitaNonScriveNullaENonApplicaLaModifica) {
    const Modifica& m = modifiche()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(m.nome);
    carica({lavoro(1, "Uno"), lavoro(2, "Due")});
    app.selezionato = 1;
    m.prepara(*this, app);
    // The snapshots are taken after prepara, so they include the open form or the edited
    // categories. Taken earlier, they would miss exactly the input that has to survive.
    const Archivio prima = app.archivio;
    const std::optional<FormLavoro> form_prima = app.form;
    const auto copia_prima = app.categorie_in_modifica;

    // Another user's program left the file half written.
    const std::string guasto = "{\"categorie\": [], \"lavori\": [{\"id\": 1, ";
    // Time 2 differs from the loaded time 1, so the file counts as changed. The JSON stops in the
    // middle of an object and cannot be parsed.
    scrivi_byte(file, guasto, 2);

    m.esegui(app);

    EXPECT_EQ(byte(file), guasto);
    ASSERT_TRUE(app.avviso);
    // rfind with position 0 gives 0 just when the message begins with this text. The rest, with
    // the details of the error, is left open and printed on failure.
    EXPECT_EQ(app.avviso->messaggio.rfind("File dati non valido: ", 0), 0u) << app.avviso->messaggio;
    EXPECT_EQ(app.archivio, prima);
    // Still the old time: had the App recorded time 2, it would take the broken file for the one
    // it has in memory.
    EXPECT_EQ(prova::tempo_di(app.mtime_archivio), tempo(1));
    EXPECT_EQ(app.selezionato, 1u);
    // Nothing the user typed is lost: the editor or the working copy stays.
    EXPECT_EQ(app.form, form_prima);
    EXPECT_EQ(app.categorie_in_modifica, copia_prima);
}

// A missing file is treated differently from an unreadable one: there is nothing of another user's
// to overwrite, so the jobs in memory are the base for the change and the file is created again.
TEST_P(ModificheArchivio, UnFileSparitoTieneILavoriInMemoriaELiRiscrive) {
    const Modifica& m = modifiche()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(m.nome);
    carica({lavoro(1, "Uno"), lavoro(2, "Due")});
    m.prepara(*this, app);
    ASSERT_TRUE(piattaforma::rimuovi_file(file).ok());

    m.esegui(app);

    // The message after << is evaluated just when the check fails, that is when a notice exists,
    // so the empty optional is not dereferenced on success.
    EXPECT_FALSE(app.avviso) << app.avviso->messaggio;
    const auto lavori = sul_disco();
    const std::string nome = m.nome;
    // Starting from {1, 2}, a new job gets 2 + 1 = 3 and deleting job 1 leaves {2}. The other two
    // changes alter names and leave the ids as they were.
    if (nome == "SalvaNuovo") {
        EXPECT_EQ(ids(lavori), (std::vector<std::uint64_t>{1, 2, 3}));
    } else if (nome == "Elimina") {
        EXPECT_EQ(ids(lavori), (std::vector<std::uint64_t>{2}));
    } else {
        EXPECT_EQ(ids(lavori), (std::vector<std::uint64_t>{1, 2}));
    }
    EXPECT_EQ(app.mtime_archivio, piattaforma::identita_file(file));
}

// Range(0, 4) excludes its end, so it yields 0 to 3, one for each row of modifiche(). A new row is
// not tested until the upper bound grows with it, and a bound that is too high would index past
// the table.
INSTANTIATE_TEST_SUITE_P(Tutte, ModificheArchivio, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The name must be unique and made of letters, digits or underscores,
                             // as GoogleTest requires, so the row names have no spaces.
                             return std::string(modifiche()[static_cast<std::size_t>(info.param)].nome);
                         });

// The highest 64-bit id is already taken, and adding 1 would wrap round to 0. The save stops with
// the error in the editor, keeps what was typed, and leaves both the file and the list in memory
// as they were.
TEST_F(Gestori, UnNuovoIdOltreIlPiuAltoPossibileVieneRifiutatoNellEditor) {
    carica({lavoro(std::numeric_limits<std::uint64_t>::max(), "Ultimo")});
    const std::string prima = byte(file);
    apri_editor(lavoro(0, "Nuovo"), true);

    salva();

    ASSERT_TRUE(app.form);
    EXPECT_EQ(app.form->errore, MESSAGGIO_ID_ESAURITI);
    EXPECT_EQ(app.form->lavoro.nome, "Nuovo");
    EXPECT_EQ(byte(file), prima);
    EXPECT_EQ(app.archivio.lavori.size(), 1u);
}

// Here the change is applied and then the writing fails, unlike the failed reread above, where
// nothing is applied. The editor closes because the job now lives in memory, and the notice tells
// the user that it is not on disk.
TEST_F(Gestori, ScritturaFallitaChiudeLEditorMaTieneIlLavoroInMemoria) {
    apri_editor(lavoro(0, "Nuovo"), true);
    {
        // The disk fills up: the save lock is taken, the archive cannot be written.
        prova::LimiteDimensione disco_pieno(256);
        ASSERT_TRUE(disco_pieno.ok());
        // The block ends right after this call, so the object that limits the file size is gone
        // before the checks below run.
        salva();
    }

    EXPECT_FALSE(app.form);
    ASSERT_TRUE(app.avviso);
    // EFBIG is the system's error for a file that grows past the allowed size; its text is
    // appended to the fixed beginning of the message.
    EXPECT_EQ(app.avviso->messaggio, "Salvataggio fallito: " + piattaforma::testo_errore(EFBIG));
    EXPECT_FALSE(app.avviso->cartella_da_creare);
    EXPECT_FALSE(piattaforma::esiste(file)) << "nothing half written";
    EXPECT_FALSE(piattaforma::esiste(percorso_blocco(file))) << "the lock goes also when the write fails";
    ASSERT_EQ(app.archivio.lavori.size(), 1u);
    // With an empty archive the first id is 1, and the selection below follows it.
    EXPECT_EQ(app.archivio.lavori[0].id, 1u);
    EXPECT_EQ(app.selezionato, 1u);
    // No file has been read or written with success, so there is no file identity to remember.
    EXPECT_FALSE(app.mtime_archivio);
}

TEST_F(Gestori, UnNomeVuotoFermaIlSalvataggio) {
    // Besides the empty name, the list holds spaces and a no-break space followed by a tab. The
    // no-break space takes two bytes in UTF-8, so a check for ASCII blanks alone would accept that
    // name.
    for (const char* nome : {"", "   ", "\u00a0\t"}) {
        SCOPED_TRACE(nome);
        carica({lavoro(1, "Uno")});
        const std::string prima = byte(file);
        Lavoro l = lavoro(0, nome);
        // A second field is filled in to show that a refused save keeps the rest of the form too.
        l.cliente = "Scritto dall'utente";
        apri_editor(l, true);

        salva();

        ASSERT_TRUE(app.form);
        EXPECT_EQ(app.form->errore, "Inserisci il nome del lavoro.");
        EXPECT_EQ(app.form->lavoro.cliente, "Scritto dall'utente");
        EXPECT_EQ(byte(file), prima);
    }
}

// ---------------------------------------------------------------------------
// Editor: cancel, pickers, "Apri", "Trova"

TEST_F(Gestori, AnnullaEChiusuraScartanoIlForm) {
    struct Caso {
        const char* nome;
        RichiesteEditor richieste;
        bool resta_aperto;
    };
    // Fields not named in a row keep their defaults, which ask for nothing and leave the window
    // open, as the "niente" row shows.
    const Caso casi[] = {
        {"annulla", RichiesteEditor{.annulla = true}, false},
        {"chiusura", RichiesteEditor{.aperta = false}, false},
        {"niente", RichiesteEditor{}, true},
        // "Salva" wins over the close button; a blank name keeps the editor.
        {"salva e chiusura", RichiesteEditor{.aperta = false, .salva = true}, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The blank name is what makes the last row work: the save is refused, and the close
        // request in the same frame must not throw the form away.
        apri_editor(lavoro(0, ""), true);
        gestisci_editor(app, c.richieste);
        EXPECT_EQ(app.form.has_value(), c.resta_aperto);
    }
}

// Checks three results of the picker: where the dialog starts, how the chosen folder is stored,
// and whether the job's name is filled in. With the base chosen, "base/Cantiere Nord" is stored as
// "Cantiere Nord", and a blank name becomes "Cantiere Nord" as well.
TEST_F(Gestori, SceltaDellaCartella) {
    const std::string base = cartella + "/base";
    ASSERT_TRUE(piattaforma::crea_cartelle(base + "/Cantiere Nord").ok());
    ASSERT_TRUE(piattaforma::crea_cartelle(cartella + "/altrove/Magazzino").ok());
    struct Caso {
        const char* nome;
        std::string base;
        std::string cartella_lavoro;
        std::string nome_lavoro;
        // Empty stands for a cancelled dialog, after which folder and name must be unchanged.
        std::optional<std::string> scelta;
        // The dialog starts in the job's folder if that exists, otherwise in the base. "Nuovo"
        // does not exist below the base, so the first two rows expect the base itself; with
        // neither of them no start is given.
        std::optional<std::string> inizio_atteso;
        std::string cartella_attesa;
        std::string nome_atteso;
    };
    const Caso casi[] = {
        {"dentro la base: relativa, nome dalla cartella", base, "Nuovo", "", base + "/Cantiere Nord", base,
         "Cantiere Nord", "Cantiere Nord"},
        {"fuori dalla base: intera, il nome resta", base, "Nuovo", "Esistente",
         cartella + "/altrove/Magazzino", base, cartella + "/altrove/Magazzino", "Esistente"},
        {"parte dalla cartella del lavoro che esiste", base, "Cantiere Nord", "X", std::nullopt,
         base + "/Cantiere Nord", "Cantiere Nord", "X"},
        {"senza base e cartella: nessun inizio", "", "manca", "X", std::nullopt, std::nullopt, "manca", "X"},
        {"cartella di Windows: non cercata qui", "", "C:\\Lavori\\A", "X", std::nullopt, std::nullopt,
         "C:\\Lavori\\A", "X"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        app.impostazioni.archivio_base = c.base;
        Lavoro l = lavoro(0, c.nome_lavoro);
        l.cartella = c.cartella_lavoro;
        apri_editor(l, true);
        // The fake keeps what it has shown, so the list is emptied for each case; otherwise the
        // count of 1 and the index 0 below would refer to earlier rounds.
        dialoghi->mostrati.clear();
        dialoghi->risposte = {c.scelta};

        gestisci_editor(app, RichiesteEditor{.scegli_cartella = true});

        ASSERT_EQ(dialoghi->mostrati.size(), 1u);
        EXPECT_EQ(dialoghi->mostrati[0].titolo, "Scegli la cartella del lavoro");
        EXPECT_EQ(dialoghi->mostrati[0].cartella_iniziale, c.inizio_atteso);
        ASSERT_TRUE(app.form);
        EXPECT_EQ(app.form->lavoro.cartella, c.cartella_attesa);
        EXPECT_EQ(app.form->lavoro.nome, c.nome_atteso);
    }
}

// The image is stored relative to the job's folder and not to the base: "Cantiere/foto/a.jpg"
// below the base becomes "foto/a.jpg" for a job in "Cantiere". Without a job folder the whole path
// is kept.
TEST_F(Gestori, SceltaDellImmagine) {
    const std::string base = cartella + "/base";
    ASSERT_TRUE(piattaforma::crea_cartelle(base + "/Cantiere/foto").ok());
    struct Caso {
        const char* nome;
        std::string cartella_lavoro;
        std::optional<std::string> scelta;
        // Unlike the folder picker, this one does not fall back to the base: the base is set and
        // exists in each row, yet a blank or missing job folder gives no start.
        std::optional<std::string> inizio_atteso;
        std::string immagine_attesa;
    };
    const Caso casi[] = {
        {"dentro la cartella del lavoro: relativa", "Cantiere", base + "/Cantiere/foto/a.jpg",
         base + "/Cantiere", "foto/a.jpg"},
        {"senza cartella: il percorso intero, nessun inizio", " ", cartella + "/b.png", std::nullopt,
         cartella + "/b.png"},
        {"cartella che non c'è: nessun inizio", "Manca", std::nullopt, std::nullopt, "prima.jpg"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        app.impostazioni.archivio_base = base;
        Lavoro l = lavoro(0, "X");
        l.cartella = c.cartella_lavoro;
        // Set beforehand so that the cancelled dialog can be seen to leave the old image in place.
        l.immagine = "prima.jpg";
        apri_editor(l, true);
        dialoghi->mostrati.clear();
        dialoghi->risposte = {c.scelta};

        gestisci_editor(app, RichiesteEditor{.scegli_immagine = true});

        ASSERT_EQ(dialoghi->mostrati.size(), 1u);
        const OpzioniDialogo& o = dialoghi->mostrati[0];
        EXPECT_EQ(o.titolo, "Immagine di anteprima");
        ASSERT_EQ(o.filtri.size(), 1u);
        EXPECT_EQ(o.filtri[0].nome, "Immagini");
        EXPECT_EQ(o.filtri[0].estensioni,
                  (std::vector<std::string>{"jpg", "jpeg", "png", "webp", "bmp", "gif"}));
        EXPECT_EQ(o.cartella_iniziale, c.inizio_atteso);
        EXPECT_EQ(app.form->lavoro.immagine, c.immagine_attesa);
    }
}

// The image may have changed on disk under the same name: choosing it
// again, or saving the job, loads its preview anew.
TEST_F(Gestori, ScegliESalvaScartanoLAnteprimaDellImmagineDelLavoro) {
    struct Caso {
        const char* nome;
        RichiesteEditor richieste;
    };
    const Caso casi[] = {
        {"Scegli…", RichiesteEditor{.scegli_immagine = true}},
        {"Salva", RichiesteEditor{.salva = true}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A new cache for each case makes the count start from zero. The fake loader finds no
        // image and the fake factory makes no texture, which is enough because the test counts
        // entries and draws nothing.
        app.cache_anteprime = std::make_shared<Anteprime>(
            [](const std::string&) { return std::optional<ImmagineColore>(); },
            [](const std::string&, const ImmagineColore&, const OpzioniTexture&) {
                return std::unique_ptr<Texture>();
            });
        app.impostazioni.archivio_base = cartella;
        const std::string immagine = cartella + "/Cantiere/foto.jpg";
        ASSERT_TRUE(piattaforma::crea_cartelle(cartella + "/Cantiere").ok());
        Lavoro l = lavoro(0, "X");
        l.cartella = "Cantiere";
        l.immagine = "foto.jpg";
        apri_editor(l, true);
        // Choosing the same image again must still discard its preview, so the answer equals the
        // path the job already has. The "Salva" case opens no dialog and reaches the same path
        // through folder and image name.
        dialoghi->risposte = {immagine};
        richiedi_anteprima(*app.cache_anteprime, immagine, nullptr);
        // The second image shows that just one entry is dropped: the count goes from 2 to 1, where
        // clearing the whole cache would give 0.
        richiedi_anteprima(*app.cache_anteprime, cartella + "/altro.jpg", nullptr);
        ASSERT_EQ(app.cache_anteprime->voci(), 2u);

        gestisci_editor(app, c.richieste);

        EXPECT_EQ(app.cache_anteprime->voci(), 1u);
    }
}

// The stored folder is relative, so it is joined to the base before opening: "/base" and
// "Cantiere" give "/base/Cantiere". The error belongs to the open editor and is shown there, which
// is why no notice may appear.
TEST_F(Gestori, ApriMetteLErroreNellaRigaRossaNonNellAvviso) {
    app.impostazioni.archivio_base = "/base";
    Lavoro l = lavoro(1, "X");
    l.cartella = "Cantiere";
    apri_editor(l, false);
    errore_apertura = "Cartella non trovata:\n/base/Cantiere";

    gestisci_editor(app, RichiesteEditor{.apri_in_esplora = true});

    EXPECT_EQ(aperte, (std::vector<std::string>{"/base/Cantiere"}));
    ASSERT_TRUE(app.form);
    EXPECT_EQ(app.form->errore, "Cartella non trovata:\n/base/Cantiere");
    EXPECT_FALSE(app.avviso);
}

// "Trova" in one editor; meanwhile the editor stays, is replaced by another
// (also of the same job), or is closed; then the places arrive.
TEST_F(Gestori, IlRisultatoDiTrovaVaSoloAllEditorCheLoHaChiesto) {
    struct Caso {
        const char* nome;
        std::function<void(App&)> nel_frattempo;
        bool applicato;
    };
    // The third row is the hard one: the reopened editor has the same job, id and contents, so
    // comparing jobs would not reveal that another editor made the request.
    const Caso casi[] = {
        {"stesso editor", [](App&) {}, true},
        {"editor di un altro lavoro",
         [](App& a) { a.form = FormLavoro{lavoro(2, "Altro"), std::nullopt, false}; }, false},
        {"editor riaperto sullo stesso lavoro",
         [](App& a) { a.form = FormLavoro{lavoro(1, "Uno"), std::nullopt, false}; }, false},
        {"editor chiuso", [](App& a) { a.form.reset(); }, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        mittenti.clear();
        cercati.clear();
        app.avviso.reset();
        // The map memory goes back to its defaults, because an applied result sets the zoom to 16
        // and the next cases compare with an untouched map.
        app.memoria_mappa = MemoriaMappa{};
        apri_editor(lavoro(1, "Uno"), false);

        // The text is handed on with its outer spaces. From here until the result is received, the
        // App counts as having a search from the form under way.
        gestisci_editor(app, RichiesteEditor{.da_cercare = std::string(" Via Roma 1 ")});
        ASSERT_EQ(cercati, (std::vector<std::string>{" Via Roma 1 "}));
        ASSERT_TRUE(app.ricerca_dal_form_in_corso());

        c.nel_frattempo(app);
        // Taken after the editor was replaced or closed, so the comparison below shows that the
        // late result changed nothing in whatever is there now.
        const std::optional<FormLavoro> prima = app.form;
        // Sending must succeed even when the asking editor has gone, since the receiving end stays
        // with the App until the result is collected.
        ASSERT_TRUE(mittenti[0].invia(EsitoRicerca{std::vector<RisultatoRicerca>{{"Via Roma 1", 46.5, 9.1}}}));
        ricevi_esito_ricerca(app);

        // The receiver is released in each case, also when the result is ignored, so a discarded
        // answer does not leave a search pending.
        EXPECT_FALSE(app.rx_ricerca);
        EXPECT_FALSE(app.avviso);
        if (c.applicato) {
            ASSERT_TRUE(app.form);
            EXPECT_EQ(app.form->lavoro.lat, 46.5);
            EXPECT_EQ(app.form->lavoro.lon, 9.1);
            EXPECT_EQ(app.memoria_mappa.zoom, 16.0);
        } else {
            EXPECT_EQ(app.form, prima);
            EXPECT_EQ(app.memoria_mappa, MemoriaMappa{});
        }
    }
}

// Spaces alone count as no address: no request is sent and no receiver is kept, so the editor does
// not wait for an answer that would not come.
TEST_F(Gestori, TrovaConUnIndirizzoVuotoNonAvviaNulla) {
    apri_editor(lavoro(1, "Uno"), false);
    gestisci_editor(app, RichiesteEditor{.da_cercare = std::string("  ")});
    EXPECT_TRUE(cercati.empty());
    EXPECT_FALSE(app.rx_ricerca);
}

// ---------------------------------------------------------------------------
// Settings window

TEST_F(Gestori, SpostaFallitoLasciaLeImpostazioniSullArchivioCheEsiste) {
    carica({lavoro(1, "Uno")});
    app.impostazioni.archivi.push_back(VoceArchivio{"Altro", cartella + "/altro.json", ""});
    const Impostazioni prima = app.impostazioni;
    // A regular file takes the place of the target's folder. The archive cannot be written below
    // it, so the move fails whatever permissions the user has.
    scrivi_byte(cartella + "/non-cartella", "x", 1);
    app.impostazioni_aperte = true;

    RichiesteImpostazioni r{.sposta_in = cartella + "/non-cartella/lavori.json"};
    gestisci_impostazioni(app, r);

    ASSERT_TRUE(app.avviso);
    // The settings may change just after the new file has been written. Changed earlier, they
    // would now point to an archive that does not exist, and the missing settings file checked
    // below would have stored that mistake.
    EXPECT_EQ(app.impostazioni, prima);
    EXPECT_EQ(prova::tempo_di(app.mtime_archivio), tempo(1));
    EXPECT_EQ(ids(app.archivio.lavori), (std::vector<std::uint64_t>{1}));
    EXPECT_FALSE(piattaforma::esiste(cartella_impostazioni() + "/impostazioni.json"));
}

TEST_F(Gestori, SpostaRiuscitoPuntaLaVoceEIlFileDatiSulNuovoPosto) {
    carica({lavoro(1, "Uno")});
    // Another entry goes in front of the active one, so the move has to find the right entry.
    // Changing index 0 would damage "Altro", as the comparison below would show.
    app.impostazioni.archivi.insert(app.impostazioni.archivi.begin(),
                                    VoceArchivio{"Altro", cartella + "/altro.json", "/a"});
    app.impostazioni.archivio_base = "/base";
    const std::string nuovo = cartella + "/condiviso/Lavori 2025.json";
    ASSERT_TRUE(piattaforma::crea_cartelle(cartella + "/condiviso").ok());
    app.impostazioni_aperte = true;

    RichiesteImpostazioni r{.sposta_in = nuovo};
    gestisci_impostazioni(app, r);

    EXPECT_FALSE(app.avviso) << app.avviso->messaggio;
    EXPECT_EQ(app.impostazioni.file_dati, nuovo);
    EXPECT_EQ(app.impostazioni.archivi[0], (VoceArchivio{"Altro", cartella + "/altro.json", "/a"}));
    EXPECT_EQ(app.impostazioni.archivi[1].nome, "Lavori");
    EXPECT_EQ(app.impostazioni.archivi[1].percorso, nuovo);
    // The remembered identity must be that of the new file; with the old one kept, the next check
    // would see a change that nobody made.
    EXPECT_EQ(app.mtime_archivio, piattaforma::identita_file(nuovo));
    EXPECT_TRUE(piattaforma::esiste(file));  // the old file stays where it was
    auto scritto = carica_archivio(nuovo);
    ASSERT_TRUE(scritto);
    EXPECT_EQ(ids(scritto.valore().lavori), (std::vector<std::uint64_t>{1}));
    EXPECT_TRUE(piattaforma::esiste(cartella_impostazioni() + "/impostazioni.json"));
}

// Closing by either button must have the same three effects: the unsaved categories are dropped,
// the map's position goes into the settings, and the settings are written. While the window stays
// open, none of them may happen.
TEST_F(Gestori, ChiusuraDelleImpostazioni) {
    struct Caso {
        const char* nome;
        bool aperta;           // the window's close button not used
        bool chiusa_dentro;    // "Chiudi" inside the window
        bool chiude;
    };
    const Caso casi[] = {
        {"pulsante di chiusura", false, false, true},
        {"Chiudi", true, true, true},
        {"resta aperta", true, false, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::error_code e;
        // Removes the settings written in the previous round, so the existence check below tells
        // whether this round saved them. The error code variant reports a failure without
        // throwing.
        fs::remove_all(cartella + "/config", e);
        // "Chiudi" inside the window has already cleared the flag when the handler runs, so
        // closing must also be noticed with the flag false and the window's own close request
        // unused.
        app.impostazioni_aperte = !c.chiusa_dentro;
        app.categorie_in_modifica = std::vector<Categoria>{Categoria{7, "Non salvata", {1, 2, 3}, ""}};
        app.memoria_mappa.centra(46.01, 8.02);

        RichiesteImpostazioni r{.aperta = c.aperta};
        gestisci_impostazioni(app, r);

        EXPECT_EQ(app.impostazioni_aperte, !c.chiude);
        EXPECT_EQ(app.categorie_in_modifica.has_value(), !c.chiude);
        EXPECT_EQ(piattaforma::esiste(cartella_impostazioni() + "/impostazioni.json"), c.chiude);
        if (c.chiude) {
            EXPECT_EQ(app.impostazioni.ultima_lat, 46.01);
        }
    }
}

// One frame can carry two requests. Handling the opening of the other archive must not swallow the
// update check, nor the reverse, and the window stays open after both.
TEST_F(Gestori, ControllaOraELAzioneDegliArchiviNelloStessoFotogramma) {
    carica({lavoro(1, "Uno")});
    const std::string altro = cartella + "/altro.json";
    // Holds just job 5, so the ids at the end prove that the second archive was loaded in place of
    // the first.
    scrivi(altro, {lavoro(5, "Cinque")}, 3);
    app.impostazioni_aperte = true;

    RichiesteImpostazioni r{.azione = Azione{azione::ApriArchivio{altro}}, .controlla_ora = true};
    gestisci_impostazioni(app, r);

    EXPECT_EQ(controlli, 1);
    EXPECT_EQ(app.aggiornamento, StatoAggiornamento{stato_aggiornamento::InControllo{true}});
    EXPECT_EQ(app.impostazioni.file_dati, altro);
    EXPECT_EQ(ids(app.archivio.lavori), (std::vector<std::uint64_t>{5}));
    EXPECT_TRUE(app.impostazioni_aperte);
}

// ---------------------------------------------------------------------------
// Category editor

TEST(Categorie, RigheSpostateEdEliminate) {
    // The categories differ by id alone, which is enough because the test follows the order of the
    // rows.
    auto cat = [](std::uint64_t id) { return Categoria{id, "C", {0, 0, 0}, ""}; };
    struct Caso {
        const char* nome;
        std::vector<std::uint64_t> prima;
        // The requests carry row positions, not ids: elimina = 2 on {1, 2, 3} removes the third
        // row.
        RichiesteCategorie richieste;
        std::vector<std::uint64_t> dopo;
    };
    // In the last row the move comes first: {1, 2, 3} becomes {1, 3, 2}, then position 2 is
    // deleted and {1, 3} remains. The reverse order would delete id 3 and leave {1, 2}. Positions
    // past the end are ignored, and the list keeps at least one category.
    const Caso casi[] = {
        {"su della seconda", {1, 2, 3}, {.sposta_su = 1}, {2, 1, 3}},
        {"su della prima: niente", {1, 2, 3}, {.sposta_su = 0}, {1, 2, 3}},
        {"su oltre la fine: niente", {1, 2}, {.sposta_su = 2}, {1, 2}},
        {"elimina", {1, 2, 3}, {.elimina = 2}, {1, 2}},
        {"l'ultima rimasta non si elimina", {4}, {.elimina = 0}, {4}},
        {"elimina oltre la fine: niente", {1, 2}, {.elimina = 5}, {1, 2}},
        {"prima lo spostamento, poi l'eliminazione", {1, 2, 3}, {.sposta_su = 2, .elimina = 2}, {1, 3}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<Categoria> copia;
        for (auto id : c.prima) copia.push_back(cat(id));
        applica_righe_categorie(copia, c.richieste);
        std::vector<std::uint64_t> dopo;
        for (const auto& k : copia) dopo.push_back(k.id);
        EXPECT_EQ(dopo, c.dopo);
    }
}

// The new id is one more than the highest found in the working copy and the saved list together.
// With copy {1} and saved {1, 6} it is 7: reusing an id deleted from the copy but still saved
// could attach jobs of the old category to the new one.
TEST(Categorie, NuovaCategoria) {
    auto cat = [](std::uint64_t id) { return Categoria{id, "C", {0, 0, 0}, ""}; };
    constexpr auto massimo = std::numeric_limits<std::uint64_t>::max();
    struct Caso {
        const char* nome;
        std::vector<Categoria> copia, salvate;
        // Empty means that no category can be made, because one more than the highest 64-bit id
        // would wrap round to 0.
        std::optional<std::uint64_t> id;
    };
    const Caso casi[] = {
        {"tutto vuoto", {}, {}, 1},
        {"il più alto della copia", {cat(2), cat(8)}, {cat(3)}, 9},
        {"un id tolto dalla copia ma salvato non torna", {cat(1)}, {cat(1), cat(6)}, 7},
        {"nessun id oltre il più alto", {cat(massimo)}, {}, std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto nuova = nuova_categoria(c.copia, c.salvate);
        ASSERT_EQ(nuova.has_value(), c.id.has_value());
        // The assertion above has shown that both are empty or both are filled, so past this line
        // the expected id can be read too.
        if (!nuova) continue;
        EXPECT_EQ(*nuova, (Categoria{*c.id, "Nuova categoria", {120, 120, 120}, ""}));
    }
}

// The categories being saved come from the version with job 1 alone, while the file has since
// gained job 4 in category 2. Saving must reread, keep that job, and move it to the first
// category, since its own is being deleted.
TEST_F(Gestori, SalvaCategorieRileggeNormalizzaEPulisceLeNascoste) {
    carica({lavoro(1, "Uno")});
    Lavoro altrui = lavoro(4, "Di Bruno");
    altrui.categoria = 2;
    scrivi(file, {lavoro(1, "Uno"), altrui}, 2);
    const std::uint64_t seconda = app.archivio.categorie[1].id;
    // Confirms that the category erased below is the one job 4 uses; without this the test could
    // pass with no job to move.
    ASSERT_EQ(seconda, 2u);
    app.categorie_nascoste = {seconda, app.archivio.categorie[0].id};
    // The second category is deleted in the working copy.
    app.categorie_in_modifica = clona_categorie(app.archivio.categorie);
    // Erased from the working copy alone. The App's own list still has the category until the
    // save.
    app.categorie_in_modifica->erase(app.categorie_in_modifica->begin() + 1);

    gestisci_categorie(app, RichiesteCategorie{.salva = true});

    EXPECT_FALSE(app.avviso);
    EXPECT_FALSE(app.categorie_in_modifica);
    const auto lavori = sul_disco();
    ASSERT_EQ(ids(lavori), (std::vector<std::uint64_t>{1, 4}));
    EXPECT_EQ(lavori[1].categoria, app.archivio.categorie[0].id);
    // The deleted id must leave the set of hidden categories, while the first category, also
    // hidden, stays in it.
    EXPECT_EQ(app.categorie_nascoste, (std::set<std::uint64_t>{app.archivio.categorie[0].id}));
    EXPECT_EQ(app.mtime_archivio, piattaforma::identita_file(file));
}

// Dropping the working copy must not touch the file, so the bytes are compared and not just the
// parsed contents.
TEST_F(Gestori, AnnullaModificheScartaLaCopia) {
    carica({lavoro(1, "Uno")});
    const std::string prima = byte(file);
    app.categorie_in_modifica = std::vector<Categoria>{Categoria{9, "Altra", {1, 1, 1}, ""}};
    gestisci_categorie(app, RichiesteCategorie{.annulla = true});
    EXPECT_FALSE(app.categorie_in_modifica);
    EXPECT_EQ(byte(file), prima);
}

// ---------------------------------------------------------------------------
// Delete confirmation

TEST_F(Gestori, ConfermaDiEliminazione) {
    struct Caso {
        const char* nome;
        SceltaEliminazione scelta;
        std::optional<std::uint64_t> selezionato;
        std::vector<std::uint64_t> sul_disco;
        std::optional<std::uint64_t> selezionato_dopo;
        // With no choice made, the request stays for the next frame; keeping or deleting ends it.
        bool resta_richiesta;
    };
    // Deleting goes by id, so {1, 2, 3, 2} becomes {1, 3}, with both copies of 2 gone. The
    // selection is cleared if it was the deleted job and left alone if it was another.
    const Caso casi[] = {
        {"nessuna scelta", SceltaEliminazione::Nessuna, 2, {1, 2, 3, 2}, 2, true},
        {"annulla", SceltaEliminazione::Tieni, 2, {1, 2, 3, 2}, 2, false},
        {"elimina il selezionato, ogni copia del suo id", SceltaEliminazione::Elimina, 2, {1, 3},
         std::nullopt, false},
        {"elimina un altro", SceltaEliminazione::Elimina, 3, {1, 3}, 3, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Loaded again for each case, because an earlier one may have removed jobs from the file
        // and from memory.
        carica({lavoro(1, "Uno"), lavoro(2, "Due"), lavoro(3, "Tre"), lavoro(2, "Due bis")});
        app.da_eliminare = 2;
        app.selezionato = c.selezionato;

        gestisci_eliminazione(app, c.scelta);

        EXPECT_EQ(ids(sul_disco()), c.sul_disco);
        EXPECT_EQ(app.selezionato, c.selezionato_dopo);
        EXPECT_EQ(app.da_eliminare.has_value(), c.resta_richiesta);
        EXPECT_FALSE(app.avviso);
    }
}

// ---------------------------------------------------------------------------
// Notice

class Avvisi : public Gestori {
protected:
    // The temporary folder becomes the current one, so a Windows path wrongly taken for a relative
    // name would create its entry there, where the test can look for it.
    void SetUp() override {
        Gestori::SetUp();
        corrente = fs::current_path();
        fs::current_path(cartella);
    }
    // The current folder is process-wide and must be put back for later tests. It also has to
    // happen before the fixture is destroyed, since the temporary folder belongs to one of its
    // members.
    void TearDown() override {
        fs::current_path(corrente);
        Gestori::TearDown();
    }
    fs::path corrente;
};

TEST_F(Avvisi, CreaCartellaEApri) {
    // A regular file, so that a folder below it cannot be created.
    scrivi_byte(cartella + "/un-file", "x", 1);
    struct Caso {
        const char* nome;
        std::string crea;
        std::optional<std::string> errore_apertura;
        bool creata;
        // Stays empty when creation fails, because a folder that was not made must not be opened.
        std::vector<std::string> aperte;
        std::optional<std::string> avviso_dopo;  // prefix of the new notice
    };
    // Three levels are missing below the temporary folder, so the parents must be created too.
    const std::string nuova = cartella + "/Lavori/2025/Cantiere Nord";
    const Caso casi[] = {
        {"con le cartelle sopra mancanti", nuova, std::nullopt, true, {nuova}, std::nullopt},
        {"creata ma non si apre", cartella + "/B", std::string("Impossibile aprire la cartella: no"), true,
         {cartella + "/B"}, "Impossibile aprire la cartella: no"},
        {"sotto un file", cartella + "/un-file/X", std::nullopt, false, {}, "Impossibile creare la cartella: "},
        {"unità di Windows", "C:\\Lavori\\X", std::nullopt, false, {}, "Impossibile creare la cartella: "},
        {"condivisione di Windows", "\\\\srv\\Lavori", std::nullopt, false, {},
         "Impossibile creare la cartella: "},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        aperte.clear();
        errore_apertura = c.errore_apertura;
        // Puts up the notice the user would be answering, with the folder it offers to create. It
        // is replaced if something fails and removed otherwise.
        app.avviso = Avviso{"Cartella non trovata:\n" + c.crea, c.crea};

        gestisci_avviso(app, RichiesteAvviso{.crea_cartella = c.crea}, false);

        EXPECT_EQ(piattaforma::e_cartella(c.crea), c.creata);
        EXPECT_EQ(aperte, c.aperte);
        ASSERT_EQ(app.avviso.has_value(), c.avviso_dopo.has_value());
        if (app.avviso) {
            EXPECT_EQ(app.avviso->messaggio.rfind(*c.avviso_dopo, 0), 0u) << app.avviso->messaggio;
            // The notice about a failure makes no further offer to create the folder, also when
            // the folder exists and just could not be opened.
            EXPECT_FALSE(app.avviso->cartella_da_creare);
        }
    }
    // Nothing named after a Windows path appeared in the current folder.
    for (const auto& voce : fs::directory_iterator(cartella)) {
        // On Linux a backslash is an ordinary character in a name, so "C:\\Lavori\\X" could become
        // a single entry here. "C:" is checked as well, in case the path was split at the
        // backslashes.
        const std::string nome = voce.path().filename().string();
        EXPECT_EQ(nome.find('\\'), std::string::npos) << nome;
        EXPECT_NE(nome, "C:");
    }
}

TEST_F(Avvisi, OkEInvioChiudonoLAvviso) {
    struct Caso {
        const char* nome;
        RichiesteAvviso richieste;
        bool invio;
        bool resta;
    };
    // Enter has the same effect as the button, and without either of them the notice stays for the
    // next frame.
    const Caso casi[] = {
        {"OK", {.ok = true}, false, false},
        {"Invio", {}, true, false},
        {"niente", {}, false, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        app.avviso = Avviso{"Messaggio", std::nullopt};
        gestisci_avviso(app, c.richieste, c.invio);
        EXPECT_EQ(app.avviso.has_value(), c.resta);
        // Dismissing a notice has no side effect: no folder is opened.
        EXPECT_TRUE(aperte.empty());
    }
}

}  // namespace
}  // namespace carvesta
