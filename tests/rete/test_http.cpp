// HTTP client against fake peers on 127.0.0.1: query strings, user agent,
// statuses, headers both ways, the body limit, the time limit, TLS
// verification and proxies; the streamed download with its limit and stop
// flag; transfers driven together with their cap, cancelling and wakeup.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "rete/http.hpp"
#include "rete/server_prova.hpp"

namespace carvesta::http {
namespace {

using namespace std::chrono_literals;
using prova::ServerProva;

// Text streamed into failed assertions, so that a test log tells which side of the result came
// back. A success is cut down to status and body size, because some bodies here run to thousands
// of bytes; a failure gives the number of its TipoErrore and its text.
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
    // Encoding works byte by byte on UTF-8: "à" is C3 A0 and becomes %C3%A0. Blanks at both ends
    // of a value are kept, a space turns into %20 and not "+", and a parameter with an empty value
    // still sends "x=". An address that already holds "?gia=1" is continued with "&", not with a
    // second "?".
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
    // The keys are deliberately out of alphabetical order, so a client that kept them in a sorted
    // container would fail the target check below.
    const auto esito = get(server.base() + "/percorso", {{"zeta", "1"}, {"alfa", "due parole"}, {"emme", "è/?#&="}}, {});
    ASSERT_TRUE(esito.ok()) << descrivi(esito);
    EXPECT_EQ(esito.valore().corpo, "ok");

    const auto viste = server.richieste();
    // Fatal, because the lines below index element 0 and would read past the end of an empty list.
    ASSERT_EQ(viste.size(), 1u);
    EXPECT_EQ(viste[0].metodo, "GET");
    // The target is compared as sent, still encoded, which shows the order; the two lookups after
    // it check that decoding gives back the original bytes, "?", "&" and "=" included.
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
    // An empty user agent in the configuration means the default one, not a request without the
    // header.
    const std::vector<Caso> casi = {
        {"", user_agent_predefinito()},
        {"CarvestaLavori/1.4.0", "CarvestaLavori/1.4.0"},
    };
    for (const auto& c : casi) {
        // A new server for each case, so that request 0 is the one this case sent.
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
            // The redirect carries a body of its own. The "/sposta" case expects exactly "ciao",
            // so bytes of an intermediate answer must not end up in front of the final body.
            r.set_redirect("/ok");
            r.set_content("corpo del rinvio", "text/plain");
        } else if (q.path == "/giro") {
            // Points at itself without end, so that the client's own limit on redirects has to
            // stop it.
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
    // The last column counts requests seen by the server. "/sposta" needs 2, the redirect and its
    // target. "/giro" needs 6: the first request plus five followed redirects, after which the
    // client gives up with a Richiesta error and status 0, since no final answer exists. Status
    // errors are not retried, hence 1 each.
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
        // One server lives through all the cases, so requests are counted as a difference from
        // this point.
        const std::size_t prima = server.numero_richieste();
        const auto esito = get(server.base() + c.percorso, {}, {});
        EXPECT_EQ(server.numero_richieste() - prima, c.richieste);
        ASSERT_EQ(esito.ok(), c.ok) << descrivi(esito);
        if (c.ok) {
            EXPECT_EQ(esito.valore().stato, c.stato);
            EXPECT_EQ(esito.valore().corpo, c.corpo_o_testo);
            // A failed result goes on to the error checks below; a good one has no error to look
            // at.
            continue;
        }
        EXPECT_EQ(esito.errore_completo().tipo, c.tipo);
        EXPECT_EQ(esito.errore_completo().stato, c.stato);
        // Checked apart from the exact text, because for "/giro" the expected text is left empty
        // and any wording will do, but not silence.
        EXPECT_FALSE(esito.errore_completo().testo.empty());
        if (!c.corpo_o_testo.empty()) {
            EXPECT_EQ(esito.errore_completo().testo, c.corpo_o_testo);
        }
    }
}

TEST(HttpStati, NessunoInAscolto) {
    prova::PortaChiusa porta;
    // No server answers here, so no status can exist: the failure must be of the Richiesta kind,
    // with a text that a log can show.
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
    // Limit and body sit one byte apart where it matters: 1000 passes and 1001 fails, so the limit
    // itself is still allowed. The compressed case takes a million equal bytes, which shrink to a
    // tiny fraction on the wire, so that a limit on transferred bytes would be far weaker than one
    // on decoded bytes.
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
                                                   // Pieces of 300 bytes, the last one shorter: 1000
                                                   // goes out as 300, 300, 300, 100, and 1001 ends with
                                                   // 101.
                                                   const std::size_t pezzo = std::min<std::size_t>(300, n - inviati);
                                                   s.write(std::string(pezzo, 'x').data(), pezzo);
                                                   inviati += pezzo;
                                                   // Writes the closing chunk. Without it the client
                                                   // could not tell a complete body from one still
                                                   // under way.
                                                   if (inviati == n) s.done();
                                                   return true;
                                               });
                break;
            case Modo::Compresso:
                // Same call as in the case with a length, except for the type: httplib compresses
                // text types for a client that accepts it, but not application/octet-stream, which
                // keeps the other cases uncompressed.
                r.set_content(std::string(n, 'x'), "text/plain");
                break;
            case Modo::Troncato:
                r.set_content_provider(n, "application/octet-stream",
                                       [](std::size_t, std::size_t, httplib::DataSink& s) {
                                           // Ten bytes of an announced 1000, then false makes
                                           // httplib drop the connection. The client must notice
                                           // the shortfall and not return the ten bytes as a body.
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
            // Both ways a body can go wrong, too long and cut short, share the kind Corpo. That
            // sets them apart from a request that got no usable answer.
            EXPECT_EQ(esito.errore_completo().tipo, TipoErrore::Corpo);
            // The wording for a cut connection is left open; the one for the limit is fixed and
            // names the configured number.
            if (c.modo != Modo::Troncato) {
                EXPECT_EQ(esito.errore_completo().testo, "risposta oltre il limite di 1000 byte");
            }
        }
        // The compressed cases mean something only if the client offered gzip; otherwise the
        // server would send plain bytes and the limit on decoded data would go untested.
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
                // Eleven bytes, the start of a JSON object. By now status line and headers have
                // arrived, so the client holds a 200 and part of a body, and the time limit must
                // still turn that into a failure.
                s.write("{\"results\":", 11);
                server.attendi_chiusura();
                return false;
            });
        });
        Configurazione conf;
        conf.limite_totale = 300ms;
        const auto esito = get(server.base() + "/lento", {}, conf);
        ASSERT_FALSE(esito.ok());
        // Richiesta and not Corpo, even when the body had begun: running out of time is judged the
        // same at whatever point it happens.
        EXPECT_EQ(esito.errore_completo().tipo, TipoErrore::Richiesta);
        // "timed out" is part of libcurl's own message for an expired limit. Looking for it rules
        // out a request that failed for another reason.
        EXPECT_NE(esito.errore_completo().testo.find("timed out"), std::string::npos) << esito.errore_completo().testo;
    }
}

