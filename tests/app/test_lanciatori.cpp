// The launchers of background work, with the worker start held by the test:
// what each worker receives, which receiving end the App keeps, and what the
// channel tells before, after and without an answer.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/nucleo/lanciatori.hpp"
#include "app/nucleo_di_prova.hpp"

namespace carvesta {
namespace {

using prova::GuiFinta;

// What a fake search worker was given, and what it will do when run.
struct ChiamataRicerca {
    std::string testo;
    // While a recorded call sits in `chiamate`, its sender stays alive, so a test that wants to
    // see the channel end has to drop this record as well as the task.
    CanaleRicerca::Mittente tx;
    ManigliaGui gui;
};

// A launch shows up in two stages. The launcher puts a closure in `compiti`, and only when
// `esegui` runs that closure does a record reach `chiamate` or the three update vectors. A test
// must therefore run the task before it looks at what the worker received.
class Lanciatori : public ::testing::Test {
protected:
    void SetUp() override {
        app.servizi.gui = gui;
        // The task is stored instead of run, which lets a test check the state between launch and
        // start, and start the workers in another order. The first argument is ignored.
        app.servizi.avvia_compito = [this](std::string, std::function<void()> compito) {
            compiti.push_back(std::move(compito));
        };
        app.servizi.cerca_indirizzo = [this](std::string testo, CanaleRicerca::Mittente tx, ManigliaGui g) {
            chiamate.push_back(ChiamataRicerca{std::move(testo), std::move(tx), std::move(g)});
        };
        app.servizi.cerca_aggiornamento = [this](std::string repo, CanaleAggiornamento::Mittente tx, ManigliaGui g) {
            repo_ricevuti.push_back(repo);
            tx_aggiornamento.push_back(std::move(tx));
            gui_aggiornamento.push_back(std::move(g));
        };
    }

    // Runs the held worker starts in the order given.
    void esegui(std::size_t indice) { compiti.at(indice)(); }

    // A successful result with one place. The coordinates are filler, since the tests compare only
    // the label.
    static EsitoRicerca un_luogo(std::string etichetta) {
        return EsitoRicerca{std::vector<RisultatoRicerca>{RisultatoRicerca{std::move(etichetta), 46.0, 9.0}}};
    }

