// The update status: what each worker message does in each status, what the
// update dialog's buttons do, and what the dialog shows in each status.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "aggiornamenti/dialogo.hpp"
#include "app/nucleo/fotogramma_logica.hpp"
#include "app/nucleo_di_prova.hpp"
#include "comune/finestra_finta.hpp"
#include "model/versione.hpp"

namespace carvesta {
namespace {

namespace sa = stato_aggiornamento;
namespace ec = esito_controllo;

// The size of 2'000'000 bytes makes 1'000'000 received bytes read as half. The checksum address is
// present, so this release can be installed; the dialog table clears it in a copy to get one that
// cannot.
const InfoRelease RELEASE{"1.5.0", "Novità", "https://r/p", "https://r/d", "https://r/d.sha256", 2'000'000};

// Returned as a shared pointer, so a status that is copied keeps pointing to the same counter as
// the status it came from.
ContatoreByte contatore(std::uint64_t valore) { return std::make_shared<std::atomic<std::uint64_t>>(valore); }

// Every status, each with a name.
struct StatoNominato {
    const char* nome;
    StatoAggiornamento stato;
};
// Built once and handed out by reference; the tests copy a status out of it before changing
// anything. InControllo appears twice because its manuale flag decides whether the outcome of a
// check is shown.
const std::vector<StatoNominato>& tutti_gli_stati() {
    static const std::vector<StatoNominato> stati = {
        {"Inattivo", sa::Inattivo{}},
        {"InControllo manuale", sa::InControllo{true}},
        {"InControllo automatico", sa::InControllo{false}},
        {"Aggiornato", sa::Aggiornato{"1.4.0"}},
        {"NessunaRelease", sa::NessunaRelease{}},
        {"Disponibile", sa::Disponibile{RELEASE}},
        {"Scaricamento", sa::Scaricamento{RELEASE, contatore(7)}},
        {"Installato", sa::Installato{"/opt/carvesta"}},
        {"Errore", sa::Errore{"prima"}},
    };
    return stati;
}

// Runs six messages against nine statuses, 54 combinations, each through the real channel. A check
// the user asked for reports its outcome, an automatic one falls back to Inattivo unless there is
// a newer release, and the end of an installation gives the same status wherever it arrives.
TEST(MessaggiAggiornamento, OgniMessaggioInOgniStato) {
    struct Colonne {
        const char* nome;
        MessaggioAggiornamento messaggio;
        StatoAggiornamento se_manuale;     // InControllo with manuale
        StatoAggiornamento se_automatico;  // InControllo without
        StatoAggiornamento altrimenti;     // any other status
        // Holds for the whole row: whether the dialog opens depends on the message and not on the
        // status before it. Only a newer release and a failed installation open it.
        bool apre_il_dialogo;
    };
    // The third status column also covers statuses that are not waiting for a check: "up to date"
    // arriving in Installato or Errore still gives Inattivo.
    const std::vector<Colonne> righe = {
        {"check failed", FineControllo{Errore{"rete assente"}}, sa::Errore{"rete assente"}, sa::Inattivo{},
         sa::Inattivo{}, false},
        {"up to date", FineControllo{EsitoControllo{ec::Aggiornato{"1.4.0"}}}, sa::Aggiornato{"1.4.0"},
         sa::Inattivo{}, sa::Inattivo{}, false},
        {"no release", FineControllo{EsitoControllo{ec::NessunaRelease{}}}, sa::NessunaRelease{}, sa::Inattivo{},
         sa::Inattivo{}, false},
        {"newer release", FineControllo{EsitoControllo{ec::Disponibile{RELEASE}}}, sa::Disponibile{RELEASE},
         sa::Disponibile{RELEASE}, sa::Disponibile{RELEASE}, true},
        {"installed", FineInstallazione{std::string("/opt/carvesta")}, sa::Installato{"/opt/carvesta"},
         sa::Installato{"/opt/carvesta"}, sa::Installato{"/opt/carvesta"}, false},
        {"install failed", FineInstallazione{Errore{"disco pieno"}}, sa::Errore{"disco pieno"},
         sa::Errore{"disco pieno"}, sa::Errore{"disco pieno"}, true},
    };
    for (const Colonne& riga : righe) {
        for (const StatoNominato& prima : tutti_gli_stati()) {
            SCOPED_TRACE(testing::Message() << riga.nome << " in " << prima.nome);
            // A new App for each combination, so that neither an open dialog nor a receiver is
            // carried over from the one before.
            App app;
            app.aggiornamento = prima.stato;
            auto [tx, rx] = CanaleAggiornamento::crea();
            app.rx_aggiornamento = std::move(rx);
            // Sent before the receiving call, so the message is already waiting in the channel and
            // no thread is needed.
            ASSERT_TRUE(tx.invia(riga.messaggio));

            ricevi_messaggio_aggiornamento(app);

            // Looks at the status from the table, because app.aggiornamento has been replaced by
            // now. For "up to date" in "InControllo automatico" the pointer is set and manuale is
            // false, so se_automatico applies and Inattivo is expected.
            const auto* controllo = std::get_if<sa::InControllo>(&prima.stato);
            const StatoAggiornamento& atteso =
                !controllo ? riga.altrimenti : controllo->manuale ? riga.se_manuale : riga.se_automatico;
            EXPECT_EQ(app.aggiornamento, atteso);
            EXPECT_EQ(app.dialogo_aggiornamento, riga.apre_il_dialogo);
            EXPECT_FALSE(app.rx_aggiornamento) << "the receiver goes with its one message";
        }
    }
}

// Covers both ways of finding nothing: first the channel is open but empty, then its sender is
// gone. Neither may change the status or open the dialog.
TEST(MessaggiAggiornamento, NessunMessaggioNonCambiaNulla) {
    for (const StatoNominato& prima : tutti_gli_stati()) {
        SCOPED_TRACE(prima.nome);
        App app;
        app.aggiornamento = prima.stato;
        auto [tx, rx] = CanaleAggiornamento::crea();
        app.rx_aggiornamento = std::move(rx);
        ricevi_messaggio_aggiornamento(app);
        { auto finito = std::move(tx); }  // a worker that ended without sending
        ricevi_messaggio_aggiornamento(app);
        EXPECT_EQ(app.aggiornamento, prima.stato);
        EXPECT_FALSE(app.dialogo_aggiornamento);
    }
}

// --- the dialog's buttons

struct ChiamataInstallazione {
    // Keeps what the worker was given after the fake service has returned. Holding tx here keeps
    // the channel's sending end alive, so the test can report the outcome when it chooses.
    InfoRelease info;
    ContatoreByte ricevuti;
    CanaleAggiornamento::Mittente tx;
};

// Replaces the worker thread with a list of tasks. A test can look at the status between the start
// of a download and the worker's first step, then run the task itself on its own thread.
class DialogoAggiornamento : public prova::NucleoDiProva {
protected:
    void SetUp() override {
        NucleoDiProva::SetUp();
        app.servizi.finestra = finestra;
        // Name and task are stored together, so nomi[i] belongs to compiti[i]. Nothing runs until
        // the test calls the stored function.
        app.servizi.avvia_compito = [this](std::string nome, std::function<void()> compito) {
            nomi.push_back(std::move(nome));
            compiti.push_back(std::move(compito));
        };
        // Stands in for the download and installation: it checks the window handle and that no
        // stop has been requested, then records the rest. It sends nothing, so the status stays
        // Scaricamento until the test sends through the recorded tx.
        app.servizi.installa_aggiornamento = [this](InfoRelease info, ContatoreByte ricevuti,
                                                    CanaleAggiornamento::Mittente tx, ManigliaGui g,
                                                    const RichiestaArresto& arresto) {
            EXPECT_EQ(g, app.servizi.gui);
            EXPECT_FALSE(arresto.richiesta());
            chiamate.push_back({std::move(info), std::move(ricevuti), std::move(tx)});
        };
        app.dialogo_aggiornamento = true;
        // The starting point of the buttons: a release on offer in an open dialog.
        app.aggiornamento = sa::Disponibile{RELEASE};
    }

