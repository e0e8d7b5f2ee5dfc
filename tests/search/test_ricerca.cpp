// Address search: typed coordinates, label cleaning, and the worker against a
// fake search service on 127.0.0.1.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "comune/gui_finta.hpp"
#include "rete/http.hpp"
#include "search/ricerca.hpp"
#include "rete/server_prova.hpp"

namespace carvesta {
namespace {

using namespace std::chrono_literals;
using prova::GuiFinta;
using prova::ServerProva;


// Only the address and the time limit differ from the defaults. One second keeps the
// blocked-server test short, and file_ca stays unset, so an HTTPS test has to add its own
// authority.
ConfigurazioneRicerca verso(const std::string& base) {
    ConfigurazioneRicerca conf;
    conf.indirizzo_base = base;
    conf.limite_totale = 1s;
    return conf;
}

// Runs one worker on a thread of its own, as the launcher does, and takes
// its one message. Every worker sends exactly one and then asks for one
// repaint.
EsitoRicerca cerca(const std::string& testo, const ConfigurazioneRicerca& conf) {
    auto gui = std::make_shared<GuiFinta>();
    auto [mittente, ricevitore] = CanaleRicerca::crea();
    // The join has to come before the reads below: once the thread has ended, its message is
    // either in the channel or will never come, so no waiting is needed. The sender is moved into
    // the thread, so this function keeps no live one when it checks that the channel is closed.
    std::thread(cerca_indirizzo, testo, std::move(mittente), gui, conf).join();
    auto esito = ricevitore.prova_ricevere();
    EXPECT_FALSE(ricevitore.prova_ricevere().has_value());
    EXPECT_TRUE(ricevitore.chiuso());
    EXPECT_EQ(gui->ridisegni.load(), 1);
    // ASSERT macros return without a value and cannot be used in a function that returns a result,
    // so the failure is recorded by hand. The substitute error begins with neither of the worker's
    // prefixes, so tests that check a prefix do not accept it either.
    if (!esito) {
        ADD_FAILURE() << "nessun messaggio per " << testo;
        return Errore{"nessun messaggio"};
    }
    return std::move(*esito);
}

// Used only in failure messages. Two places A and B give "2 risultati | A | B"; coordinates are
// left out, so a mismatch whose labels look right lies in lat or lon.
std::string descrivi(const EsitoRicerca& e) {
    if (!e.ok()) return "errore: " + e.errore();
    std::string testo = std::to_string(e.valore().size()) + " risultati";
    for (const auto& r : e.valore()) testo += " | " + r.etichetta;
    return testo;
}

// A complete, valid answer with no places. Tests rely on it being valid: under a 500 the error can
// then come only from the status, and with " x" appended only from the extra text.
const std::string VUOTA = R"({"results":[]})";

TEST(RicercaEtichette, TagTolteESpaziUniti) {
    struct Caso {
        std::string grezza;
        std::string pulita;
    };
    // The cases fix three rules: a ">" outside a tag separates words, a "<" that is never closed
    // drops the rest of the text, and runs of white space, Unicode spaces included, become one
    // space with none left at the ends. A label made only of tags ends up empty.
    const std::vector<Caso> casi = {
        {"<b>Via Roma 1</b> 1000 Paese", "Via Roma 1 1000 Paese"},
        {"Prima>Dopo", "Prima Dopo"},
        {"Prima > Dopo", "Prima Dopo"},
        {"Inizio <i mai chiuso", "Inizio"},
        {"<b></b><i></i>", ""},
        {"  \t Tanti \u00a0\u2003 spazi\n\u3000", "Tanti spazi"},
        {"Virgole, e; punti", "Virgole, e; punti"},
        {"Città <b>Sant’Antonio</b>", "Città Sant’Antonio"},
        {"", ""},
    };
    for (const auto& c : casi) EXPECT_EQ(pulisci_etichetta(c.grezza), c.pulita) << c.grezza;
}

// Two numbers are latitude and longitude, found without asking the service.
TEST(RicercaCoordinate, DigitateSenzaRichiesta) {
    ServerProva server;
    // If a text did reach the service, it would get a valid empty list, so both the comparison
    // with the expected place and the final request count would fail.
    server.rispondi(200, VUOTA);
    struct Caso {
        std::string testo;
        RisultatoRicerca atteso;
    };
    // The label is built from the parsed numbers with five decimals, not from the typed text. Only
    // the label is rounded: 46.123456 shows as 46.12346, while the latitude keeps all its digits.
    const RisultatoRicerca lugano{"46.01000, 8.95000", 46.01, 8.95};
    // Spaces, commas and semicolons separate in any mix, also before and after the numbers. The
    // first number is always the latitude, so "8.95 46.01" is not swapped, and the limits 90 and
    // 180 themselves are accepted with either sign.
    const std::vector<Caso> casi = {
        {"46.01, 8.95", lugano},
        {"46.01 8.95", lugano},
        {"46.01;8.95", lugano},
        {" \t,46.01 ,; 8.95\t, ", lugano},
        {"46.01\u00a08.95", lugano},
        {"46.01\u30008.95", lugano},
        {"46.01\r\n8.95", lugano},
        {"8.95 46.01", {"8.95000, 46.01000", 8.95, 46.01}},
        {"-90 180", {"-90.00000, 180.00000", -90.0, 180.0}},
        {"90 -180", {"90.00000, -180.00000", 90.0, -180.0}},
        {"+4.65e1 .5", {"46.50000, 0.50000", 46.5, 0.5}},
        {"46. 9", {"46.00000, 9.00000", 46.0, 9.0}},
        {"46.123456 8.000004", {"46.12346, 8.00000", 46.123456, 8.000004}},
    };
    for (const auto& c : casi) {
        const auto esito = cerca(c.testo, verso(server.base()));
        ASSERT_TRUE(esito.ok()) << c.testo << ": " << esito.errore();
        EXPECT_EQ(esito.valore(), std::vector<RisultatoRicerca>{c.atteso}) << c.testo << ": " << descrivi(esito);
    }
    EXPECT_EQ(server.numero_richieste(), 0u);
}

// Everything else goes to the service once, exactly as typed.
TEST(RicercaCoordinate, AltroTestoVaAlServizio) {
    ServerProva server;
    server.rispondi(200, VUOTA);
    // Each text just misses being a pair: a value past its limit, one or three numbers, or a form
    // such as NaN, hexadecimal, an exponent without digits or 1e999, which overflows a double. In
    // "46,01 8,95" the comma is a separator, so it holds four numbers rather than two.
    const std::vector<std::string> casi = {
        "90.5 8", "46 180.01", "-90.0001 0", "46,01 8,95", "46.01 8.95 3", "Lugano 8.95", "46.01",
        "NaN 8",  "inf 8",     "8 nan",      "0x10 8",     "1e 8",         "46.01-8.95",  "1e999 8",
        "4 6 7",  "Via Roma",
    };
    for (const auto& testo : casi) {
        // The server keeps counting across the loop, so the count is taken anew for each text. The
        // ASSERT on it must precede back(), which needs at least one recorded request.
        const std::size_t prima = server.numero_richieste();
        const auto esito = cerca(testo, verso(server.base()));
        ASSERT_EQ(server.numero_richieste(), prima + 1) << testo;
        EXPECT_EQ(server.richieste().back().parametri.find("searchText")->second, testo);
        ASSERT_TRUE(esito.ok()) << testo << ": " << esito.errore();
        EXPECT_TRUE(esito.valore().empty()) << testo;
    }
}

TEST(RicercaRichiesta, PercorsoEParametriInOrdine) {
    ServerProva server;
    server.rispondi(200, VUOTA);
    const std::string testo = "  Via Roma 1,\tPaese  ";
    // A base with and without a final slash must give the same target, with no doubled or missing
    // slash before "rest".
    for (const std::string& base : {server.base(), server.base() + "/"}) {
        SCOPED_TRACE(base);
        const std::size_t prima = server.numero_richieste();
        const auto esito = cerca(testo, verso(base));
        ASSERT_TRUE(esito.ok()) << esito.errore();
        ASSERT_EQ(server.numero_richieste(), prima + 1);

        const auto vista = server.richieste().back();
        EXPECT_EQ(vista.metodo, "GET");
        // The raw target fixes what the decoded parameters below cannot show: their order and the
        // encoding, with a space as %20 rather than "+", a comma as %2C and a tab as %09. The
        // outer spaces of the text are sent too, not trimmed.
        EXPECT_EQ(vista.target,
                  "/rest/services/api/SearchServer"
                  "?searchText=%20%20Via%20Roma%201%2C%09Paese%20%20"
                  "&type=locations&origins=address%2Cgg25%2Czipcode%2Cgazetteer&limit=10&sr=4326");
        EXPECT_EQ(vista.parametri.find("searchText")->second, testo);
        EXPECT_EQ(vista.parametri.find("origins")->second, "address,gg25,zipcode,gazetteer");
        EXPECT_EQ(vista.intestazione("User-Agent"), http::user_agent_predefinito());
    }
}

// Every place of the answer in its order, none dropped (also past ten),
// labels cleaned, unknown keys skipped, records also written as arrays.
TEST(RicercaRisposte, LuoghiNellOrdineDellaRisposta) {
    ServerProva server;
    // A place may be an object with its keys in any order, or an array read by position. In the
    // third entry the outer array stands for the place and its only element for attrs, in the
    // order label, lat, lon, so 4.61e1 becomes latitude 46.1. An empty label does not drop its
    // place.
    std::string corpo = R"({"fuzzy":"true","results":[
        {"id":7,"weight":1.5,"attrs":{"origin":"address","label":"<b>Via Roma 1</b> 1000 Paese",
                                      "detail":{"a":[1,{"b":null}]},"lat":46.01,"lon":8.95,"zoomlevel":10}},
        {"attrs":{"lon":9,"lat":46,"label":"Paese > Frazione"}},
        [["Monte   Ceneri", 4.61e1, 8.9E0]],
        {"attrs":["", -0.5, 180]})";
    std::vector<RisultatoRicerca> attesi = {
        {"Via Roma 1 1000 Paese", 46.01, 8.95},
        {"Paese Frazione", 46.0, 9.0},
        {"Monte Ceneri", 46.1, 8.9},
        {"", -0.5, 180.0},
    };
    // Nine more places make thirteen, more than the limit=10 sent in the request, so a worker that
    // cut the list at ten would fail here.
    for (int i = 0; i < 9; ++i) {
        // Each piece starts with a comma because the array is still open after the fourth place.
        // For i = 3 it adds {"attrs":{"label":"Luogo 3","lat":3,"lon":1}}.
        corpo += R"(,{"attrs":{"label":"Luogo )" + std::to_string(i) + R"(","lat":)" + std::to_string(i) +
                 R"(,"lon":1}})";
        attesi.push_back({"Luogo " + std::to_string(i), static_cast<double>(i), 1.0});
    }
    corpo += "]}\n";
    server.rispondi(200, corpo);
    const auto esito = cerca("Paese", verso(server.base()));
    ASSERT_TRUE(esito.ok()) << esito.errore();
    EXPECT_EQ(esito.valore(), attesi) << descrivi(esito);
}

// One bad place, a bad status or a broken answer gives only the error text,
// never a part of the list.
TEST(RicercaRisposte, ErroriConIlLoroPrefisso) {
    // The prefix tells which stage failed: this one covers the connection, the time limit and the
    // status, the next one a body that cannot be read or used.
    const std::string non_riuscita = "Ricerca non riuscita: ";
    const std::string non_valida = "Risposta non valida: ";
    const std::string buona = R"({"attrs":{"label":"A","lat":1,"lon":2}})";
    struct Caso {
        const char* nome;
        int stato;
        std::string corpo;
        std::string prefisso;
        std::string testo_intero = {};  // when the whole text is known
    };
    // The full texts also fix the position. A missing field or a short array is reported at the
    // closing bracket, such as column 42 for the missing lon, and a repeated key at its opening
    // quote, column 67. Repeated keys are refused even inside values that are otherwise skipped.
    const std::vector<Caso> casi = {
        {"stato 500", 500, VUOTA, non_riuscita,
         "Ricerca non riuscita: il server ha risposto con lo stato 500 Internal Server Error"},
        {"stato 404", 404, VUOTA, non_riuscita,
         "Ricerca non riuscita: il server ha risposto con lo stato 404 Not Found"},
        {"stato 429", 429, VUOTA, non_riuscita},
        {"non JSON", 200, "<html><body>Errore</body></html>", non_valida},
        {"corpo vuoto", 200, "", non_valida},
        {"senza results", 200, "{}", non_valida, "Risposta non valida: missing field `results` at line 1 column 2"},
        {"results null", 200, R"({"results":null})", non_valida},
        {"results oggetto", 200, R"({"results":{}})", non_valida},
        {"attrs senza lon", 200, R"({"results":[{"attrs":{"label":"A","lat":1}}]})", non_valida,
         "Risposta non valida: missing field `lon` at line 1 column 42"},
        {"voce senza attrs", 200, R"({"results":[{"id":1}]})", non_valida},
        {"lat come testo", 200, R"({"results":[{"attrs":{"label":"A","lat":"46","lon":2}}]})", non_valida},
        {"label numero", 200, R"({"results":[{"attrs":{"label":1,"lat":1,"lon":2}}]})", non_valida},
        {"una voce cattiva fra buone", 200,
         R"({"results":[)" + buona + R"(,{"attrs":{"lat":1,"lon":2}},)" + buona + "]}", non_valida},
        {"array troppo corto", 200, R"({"results":[{"attrs":["A",1]}]})", non_valida,
         "Risposta non valida: invalid length 2, expected struct Attrs with 3 elements at line 1 column 28"},
        {"array troppo lungo", 200, R"({"results":[{"attrs":["A",1,2,3]}]})", non_valida},
        {"results ripetuto", 200, R"({"results":[],"results":[]})", non_valida},
        {"chiave sconosciuta ripetuta", 200, R"({"x":1,"results":[],"x":2})", non_valida},
        {"chiave ripetuta in un valore saltato", 200,
         R"({"results":[{"attrs":{"label":"A","lat":1,"lon":2,"detail":{"k":1,"k":2}}}]})", non_valida,
         "Risposta non valida: duplicate key `k` at line 1 column 67"},
        {"lat ripetuta", 200, R"({"results":[{"attrs":{"label":"A","lat":1,"lat":3,"lon":2}}]})", non_valida},
        {"testo dopo il valore", 200, VUOTA + " x", non_valida},
        {"due valori", 200, VUOTA + VUOTA, non_valida},
    };
    ServerProva server;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        server.rispondi(c.stato, c.corpo);
        const auto esito = cerca("Paese", verso(server.base()));
        ASSERT_FALSE(esito.ok()) << descrivi(esito);
        EXPECT_TRUE(esito.errore().starts_with(c.prefisso)) << esito.errore();
        // The prefix alone is not enough; some reason must follow it.
        EXPECT_GT(esito.errore().size(), c.prefisso.size()) << esito.errore();
        if (!c.testo_intero.empty()) {
            EXPECT_EQ(esito.errore(), c.testo_intero);
        }
    }
}