// Holds one set of test certificates for a whole suite, so that the tests do not each make their
// own. The pointer is static because googletest builds a new fixture object for every test.
class HttpTls : public ::testing::Test {
protected:
    static void SetUpTestSuite() { certificati = new prova::CertificatiProva; }
    static void TearDownTestSuite() {
        // Reset to null as well as deleted, since a derived suite uses the same static pointer:
        // googletest runs this pair of functions once for each suite, one suite after the other,
        // and each fills the pointer anew.
        delete certificati;
        certificati = nullptr;
    }
    static prova::CertificatiProva* certificati;
};
prova::CertificatiProva* HttpTls::certificati = nullptr;

// A suite name of its own for the transfer tests that need certificates; set-up and tear-down are
// inherited.
class HttpTrasferimentiTls : public HttpTls {};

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
    // One thing changes at a time against the first row: no CA file, a CA that did not sign, a
    // certificate signed for another host, a CA file that does not exist. The last row shows that
    // a wrong path makes the request fail and is not skipped in silence.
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
            // Zero requests shows that the refusal came during the handshake: the query string and
            // the headers were not sent to a server that failed verification.
            EXPECT_EQ(server.numero_richieste(), 0u);
        }
    }
}

TEST_F(HttpTls, NessunRinvioDaHttpsAHttp) {
    ServerProva in_chiaro;
    ServerProva sicuro(certificati->certificato(), certificati->chiave());
    // The address is read when the request comes in, so in_chiaro must outlive this server; being
    // declared first, it is destroyed last.
    sicuro.gestisci([&](const httplib::Request&, httplib::Response& r) { r.set_redirect(in_chiaro.base() + "/arrivo"); });
    Configurazione conf;
    conf.file_ca = certificati->ca();
    const auto esito = get(sicuro.base() + "/partenza", {}, conf);
    // The redirect itself is received, hence one request on the secure side, but following it
    // would leave TLS. The result is an error and not the redirect's own answer, and the plain
    // server sees nothing.
    ASSERT_FALSE(esito.ok()) << descrivi(esito);
    EXPECT_EQ(esito.errore_completo().tipo, TipoErrore::Richiesta);
    EXPECT_EQ(sicuro.numero_richieste(), 1u);
    EXPECT_EQ(in_chiaro.numero_richieste(), 0u);
}

TEST(HttpProxy, HttpDallAmbiente) {
    ServerProva proxy;
    proxy.rispondi(200, "dal proxy", "text/plain");
    prova::VariabiliAmbiente ambiente{{"http_proxy", proxy.base()}};
    // The top-level domain "invalid" is reserved and does not resolve, so an answer can come only
    // by way of the proxy. The configuration is empty: the proxy address is taken from the
    // environment.
    const auto esito = get("http://destinazione.invalid/pagina", {{"q", "uno due"}}, {});
    ASSERT_TRUE(esito.ok()) << descrivi(esito);
    EXPECT_EQ(esito.valore().corpo, "dal proxy");
    ASSERT_EQ(proxy.numero_richieste(), 1u);
    // A plain-http proxy gets the whole address in the request line, not just the path, because it
    // has to know where to forward.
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

    // Same address through the same proxy, but without the test CA. The tunnel is opened as before
    // and the handshake inside it fails, so being behind a proxy does not relax verification.
    const auto rifiutata = get(server.base() + "/", {}, {});
    ASSERT_FALSE(rifiutata.ok());
    EXPECT_EQ(rifiutata.errore_completo().tipo, TipoErrore::Richiesta);

    const std::string connect = "CONNECT 127.0.0.1:" + std::to_string(server.porta()) + " HTTP/1.1";
    // Two CONNECT lines against one request at the server: the refused attempt got as far as the
    // tunnel and no further. The proxy learns host and port, not the path.
    EXPECT_EQ(proxy.righe(), (std::vector<std::string>{connect, connect}));
    EXPECT_EQ(server.numero_richieste(), 1u);
}

// ---------------------------------------------------------------- every form

// The three ways of making a request share one set-up; these tests run each
// rule through all of them.
enum class Forma { Get, Scarica, Trasferimenti };
// The list that the tests below loop over. A new form needs a place here, a name in `nome` and a
// branch in `richiedi`; without the entry here it would not be run at all.
constexpr Forma FORME[] = {Forma::Get, Forma::Scarica, Forma::Trasferimenti};

const char* nome(Forma forma) {
    switch (forma) {
    case Forma::Get: return "get";
    case Forma::Scarica: return "scarica";
    case Forma::Trasferimenti: return "Trasferimenti";
    }
    // Reached only for a value outside the enumeration; it keeps the function from ending without
    // a return.
    return "?";
}

// One GET through the given form; a streamed body is put back into the
// response so that the forms can be compared.
Risultato<Risposta, ErroreHttp> richiedi(Forma forma, const std::string& indirizzo, const Configurazione& conf) {
    switch (forma) {
    case Forma::Get:
        return get(indirizzo, {}, conf);
    case Forma::Scarica: {
        std::string corpo;
        // `scarica` leaves the body of its response empty and hands the bytes to the receiver, so
        // they are gathered here and moved in afterwards, on success only.
        auto esito = scarica(indirizzo, conf, [&](std::string_view pezzo) {
            corpo += pezzo;
            return true;
        });
        if (esito) esito.valore().corpo = std::move(corpo);
        return esito;
    }
    case Forma::Trasferimenti: {
        Trasferimenti trasferimenti(conf);
        // The id is arbitrary. It is checked on the way out, so that a result under another id
        // does not pass for this one.
        trasferimenti.aggiungi(7, indirizzo);
        // A single call is enough with one transfer: `esegui` comes back when a result is ready,
        // and the 30 s are only the longest wait.
        auto finiti = trasferimenti.esegui(30s);
        if (finiti.size() != 1 || finiti[0].id != 7) return ErroreHttp{TipoErrore::Richiesta, "nessun esito per 7"};
        // The move is spelled out because an element of a vector is not moved by a plain return.
        return std::move(finiti[0].esito);
    }
    }
    return ErroreHttp{TipoErrore::Richiesta, "forma sconosciuta"};
}

struct CasoIntestazione {
    const char* nome;
    // An empty optional means that the header must be absent; an empty string means that it must
    // be there without a value. The two must not be confused.
    std::optional<std::string> atteso;
};

