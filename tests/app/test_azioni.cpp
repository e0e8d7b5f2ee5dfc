// The action dispatcher: every Azione, the zoom bounds, centring on a
// selected job, a new job at and beside the search marker, several actions
// in one frame, moving a pin against a shared file that others change, and
// the dialogs that create or choose an archive.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "app/nucleo/archivi.hpp"
#include "app/nucleo/azioni.hpp"
#include "model/percorsi.hpp"
#include "app/nucleo_di_prova.hpp"
#include "comune/limite_dimensione.hpp"

namespace carvesta {
namespace {

using namespace prova;

// The end of the message, from the closing quotation mark on. The tests put the expected job label
// in front, which depends on whether the job has a number.
const char* const SENZA_CARTELLA = "» non ha una cartella associata.\nUsa «Modifica» per impostarla.";

class Dispatcher : public NucleoDiProva {
protected:
    // The jobs every dispatcher case starts from (in memory only).
    void archivio_di_base() {
        // Relative job folders are resolved against this one, so "Rossi" becomes base/Rossi inside
        // the test folder.
        app.impostazioni.archivio_base = file("base");
        Lavoro rossi = lavoro(1, "Casa Rossi", 46.1, 8.9);
        rossi.numero = " 12 ";
        rossi.cartella = "Rossi";
        // Has no part in opening or selecting; it shows later that Modifica copies the whole job
        // and drops nothing.
        rossi.stato = "in corso";
        Lavoro senza = lavoro(2, "Senza cartella");
        senza.numero = "  ";
        // Blanks count as no folder, and in the same way the blank number above is left out of the
        // message.
        senza.cartella = "   ";
        Lavoro altro = lavoro(3, "Altro");
        altro.numero = "7";
        Lavoro windows = lavoro(4, "Su un disco di rete");
        windows.cartella = "C:\\Lavori\\X";
        // A second job with id 1: lookups take the first one.
        Lavoro doppio = lavoro(1, "Doppione", 45.0, 7.0);
        // The order matters: the first job must stay at index 0 and ahead of its double, because
        // several cases expect lookups by id 1 to find it.
        app.archivio = archivio_con({rossi, senza, altro, windows, doppio});
    }
};

// One row of the dispatcher table: a preparation, the queued actions and a check on the app, the
// folders handed to the opener and the test folder.
struct CasoAzioni {
    const char* nome;
    std::function<void(Dispatcher&, App&)> prepara;
    CodaAzioni coda;
    std::function<void(const App&, const std::vector<std::string>& aperte, const std::string& cartella)> verifica;
};

TEST_F(Dispatcher, OgniAzioneFaCioCheDeve) {
    using namespace azione;
    const auto niente = [](Dispatcher&, App&) {};
    const std::vector<CasoAzioni> casi = {
        {"ApriCartella apre la cartella risolta dalla base", niente, {ApriCartella{1}},
         [](const App& a, const auto& aperte, const std::string& c) {
             EXPECT_EQ(a.selezionato, 1u);
             // Exactly one folder was opened, and it is the job's relative path joined to the
             // base.
             EXPECT_EQ(aperte, std::vector<std::string>{c + "/base/Rossi"});
             EXPECT_FALSE(a.avviso);
         }},
        {"ApriCartella senza cartella: avviso con il solo nome", niente, {ApriCartella{2}},
         [](const App& a, const auto& aperte, const std::string&) {
             EXPECT_TRUE(aperte.empty());
             ASSERT_TRUE(a.avviso);
             // The number of job 2 is all blanks, so the label is the bare name, without a number
             // or a dash.
             EXPECT_EQ(a.avviso->messaggio, std::string("Il lavoro «Senza cartella") + SENZA_CARTELLA);
             EXPECT_FALSE(a.avviso->cartella_da_creare);
         }},
        {"due ApriCartella in un fotogramma: resta l'avviso del secondo", niente,
         {ApriCartella{2}, ApriCartella{3}},
         [](const App& a, const auto&, const std::string&) {
             // Both actions ran in order. Each sets selection and message, so the second one's
             // values are left.
             EXPECT_EQ(a.selezionato, 3u);
             ASSERT_TRUE(a.avviso);
             // A job with a number is labelled with number, dash and name.
             EXPECT_EQ(a.avviso->messaggio, std::string("Il lavoro «7 – Altro") + SENZA_CARTELLA);
         }},
        {"apertura fallita di una cartella mancante: offre di crearla",
         [](Dispatcher& d, App&) { d.esito_apertura = "Cartella non trovata:\nRossi"; }, {ApriCartella{1}},
         [](const App& a, const auto&, const std::string& c) {
             ASSERT_TRUE(a.avviso);
             EXPECT_EQ(a.avviso->messaggio, "Cartella non trovata:\nRossi");
             // The opener reports a failure and base/Rossi does not exist, so the message carries
             // the path that could be created.
             EXPECT_EQ(a.avviso->cartella_da_creare, c + "/base/Rossi");
         }},
        {"apertura fallita di una cartella esistente: nulla da creare",
         [](Dispatcher& d, App&) {
             // The folder is there, so the opening failed for another reason and there is nothing
             // to create.
             fs::create_directories(d.file("base/Rossi"));
             d.esito_apertura = "Impossibile aprire la cartella: nessun programma";
         },
         {ApriCartella{1}},
         [](const App& a, const auto&, const std::string&) {
             ASSERT_TRUE(a.avviso);
             EXPECT_EQ(a.avviso->messaggio, "Impossibile aprire la cartella: nessun programma");
             EXPECT_FALSE(a.avviso->cartella_da_creare);
         }},
        {"cartella di un disco Windows: mai offerta da creare qui",
         [](Dispatcher& d, App&) { d.esito_apertura = "Cartella non trovata:\nC:\\Lavori\\X"; }, {ApriCartella{4}},
         [](const App& a, const auto& aperte, const std::string&) {
             // The drive path reaches the opener unchanged; it is not joined to the base folder.
             EXPECT_EQ(aperte, std::vector<std::string>{"C:\\Lavori\\X"});
             ASSERT_TRUE(a.avviso);
             // The folder is missing here as well, but creating a path with a drive letter on this
             // system would not give the folder that is meant.
             EXPECT_FALSE(a.avviso->cartella_da_creare);
         }},
        {"ApriCartella di un lavoro sparito: solo la selezione", niente, {ApriCartella{99}},
         [](const App& a, const auto& aperte, const std::string&) {
             // The id is selected without checking that the job exists; what needs the job itself
             // is then skipped.
             EXPECT_EQ(a.selezionato, 99u);
             EXPECT_TRUE(aperte.empty());
             EXPECT_FALSE(a.avviso);
         }},
        {"Modifica copia il lavoro intero e sostituisce il form aperto",
         [](Dispatcher&, App& a) { a.form = FormLavoro{lavoro(3, "Altro"), "vecchio errore", true}; },
         {Modifica{1}},
         [](const App& a, const auto&, const std::string&) {
             ASSERT_TRUE(a.form);
             // Index 0 is the first of the two jobs with id 1. The copy is compared as a whole,
             // and the error and the new-job mark of the earlier form must be gone.
             EXPECT_EQ(a.form->lavoro, a.archivio.lavori[0]);
             EXPECT_EQ(a.form->lavoro.stato, "in corso");
             EXPECT_FALSE(a.form->nuovo);
             EXPECT_FALSE(a.form->errore);
         }},
        {"Modifica di un lavoro sparito lascia il form com'era",
         [](Dispatcher&, App& a) { a.form = FormLavoro{lavoro(0, "bozza"), std::nullopt, true}; }, {Modifica{99}},
         [](const App& a, const auto&, const std::string&) {
             // An action on a vanished job must not throw away what the user is typing.
             ASSERT_TRUE(a.form);
             EXPECT_EQ(a.form->lavoro.nome, "bozza");
             EXPECT_TRUE(a.form->nuovo);
         }},
        {"ChiediEliminazione", niente, {ChiediEliminazione{3}},
         [](const App& a, const auto&, const std::string&) { EXPECT_EQ(a.da_eliminare, 3u); }},
        {"IniziaSpostamento", niente, {IniziaSpostamento{3}},
         [](const App& a, const auto&, const std::string&) {
             EXPECT_EQ(a.posizionamento, Posizionamento{posizionamento::Spostamento{3}});
         }},
        {"NuovoLavoroQui sul segnaposto prende la sua etichetta",
         [](Dispatcher&, App& a) {
             a.segnaposto = Segnaposto{"Via Roma 1, Lugano", 46.2, 8.95};
             a.posizionamento = posizionamento::NuovoLavoro{};
         },
         {NuovoLavoroQui{8.95, 46.2}},
         [](const App& a, const auto&, const std::string&) {
             ASSERT_TRUE(a.form);
             EXPECT_TRUE(a.form->nuovo);
             EXPECT_FALSE(a.form->errore);
             EXPECT_EQ(a.form->lavoro.indirizzo, "Via Roma 1, Lugano");
             // Zero marks a job that has not been saved yet, and the first category of the archive
             // is preselected.
             EXPECT_EQ(a.form->lavoro.id, 0u);
             EXPECT_EQ(a.form->lavoro.categoria, a.archivio.categorie.front().id);
             // The action takes longitude first and latitude second, while the marker has them the
             // other way round. Mixing them up would show here.
             EXPECT_EQ(a.form->lavoro.lat, 46.2);
             EXPECT_EQ(a.form->lavoro.lon, 8.95);
             EXPECT_TRUE(a.form->lavoro.nome.empty());
             EXPECT_FALSE(a.form->lavoro.colore);
             EXPECT_FALSE(a.form->lavoro.simbolo);
             EXPECT_FALSE(a.form->lavoro.stato);
             // Opening the form ends the placing mode, while the search marker stays on the map.
             EXPECT_EQ(a.posizionamento, Posizionamento{posizionamento::Nessuno{}});
             EXPECT_TRUE(a.segnaposto);
         }},
        {"NuovoLavoroQui accanto al segnaposto: indirizzo vuoto",
         [](Dispatcher&, App& a) { a.segnaposto = Segnaposto{"Via Roma 1, Lugano", 46.2, 8.95}; },
         {NuovoLavoroQui{8.95, 46.2 + 1e-8}},
         [](const App& a, const auto&, const std::string&) {
             ASSERT_TRUE(a.form);
             // The offset of 1e-8 degrees is about a millimetre on the ground, yet it already
             // counts as another place. The address is taken over only for a job put on the marker
             // itself, not for a click nearby.
             EXPECT_EQ(a.form->lavoro.indirizzo, "");
             EXPECT_EQ(a.form->lavoro.lat, 46.2 + 1e-8);
         }},
        {"NuovoLavoroQui senza segnaposto sostituisce un form aperto",
         [](Dispatcher&, App& a) { a.form = FormLavoro{lavoro(3, "Altro"), std::nullopt, false}; },
         {NuovoLavoroQui{9.0, 46.0}},
         [](const App& a, const auto&, const std::string&) {
             ASSERT_TRUE(a.form);
             EXPECT_TRUE(a.form->nuovo);
             EXPECT_EQ(a.form->lavoro.indirizzo, "");
         }},
        {"Seleziona e centra a zoom 14: lo zoom resta, conta il primo lavoro con l'id",
         [](Dispatcher&, App& a) { a.memoria_mappa.zoom = 14.0; }, {Seleziona{1, true}},
         [](const App& a, const auto&, const std::string&) {
             EXPECT_EQ(a.selezionato, 1u);
             EXPECT_EQ(a.memoria_mappa.modo, ModoCentro::Esatto);
             // The first job with id 1 lies at 46.1, 8.9. The later one with the same id would
             // give 45.0, 7.0.
             EXPECT_EQ(a.memoria_mappa.lat, 46.1);
             EXPECT_EQ(a.memoria_mappa.lon, 8.9);
             // From 14 on the zoom is left alone. Below that it jumps to 15, so the next row goes
             // from 13.9 to 15 and not to 14.
             EXPECT_EQ(a.memoria_mappa.zoom, 14.0);
         }},
        {"Seleziona e centra a zoom 13.9: zoom 15", [](Dispatcher&, App& a) { a.memoria_mappa.zoom = 13.9; },
         {Seleziona{1, true}},
         [](const App& a, const auto&, const std::string&) { EXPECT_EQ(a.memoria_mappa.zoom, 15.0); }},
        {"Seleziona senza centrare non muove la vista", niente, {Seleziona{3, false}},
         [](const App& a, const auto&, const std::string&) {
             EXPECT_EQ(a.selezionato, 3u);
             // Compares the whole view with a default one, so mode, position and zoom are all
             // covered.
             EXPECT_EQ(a.memoria_mappa, MemoriaMappa{});
         }},
        {"Seleziona un lavoro sparito: solo la selezione", niente, {Seleziona{99, true}},
         [](const App& a, const auto&, const std::string&) {
             EXPECT_EQ(a.selezionato, 99u);
             EXPECT_EQ(a.memoria_mappa, MemoriaMappa{});
         }},
        {"VistaIntera", [](Dispatcher&, App& a) {
             // Moves the view away first, so that the expected region centre and zoom 9 can only
             // come from the action.
             a.memoria_mappa.centra(10.0, 20.0);
             a.memoria_mappa.zoom = 3.0;
         },
         {VistaIntera{}},
         [](const App& a, const auto&, const std::string&) {
             EXPECT_EQ(a.memoria_mappa.modo, ModoCentro::Esatto);
             EXPECT_EQ(a.memoria_mappa.lat, 46.3);
             EXPECT_EQ(a.memoria_mappa.lon, 8.88);
             EXPECT_EQ(a.memoria_mappa.zoom, 9.0);
         }},
        {"un'azione con avviso non ferma le successive", niente,
         {ApriCartella{2}, ChiediEliminazione{1}, IniziaSpostamento{4}},
         [](const App& a, const auto&, const std::string&) {
             EXPECT_TRUE(a.avviso);
             EXPECT_EQ(a.da_eliminare, 1u);
             EXPECT_EQ(a.posizionamento, Posizionamento{posizionamento::Spostamento{4}});
         }},
    };

    for (const CasoAzioni& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Each row needs a fresh app: some expect the default view, and others an empty list of
        // opened folders.
        nuova_app();
        archivio_di_base();
        // Removes the folder a previous row may have created. It has to happen before the row's
        // preparation, which may create it again on purpose.
        fs::remove_all(file("base"));
        caso.prepara(*this, app);
        // The row is const and applica_azioni empties the queue it is given, so it works on a
        // copy.
        CodaAzioni coda = caso.coda;
        applica_azioni(app, coda);
        EXPECT_TRUE(coda.empty());
        caso.verifica(app, aperte, cartella);
    }
}

// Checks the zoom steps at and near both bounds.
TEST_F(Dispatcher, LoZoomRestaFraZeroEVentisei) {
    struct Caso {
        double prima;
        Azione azione;
        double dopo;
    };
    // A step that would leave the range is dropped, not shortened: 25.5 stays 25.5 instead of
    // going to 26, and 0.5 stays instead of going to 0. Fractions are kept, as in 12.25 to 11.25.
    const std::vector<Caso> casi = {
        {25.0, azione::ZoomAvanti{}, 26.0},   {25.5, azione::ZoomAvanti{}, 25.5},
        {26.0, azione::ZoomAvanti{}, 26.0},   {9.0, azione::ZoomAvanti{}, 10.0},
        {1.0, azione::ZoomIndietro{}, 0.0},   {0.5, azione::ZoomIndietro{}, 0.5},
        {0.0, azione::ZoomIndietro{}, 0.0},   {12.25, azione::ZoomIndietro{}, 11.25},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(testing::Message() << caso.prima << " azione " << caso.azione.index());
        nuova_app();
        app.memoria_mappa.zoom = caso.prima;
        CodaAzioni coda{caso.azione};
        applica_azioni(app, coda);
        EXPECT_EQ(app.memoria_mappa.zoom, caso.dopo);
        // Zooming alone must not pin the view to a centre.
        EXPECT_EQ(app.memoria_mappa.modo, ModoCentro::Libero);
    }
}

TEST_F(Dispatcher, UnArchivioSenzaCategorieNonFaFallireIlNuovoLavoro) {
    // With no categories there is no first one to preselect, and calling front() on the empty
    // vector would be undefined behaviour. The form must open all the same.
    app.archivio.categorie.clear();
    CodaAzioni coda{azione::NuovoLavoroQui{9.0, 46.0}};
    applica_azioni(app, coda);
    ASSERT_TRUE(app.form);
    EXPECT_TRUE(app.form->nuovo);
}

// Moving a pin re-reads the shared file when others changed it, and never
// writes over a file it could not read.
TEST_F(NucleoDiProva, SpostaPinRileggeCambiaScrive) {
    // What happens to the shared file between loading it and moving the pin.
    enum class Prima { Niente, AltriHannoSalvato, FileRotto, FileSparito };
    struct Caso {
        const char* nome;
        Prima prima;
        std::uint64_t id;
        std::vector<std::uint64_t> ids_attesi;  // in memory and, when written, in the file
        bool spostato;
        bool scritto;
        // The start of the expected message; the rest depends on the parser.
        const char* avviso;  // prefix, or null
    };
    const std::vector<Caso> casi = {
        {"file invariato", Prima::Niente, 1, {1, 2}, true, true, nullptr},
        {"un altro ha salvato: i suoi lavori restano", Prima::AltriHannoSalvato, 1, {1, 2, 3}, true, true, nullptr},
        {"il file non si rilegge: nulla cambia, nulla si scrive", Prima::FileRotto, 1, {1, 2}, false, false,
         "File dati non valido: "},
        {"il file è sparito: i lavori in memoria si riscrivono", Prima::FileSparito, 1, {1, 2}, true, true, nullptr},
        {"lavoro assente: l'archivio si scrive com'è", Prima::Niente, 99, {1, 2}, false, true, nullptr},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        nuova_app();
        const std::string dati = app.impostazioni.file_dati;
        scrivi_archivio_a(dati, archivio_con({lavoro(1, "Uno"), lavoro(2, "Due")}), 1000);
        ASSERT_TRUE(ricarica_archivio(app));
        ASSERT_EQ(tempo_di(app.mtime_archivio), secondi(1000));
        // The mode the user is in while choosing the new place. It is set so that the test can see
        // it end.
        app.posizionamento = posizionamento::Spostamento{caso.id};

        switch (caso.prima) {
            case Prima::Niente: break;
            case Prima::AltriHannoSalvato:
                // The added job 3 is what would be lost if the app wrote its old copy back without
                // reading the file again.
                scrivi_archivio_a(dati, archivio_con({lavoro(1, "Uno"), lavoro(2, "Due"), lavoro(3, "Di un altro")}),
                                  2000);
                break;
            case Prima::FileRotto:
                scrivi(dati, "{ rotto");
                // A fixed time different from 1000 makes sure the file counts as changed and is
                // read, whatever the clock says.
                imposta_tempo(dati, 2000);
                break;
            case Prima::FileSparito: fs::remove(dati); break;
        }
        // Read after the others' change, so the comparison below shows whether the app itself
        // touched the file.
        const std::string byte_prima = leggi(dati);

        CodaAzioni coda{azione::SpostaPin{9.5, 46.5, caso.id}};
        applica_azioni(app, coda);

        // The placing mode ends in each case, even if the move was refused or the job no longer
        // exists.
        EXPECT_EQ(app.posizionamento, Posizionamento{posizionamento::Nessuno{}});
        std::vector<std::uint64_t> ids;
        for (const Lavoro& l : app.archivio.lavori) ids.push_back(l.id);
        EXPECT_EQ(ids, caso.ids_attesi);
        // Index 0 is job 1 in each row. With id 99 it must stay where it was, although the archive
        // is still written.
        const bool spostato = app.archivio.lavori[0].lat == 46.5 && app.archivio.lavori[0].lon == 9.5;
        EXPECT_EQ(spostato, caso.spostato);

        if (caso.avviso) {
            ASSERT_TRUE(app.avviso);
            EXPECT_EQ(app.avviso->messaggio.rfind(caso.avviso, 0), 0u) << app.avviso->messaggio;
        } else {
            EXPECT_FALSE(app.avviso) << app.avviso->messaggio;
        }

        if (caso.scritto) {
            auto su_disco = carica_archivio(dati);
            ASSERT_TRUE(su_disco) << su_disco.errore();
            // Compares the file with memory, so in the second row the other user's job must be
            // present in both.
            EXPECT_EQ(su_disco.valore().lavori, app.archivio.lavori);
            EXPECT_EQ(app.mtime_archivio, piattaforma::identita_file(dati));
            // The write gives the file a new time, and the app must have taken it over in place of
            // the one from the load.
            EXPECT_NE(tempo_di(app.mtime_archivio), secondi(1000));
        } else {
            // A file that could not be read is left byte for byte as it was, so its content can
            // still be rescued.
            EXPECT_EQ(leggi(dati), byte_prima);
            // The old identity stays, so the file still counts as changed at the next attempt and
            // is read again.
            EXPECT_EQ(tempo_di(app.mtime_archivio), secondi(1000));
        }
    }
}

TEST_F(NucleoDiProva, SpostaPinConScritturaFallitaMostraLErrore) {
    app.archivio = archivio_con({lavoro(1, "Uno")});
    CodaAzioni coda{azione::SpostaPin{9.5, 46.5, 1}};
    {
        // A full disk: the lock is taken, the archive cannot be written.
        LimiteDimensione disco_pieno(256);
        // Without the limit in force the write would succeed and the test would prove nothing.
        ASSERT_TRUE(disco_pieno.ok());
        // Called inside the block, so the limit ends with it and does not affect the checks below
        // or the test's own output.
        applica_azioni(app, coda);
    }
    ASSERT_TRUE(app.avviso);
    // EFBIG is the error for a write past the file size limit, so the failure comes from writing
    // the data and not from opening the file.
    EXPECT_EQ(app.avviso->messaggio, "Salvataggio fallito: " + piattaforma::testo_errore(EFBIG));
    EXPECT_FALSE(app.mtime_archivio);
    // The move is not undone in memory when the save fails; the message tells the user that it is
    // not on disk.
    EXPECT_EQ(app.archivio.lavori[0].lat, 46.5);
}

// "+ Nuovo archivio…" and "Apri archivio esistente…" through the dialogs.
TEST_F(NucleoDiProva, DialoghiDegliArchivi) {
    enum class Esito { Aperto, Niente, Errore };
    struct Caso {
        const char* nome;
        Azione azione;
        // Prepares the files the row needs and returns the path the dialog will give, or none for
        // a cancelled dialog.
        std::function<std::optional<std::string>(NucleoDiProva&)> risposta;  // prepares files too
        std::string atteso;  // file_dati afterwards, relative to the folder (empty: unchanged)
        Esito esito;
        bool creato;  // a new file with the default categories was written
    };
    // Shared by the rows for "new" and "open", so both meet the same file with one job. Its bytes
    // are compared later.
    const auto esistente = [](NucleoDiProva& t) {
        scrivi_archivio_a(t.file("esistente.json"), archivio_con({lavoro(5, "Già qui")}), 500);
        return std::optional<std::string>(t.file("esistente.json"));
    };
    const std::vector<Caso> casi = {
        {"nuovo senza estensione: .json aggiunta, tre categorie", azione::NuovoArchivio{},
         [](NucleoDiProva& t) { return std::optional<std::string>(t.file("Clienti")); }, "Clienti.json",
         Esito::Aperto, true},
        {"nuovo con un'altra estensione la tiene", azione::NuovoArchivio{},
         [](NucleoDiProva& t) { return std::optional<std::string>(t.file("dati.txt")); }, "dati.txt",
         Esito::Aperto, true},
        {"nuovo su un file esistente: aperto senza scriverlo", azione::NuovoArchivio{}, esistente,
         "esistente.json", Esito::Aperto, false},
        {"nuovo annullato", azione::NuovoArchivio{}, [](NucleoDiProva&) { return std::nullopt; }, "",
         Esito::Niente, false},
        {"nuovo non scrivibile: avviso, nessun cambio", azione::NuovoArchivio{},
         [](NucleoDiProva& t) {
             // A plain file in the place of a folder makes the new archive impossible to write.
             scrivi(t.file("un_file"), "x");
             return std::optional<std::string>(t.file("un_file/nuovo.json"));
         },
         "", Esito::Errore, false},
        {"scegli un esistente", azione::ScegliArchivio{}, esistente, "esistente.json", Esito::Aperto, false},
        {"scegli annullato", azione::ScegliArchivio{}, [](NucleoDiProva&) { return std::nullopt; }, "",
         Esito::Niente, false},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A Clienti.json left from an earlier row would turn "create a new archive" into "open an
        // existing one".
        fs::remove_all(cartella);
        fs::create_directories(cartella);
        nuova_app();
        scrivi_archivio_a(app.impostazioni.file_dati, archivio_con({lavoro(1, "Uno")}), 100);
        ASSERT_TRUE(ricarica_archivio(app));
        const bool nuovo = std::holds_alternative<azione::NuovoArchivio>(caso.azione);
        // The answer must be queued before the action runs. The call also creates the row's files,
        // so it has to come before their bytes are read on the next line.
        dialoghi->risposte.push_back(caso.risposta(*this));
        const std::string byte_esistente = leggi(file("esistente.json"));

        CodaAzioni coda{caso.azione};
        applica_azioni(app, coda);

        // Fatal, as the next lines read the first dialog; a count of 1 also shows that the user is
        // not asked twice.
        ASSERT_EQ(dialoghi->mostrati.size(), 1u);
        const OpzioniDialogo& o = dialoghi->mostrati[0];
        EXPECT_EQ(dialoghi->tipi[0], nuovo ? "salva" : "apri");
        EXPECT_EQ(o.titolo, nuovo ? "Dove salvare il nuovo archivio di lavori" : "Apri un archivio di lavori");
        ASSERT_EQ(o.filtri.size(), 1u);
        EXPECT_EQ(o.filtri[0].nome, "Archivio lavori (JSON)");
        EXPECT_EQ(o.filtri[0].estensioni, std::vector<std::string>{"json"});
        // The dialog starts in the folder of the current data file, which is the test folder
        // itself.
        EXPECT_EQ(o.cartella_iniziale, cartella);
        // A name is proposed only when saving a new archive; for opening one there is nothing to
        // propose.
        EXPECT_EQ(o.nome_proposto, nuovo ? std::optional<std::string>("Nuovo archivio.json") : std::nullopt);

        const std::string atteso = caso.atteso.empty() ? file("lavori.json") : file(caso.atteso);
        EXPECT_EQ(app.impostazioni.file_dati, atteso);
        // The settings window opens after "new" only, and also when the chosen file already
        // existed and was merely opened.
        EXPECT_EQ(app.impostazioni_aperte, nuovo && caso.esito == Esito::Aperto);
        EXPECT_EQ(app.avviso.has_value(), caso.esito == Esito::Errore);
        if (caso.esito == Esito::Aperto) {
            // The opened archive was not in the list, so it must have been added at the end.
            EXPECT_EQ(app.impostazioni.archivi.back().percorso, atteso);
            auto su_disco = carica_archivio(atteso);
            ASSERT_TRUE(su_disco);
            // The archive in memory must be the one read from the chosen file, not the one that
            // was open before.
            EXPECT_EQ(app.archivio, su_disco.valore());
        } else {
            // After a cancel or an error the one job of the earlier archive is still loaded.
            EXPECT_EQ(app.archivio.lavori.size(), 1u);
        }
        if (caso.creato) {
            EXPECT_EQ(app.archivio, archivio_con({}));
        }
        if (caso.atteso == "esistente.json") {
            // Choosing an existing file under "new" must not overwrite it with an empty archive.
            EXPECT_EQ(leggi(file("esistente.json")), byte_esistente);
        }
    }
}

TEST_F(NucleoDiProva, SenzaCartellaDelFileDatiIDialoghiPartonoDaNessunaParte) {
    // The folder manca does not exist, so neither dialog can start there.
    app.impostazioni.file_dati = file("manca/lavori.json");
    CodaAzioni coda{azione::ScegliArchivio{}, azione::NuovoArchivio{}};
    applica_azioni(app, coda);
    ASSERT_EQ(dialoghi->mostrati.size(), 2u);
    // The start folder is left out entirely instead of passing a path that does not exist, and the
    // dialog then picks its own.
    EXPECT_FALSE(dialoghi->mostrati[0].cartella_iniziale);
    EXPECT_FALSE(dialoghi->mostrati[1].cartella_iniziale);
}

}  // namespace
}  // namespace carvesta