    std::shared_ptr<prova::FinestraFinta> finestra = std::make_shared<prova::FinestraFinta>();
    std::vector<std::string> nomi;
    std::vector<std::function<void()>> compiti;
    std::vector<ChiamataInstallazione> chiamate;
};

TEST_F(DialogoAggiornamento, AggiornaOraAvviaIlDownloadConUnContatoreCondiviso) {
    // Plays the receiver of an earlier check. If it stayed in place, a late "no release" would
    // turn the running download into Inattivo, as the message table shows.
    auto [tx_vecchio, rx_vecchio] = CanaleAggiornamento::crea();
    app.rx_aggiornamento = std::move(rx_vecchio);

    gestisci_aggiornamento(app, RichiesteAggiornamento{RELEASE, std::nullopt, false});

    // The lines below index nomi and compiti, so the test has to stop here if no task was stored.
    ASSERT_EQ(compiti.size(), 1u);
    EXPECT_EQ(nomi[0], "installazione aggiornamento");
    // Points into app.aggiornamento and is valid only until the status is replaced. Each use of it
    // comes before the message is received further down.
    const auto* scaricamento = std::get_if<sa::Scaricamento>(&app.aggiornamento);
    ASSERT_TRUE(scaricamento);
    EXPECT_EQ(scaricamento->info, RELEASE);
    ASSERT_TRUE(scaricamento->ricevuti);
    EXPECT_EQ(scaricamento->ricevuti->load(), 0u);
    EXPECT_TRUE(app.dialogo_aggiornamento) << "the dialog shows the progress";
    EXPECT_FALSE(tx_vecchio.invia(FineControllo{EsitoControllo{ec::NessunaRelease{}}})) << "older receiver dropped";

    compiti[0]();
    ASSERT_EQ(chiamate.size(), 1u);
    EXPECT_EQ(chiamate[0].info, RELEASE);
    // Comparing shared pointers compares addresses, so this demands the same counter and not just
    // an equal value.
    EXPECT_EQ(chiamate[0].ricevuti, scaricamento->ricevuti) << "the dialog reads what the worker writes";

    // Written through the worker's pointer and read through the status: 1'000'000 of 2'000'000
    // bytes gives "1.0 / 2.0 MB", with a megabyte of a million bytes.
    chiamate[0].ricevuti->store(1'000'000);
    EXPECT_EQ(contenuto_dialogo(app.aggiornamento).progresso->testo, "1.0 / 2.0 MB");

    ASSERT_TRUE(chiamate[0].tx.invia(FineInstallazione{std::string("/opt/carvesta")}));
    ricevi_messaggio_aggiornamento(app);
    EXPECT_EQ(app.aggiornamento, StatoAggiornamento{sa::Installato{"/opt/carvesta"}});
    EXPECT_TRUE(app.dialogo_aggiornamento);
}

TEST_F(DialogoAggiornamento, UnDownloadCheNonPartePortaAUnErrore) {
    // With the recording fake gone, the start depends on servizi.compiti, which is closed on the
    // next line.
    app.servizi.avvia_compito = nullptr;
    app.servizi.compiti->chiudi();  // the program is ending: no thread starts

    gestisci_aggiornamento(app, RichiesteAggiornamento{RELEASE, std::nullopt, false});

    EXPECT_EQ(app.aggiornamento,
              StatoAggiornamento{sa::Errore{"Impossibile avviare il download dell'aggiornamento."}});
    // No worker exists to send anything, so no receiver may be left waiting for one.
    EXPECT_FALSE(app.rx_aggiornamento);
    EXPECT_TRUE(app.dialogo_aggiornamento);
}

// Closing the dialog discards only an error that has been read. A release or a restart that was
// put off keeps its status.
TEST_F(DialogoAggiornamento, ChiudereRiportaAInattivoSoloUnErrore) {
    struct Caso {
        const char* nome;
        StatoAggiornamento prima;
        StatoAggiornamento dopo;
    };
    const std::vector<Caso> casi = {
        {"error", sa::Errore{"disco pieno"}, sa::Inattivo{}},
        {"release put off", sa::Disponibile{RELEASE}, sa::Disponibile{RELEASE}},
        {"installed, restart put off", sa::Installato{"/opt/carvesta"}, sa::Installato{"/opt/carvesta"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The rows share one app, and the previous row has closed the dialog, so both the status
        // and the flag are set again.
        app.aggiornamento = c.prima;
        app.dialogo_aggiornamento = true;
        gestisci_aggiornamento(app, RichiesteAggiornamento{std::nullopt, std::nullopt, true});
        EXPECT_FALSE(app.dialogo_aggiornamento);
        EXPECT_EQ(app.aggiornamento, c.dopo);
    }
    // Checked once after the loop: none of the three closings started a download or closed the
    // window.
    EXPECT_TRUE(compiti.empty());
    EXPECT_EQ(finestra->chiusure, 0);
}

// --- what the dialog shows

TEST(ContenutoDialogo, OgniStato) {
    InfoRelease senza_sha256 = RELEASE;
    senza_sha256.url_sha256.reset();
    InfoRelease senza_note = RELEASE;
    // Notes made only of blanks count as no notes, and an empty page address as no link; both are
    // expected as nullopt below.
    senza_note.note_release = " \n\t";
    senza_note.url_pagina.clear();

    const std::string titolo_disponibile = "🆕 Versione 1.5.0 disponibile";
    // Built from VERSIONE so that the table still holds when the program's version changes.
    const std::string installata = "Versione installata: " + std::string(VERSIONE);
    struct Caso {
        const char* nome;
        StatoAggiornamento stato;
        ContenutoDialogo atteso;
    };
    // The expected values are filled in by position, so a new member in the middle of
    // ContenutoDialogo shifts them. The short form {true} sets only chiudi and leaves the rest at
    // their defaults: in those statuses the dialog has nothing to show and closes.
    const std::vector<Caso> casi = {
        {"available", sa::Disponibile{RELEASE},
         {false, titolo_disponibile, installata, "Novità", "https://r/p", std::nullopt, std::nullopt,
          std::nullopt, PulsantiDialogo::AggiornaOraPiuTardi}},
        {"available without checksum: not installable", sa::Disponibile{senza_sha256},
         {false, titolo_disponibile, installata, "Novità", "https://r/p", TESTO_SENZA_SHA256,
          TESTO_NON_VERIFICABILE, std::nullopt, PulsantiDialogo::PiuTardi}},
        {"blank notes, no page", sa::Disponibile{senza_note},
         {false, titolo_disponibile, installata, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          std::nullopt, PulsantiDialogo::AggiornaOraPiuTardi}},
        {"downloading, half", sa::Scaricamento{RELEASE, contatore(1'000'000)},
         {false, "Scarico la versione 1.5.0…", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          std::nullopt, ProgressoDialogo{0.5f, "1.0 / 2.0 MB", true}, PulsantiDialogo::Nessuno}},
        {"installed", sa::Installato{"/opt/carvesta"},
         {false, "✔ Aggiornamento installato", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          "Riavvia l'app per usare la nuova versione.", std::nullopt, PulsantiDialogo::RiavviaOraPiuTardi}},
        {"error", sa::Errore{"Download incompleto (1 di 2 byte)"},
         {false, "Aggiornamento non riuscito", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          "Download incompleto (1 di 2 byte)", std::nullopt, PulsantiDialogo::Ok}},
        {"idle", sa::Inattivo{}, {true}},
        {"checking", sa::InControllo{true}, {true}},
        {"up to date", sa::Aggiornato{"1.4.0"}, {true}},
        {"no release", sa::NessunaRelease{}, {true}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const ContenutoDialogo d = contenuto_dialogo(c.stato);
        const ContenutoDialogo& a = c.atteso;
        EXPECT_EQ(d.chiudi, a.chiudi);
        EXPECT_EQ(d.titolo, a.titolo);
        EXPECT_EQ(d.versione_installata, a.versione_installata);
        EXPECT_EQ(d.note, a.note);
        EXPECT_EQ(d.url_pagina, a.url_pagina);
        EXPECT_EQ(d.avvertenza, a.avvertenza);
        EXPECT_EQ(d.testo, a.testo);
        // Has to be fatal: the block below dereferences both optionals after testing only one of
        // them.
        ASSERT_EQ(d.progresso.has_value(), a.progresso.has_value());
        if (d.progresso) {
            EXPECT_FLOAT_EQ(d.progresso->frazione, a.progresso->frazione);
            EXPECT_EQ(d.progresso->testo, a.progresso->testo);
            EXPECT_EQ(d.progresso->animato, a.progresso->animato);
        }
        EXPECT_EQ(d.pulsanti, a.pulsanti);
    }
}

// The fraction stays between 0 and 1, while the text shows the byte counts as they are. The bar is
// animated until the received bytes reach a known size.
TEST(ContenutoDialogo, Progresso) {
    struct Caso {
        // The counts need 64 bits: the last row's 5'368'709'120 bytes do not fit in 32.
        std::uint64_t ricevuti;
        std::uint64_t dimensione;
        float frazione;
        const char* testo;
        bool animato;
    };
    // In the second row 1'049'999 bytes is just under 1.05 MB and must read "1.0", and 3'000'000
    // of 2'000'000 is 1.5 before the limit brings it to 1.
    const std::vector<Caso> casi = {
        {0, 2'000'000, 0.0f, "0.0 / 2.0 MB", true},
        {1'049'999, 2'100'000, 0.5f, "1.0 / 2.1 MB", true},
        {2'000'000, 2'000'000, 1.0f, "2.0 / 2.0 MB", false},
        {3'000'000, 2'000'000, 1.0f, "3.0 / 2.0 MB", false},  // never beyond the end
        {500'000, 0, 0.0f, "0.5 / 0.0 MB", true},            // no size: the bar stays at 0
        {5'368'709'120, 5'368'709'120, 1.0f, "5368.7 / 5368.7 MB", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.ricevuti << " of " << c.dimensione);
        const ProgressoDialogo p = progresso_scaricamento(c.ricevuti, c.dimensione);
        // The tolerance is needed by the second row: 1'049'999 / 2'100'000 falls about 0.0000005
        // short of 0.5.
        EXPECT_NEAR(p.frazione, c.frazione, 1e-6);
        EXPECT_EQ(p.testo, c.testo);
        EXPECT_EQ(p.animato, c.animato);
    }
}

}  // namespace
}  // namespace carvesta