// Asks `indirizzo` through every form and looks each header up.
void controlla_intestazioni(const std::string& indirizzo, const std::string& corpo,
                            const std::vector<CasoIntestazione>& casi) {
    for (const Forma forma : FORME) {
        SCOPED_TRACE(nome(forma));
        const auto esito = richiedi(forma, indirizzo, {});
        // A fatal failure leaves only this helper, with the remaining forms unchecked, and the
        // calling test goes on.
        ASSERT_TRUE(esito.ok()) << descrivi(esito);
        EXPECT_EQ(esito.valore().corpo, corpo);
        for (const auto& c : casi) EXPECT_EQ(intestazione(esito.valore(), c.nome), c.atteso) << c.nome;
    }
}

TEST(HttpIntestazioni, DellaRispostaSenzaBadareAlleMaiuscole) {
    ServerProva server;
    server.gestisci([](const httplib::Request&, httplib::Response& r) {
        r.set_header("ETag", "\"v1\"");
        // Two lines with the same name. They go out separately and must be read back as one value,
        // "max-age=60, public", in the order sent.
        r.set_header("Cache-Control", "max-age=60");
        r.set_header("Cache-Control", "public");
        r.set_header("X-Vuota", "");
        r.set_content("corpo", "text/plain");
    });
    // The last rows guard the comparison: it ignores case but needs the whole name. "ETa" is a
    // prefix, "ETag " has a blank too many, and an empty name must not match the first header
    // found.
    controlla_intestazioni(server.base() + "/", "corpo",
                           {
                               {"ETag", "\"v1\""},
                               {"etag", "\"v1\""},
                               {"ETAG", "\"v1\""},
                               {"cache-control", "max-age=60, public"},
                               {"Content-Type", "text/plain"},
                               {"X-Vuota", ""},
                               {"X-Assente", std::nullopt},
                               {"ETa", std::nullopt},
                               {"ETag ", std::nullopt},
                               {"", std::nullopt},
                           });
}

TEST(HttpIntestazioni, SoloQuelleDellaRispostaFinale) {
    ServerProva server;
    server.gestisci([](const httplib::Request& q, httplib::Response& r) {
        if (q.path == "/partenza") {
            // Set only on the intermediate answer. If headers piled up along the redirects, this
            // one would still be found beside X-Arrivo.
            r.set_header("X-Rinvio", "1");
            r.set_redirect("/arrivo");
            return;
        }
        r.set_header("X-Arrivo", "1");
        r.set_content("arrivato", "text/plain");
    });
    for (const Forma forma : FORME) {
        SCOPED_TRACE(nome(forma));
        const auto esito = richiedi(forma, server.base() + "/partenza", {});
        ASSERT_TRUE(esito.ok()) << descrivi(esito);
        EXPECT_EQ(esito.valore().corpo, "arrivato");
        EXPECT_EQ(intestazione(esito.valore(), "X-Arrivo"), "1");
        EXPECT_EQ(intestazione(esito.valore(), "X-Rinvio"), std::nullopt);
    }
}

// Headers of the configuration reach the server; one that could smuggle a
// line into the request, or has no valid name, stops it before any byte.
TEST(HttpIntestazioni, RichiesteInviate) {
    struct Caso {
        const char* nome;
        std::vector<Intestazione> intestazioni;
        bool ok;
    };
    // Beyond line breaks and NUL, the names are held to a strict form: no blank, no colon, not
    // empty. In the last row a good header stands before a bad one, and the whole request must
    // stop; sending it without the bad header would not be enough.
    const std::vector<Caso> casi = {
        {"convalida di una copia",
         {{"If-None-Match", "\"v1\""}, {"If-Modified-Since", "Wed, 21 Oct 2015 07:28:00 GMT"}},
         true},
        {"a capo nel valore", {{"X-Rotta", "a\r\nX-Iniettata: 1"}}, false},
        {"solo LF nel valore", {{"X-Rotta", "a\nX-Iniettata: 1"}}, false},
        {"NUL nel valore", {{"X-Rotta", std::string("a\0b", 3)}}, false},
        {"spazio nel nome", {{"X Rotta", "1"}}, false},
        {"due punti nel nome", {{"X-Rotta:", "1"}}, false},
        {"nome vuoto", {{"", "1"}}, false},
        {"una buona e una cattiva", {{"If-None-Match", "\"v1\""}, {"X-Rotta\r\n", "1"}}, false},
    };
    for (const Forma forma : FORME) {
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(nome(forma)) + ", " + c.nome);
            // A new server for each pair of form and case, so the counts of 0 and 1 below need no
            // subtraction.
            ServerProva server;
            Configurazione conf;
            conf.user_agent = "CarvestaLavori/1.4.0";
            conf.intestazioni = c.intestazioni;
            const auto esito = richiedi(forma, server.base() + "/", conf);
            ASSERT_EQ(esito.ok(), c.ok) << descrivi(esito);
            if (!c.ok) {
                EXPECT_EQ(esito.errore_completo().tipo, TipoErrore::Richiesta);
                EXPECT_EQ(server.numero_richieste(), 0u);
                continue;
            }
            ASSERT_EQ(server.numero_richieste(), 1u);
            const auto vista = server.richieste()[0];
            EXPECT_EQ(vista.intestazione("User-Agent"), "CarvestaLavori/1.4.0");
            for (const auto& i : c.intestazioni) {
                // Exactly one, so a configured header is neither lost nor sent twice.
                EXPECT_EQ(vista.intestazioni.count(i.nome), 1u) << i.nome;
                EXPECT_EQ(vista.intestazione(i.nome), i.valore) << i.nome;
            }
        }
    }
}

// Exactly what goes on the wire: an empty value is sent as one, and leaves
// libcurl's own headers alone.
TEST(HttpIntestazioni, RichiesteComeInviate) {
    // The peer answers with these fixed bytes and keeps each request head as received. It closes
    // after every answer, so each form has to open a new connection.
    prova::PeerGrezzo peer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    for (const Forma forma : FORME) {
        SCOPED_TRACE(nome(forma));
        Configurazione conf;
        conf.intestazioni = {{"X-Vuota", ""}, {"If-None-Match", "\"v1\""}};
        const auto esito = richiedi(forma, peer.base() + "/tile", conf);
        ASSERT_TRUE(esito.ok()) << descrivi(esito);
        EXPECT_EQ(esito.valore().corpo, "ok");
        ASSERT_FALSE(peer.teste().empty());
        // The peer is shared by the forms; the last head belongs to the request just made.
        const std::string testa = peer.teste().back();
        // libcurl reads "X-Vuota:" with nothing after the colon as an order to leave that header
        // out, and wants a semicolon in place of the colon for an empty one. A client that merely
        // joined name and value would lose the line. The leading line break ties the match to the
        // start of a line.
        EXPECT_NE(testa.find("\r\nX-Vuota:\r\n"), std::string::npos) << testa;
        EXPECT_NE(testa.find("\r\nIf-None-Match: \"v1\"\r\n"), std::string::npos) << testa;
        // Adding a list of headers must not displace those libcurl writes from its own options:
        // compression is still offered and the default user agent still sent.
        EXPECT_NE(testa.find("\r\nAccept-Encoding: "), std::string::npos) << testa;
        EXPECT_NE(testa.find("\r\nUser-Agent: libcurl/"), std::string::npos) << testa;
    }
}