// The answer is read up to 10 MiB, with or without compression on the way.
TEST(RicercaRisposte, CorpoFinoAlLimite) {
    struct Caso {
        std::size_t byte;
        const char* tipo;
        bool ok;
    };
    // The limit itself is still accepted and one byte more is refused. httplib can compress JSON
    // but leaves octet-stream as it is, so the last case checks that the limit counts the unpacked
    // bytes, however few travelled.
    const std::vector<Caso> casi = {
        {LIMITE_RISPOSTA_RICERCA, "application/octet-stream", true},
        {LIMITE_RISPOSTA_RICERCA + 1, "application/octet-stream", false},
        {LIMITE_RISPOSTA_RICERCA + 1, "application/json", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.byte) + " " + c.tipo);
        ServerProva server;
        std::string corpo = VUOTA;
        // White space after a JSON value is allowed, so the padded body stays valid and its length
        // alone decides the result.
        corpo.resize(c.byte, ' ');
        server.rispondi(200, corpo, c.tipo);
        const auto esito = cerca("Paese", verso(server.base()));
        if (c.ok) {
            ASSERT_TRUE(esito.ok()) << esito.errore();
            EXPECT_TRUE(esito.valore().empty());
        } else {
            ASSERT_FALSE(esito.ok());
            EXPECT_EQ(esito.errore(), "Risposta non valida: risposta oltre il limite di 10485760 byte");
        }
    }
}