    App app;
    std::shared_ptr<GuiFinta> gui = std::make_shared<GuiFinta>();
    std::vector<std::function<void()>> compiti;
    std::vector<ChiamataRicerca> chiamate;
    // This vector and the next two grow together, one entry for each update worker run.
    std::vector<std::string> repo_ricevuti;
    std::vector<CanaleAggiornamento::Mittente> tx_aggiornamento;
    std::vector<ManigliaGui> gui_aggiornamento;
};

// The first search is launched with `dal_form` false and the blank ones with true. If a blank text
// replaced the receiver, the flag would turn true, so its staying false shows that the running
// search was kept.
TEST_F(Lanciatori, UnTestoVuotoNonAvviaNullaELasciaLaRicercaInCorso) {
    avvia_ricerca(app, "Lugano", false);
    ASSERT_EQ(compiti.size(), 1u);
    // The last text is a no-break space and an em space, which take several bytes in UTF-8. A
    // blank check that looks only for ASCII spaces would launch a search here.
    for (const char* vuoto : {"", "   ", "\t\n", "\u00a0\u2003"}) {
        avvia_ricerca(app, vuoto, true);
        EXPECT_EQ(compiti.size(), 1u) << "«" << vuoto << "»";
        ASSERT_TRUE(app.rx_ricerca);
        EXPECT_FALSE(app.rx_ricerca->dal_form);
    }
}

TEST_F(Lanciatori, IlLavoratoreRiceveIlTestoComeScrittoELaGui) {
    avvia_ricerca(app, "  Via Roma 1,  Lugano ", false);
    ASSERT_EQ(compiti.size(), 1u);
    EXPECT_TRUE(chiamate.empty()) << "the worker runs on its own, not inside the launcher";
    esegui(0);
    ASSERT_EQ(chiamate.size(), 1u);
    // Outer and double spaces must survive: blankness decides whether to launch, but the text
    // itself is not trimmed.
    EXPECT_EQ(chiamate[0].testo, "  Via Roma 1,  Lugano ");
    EXPECT_EQ(chiamate[0].gui, app.servizi.gui);
}

TEST_F(Lanciatori, LaRicercaRicordaDaDoveVieneEPerQualeForm) {
    struct Caso {
        const char* nome;
        bool dal_form;
        bool form_aperto;
        bool con_generazione;
    };
    const std::vector<Caso> casi = {
        {"dalla casella in alto", false, false, false},
        {"dalla casella in alto con un form aperto", false, true, false},
        {"dal form aperto", true, true, true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The App is shared by the cases, so the editor left by the previous one has to go first.
        app.form.reset();
        if (caso.form_aperto) app.form = FormLavoro{};
        avvia_ricerca(app, "Lugano", caso.dal_form);
        ASSERT_TRUE(app.rx_ricerca);
        EXPECT_EQ(app.rx_ricerca->dal_form, caso.dal_form);
        // In the second case an editor is open but the search came from the top box, so the editor
        // must not count as waiting.
        EXPECT_EQ(app.ricerca_dal_form_in_corso(), caso.dal_form);
        EXPECT_EQ(app.rx_ricerca->generazione_form.has_value(), caso.con_generazione);
        if (caso.con_generazione) {
            // An optional compared with a plain value is equal only when it holds that value, so
            // an empty one fails here too.
            EXPECT_EQ(app.rx_ricerca->generazione_form, app.form->generazione);
            EXPECT_NE(app.form_della_ricerca(*app.rx_ricerca), nullptr);
            app.form = FormLavoro{};  // another editor: the answer is not for it
            EXPECT_EQ(app.form_della_ricerca(*app.rx_ricerca), nullptr);
            EXPECT_FALSE(app.ricerca_dal_form_in_corso()) << "the new editor is not kept waiting";
        }
    }
}

// "Nothing yet", "ended without sending" and an answer, as the frame sees them.
TEST_F(Lanciatori, IlCanaleDistingueAttesaFineSenzaRispostaERisposta) {
    enum class Lavoratore { NonPartito, FinitoSenzaRisposta, Risponde };
    struct Caso {
        const char* nome;
        Lavoratore lavoratore;
        bool messaggio;
        bool chiuso;
    };
    const std::vector<Caso> casi = {
        {"non ancora partito: niente per ora", Lavoratore::NonPartito, false, false},
        {"finito senza inviare", Lavoratore::FinitoSenzaRisposta, false, true},
        {"ha risposto", Lavoratore::Risponde, true, false},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Both lists are emptied so that index 0 is this case's own task and call.
        compiti.clear();
        chiamate.clear();
        avvia_ricerca(app, "Lugano", false);
        if (caso.lavoratore != Lavoratore::NonPartito) {
            esegui(0);
            // Moving the call out makes `c` the owner of the recorded sender, which then dies at
            // the end of this block. Left in `chiamate`, it would hold the channel open and the
            // "ended" cases would not show.
            ChiamataRicerca c = std::move(chiamate.at(0));
            chiamate.clear();
            if (caso.lavoratore == Lavoratore::Risponde) {
                EXPECT_TRUE(c.tx.invia(un_luogo("Lugano")));
                c.gui->richiedi_ridisegno();
            }
        }
        // A task that ran still owns a copy of the sender until it is dropped;
        // one that has not run yet keeps the channel open.
        if (caso.lavoratore != Lavoratore::NonPartito) compiti.clear();
        ASSERT_TRUE(app.rx_ricerca);
        auto esito = app.rx_ricerca->rx.prova_ricevere();
        EXPECT_EQ(esito.has_value(), caso.messaggio);
        if (esito) EXPECT_EQ(esito->valore().at(0).etichetta, "Lugano");
        // Checked after the receive. For the worker that answered, the expected value is false ||
        // true = true: its message has been taken and no sender remains. For the one not started
        // it is false || false, as its task still holds a sender.
        EXPECT_EQ(app.rx_ricerca->rx.chiuso(), caso.chiuso || caso.messaggio);
    }
}

TEST_F(Lanciatori, DueRicercheSoloLaSecondaArriva) {
    avvia_ricerca(app, "Prima", false);
    avvia_ricerca(app, "Seconda", true);
    ASSERT_EQ(compiti.size(), 2u);
    // Running task 1 first makes `chiamate[0]` the second search and `chiamate[1]` the first, the
    // reverse of the launch order.
    esegui(1);
    esegui(0);  // the first answers later
    ASSERT_EQ(chiamate.size(), 2u);
    EXPECT_EQ(chiamate[0].testo, "Seconda");
    EXPECT_TRUE(chiamate[0].tx.invia(un_luogo("Seconda")));
    EXPECT_FALSE(chiamate[1].tx.invia(un_luogo("Prima"))) << "its receiver was dropped";

    ASSERT_TRUE(app.rx_ricerca);
    EXPECT_TRUE(app.rx_ricerca->dal_form);
    auto esito = app.rx_ricerca->rx.prova_ricevere();
    ASSERT_TRUE(esito);
    EXPECT_EQ(esito->valore().at(0).etichetta, "Seconda");
    // Just one message was waiting, so nothing from the first search got into this channel.
    EXPECT_FALSE(app.rx_ricerca->rx.prova_ricevere());
}

TEST_F(Lanciatori, ControlloAggiornamentiSoloQuandoNessunoGira) {
    using namespace stato_aggiornamento;
    const InfoRelease info{"1.5.0", "note", "https://x/p", "https://x/d", std::nullopt, 10};
    struct Caso {
        const char* nome;
        StatoAggiornamento prima;
        bool avvia;
    };
    const std::vector<Caso> casi = {
        {"inattivo", Inattivo{}, true},
        {"in controllo", InControllo{false}, false},
        {"in scaricamento", Scaricamento{info, std::make_shared<std::atomic<std::uint64_t>>(0)}, false},
        {"aggiornato", Aggiornato{"1.4.0"}, true},
        {"nessuna release", NessunaRelease{}, true},
        {"disponibile", Disponibile{info}, true},
        {"installato", Installato{"/opt/carvesta"}, false},  // the restart is not lost
        {"errore", stato_aggiornamento::Errore{"rete assente"}, true},
    };
    app.impostazioni.repo_aggiornamenti = "  https://codice.example/carvesta/mappa  ";
    for (const bool manuale : {false, true}) {
        for (const Caso& caso : casi) {
            SCOPED_TRACE(testing::Message() << caso.nome << (manuale ? " (manuale)" : ""));
            compiti.clear();
            repo_ricevuti.clear();
            app.aggiornamento = caso.prima;
            auto [tx_vecchio, rx_vecchio] = CanaleAggiornamento::crea();
            app.rx_aggiornamento = std::move(rx_vecchio);

            avvia_controllo_aggiornamenti(app, manuale);

            if (!caso.avvia) {
                EXPECT_TRUE(compiti.empty());
                // With `manuale` true and a check already running as `InControllo{false}`, the
                // state stays `InControllo{false}`: the manual request does not take over the
                // running check.
                EXPECT_EQ(app.aggiornamento, caso.prima);
                EXPECT_TRUE(tx_vecchio.invia(FineControllo{EsitoControllo{esito_controllo::NessunaRelease{}}}))
                    << "the running worker's receiver stays";
                continue;
            }
            EXPECT_EQ(app.aggiornamento, StatoAggiornamento{InControllo{manuale}});
            EXPECT_FALSE(tx_vecchio.invia(FineControllo{EsitoControllo{esito_controllo::NessunaRelease{}}}))
                << "the older receiver is dropped";
            ASSERT_EQ(compiti.size(), 1u);
            esegui(0);
            ASSERT_EQ(repo_ricevuti.size(), 1u);
            // The address reaches the worker with its surrounding spaces, exactly as the settings
            // hold it.
            EXPECT_EQ(repo_ricevuti[0], "  https://codice.example/carvesta/mappa  ");
            // Only `repo_ricevuti` is cleared for each case. The senders and GUI handles pile up
            // over the whole test, so the current one is the last, not index 0.
            EXPECT_EQ(gui_aggiornamento.back(), app.servizi.gui);
            ASSERT_TRUE(app.rx_aggiornamento);
            // Sending through the worker's sender and receiving from the App's end shows that the
            // two belong to the same channel.
            EXPECT_TRUE(tx_aggiornamento.back().invia(FineControllo{EsitoControllo{esito_controllo::NessunaRelease{}}}));
            EXPECT_TRUE(app.rx_aggiornamento->prova_ricevere());
        }
    }
}

}  // namespace
}  // namespace carvesta
