// HTTP client against fake peers on 127.0.0.1: query strings, user agent,
// statuses, the body limit, the time limit, TLS verification and proxies.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "rete/http.hpp"
#include "rete/server_prova.hpp"

namespace carvesta::http {
namespace {

using namespace std::chrono_literals;
using prova::ServerProva;

[[maybe_unused]] ::testing::Environment* const senza_proxy =
    ::testing::AddGlobalTestEnvironment(new prova::AmbienteSenzaProxy);

std::string descrivi(const Risultato<Risposta, ErroreHttp>& e) {
    if (e.ok()) return "risposta " + std::to_string(e.valore().stato) + ", " +
                       std::to_string(e.valore().corpo.size()) + " byte";
    return "errore " + std::to_string(static_cast<int>(e.errore_completo().tipo)) + ": " + e.errore_completo().testo;
}

TEST(HttpParametri, ChiaviEValoriCodificati) {
    struct Caso {
        std::string indirizzo;
        std::vector<Parametro> parametri;
        std::string atteso;
    };
    const std::vector<Caso> casi = {
        {"https://h/p", {}, "https://h/p"},
        {"https://h/p", {{"searchText", "  Via Roma 1, Paese  "}},
         "https://h/p?searchText=%20%20Via%20Roma%201%2C%20Paese%20%20"},
        {"https://h/p", {{"a b", "c&d=e"}, {"x", ""}}, "https://h/p?a%20b=c%26d%3De&x="},
        {"https://h/p", {{"k", "+/?#%\t\n"}}, "https://h/p?k=%2B%2F%3F%23%25%09%0A"},
        {"https://h/p", {{"k", "Città è"}}, "https://h/p?k=Citt%C3%A0%20%C3%A8"},
        {"https://h/p", {{"k", "A-z_0.9~"}}, "https://h/p?k=A-z_0.9~"},
        {"https://h/p?gia=1", {{"k", "v"}}, "https://h/p?gia=1&k=v"},
    };
    for (const auto& c : casi) EXPECT_EQ(indirizzo_con_parametri(c.indirizzo, c.parametri), c.atteso);
}

TEST(HttpRichiesta, IlServerVedeIParametriNellOrdineDato) {
    ServerProva server;
    server.rispondi(200, "ok", "text/plain");
    const auto esito = get(server.base() + "/percorso", {{"zeta", "1"}, {"alfa", "due parole"}, {"emme", "è/?#&="}}, {});
    ASSERT_TRUE(esito.ok()) << descrivi(esito);
    EXPECT_EQ(esito.valore().corpo, "ok");

    const auto viste = server.richieste();
    ASSERT_EQ(viste.size(), 1u);
    EXPECT_EQ(viste[0].metodo, "GET");
    EXPECT_EQ(viste[0].target, "/percorso?zeta=1&alfa=due%20parole&emme=%C3%A8%2F%3F%23%26%3D");
    EXPECT_EQ(viste[0].parametri.find("alfa")->second, "due parole");
    EXPECT_EQ(viste[0].parametri.find("emme")->second, "è/?#&=");
}

TEST(HttpRichiesta, UserAgentInviato) {
    EXPECT_TRUE(user_agent_predefinito().starts_with("libcurl/")) << user_agent_predefinito();
    struct Caso {
        std::string configurato;
        std::string atteso;
    };
    const std::vector<Caso> casi = {
        {"", user_agent_predefinito()},
        {"CarvestaLavori/1.4.0", "CarvestaLavori/1.4.0"},
    };
    for (const auto& c : casi) {
        ServerProva server;
        Configurazione conf;
        conf.user_agent = c.configurato;
        const auto esito = get(server.base() + "/", {}, conf);
        ASSERT_TRUE(esito.ok()) << descrivi(esito);
        ASSERT_EQ(server.numero_richieste(), 1u);
        EXPECT_EQ(server.richieste()[0].intestazione("User-Agent"), c.atteso);
    }
}

TEST(HttpStati, RisposteEdErrori) {
    ServerProva server;
    server.gestisci([](const httplib::Request& q, httplib::Response& r) {
        if (q.path == "/ok") {
            r.set_content("ciao", "text/plain");
        } else if (q.path == "/vuoto") {
            r.status = 204;
        } else if (q.path == "/sposta") {
            r.set_redirect("/ok");
            r.set_content("corpo del rinvio", "text/plain");
        } else if (q.path == "/giro") {
            r.set_redirect("/giro");
        } else if (q.path == "/manca") {
            r.status = 404;
            r.set_content("pagina assente", "text/plain");
        } else if (q.path == "/rotto") {
            r.status = 500;
        } else {
            r.status = 503;
            r.set_content("riprova", "text/plain");
        }
    });
    struct Caso {
        std::string percorso;
        bool ok;
        long stato;
        std::string corpo_o_testo;  // body when ok, error text when not (empty: any)
        TipoErrore tipo;
        std::size_t richieste;
    };
    const std::vector<Caso> casi = {
        {"/ok", true, 200, "ciao", {}, 1},
        {"/vuoto", true, 204, "", {}, 1},
        {"/sposta", true, 200, "ciao", {}, 2},
        {"/giro", false, 0, "", TipoErrore::Richiesta, 6},
        {"/manca", false, 404, "il server ha risposto con lo stato 404 Not Found", TipoErrore::Stato, 1},
        {"/rotto", false, 500, "il server ha risposto con lo stato 500 Internal Server Error", TipoErrore::Stato, 1},
        {"/occupato", false, 503, "il server ha risposto con lo stato 503 Service Unavailable", TipoErrore::Stato, 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.percorso);
        const std::size_t prima = server.numero_richieste();
        const auto esito = get(server.base() + c.percorso, {}, {});
        EXPECT_EQ(server.numero_richieste() - prima, c.richieste);
        ASSERT_EQ(esito.ok(), c.ok) << descrivi(esito);
        if (c.ok) {
            EXPECT_EQ(esito.valore().stato, c.stato);
            EXPECT_EQ(esito.valore().corpo, c.corpo_o_testo);
            continue;
        }
        EXPECT_EQ(esito.errore_completo().tipo, c.tipo);
        EXPECT_EQ(esito.errore_completo().stato, c.stato);
        EXPECT_FALSE(esito.errore_completo().testo.empty());
        if (!c.corpo_o_testo.empty()) {
            EXPECT_EQ(esito.errore_completo().testo, c.corpo_o_testo);
        }
    }
}

TEST(HttpStati, NessunoInAscolto) {
    prova::PortaChiusa porta;
    const auto esito = get(porta.base() + "/", {}, {});
    ASSERT_FALSE(esito.ok());
    EXPECT_EQ(esito.errore_completo().tipo, TipoErrore::Richiesta);
    EXPECT_FALSE(esito.errore_completo().testo.empty());
}

// Bodies at and over a limit of 1000 bytes, with and without a length, sent
// compressed (the limit holds for the decoded bytes), and cut short.
TEST(HttpCorpo, LimiteDellaDimensione) {
    enum class Modo { ConLunghezza, ACapitoli, Compresso, Troncato };
    struct Caso {
        const char* nome;
        Modo modo;
        std::size_t byte;
        bool ok;
    };
    const std::vector<Caso> casi = {
        {"lunghezza al limite", Modo::ConLunghezza, 1000, true},
        {"lunghezza oltre il limite", Modo::ConLunghezza, 1001, false},
        {"capitoli al limite", Modo::ACapitoli, 1000, true},
        {"capitoli oltre il limite", Modo::ACapitoli, 1001, false},
        {"compresso al limite", Modo::Compresso, 1000, true},
        {"compresso molto oltre il limite", Modo::Compresso, 1'000'000, false},
        {"connessione chiusa a metà", Modo::Troncato, 1000, false},
    };
    Configurazione conf;
    conf.limite_corpo = 1000;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ServerProva server;
        const std::size_t n = c.byte;
        server.gestisci([&](const httplib::Request&, httplib::Response& r) {
            switch (c.modo) {
            case Modo::ConLunghezza:
                r.set_content(std::string(n, 'x'), "application/octet-stream");
                break;
            case Modo::ACapitoli:
                r.set_chunked_content_provider("application/octet-stream",
                                               [n, inviati = std::size_t{0}](std::size_t, httplib::DataSink& s) mutable {
                                                   const std::size_t pezzo = std::min<std::size_t>(300, n - inviati);
                                                   s.write(std::string(pezzo, 'x').data(), pezzo);
                                                   inviati += pezzo;
                                                   if (inviati == n) s.done();
                                                   return true;
                                               });
                break;
            case Modo::Compresso:
                r.set_content(std::string(n, 'x'), "text/plain");
                break;
            case Modo::Troncato:
                r.set_content_provider(n, "application/octet-stream",
                                       [](std::size_t, std::size_t, httplib::DataSink& s) {
                                           s.write("xxxxxxxxxx", 10);
                                           return false;
                                       });
                break;
            }
        });
        const auto esito = get(server.base() + "/corpo", {}, conf);
        ASSERT_EQ(esito.ok(), c.ok) << descrivi(esito);
        if (c.ok) {
            EXPECT_EQ(esito.valore().corpo, std::string(n, 'x'));
        } else {
            EXPECT_EQ(esito.errore_completo().tipo, TipoErrore::Corpo);
            if (c.modo != Modo::Troncato) {
                EXPECT_EQ(esito.errore_completo().testo, "risposta oltre il limite di 1000 byte");
            }
        }
        if (c.modo == Modo::Compresso) {
            ASSERT_EQ(server.numero_richieste(), 1u);
            EXPECT_NE(server.richieste()[0].intestazione("Accept-Encoding").find("gzip"), std::string::npos);
        }
    }
}

// A server that stops answering, before the status line or in the middle of
// the body: the total limit ends the request, and it counts as a failed
// request either way.
TEST(HttpTempo, LimiteTotale) {
    struct Caso {
        const char* nome;
        bool parte_del_corpo;
    };
    for (const Caso c : {Caso{"prima della risposta", false}, Caso{"a metà del corpo", true}}) {
        SCOPED_TRACE(c.nome);
        ServerProva server;
        server.gestisci([&](const httplib::Request&, httplib::Response& r) {
            if (!c.parte_del_corpo) {
                server.attendi_chiusura();
                return;
            }
            r.set_chunked_content_provider("application/json", [&](std::size_t, httplib::DataSink& s) {
                s.write("{\"results\":", 11);
                server.attendi_chiusura();
                return false;
            });
        });
        Configurazione conf;
        conf.limite_totale = 300ms;
        const auto esito = get(server.base() + "/lento", {}, conf);
        ASSERT_FALSE(esito.ok());
        EXPECT_EQ(esito.errore_completo().tipo, TipoErrore::Richiesta);
        EXPECT_NE(esito.errore_completo().testo.find("timed out"), std::string::npos) << esito.errore_completo().testo;
    }
}

class HttpTls : public ::testing::Test {
protected:
    static void SetUpTestSuite() { certificati = new prova::CertificatiProva; }
    static void TearDownTestSuite() {
        delete certificati;
        certificati = nullptr;
    }
    static prova::CertificatiProva* certificati;
};
prova::CertificatiProva* HttpTls::certificati = nullptr;

// Verification is always on: only a certificate of a trusted CA for the host
// asked for passes; a failed handshake never reaches the HTTP layer.
TEST_F(HttpTls, SoloUnCertificatoFidatoPassa) {
    const auto& k = *certificati;
    struct Caso {
        const char* nome;
        std::string certificato;
        std::string chiave;
        std::string file_ca;
        bool ok;
    };
    const std::vector<Caso> casi = {
        {"CA di prova data", k.certificato(), k.chiave(), k.ca(), true},
        {"solo l'archivio del sistema", k.certificato(), k.chiave(), "", false},
        {"un'altra CA", k.certificato(), k.chiave(), k.altra_ca(), false},
        {"certificato per un altro host", k.certificato_altro_host(), k.chiave_altro_host(), k.ca(), false},
        {"file della CA assente", k.certificato(), k.chiave(), k.ca() + ".assente", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ServerProva server(c.certificato, c.chiave);
        server.rispondi(200, "sicuro", "text/plain");
        Configurazione conf;
        conf.file_ca = c.file_ca;
        const auto esito = get(server.base() + "/", {}, conf);
        ASSERT_EQ(esito.ok(), c.ok) << descrivi(esito);
        if (c.ok) {
            EXPECT_EQ(esito.valore().corpo, "sicuro");
            EXPECT_EQ(server.numero_richieste(), 1u);
        } else {
            EXPECT_EQ(esito.errore_completo().tipo, TipoErrore::Richiesta);
            EXPECT_FALSE(esito.errore_completo().testo.empty());
            EXPECT_EQ(server.numero_richieste(), 0u);
        }
    }
}

TEST_F(HttpTls, NessunRinvioDaHttpsAHttp) {
    ServerProva in_chiaro;
    ServerProva sicuro(certificati->certificato(), certificati->chiave());
    sicuro.gestisci([&](const httplib::Request&, httplib::Response& r) { r.set_redirect(in_chiaro.base() + "/arrivo"); });
    Configurazione conf;
    conf.file_ca = certificati->ca();
    const auto esito = get(sicuro.base() + "/partenza", {}, conf);
    ASSERT_FALSE(esito.ok()) << descrivi(esito);
    EXPECT_EQ(esito.errore_completo().tipo, TipoErrore::Richiesta);
    EXPECT_EQ(sicuro.numero_richieste(), 1u);
    EXPECT_EQ(in_chiaro.numero_richieste(), 0u);
}

TEST(HttpProxy, HttpDallAmbiente) {
    ServerProva proxy;
    proxy.rispondi(200, "dal proxy", "text/plain");
    prova::VariabiliAmbiente ambiente{{"http_proxy", proxy.base()}};
    const auto esito = get("http://destinazione.invalid/pagina", {{"q", "uno due"}}, {});
    ASSERT_TRUE(esito.ok()) << descrivi(esito);
    EXPECT_EQ(esito.valore().corpo, "dal proxy");
    ASSERT_EQ(proxy.numero_richieste(), 1u);
    EXPECT_EQ(proxy.richieste()[0].target, "http://destinazione.invalid/pagina?q=uno%20due");
}

TEST(HttpProxy, NoProxyVaDiretto) {
    ServerProva proxy, server;
    server.rispondi(200, "diretto", "text/plain");
    prova::VariabiliAmbiente ambiente{{"http_proxy", proxy.base()}, {"no_proxy", "127.0.0.1"}};
    const auto esito = get(server.base() + "/", {}, {});
    ASSERT_TRUE(esito.ok()) << descrivi(esito);
    EXPECT_EQ(esito.valore().corpo, "diretto");
    EXPECT_EQ(proxy.numero_richieste(), 0u);
}

// HTTPS through a proxy is a tunnel: the server's certificate is still
// verified end to end.
TEST_F(HttpTls, HttpsDallAmbienteInUnTunnel) {
    prova::ProxyTunnel proxy;
    ServerProva server(certificati->certificato(), certificati->chiave());
    server.rispondi(200, "attraverso il tunnel", "text/plain");
    prova::VariabiliAmbiente ambiente{{"https_proxy", proxy.indirizzo()}};

    Configurazione fidata;
    fidata.file_ca = certificati->ca();
    const auto esito = get(server.base() + "/", {}, fidata);
    ASSERT_TRUE(esito.ok()) << descrivi(esito);
    EXPECT_EQ(esito.valore().corpo, "attraverso il tunnel");

    const auto rifiutata = get(server.base() + "/", {}, {});
    ASSERT_FALSE(rifiutata.ok());
    EXPECT_EQ(rifiutata.errore_completo().tipo, TipoErrore::Richiesta);

    const std::string connect = "CONNECT 127.0.0.1:" + std::to_string(server.porta()) + " HTTP/1.1";
    EXPECT_EQ(proxy.righe(), (std::vector<std::string>{connect, connect}));
    EXPECT_EQ(server.numero_richieste(), 1u);
}

}  // namespace
}  // namespace carvesta::http