TEST(RicercaTrasporto, NessunServerInAscolto) {
    prova::PortaChiusa porta;
    const auto esito = cerca("Paese", verso(porta.base()));
    ASSERT_FALSE(esito.ok());
    EXPECT_TRUE(esito.errore().starts_with("Ricerca non riuscita: ")) << esito.errore();
}

// A service that never answers ends at the time limit of the search.
TEST(RicercaTrasporto, ServerBloccatoFinoAlLimiteDiTempo) {
    // The search below replaces the default limit with one second, so the default is checked here
    // on its own.
    EXPECT_GT(ConfigurazioneRicerca{}.limite_totale.count(), 0);
    ServerProva server;
    server.gestisci([&](const httplib::Request&, httplib::Response&) { server.attendi_chiusura(); });
    const auto esito = cerca("Paese", verso(server.base()));
    ASSERT_FALSE(esito.ok());
    EXPECT_TRUE(esito.errore().starts_with("Ricerca non riuscita: ")) << esito.errore();
    // A refused connection carries the same prefix; only these words show that the time limit
    // ended the search.
    EXPECT_NE(esito.errore().find("timed out"), std::string::npos) << esito.errore();
}

TEST(RicercaTrasporto, CorpoInterrotto) {
    ServerProva server;
    server.gestisci([](const httplib::Request&, httplib::Response& r) {
        // The header promises 1000 bytes, but the provider writes the 12 of the opening JSON and
        // returns false, which makes httplib break off. Status 200 has already arrived by then, so
        // the error counts as a bad answer and not as a failed request.
        r.set_content_provider(1000, "application/octet-stream", [](std::size_t, std::size_t, httplib::DataSink& s) {
            s.write(R"({"results":[)", 12);
            return false;
        });
    });
    const auto esito = cerca("Paese", verso(server.base()));
    ASSERT_FALSE(esito.ok());
    EXPECT_TRUE(esito.errore().starts_with("Risposta non valida: ")) << esito.errore();
}