// Header lines as servers may write them: folded, without blanks or with
// many, and trailers after a chunked body, which are not headers.
TEST(HttpIntestazioni, RigheDellaRispostaComeScritte) {
    // Sent byte for byte. The folded value is joined with one blank, so "prima", a line break and
    // " \t seconda" give "prima seconda". Blanks around a value are dropped and those inside kept.
    // X-Coda comes after the closing "0" chunk, which makes it a trailer, and a lookup must not
    // find it.
    prova::PeerGrezzo peer(
        "HTTP/1.1 200 OK\r\n"
        "X-Piegata: prima\r\n"
        " \t seconda\r\n"
        "X-Stretta:valore\r\n"
        "X-Larga: \t spazi dentro \t \r\n"
        "Transfer-Encoding: chunked\r\n"
        "Connection: close\r\n"
        "\r\n"
        "2\r\nok\r\n0\r\nX-Coda: 1\r\n\r\n");
    controlla_intestazioni(peer.base() + "/", "ok",
                           {
                               {"x-piegata", "prima seconda"},
                               {"X-Stretta", "valore"},
                               {"X-Larga", "spazi dentro"},
                               {"X-Coda", std::nullopt},
                           });
}

// A revalidation that finds the copy current is an answer, not a failure.
TEST(HttpIntestazioni, NonModificatoEUnaRisposta) {
    ServerProva server;
    server.gestisci([](const httplib::Request& q, httplib::Response& r) {
        // Set before the branch, so the 304 carries the tag as well and the caller can check it
        // whether or not a body follows.
        r.set_header("ETag", "\"v1\"");
        if (q.get_header_value("If-None-Match") == "\"v1\"") {
            r.status = 304;
            return;
        }
        r.set_content("nuovo", "text/plain");
    });
    struct Caso {
        const char* nome;
        std::vector<Intestazione> intestazioni;
        long stato;
        std::string corpo;
    };
    // The tag decides: "v1" matches and gives 304 with an empty body, while "v0" is out of date
    // and gets the new content with 200.
    const std::vector<Caso> casi = {
        {"senza copia", {}, 200, "nuovo"},
        {"copia attuale", {{"If-None-Match", "\"v1\""}}, 304, ""},
        {"copia vecchia", {{"If-None-Match", "\"v0\""}}, 200, "nuovo"},
    };
    for (const Forma forma : FORME) {
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(nome(forma)) + ", " + c.nome);
            Configurazione conf;
            conf.intestazioni = c.intestazioni;
            const auto esito = richiedi(forma, server.base() + "/tile", conf);
            ASSERT_TRUE(esito.ok()) << descrivi(esito);
            EXPECT_EQ(esito.valore().stato, c.stato);
            EXPECT_EQ(esito.valore().corpo, c.corpo);
            EXPECT_EQ(intestazione(esito.valore(), "etag"), "\"v1\"");
        }
    }
}

TEST_F(HttpTls, OgniFormaVerificaERifiutaIlDeclassamento) {
    const auto& k = *certificati;
    struct Caso {
        const char* nome;
        std::string file_ca;
        bool ok;
    };
    const std::vector<Caso> casi = {
        {"CA di prova data", k.ca(), true},
        {"solo l'archivio del sistema", "", false},
        {"un'altra CA", k.altra_ca(), false},
    };
    // Answers with 200 on purpose: if a form did follow the redirect to plain http, it would
    // succeed and the checks below would fail.
    ServerProva in_chiaro;
    in_chiaro.rispondi(200, "in chiaro", "text/plain");
    ServerProva sicuro(k.certificato(), k.chiave());
    sicuro.gestisci([&](const httplib::Request& q, httplib::Response& r) {
        // The same server plays both parts, so the redirect is met only after a handshake that
        // passed.
        if (q.path == "/declassa") r.set_redirect(in_chiaro.base() + "/arrivo");
        else r.set_content("sicuro", "text/plain");
    });
    for (const Forma forma : FORME) {
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(nome(forma)) + ", " + c.nome);
            Configurazione conf;
            conf.file_ca = c.file_ca;
            const auto esito = richiedi(forma, sicuro.base() + "/", conf);
            ASSERT_EQ(esito.ok(), c.ok) << descrivi(esito);
            if (c.ok) {
                EXPECT_EQ(esito.valore().corpo, "sicuro");
            } else {
                EXPECT_EQ(esito.errore_completo().tipo, TipoErrore::Richiesta);
            }
        }
        SCOPED_TRACE(std::string(nome(forma)) + ", rinvio a http");
        Configurazione conf;
        conf.file_ca = k.ca();
        const auto esito = richiedi(forma, sicuro.base() + "/declassa", conf);
        ASSERT_FALSE(esito.ok()) << descrivi(esito);
        EXPECT_EQ(esito.errore_completo().tipo, TipoErrore::Richiesta);
    }
    // One check after all the forms: none of them reached the plain server.
    EXPECT_EQ(in_chiaro.numero_richieste(), 0u);
}

TEST(HttpProxy, OgniFormaDallAmbiente) {
    ServerProva proxy;
    proxy.rispondi(200, "dal proxy", "text/plain");
    prova::VariabiliAmbiente ambiente{{"http_proxy", proxy.base()}};
    for (const Forma forma : FORME) {
        SCOPED_TRACE(nome(forma));
        const std::size_t prima = proxy.numero_richieste();
        const auto esito = richiedi(forma, "http://destinazione.invalid/pagina", {});
        ASSERT_TRUE(esito.ok()) << descrivi(esito);
        EXPECT_EQ(esito.valore().corpo, "dal proxy");
        // Exactly one more than before, so the last entry in the list is the request of this form.
        ASSERT_EQ(proxy.numero_richieste(), prima + 1);
        EXPECT_EQ(proxy.richieste().back().target, "http://destinazione.invalid/pagina");
    }
}

// Taken as responses, error statuses come with their bodies in every form.
TEST(HttpStati, ErroriComeRisposte) {
    ServerProva server;
    server.gestisci([](const httplib::Request& q, httplib::Response& r) {
        r.status = q.path == "/manca" ? 404 : 500;
        r.set_content("pagina " + q.path.substr(1), "text/html");
    });
    Configurazione conf;
    // Without this setting a 404 comes back as an error of the kind Stato and carries no page;
    // with it the same answer is a success, and the caller has to look at the status.
    conf.errori_come_risposte = true;
    for (const Forma forma : FORME) {
        for (const std::string percorso : {"/manca", "/rotto"}) {
            SCOPED_TRACE(std::string(nome(forma)) + " " + percorso);
            const auto esito = richiedi(forma, server.base() + percorso, conf);
            ASSERT_TRUE(esito.ok()) << descrivi(esito);
            EXPECT_EQ(esito.valore().stato, percorso == "/manca" ? 404 : 500);
            EXPECT_EQ(esito.valore().corpo, "pagina " + percorso.substr(1));
        }
    }
}

// ---------------------------------------------------------------- scarica

// `n` bytes that show their order: "0123456789" over and over.
std::string numerati(std::size_t n) {
    std::string testo(n, '0');
    // The byte at position i depends on i alone, so a shorter text is a prefix of a longer one. A
    // test can therefore compare what arrived before a stop with `numerati` of the size received.
    for (std::size_t i = 0; i < n; ++i) testo[i] = static_cast<char>('0' + i % 10);
    return testo;
}

// Serves `corpo` with its length, or in chunks of `pezzo` bytes without one.
void servi(httplib::Response& r, std::string corpo, bool a_capitoli, std::size_t pezzo = 300) {
    if (!a_capitoli) {
        r.set_content(std::move(corpo), "application/octet-stream");
        return;
    }
    // The lambda owns the body, moved in, because it runs after the handler and its parameters are
    // gone. Its count of bytes sent is both the read position and the end test: 1000 bytes in
    // pieces of 300 leave at 0, 300, 600 and 900.
    r.set_chunked_content_provider(
        "application/octet-stream", [corpo = std::move(corpo), pezzo, inviati = std::size_t{0}](
                                        std::size_t, httplib::DataSink& s) mutable {
            const std::size_t n = std::min(pezzo, corpo.size() - inviati);
            s.write(corpo.data() + inviati, n);
            inviati += n;
            if (inviati == corpo.size()) s.done();
            return true;
        });
}

TEST(HttpScarica, CorpoAlRicevitoreConLAvanzamento) {
    const std::string corpo = numerati(50'000);
    for (const bool a_capitoli : {false, true}) {
        SCOPED_TRACE(a_capitoli ? "a capitoli" : "con lunghezza");
        ServerProva server;
        // Large enough to arrive in several pieces: 50,000 bytes in chunks of 700 are 72 chunks,
        // the last one of 300.
        server.gestisci([&](const httplib::Request&, httplib::Response& r) { servi(r, corpo, a_capitoli, 700); });
        std::string ricevuto;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> avanzamenti;
        const auto esito = scarica(
            server.base() + "/file", {},
            [&](std::string_view pezzo) {
                ricevuto += pezzo;
                return true;
            },
            [&](std::uint64_t ricevuti, std::uint64_t annunciati) { avanzamenti.emplace_back(ricevuti, annunciati); });
        ASSERT_TRUE(esito.ok()) << descrivi(esito);
        EXPECT_EQ(esito.valore().stato, 200);
        EXPECT_TRUE(esito.valore().corpo.empty());
        EXPECT_EQ(intestazione(esito.valore(), "Content-Type"), "application/octet-stream");
        EXPECT_EQ(ricevuto, corpo);
        ASSERT_FALSE(avanzamenti.empty());
        // Strictly growing: a report without new bytes, or a count that goes back, fails here.
        for (std::size_t i = 1; i < avanzamenti.size(); ++i) EXPECT_GT(avanzamenti[i].first, avanzamenti[i - 1].first);
        EXPECT_EQ(avanzamenti.back().first, corpo.size());
        // The announced size is the whole length from the first report on, or 0 throughout when
        // the server gives none. A caller that works out a percentage must not divide by it
        // unchecked.
        for (const auto& [ricevuti, annunciati] : avanzamenti) EXPECT_EQ(annunciati, a_capitoli ? 0u : corpo.size());
    }
}

// Past the limit the receiver gets nothing more: with a length the download
// is refused before the first byte, without one it stops at the piece that
// would cross the limit.
TEST(HttpScarica, LimiteDelCorpo) {
    struct Caso {
        const char* nome;
        std::size_t byte;
        bool a_capitoli;
        bool ok;
    };
    const std::vector<Caso> casi = {
        {"lunghezza al limite", 1000, false, true},
        {"lunghezza oltre il limite", 1001, false, false},
        {"capitoli al limite", 1000, true, true},
        {"capitoli oltre il limite", 2000, true, false},
    };
    Configurazione conf;
    conf.limite_corpo = 1000;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ServerProva server;
        server.gestisci([&](const httplib::Request&, httplib::Response& r) { servi(r, numerati(c.byte), c.a_capitoli); });
        std::string ricevuto;
        const auto esito = scarica(server.base() + "/file", conf, [&](std::string_view pezzo) {
            ricevuto += pezzo;
            return true;
        });
        ASSERT_EQ(esito.ok(), c.ok) << descrivi(esito);
        if (c.ok) {
            EXPECT_EQ(ricevuto, numerati(c.byte));
            continue;
        }
        EXPECT_EQ(esito.errore_completo().tipo, TipoErrore::Corpo);
        EXPECT_EQ(esito.errore_completo().testo, "risposta oltre il limite di 1000 byte");
        // Only a bound, since the size of the pieces depends on how the network delivers them.
        // What did arrive must still be an unbroken start of the body, which the next line checks.
        EXPECT_LE(ricevuto.size(), 1000u);
        EXPECT_EQ(ricevuto, numerati(ricevuto.size()));
        // With a length the excess is known from the headers, so a receiver that writes to disk
        // has written nothing yet.
        if (!c.a_capitoli) {
            EXPECT_EQ(ricevuto, "");
        }
    }
}