TEST(RicercaTrasporto, HttpsVerificato) {
    prova::CertificatiProva certificati;
    ServerProva server(certificati.certificato(), certificati.chiave());
    server.rispondi(200, R"({"results":[{"attrs":{"label":"Sicuro","lat":46,"lon":9}}]})");

    auto fidata = verso(server.base());
    // Trust comes only from this file: the same server is accepted with it and refused without it
    // in the second search.
    fidata.file_ca = certificati.ca();
    const auto esito = cerca("Paese", fidata);
    ASSERT_TRUE(esito.ok()) << esito.errore();
    EXPECT_EQ(esito.valore(), (std::vector<RisultatoRicerca>{{"Sicuro", 46.0, 9.0}}));

    const auto rifiutata = cerca("Paese", verso(server.base()));
    ASSERT_FALSE(rifiutata.ok());
    EXPECT_TRUE(rifiutata.errore().starts_with("Ricerca non riuscita: ")) << rifiutata.errore();
    // The refused search must fail during the TLS handshake, before any HTTP request is sent, so
    // only the first one is counted.
    EXPECT_EQ(server.numero_richieste(), 1u);
}

// A newer search dropped the receiver: the message is lost, the worker still
// asks for its repaint and ends normally.
TEST(RicercaLavoratore, RicevitoreGiaChiuso) {
    auto gui = std::make_shared<GuiFinta>();
    prova::PortaChiusa porta;
    // The first text is answered as coordinates and the second fails on the closed port, so both a
    // result and an error are sent to a receiver that is gone.
    for (const std::string testo : {"46 9", "Paese"}) {
        auto [mittente, ricevitore] = CanaleRicerca::crea();
        { auto chiuso = std::move(ricevitore); }
        // The receiver was moved into the inner block and destroyed there, so it is gone before
        // the worker starts and the outcome does not depend on timing.
        std::thread(cerca_indirizzo, testo, std::move(mittente), gui, verso(porta.base())).join();
    }
    // Both workers share one gui, so two repaints mean one from each.
    EXPECT_EQ(gui->ridisegni.load(), 2);
}

}  // namespace
}  // namespace carvesta