TEST(HttpScarica, RicevitoreCheRifiutaFerma) {
    ServerProva server;
    server.gestisci([](const httplib::Request&, httplib::Response& r) { servi(r, numerati(100'000), true, 500); });
    int chiamate = 0;
    // Accepts the first piece and refuses the second. The body of 100,000 bytes is far more than
    // libcurl hands over at once, so a second call is certain.
    const auto esito = scarica(server.base() + "/file", {}, [&](std::string_view) { return ++chiamate < 2; });
    ASSERT_FALSE(esito.ok());
    EXPECT_EQ(esito.errore_completo().tipo, TipoErrore::Interrotto);
    // Exactly two, so the receiver is not called again once it has refused.
    EXPECT_EQ(chiamate, 2);
}

// The receiver's exception must not unwind through libcurl: it ends the
// transfer and comes out of `scarica`.
TEST(HttpScarica, EccezioneDelRicevitoreArrivaAlChiamante) {
    ServerProva server;
    server.gestisci([](const httplib::Request&, httplib::Response& r) { servi(r, numerati(10'000), true); });
    struct Caso {
        const char* nome;
        bool dal_ricevitore;
    };
    // The receiver and the progress function are both called from inside the transfer, and either
    // may throw; both paths have to carry the exception out.
    for (const Caso c : {Caso{"ricevitore", true}, Caso{"avanzamento", false}}) {
        SCOPED_TRACE(c.nome);
        EXPECT_THROW((void)scarica(
                         server.base() + "/file", {},
                         [&](std::string_view) {
                             if (c.dal_ricevitore) throw std::runtime_error("disco pieno");
                             return true;
                         },
                         [&](std::uint64_t, std::uint64_t) {
                             if (!c.dal_ricevitore) throw std::runtime_error("disco pieno");
                         }),
                     std::runtime_error);
    }
}

TEST(HttpScarica, CorpoDiUnErroreNonArriva) {
    ServerProva server;
    for (const int stato : {404, 500}) {
        SCOPED_TRACE(stato);
        server.rispondi(stato, "pagina di errore", "text/html");
        int chiamate = 0;
        // This receiver accepts whatever it gets, so a failure can only come from the status. The
        // counter shows that the error page did not reach it, which would otherwise end up in the
        // file being saved.
        const auto esito = scarica(server.base() + "/file", {}, [&](std::string_view) { return ++chiamate > 0; });
        ASSERT_FALSE(esito.ok());
        EXPECT_EQ(esito.errore_completo().tipo, TipoErrore::Stato);
        EXPECT_EQ(esito.errore_completo().stato, stato);
        EXPECT_EQ(chiamate, 0);
    }
}

TEST(HttpScarica, SoloIlCorpoDiUn200QuandoRichiesto) {
    ServerProva server;
    Configurazione solo_200;
    solo_200.solo_200 = true;
    // 203 and 206 are successes too, and pass without the flag. With it they are refused like an
    // error: a 206, for one, may hold only part of the content.
    for (const int stato : {200, 203, 206}) {
        SCOPED_TRACE(stato);
        server.rispondi(stato, "contenuto", "application/octet-stream");
        std::string ricevuto;
        const auto esito = scarica(server.base() + "/file", solo_200, [&](std::string_view p) {
            ricevuto += p;
            return true;
        });
        EXPECT_EQ(esito.ok(), stato == 200);
        EXPECT_EQ(ricevuto, stato == 200 ? "contenuto" : "");
        if (!esito.ok()) {
            EXPECT_EQ(esito.errore_completo().tipo, TipoErrore::Stato);
            EXPECT_EQ(esito.errore_completo().stato, stato);
        }
    }
}

// A server that goes silent, before answering or in the middle of the body,
// cannot hold the download once another thread raises the stop flag: it
// returns while the server is still silent.
TEST(HttpScarica, FlagDiArrestoDaUnAltroFilo) {
    for (const bool a_meta : {false, true}) {
        SCOPED_TRACE(a_meta ? "a metà del corpo" : "prima della risposta");
        // Declared before the server so that it outlives it: the held handlers still add to it
        // when the server shuts down.
        std::atomic<int> gestori_finiti{0};
        ServerProva server;
        server.gestisci([&](const httplib::Request&, httplib::Response& r) {
            if (!a_meta) {
                server.attendi_chiusura();
                ++gestori_finiti;
                return;
            }
            r.set_chunked_content_provider("application/octet-stream", [&](std::size_t, httplib::DataSink& s) {
                s.write("inizio", 6);
                server.attendi_chiusura();
                ++gestori_finiti;
                return false;
            });
        });
        std::atomic<bool> ferma{false};
        std::atomic<bool> primo_pezzo{false};
        // Waits for the moment under test, the request seen by the server or the first piece
        // received, and then raises the flag. After 1000 rounds of 5 ms, about 5 s, it raises it
        // regardless, so that neither thread waits forever.
        std::thread arresto([&] {
            for (int i = 0; i < 1000 && !(a_meta ? primo_pezzo.load() : server.numero_richieste() > 0); ++i)
                std::this_thread::sleep_for(5ms);
            ferma = true;
        });
        Configurazione conf;
        conf.limite_totale = 10s;  // only so that a fault cannot hang the test
        std::string ricevuto;
        const auto esito = scarica(
            server.base() + "/file", conf,
            [&](std::string_view pezzo) {
                ricevuto += pezzo;
                primo_pezzo = true;
                return true;
            },
            {}, &ferma);
        // Joined before the first fatal assertion: leaving the scope with the thread still
        // joinable would end the whole process.
        arresto.join();
        ASSERT_FALSE(esito.ok());
        // Tells the flag from the time limit: had the 10 s run out first, the kind would be
        // Richiesta.
        EXPECT_EQ(esito.errore_completo().tipo, TipoErrore::Interrotto) << esito.errore_completo().testo;
        EXPECT_EQ(gestori_finiti.load(), 0) << "returned only when the server gave up";
        if (a_meta) {
            EXPECT_EQ(ricevuto, "inizio");
        }
    }
}

// ---------------------------------------------------------------- Trasferimenti

// Runs `esegui` until `quanti` results came or a generous number of rounds
// passed; checks the cap in every round.
std::vector<Trasferimenti::Finito> raccogli(Trasferimenti& t, std::size_t quanti, std::size_t massimo_in_volo = 6) {
    std::vector<Trasferimenti::Finito> tutti;
    // At most 400 rounds of 100 ms, about 40 s. On running out it returns what it has, so callers
    // check the size before they use the results.
    for (int giro = 0; giro < 400 && tutti.size() < quanti; ++giro) {
        for (auto& f : t.esegui(100ms)) tutti.push_back(std::move(f));
        // Measured between rounds, from the client's own count; the server-side count in
        // `Contemporanee` covers what happens within one.
        EXPECT_LE(t.in_volo(), massimo_in_volo);
    }
    return tutti;
}

// Counts the requests the server serves at the same time. Each one holds
// until `soglia` were seen at once (5 s at most), so a client that runs
// fewer at once shows up as a maximum below the threshold.
class Contemporanee {
public:
    explicit Contemporanee(int soglia) : soglia_(soglia) {}

    void servi() {
        std::unique_lock blocco(mutex_);
        // The new request is counted before the comparison, so the maximum includes it.
        massimo_ = std::max(massimo_, ++attive_);
        cambiato_.notify_all();
        // The condition looks at the maximum, which does not go down, and not at the number now
        // active. With a threshold of 3, the first handler to leave brings the active count to 2,
        // and the other two would then wait out the 5 s. Waiting gives up the mutex, which is what
        // lets further requests in.
        cambiato_.wait_for(blocco, 5s, [&] { return massimo_ >= soglia_; });
        // The wait has taken the mutex again by now, so the count changes under it.
        --attive_;
    }
    int massimo() const {
        std::lock_guard blocco(mutex_);
        return massimo_;
    }

private:
    const int soglia_;
    mutable std::mutex mutex_;
    std::condition_variable cambiato_;
    int attive_ = 0;
    int massimo_ = 0;
};

TEST_F(HttpTrasferimentiTls, DodiciConAlPiuNInVolo) {
    struct Caso {
        std::size_t massimo;
        bool tls;
    };
    for (const Caso c : {Caso{1, false}, Caso{3, false}, Caso{6, false}, Caso{6, true}}) {
        const std::size_t massimo = c.massimo;
        SCOPED_TRACE("al più " + std::to_string(massimo) + (c.tls ? " su https" : " su http"));
        // The threshold equals the cap, so the requests hold until the client really has that many
        // open together.
        Contemporanee contemporanee(static_cast<int>(massimo));
        auto server = c.tls ? std::make_unique<ServerProva>(certificati->certificato(), certificati->chiave())
                            : std::make_unique<ServerProva>();
        server->gestisci([&](const httplib::Request& q, httplib::Response& r) {
            contemporanee.servi();
            r.set_content("risposta " + q.path.substr(1), "text/plain");
        });
        Configurazione conf;
        conf.file_ca = certificati->ca();
        Trasferimenti trasferimenti(conf, massimo);
        for (int i = 0; i < 12; ++i) trasferimenti.aggiungi(100 + i, server->base() + "/" + std::to_string(i));
        // All twelve still wait: adding only queues, and requests start in `esegui`.
        EXPECT_EQ(trasferimenti.in_attesa(), 12u);

        const auto finiti = raccogli(trasferimenti, 12, massimo);
        ASSERT_EQ(finiti.size(), 12u);
        std::vector<int> visti(12, 0);
        for (const auto& f : finiti) {
            ASSERT_GE(f.id, 100u);
            ASSERT_LT(f.id, 112u);
            // Ids run from 100 to 111 and map to slots 0 to 11. Counting, rather than marking,
            // makes a result delivered twice show up as well as a missing one.
            ++visti[f.id - 100];
            ASSERT_TRUE(f.esito.ok()) << f.id << ": " << descrivi(f.esito);
            EXPECT_EQ(f.esito.valore().corpo, "risposta " + std::to_string(f.id - 100));
        }
        EXPECT_EQ(visti, std::vector<int>(12, 1));
        // Equality works in both directions: a higher value means that the cap was broken, a lower
        // one that places stayed empty while requests were waiting.
        EXPECT_EQ(contemporanee.massimo(), static_cast<int>(massimo));
        EXPECT_EQ(trasferimenti.in_volo() + trasferimenti.in_attesa(), 0u);
    }
}

// Each result comes back under its own id, whatever it is; the headers of
// the configuration go with every request, a request's own only with it.
TEST(HttpTrasferimenti, OgniEsitoAlSuoId) {
    ServerProva server;
    server.gestisci([](const httplib::Request& q, httplib::Response& r) {
        if (q.path == "/manca") {
            r.status = 404;
        } else if (q.path == "/tile") {
            r.set_header("ETag", "\"v1\"");
            if (q.get_header_value("If-None-Match") == "\"v1\"") r.status = 304;
            else r.set_content("tile", "image/png");
        } else {
            r.set_content("ok", "text/plain");
        }
    });
    prova::PortaChiusa chiusa;
    Configurazione conf;
    conf.user_agent = "CarvestaLavori/1.4.0";
    conf.intestazioni = {{"X-Di-Tutte", "1"}};
    Trasferimenti trasferimenti(conf);
    trasferimenti.aggiungi(1, server.base() + "/ok");
    trasferimenti.aggiungi(2, server.base() + "/manca");
    trasferimenti.aggiungi(3, server.base() + "/tile", {{"If-None-Match", "\"v1\""}});
    trasferimenti.aggiungi(4, server.base() + "/tile");
    trasferimenti.aggiungi(5, chiusa.base() + "/tile");
    // The header name is not valid. The failure comes back as a result under id 6, like any other,
    // and does not disturb the transfers beside it.
    trasferimenti.aggiungi(6, server.base() + "/ok", {{"X Rotta", "1"}});

    // Seven slots so that ids 1 to 6 index directly; slot 0 stays unused. The optional tells "no
    // result yet" from a failed one, which is how duplicates and gaps are found.
    std::vector<std::optional<Risultato<Risposta, ErroreHttp>>> esiti(7);
    for (auto& f : raccogli(trasferimenti, 6)) {
        ASSERT_GE(f.id, 1u);
        ASSERT_LE(f.id, 6u);
        ASSERT_FALSE(esiti[f.id]) << "due esiti per " << f.id;
        esiti[f.id].emplace(std::move(f.esito));
    }
    for (std::size_t id = 1; id <= 6; ++id) ASSERT_TRUE(esiti[id]) << "nessun esito per " << id;

    // Gives "errore" for a failed result instead of asking it for a value, so a comparison fails
    // with a readable text.
    const auto corpo = [&](std::size_t id) { return esiti[id]->ok() ? esiti[id]->valore().corpo : "errore"; };
    const auto tipo = [&](std::size_t id) { return esiti[id]->errore_completo().tipo; };
    EXPECT_EQ(corpo(1), "ok");
    ASSERT_FALSE(esiti[2]->ok());
    EXPECT_EQ(tipo(2), TipoErrore::Stato);
    EXPECT_EQ(esiti[2]->errore_completo().stato, 404);
    ASSERT_TRUE(esiti[3]->ok()) << descrivi(*esiti[3]);
    EXPECT_EQ(esiti[3]->valore().stato, 304);
    EXPECT_EQ(intestazione(esiti[3]->valore(), "ETag"), "\"v1\"");
    EXPECT_EQ(corpo(4), "tile");
    ASSERT_FALSE(esiti[5]->ok());
    EXPECT_EQ(tipo(5), TipoErrore::Richiesta);
    ASSERT_FALSE(esiti[6]->ok());
    EXPECT_EQ(tipo(6), TipoErrore::Richiesta);

    const auto viste = server.richieste();
    // Ids 1 to 4. Number 5 went to the closed port and number 6 was stopped before it was sent.
    ASSERT_EQ(viste.size(), 4u);
    for (const auto& vista : viste) {
        EXPECT_EQ(vista.intestazione("X-Di-Tutte"), "1") << vista.path;
        EXPECT_EQ(vista.intestazione("User-Agent"), "CarvestaLavori/1.4.0") << vista.path;
    }
    std::size_t con_convalida = 0;
    for (const auto& vista : viste) con_convalida += vista.intestazioni.count("If-None-Match");
    // Only id 3 brought the header. Had it leaked into the shared configuration or onto a reused
    // connection, id 4 would show it too and would get a 304 instead of the tile.
    EXPECT_EQ(con_convalida, 1u);
}

// Cancelling drops running and waiting transfers at once, while their
// server is still silent, and their results never come.
TEST(HttpTrasferimenti, AnnullareMentreIlServerTace) {
    std::atomic<int> gestori_finiti{0};
    ServerProva server;
    server.gestisci([&](const httplib::Request& q, httplib::Response& r) {
        if (q.path == "/tace") {
            server.attendi_chiusura();
            ++gestori_finiti;
            return;
        }
        r.set_content("ok", "text/plain");
    });
    // With three places, 1, 2 and 3 start, while 4 and 5 wait. Only 3 gets an answer, so the
    // others stay exactly where the test needs them.
    Trasferimenti trasferimenti({}, 3);
    trasferimenti.aggiungi(1, server.base() + "/tace");
    trasferimenti.aggiungi(2, server.base() + "/tace");
    trasferimenti.aggiungi(3, server.base() + "/ok");
    trasferimenti.aggiungi(4, server.base() + "/tace");
    trasferimenti.aggiungi(5, server.base() + "/tace");

    const auto finiti = raccogli(trasferimenti, 1, 3);
    ASSERT_EQ(finiti.size(), 1u);
    EXPECT_EQ(finiti[0].id, 3u);
    // 3's place went to 4; 5 waits.
    for (int giro = 0; giro < 400 && server.numero_richieste() < 4; ++giro)
        EXPECT_TRUE(trasferimenti.esegui(10ms).empty());
    // Requests 1, 2, 3 and 4 have reached the server, so the cancelling below hits transfers that
    // are under way and not merely queued.
    ASSERT_EQ(server.numero_richieste(), 4u);
    EXPECT_EQ(trasferimenti.in_volo(), 3u);
    EXPECT_EQ(trasferimenti.in_attesa(), 1u);

    // True for a transfer that was still there, running or waiting; false once it is gone, so the
    // second call for the same id finds nothing.
    EXPECT_TRUE(trasferimenti.annulla(1));
    EXPECT_FALSE(trasferimenti.annulla(1));
    EXPECT_TRUE(trasferimenti.annulla(5));
    // 2 and 4 are left. Cancelling 1 freed a place, but 5 was cancelled before another `esegui`
    // could start it.
    EXPECT_EQ(trasferimenti.in_volo(), 2u);
    EXPECT_EQ(trasferimenti.in_attesa(), 0u);
    trasferimenti.annulla_tutti();
    EXPECT_EQ(trasferimenti.in_volo(), 0u);
    // A round without waiting, to show that nothing about the cancelled transfers was kept back
    // for delivery.
    EXPECT_TRUE(trasferimenti.esegui(0ms).empty());
    // The server's handlers are all still held, so cancelling did not wait for an answer. The
    // request count after it confirms that 5 was never sent.
    EXPECT_EQ(gestori_finiti.load(), 0);
    EXPECT_EQ(server.numero_richieste(), 4u);
}

TEST_F(HttpTrasferimentiTls, DistruzioneMentreIlServerTace) {
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "https" : "http");
        // Outlives the server, whose handlers still add to it during shutdown.
        std::atomic<int> gestori_finiti{0};
        auto server = tls ? std::make_unique<ServerProva>(certificati->certificato(), certificati->chiave())
                          : std::make_unique<ServerProva>();
        server->gestisci([&](const httplib::Request&, httplib::Response&) {
            server->attendi_chiusura();
            ++gestori_finiti;
        });
        {
            // The inner block ends the life of the transfers while the server still runs; the
            // check after it would mean nothing if both went together.
            Configurazione conf;
            conf.file_ca = certificati->ca();
            Trasferimenti trasferimenti(conf);
            // Eight for the default cap of six, so that the destructor meets both running and
            // waiting transfers.
            for (int i = 0; i < 8; ++i) trasferimenti.aggiungi(i, server->base() + "/tace");
            for (int giro = 0; giro < 400 && server->numero_richieste() < 6; ++giro)
                EXPECT_TRUE(trasferimenti.esegui(10ms).empty());
            ASSERT_EQ(server->numero_richieste(), 6u);
        }
        // Read with the handlers still held: destruction returned without waiting for the server,
        // over TLS as well, where closing could mean waiting for the peer.
        EXPECT_EQ(gestori_finiti.load(), 0);
    }
}

// `sveglia` from another thread ends a long wait early, with nothing to do
// and with a transfer whose server is silent.
TEST(HttpTrasferimenti, SvegliaDaUnAltroFilo) {
    ServerProva server;
    server.gestisci([&](const httplib::Request&, httplib::Response&) { server.attendi_chiusura(); });
    for (const bool con_uno_in_volo : {false, true}) {
        SCOPED_TRACE(con_uno_in_volo ? "con un trasferimento in volo" : "senza trasferimenti");
        Trasferimenti trasferimenti({});
        if (con_uno_in_volo) {
            trasferimenti.aggiungi(1, server.base() + "/tace");
            // Drives the transfer until the server has the request, so that the long wait below
            // starts with a connection that is open and silent.
            for (int giro = 0; giro < 400 && server.numero_richieste() < 1; ++giro) (void)trasferimenti.esegui(10ms);
        }
        std::thread sveglia([&] {
            // A pause to let the main thread settle into its wait first, so that the call has to
            // interrupt it.
            std::this_thread::sleep_for(100ms);
            trasferimenti.sveglia();
        });
        const auto inizio = std::chrono::steady_clock::now();
        // Checked without a fatal assertion, because a return before the join would destroy a
        // running thread and end the process. The empty result shows that waking is not reported
        // as a finished transfer.
        EXPECT_TRUE(trasferimenti.esegui(60s).empty());
        // Far below the 60 s asked for, yet generous enough for a slow machine.
        EXPECT_LT(std::chrono::steady_clock::now() - inizio, 20s);
        sveglia.join();
        // Waking ends the wait and not the work: the transfer is still in flight and can be driven
        // further.
        EXPECT_EQ(trasferimenti.in_volo(), con_uno_in_volo ? 1u : 0u);
    }
}

}  // namespace
}  // namespace carvesta::http
