// The release check: repository addresses, versions, the API's answer and
// every outcome of a check against a release server on 127.0.0.1 (HTTPS
// with a certificate of the test's own CA).

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "aggiornamenti/release.hpp"
#include "comune/gui_finta.hpp"
#include "model/versione.hpp"
#include "piattaforma/ascii.hpp"
#include "rete/server_prova.hpp"

namespace carvesta {
namespace {

using namespace std::chrono_literals;
using prova::ServerProva;

// Held as a std::string because the cases below join it to literals with `+`.
const std::string ASSET(ASSET_PROGRAMMA);

// What a check's outcome reads as, for comparing and printing.
std::string descrivi(const Risultato<EsitoControllo>& esito) {
    // The "errore: " prefix keeps a failure whose text happened to match an outcome from comparing
    // equal to it.
    if (!esito) return "errore: " + esito.errore();
    return std::visit(
        [](const auto& e) -> std::string {
            using T = std::decay_t<decltype(e)>;
            // The branches must be chosen at compile time: the lambda is instantiated for each
            // alternative, and `info` or `versione` would not compile for one that lacks it.
            if constexpr (std::is_same_v<T, esito_controllo::Disponibile>) {
                // A missing checksum address reads as "-", so a comparison also catches a checksum
                // that was found when none was expected, or the reverse.
                return "disponibile " + e.info.versione + " da " + e.info.url_download + " (" +
                       std::to_string(e.info.dimensione) + " byte), sha256 " + e.info.url_sha256.value_or("-") +
                       ", pagina " + e.info.url_pagina + ", note " + e.info.note_release;
            } else if constexpr (std::is_same_v<T, esito_controllo::Aggiornato>) {
                return "aggiornato " + e.versione;
            } else {
                // Every alternative not named above ends here, so a new one needs its own branch
                // to be told apart in the expected texts.
                return "nessuna release";
            }
        },
        esito.valore());
}

// Nothing is escaped, so name and address must hold no quote or backslash. The `id` key is one the
// reader has no field for, which makes each use also check that unknown asset keys are skipped.
// Example: ("a", "u", 1) gives {"id":7,"name":"a","size":1,"browser_download_url":"u"}.
std::string asset_json(const std::string& nome, const std::string& url, std::uint64_t size) {
    return R"({"id":7,"name":")" + nome + R"(","size":)" + std::to_string(size) +
           R"(,"browser_download_url":")" + url + R"("})";
}

// `assets` holds finished JSON objects, as `asset_json` makes them, and their order is kept: the
// case on the first matching asset relies on it. Page address and notes are fixed, which is why
// every "disponibile" text below ends with the same page and "Novità".
std::string release_json(const std::string& tag, const std::vector<std::string>& assets) {
    std::string elenco;
    // The right side is built before the append, so `elenco` is still empty for the first asset
    // and that one gets no comma.
    for (const std::string& a : assets) elenco += (elenco.empty() ? "" : ",") + a;
    return R"({"tag_name":")" + tag + R"(","name":"Versione","body":"Novità","html_url":"https://r/p",)" +
           R"("draft":false,"assets":[)" + elenco + "]}";
}

// --- repository address

TEST(BaseApi, DallIndirizzoDelRepository) {
    struct Caso {
        const char* nome;
        std::string repo;
        Risultato<std::string> atteso;
    };
    // The last two pieces of the path become owner and repository, and whatever precedes them
    // stays in front of "/api/v1/repos/".
    const std::string base = "https://server/api/v1/repos/utente/repo";
    const std::vector<Caso> casi = {
        {"plain", "https://server/utente/repo", base},
        {"spaces around", " \t https://server/utente/repo \n", base},
        {"trailing slashes", "https://server/utente/repo//", base},
        {".git", "https://server/utente/repo.git", base},
        {".git and a slash", "https://server/utente/repo.git/", base},
        {".git twice", "https://server/utente/repo.git.git", base},
        {"slash before .git stays", "https://server/utente/repo/.git", std::string("https://server/utente/api/v1/repos/repo/")},
        {"port and path prefix", "https://server:3000/git/utente/repo",
         std::string("https://server:3000/git/api/v1/repos/utente/repo")},
        {"plain http stays http", "http://server/utente/repo", std::string("http://server/api/v1/repos/utente/repo")},
        {"no scheme", "server/utente/repo", Errore{MESSAGGIO_URL_NON_VALIDO}},
        {"empty", "", Errore{MESSAGGIO_URL_NON_VALIDO}},
        {"blanks only", "   ", Errore{MESSAGGIO_URL_NON_VALIDO}},
        {"too few pieces", "https://server/repo", Errore{MESSAGGIO_URL_INCOMPLETO}},
        {"host only", "https://server", Errore{MESSAGGIO_URL_INCOMPLETO}},
        {"host and slashes", "https://server///", Errore{MESSAGGIO_URL_INCOMPLETO}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const Risultato<std::string> r = base_api(c.repo);
        // Both sides must agree on success or failure before either is opened; a mismatch ends the
        // test here and prints whichever text the result holds.
        ASSERT_EQ(r.ok(), c.atteso.ok()) << (r ? r.valore() : r.errore());
        if (r) EXPECT_EQ(r.valore(), c.atteso.valore());
        else EXPECT_EQ(r.errore(), c.atteso.errore());
    }
}

TEST(IndirizzoAmmesso, SoloHttpsOHttpVersoQuestoComputer) {
    struct Caso {
        std::string indirizzo;
        bool ammesso;
    };
    const std::vector<Caso> casi = {
        {"https://codice.example/a", true},
        {"HTTPS://codice.example/a", true},
        {"http://codice.example/a", false},
        {"http://127.0.0.1:8080/a", true},
        {"http://localhost/a", true},
        {"http://LOCALHOST:1", true},
        {"http://[::1]:8080/a", true},
        {"http://127.0.0.1@codice.example/a", false},  // the host is after the "@"
        {"http://127.0.0.1.codice.example/a", false},
        {"http://127.0.0.1:80x/a", false},
        {"http://127.0.0.2/a", false},
        {"ftp://127.0.0.1/a", false},
        {"file:///etc/passwd", false},
        {"codice.example/a", false},
        {"", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.indirizzo);
        EXPECT_EQ(indirizzo_ammesso(c.indirizzo), c.ammesso);
    }
}

// --- versions

TEST(Versioni, Analisi) {
    struct Caso {
        std::string testo;
        std::vector<std::uint64_t> parti;
    };
    // Blanks around the text and any leading "v" or "V" are dropped, the rest is cut at the first
    // "-" or "+" and split at the dots. A piece that is not a plain number counts as 0 and keeps
    // its place, and the result has at least one part. So "1.-2" is cut to "1.", whose pieces "1"
    // and "" give {1, 0}, and "+1.2" is cut to nothing and gives {0}. A number beyond 64 bits
    // becomes 0 rather than the largest value.
    const std::vector<Caso> casi = {
        {"1.4.0", {1, 4, 0}},
        {"v1.5.0-beta", {1, 5, 0}},
        {"vV1.2", {1, 2}},
        {"  v2.0  ", {2, 0}},
        {"1..2", {1, 0, 2}},
        {"", {0}},
        {"v", {0}},
        {"1.4+build.7", {1, 4}},
        {"1.x.3", {1, 0, 3}},
        {"1.-2", {1, 0}},
        {"1. 2", {1, 0}},
        {"release-5", {0}},
        {"18446744073709551615.1", {18446744073709551615ull, 1}},
        {"18446744073709551616.1", {0, 1}},  // too large for 64 bits
        {"+1.2", {0}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(analizza_versione(c.testo), c.parti);
    }
}

TEST(Versioni, PiuRecenteDi140) {
    struct Caso {
        std::string versione;
        bool piu_recente;
    };
    const std::vector<Caso> casi = {
        {"v1.4.0", false}, {"V1.4.0", false}, {"1.4", false}, {"1.4.0-rc1", false}, {"1.4.0.0", false},
        {"1.3.9", false},  {"0.99", false},   {"release-5", false}, {"", false},
        {"1.4.1", true},   {"v1.10", true},   {"1.4.0.1", true},   {"2", true}, {"1.5.0-beta", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.versione);
        EXPECT_EQ(piu_recente(c.versione, "1.4.0"), c.piu_recente);
    }
    // Uses the constant rather than a written number, so the check stays valid when the version
    // changes.
    EXPECT_FALSE(versione_piu_recente(VERSIONE)) << "the program is not newer than itself";
}

// --- the API's answer

TEST(ApiRelease, CampiEForme) {
    // Both accepted cases carry the same tag and the same asset, one as an object and one as an
    // array, so a single set of checks serves them.
    const std::string asset = R"({"name":"a","browser_download_url":"https://r/a","size":5})";
    struct Caso {
        const char* nome;
        std::string testo;
        std::optional<std::string> errore;  // a part of the reader's text; none: read
    };
    // A record may come as an object or as an array in field order: tag_name, body, html_url,
    // assets for a release, and name, address, size for an asset. Unknown keys are skipped, yet a
    // repeated one is still an error. A null field is reported as a wrong type, not as missing. In
    // ["v2","b","u"] the fourth element is absent, hence "invalid length 3".
    const std::vector<Caso> casi = {
        {"object with other keys", R"({"id":1,"tag_name":"v2","body":"b","html_url":"u","assets":[)" + asset + "]}",
         std::nullopt},
        {"arrays in field order", R"(["v2","b","u",[["a","https://r/a",5]]])", std::nullopt},
        {"missing body", R"({"tag_name":"v2","html_url":"u","assets":[]})", "missing field `body`"},
        {"null body", R"({"tag_name":"v2","body":null,"html_url":"u","assets":[]})", "invalid type: null"},
        {"repeated key", R"({"tag_name":"v2","tag_name":"v3","body":"","html_url":"u","assets":[]})",
         "duplicate field `tag_name`"},
        {"repeated unknown key", R"({"x":1,"x":2,"tag_name":"v2","body":"","html_url":"u","assets":[]})",
         "duplicate field `x`"},
        {"text after the value", R"({"tag_name":"v2","body":"","html_url":"u","assets":[]} x)", "at line 1"},
        {"short array", R"(["v2","b","u"])", "invalid length 3, expected struct ApiRelease with 4 elements"},
        {"long array", R"(["v2","b","u",[],1])", "struct ApiRelease"},
        {"not a record", R"("v2")", "expected struct ApiRelease"},
        {"asset without size", R"({"tag_name":"v2","body":"","html_url":"u","assets":[{"name":"a",)"
                               R"("browser_download_url":"x"}]})",
         "missing field `size`"},
        {"negative size", R"({"tag_name":"v2","body":"","html_url":"u","assets":[["a","x",-1]]})", "u64"},
        {"asset not a record", R"({"tag_name":"v2","body":"","html_url":"u","assets":[5]})",
         "expected struct ApiAsset"},
        {"assets not an array", R"({"tag_name":"v2","body":"","html_url":"u","assets":{}})", "a sequence"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const Risultato<ApiRelease> r = leggi_api_release(c.testo);
        if (!c.errore) {
            ASSERT_TRUE(r.ok()) << r.errore();
            EXPECT_EQ(r.valore().tag_name, "v2");
            // The count must be an ASSERT, because the next lines index the first asset.
            ASSERT_EQ(r.valore().assets.size(), 1u);
            EXPECT_EQ(r.valore().assets[0].browser_download_url, "https://r/a");
            EXPECT_EQ(r.valore().assets[0].size, 5u);
            continue;
        }
        ASSERT_FALSE(r.ok());
        // A part of the text is looked for, so the cases do not depend on the exact column
        // reported.
        EXPECT_NE(r.errore().find(*c.errore), std::string::npos) << r.errore();
        // Each failure must also carry its position, whatever its kind.
        EXPECT_NE(r.errore().find(" at line "), std::string::npos) << r.errore();
    }
}

// --- the check against a release server

class ControlloRelease : public ::testing::Test {
protected:
    // Runs before the first fixture is constructed, which the members need: `server` and the
    // constructor read the certificates through this pointer. One set serves all tests of the
    // suite.
    static void SetUpTestSuite() { certificati = new prova::CertificatiProva; }
    static void TearDownTestSuite() {
        delete certificati;
        certificati = nullptr;
    }

    // Makes the check accept the server's certificate; a configuration without it fails, as the
    // "certificate not trusted" case shows.
    ControlloRelease() { configurazione.file_ca = certificati->ca(); }

    // The server answers the latest release and the repository itself.
    void rispondi(ServerProva::Gestore ultima, ServerProva::Gestore repository = {}) {
        // The handlers are captured by value because the server calls them after this function has
        // returned. The two paths must match the owner and name that `repo` appends.
        server.gestisci([=](const httplib::Request& q, httplib::Response& r) {
            // A target other than the two, or a repository without a handler, gets a 404, so a
            // case that leaves `repository` empty describes a server where the repository does not
            // exist.
            if (q.path == "/api/v1/repos/ditta/mappa/releases/latest") ultima(q, r);
            else if (q.path == "/api/v1/repos/ditta/mappa" && repository) repository(q, r);
            else r.status = 404;
        });
    }

    // The returned handler owns its copies of code and body and can be stored in a table of cases.
    static ServerProva::Gestore stato(int codice, std::string corpo = "{}") {
        return [=](const httplib::Request&, httplib::Response& r) {
            r.status = codice;
            r.set_content(corpo, "application/json");
        };
    }

    Risultato<EsitoControllo> controlla() { return controlla_release(repo(), configurazione); }
    std::string repo() const { return server.base() + "/ditta/mappa"; }

    static prova::CertificatiProva* certificati;
    // Initialised for every test, so each one starts with its own server and an empty list of
    // requests.
    ServerProva server{certificati->certificato(), certificati->chiave()};
    ConfigurazioneAggiornamenti configurazione;
};

prova::CertificatiProva* ControlloRelease::certificati = nullptr;

TEST_F(ControlloRelease, Esiti) {
    const std::string programma = asset_json(ASSET, "https://r/programma", 1234);
    const std::string sha256 = asset_json(ASSET + ".sha256", "https://r/programma.sha256", 64);
    std::string tutto_maiuscolo;
    // Asset names must match whatever the letter case; this spelling differs from ASSET in every
    // lower-case letter.
    for (char c : ASSET) tutto_maiuscolo += ascii::maiuscola(c);
    // One byte over the limit: 5 * 1024 * 1024 = 5242880, so the body has 5242881 bytes.
    std::string oltre_5_mib(LIMITE_RISPOSTA_RELEASE + 1, ' ');
    // Two characters replace two, so the length stays. The body is a JSON object followed by
    // blanks, and the expected error is the one about size, not a missing field.
    oltre_5_mib.replace(0, 2, "{}");

    struct Caso {
        const char* nome;
        ServerProva::Gestore ultima;
        ServerProva::Gestore repository;
        std::string atteso;  // as `descrivi` gives it
    };
    // The expected texts require the version compared against to be at least 1.4.0 and below
    // 1.5.0; raising it beyond that means changing these cases. The shown version loses its "v"
    // but keeps a suffix. The program asset is required before versions are compared, so v1.4.0
    // without it is an error, not "aggiornato". A 404 on the latest release is ambiguous: it means
    // no release when the repository answers 200, and not found when that request fails with 404
    // or 500. A 204 is an error although it belongs to the success codes.
    const std::vector<Caso> casi = {
        {"newer, with checksum", stato(200, release_json("v1.5.0", {programma, sha256})), {},
         "disponibile 1.5.0 da https://r/programma (1234 byte), sha256 https://r/programma.sha256, pagina "
         "https://r/p, note Novità"},
        {"newer, no checksum", stato(200, release_json("1.5.0", {programma})), {},
         "disponibile 1.5.0 da https://r/programma (1234 byte), sha256 -, pagina https://r/p, note Novità"},
        {"first matching asset taken",
         stato(200, release_json("v2", {sha256, asset_json(tutto_maiuscolo, "https://r/primo", 1), programma})),
         {}, "disponibile 2 da https://r/primo (1 byte), sha256 https://r/programma.sha256, pagina https://r/p, "
             "note Novità"},
        {"same version", stato(200, release_json("v1.4.0", {programma})), {}, "aggiornato 1.4.0"},
        {"upper-case asset name", stato(200, release_json("V1.4", {asset_json(tutto_maiuscolo, "u", 1)})), {},
         "aggiornato 1.4"},
        {"older, with a suffix", stato(200, release_json("1.4.0-rc1", {programma})), {}, "aggiornato 1.4.0-rc1"},
        {"no program asset, not newer", stato(200, release_json("v1.4.0", {sha256})), {},
         "errore: La release v1.4.0 non contiene «" + ASSET + "»"},
        {"asset of another platform", stato(200, release_json("v9", {asset_json(ASSET + ".zip", "u", 1)})), {},
         "errore: La release v9 non contiene «" + ASSET + "»"},
        {"401", stato(401), {}, std::string("errore: ") + MESSAGGIO_NON_PUBBLICO},
        {"403", stato(403), {}, std::string("errore: ") + MESSAGGIO_NON_PUBBLICO},
        {"404, repository there", stato(404), stato(200), "nessuna release"},
        {"404, repository 404 too", stato(404), stato(404), std::string("errore: ") + MESSAGGIO_NON_TROVATO},
        {"404, repository 500", stato(404), stato(500), std::string("errore: ") + MESSAGGIO_NON_TROVATO},
        {"500", stato(500), {}, "errore: Il server ha risposto con errore 500"},
        {"204", stato(204, ""), {}, "errore: Il server ha risposto con errore 204"},
        {"not UTF-8", stato(200, "{\"tag_name\":\"v\xff\"}"), {}, "errore: la risposta del server non è testo UTF-8"},
        {"over 5 MiB", stato(200, oltre_5_mib), {}, "errore: risposta oltre il limite di 5242880 byte"},
        {"not a release", stato(200, "[]"), {},
         "errore: Risposta non valida: invalid length 0, expected struct ApiRelease with 4 elements at line 1 "
         "column 2"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The same server runs through all cases; just its answers are exchanged.
        rispondi(c.ultima, c.repository);
        EXPECT_EQ(descrivi(controlla()), c.atteso);
    }
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(server.richieste().empty());
    // The list spans all cases, so the header is checked on the second request after a 404 as
    // well.
    for (const prova::RichiestaVista& vista : server.richieste())
        EXPECT_EQ(vista.intestazione("User-Agent"), USER_AGENT);
}

TEST_F(ControlloRelease, RepositoryChiestoSoloDopoUn404) {
    // The repository would answer 200 if asked, so a count of one shows that it was not.
    rispondi(stato(200, release_json("v1.4.0", {asset_json(ASSET, "u", 1)})), stato(200));
    (void)controlla();
    ASSERT_EQ(server.numero_richieste(), 1u);
    EXPECT_EQ(server.richieste()[0].target, "/api/v1/repos/ditta/mappa/releases/latest");

    rispondi(stato(404), stato(200));
    (void)controlla();
    // The count runs on across both checks: one request from the first, then latest release and
    // repository from the second, 1 + 2 = 3.
    ASSERT_EQ(server.numero_richieste(), 3u);
    EXPECT_EQ(server.richieste()[2].target, "/api/v1/repos/ditta/mappa");
}

TEST_F(ControlloRelease, RepositoryCheNonRispondeDopoUn404) {
    // Far below the 5 s given to the handler's wait, so the check gives up first. Had it received
    // the 200, the outcome would read "nessuna release".
    configurazione.limite_controllo = 300ms;
    rispondi(stato(404), [this](const httplib::Request&, httplib::Response& r) {
        server.attendi_chiusura(5s);
        r.status = 200;
    });
    EXPECT_EQ(descrivi(controlla()), std::string("errore: ") + MESSAGGIO_NON_TROVATO);
}

TEST_F(ControlloRelease, FallimentiDelTrasporto) {
    prova::PortaChiusa chiusa;
    ServerProva in_chiaro;
    // A valid, newer release with the right asset: if the redirect were followed, the check would
    // succeed and the case would fail visibly.
    in_chiaro.rispondi(200, release_json("v9", {asset_json(ASSET, "u", 1)}));
    // The handler refers to the local `in_chiaro` but is stored in the fixture's server, so no
    // request may reach that server once this test body has ended.
    rispondi([&](const httplib::Request&, httplib::Response& r) {
        r.set_redirect(in_chiaro.base() + "/api/v1/repos/ditta/mappa/releases/latest");
    });
    ConfigurazioneAggiornamenti senza_ca;

    struct Caso {
        const char* nome;
        std::string repo;
        // A reference, so both configurations must outlive the table; they are declared before it
        // or belong to the fixture.
        const ConfigurazioneAggiornamenti& configurazione;
    };
    const std::vector<Caso> casi = {
        {"nobody listens", chiusa.base("https") + "/ditta/mappa", configurazione},
        {"redirect to http", repo(), configurazione},
        {"certificate not trusted", repo(), senza_ca},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const Risultato<EsitoControllo> esito = controlla_release(c.repo, c.configurazione);
        ASSERT_FALSE(esito.ok()) << descrivi(esito);
        // Just the fixed beginning is compared, since the rest differs with the cause.
        EXPECT_TRUE(esito.errore().starts_with("Server aggiornamenti non raggiungibile: ")) << esito.errore();
    }
    EXPECT_EQ(in_chiaro.numero_richieste(), 0u) << "nothing is asked over plain http";
}

TEST_F(ControlloRelease, IndirizzoInChiaroSoloVersoQuestoComputer) {
    ServerProva in_chiaro;
    in_chiaro.rispondi(200, release_json("v1.4.0", {asset_json(ASSET, "u", 1)}));
    EXPECT_EQ(descrivi(controlla_release(in_chiaro.base() + "/ditta/mappa", configurazione)), "aggiornato 1.4.0");
    EXPECT_EQ(descrivi(controlla_release("http://codice.example/ditta/mappa", configurazione)),
              std::string("errore: ") + MESSAGGIO_URL_NON_HTTPS);

    // Plain http follows no redirect, not even to this computer.
    in_chiaro.gestisci([&](const httplib::Request&, httplib::Response& r) { r.set_redirect(server.base() + "/x"); });
    // The redirect comes back as an ordinary status, and 302 is reported like any other unexpected
    // code.
    EXPECT_EQ(descrivi(controlla_release(in_chiaro.base() + "/ditta/mappa", configurazione)),
              "errore: Il server ha risposto con errore 302");
    // The redirect pointed to the HTTPS server whose certificate this configuration accepts, so
    // following it would have left a request here.
    EXPECT_EQ(server.numero_richieste(), 0u);
}

TEST_F(ControlloRelease, IlLavoratoreInviaUnSoloMessaggioPoiChiedeUnFotogramma) {
    rispondi(stato(200, release_json("v1.4.0", {asset_json(ASSET, "u", 1)})));
    auto gui = std::make_shared<prova::GuiFinta>();
    auto [tx, rx] = CanaleAggiornamento::crea();
    // Called directly on this thread, and the message is expected in the channel as soon as it
    // returns. The blanks, ".git" and slash show that the address is cleaned on this path too.
    cerca_aggiornamento("  " + repo() + ".git/ ", std::move(tx), gui, configurazione);

    std::optional<MessaggioAggiornamento> messaggio = rx.prova_ricevere();
    ASSERT_TRUE(messaggio);
    // `get_if` gives null when the message is of another kind, which the next line turns into a
    // failure instead of an exception.
    const auto* fine = std::get_if<FineControllo>(&*messaggio);
    ASSERT_TRUE(fine);
    EXPECT_EQ(descrivi(fine->esito), "aggiornato 1.4.0");
    // Nothing follows the single message, and the channel then counts as closed because the sender
    // moved into the worker is gone.
    EXPECT_FALSE(rx.prova_ricevere());
    EXPECT_TRUE(rx.chiuso());
    EXPECT_EQ(gui->ridisegni.load(), 1);

    // A receiver dropped meanwhile: the worker still ends and asks for a frame.
    auto [tx2, rx2] = CanaleAggiornamento::crea();
    { auto perso = std::move(rx2); }
    // The receiver was moved into `perso` and destroyed at the end of its block, so this send has
    // no one to reach.
    cerca_aggiornamento(repo(), std::move(tx2), gui, configurazione);
    EXPECT_EQ(gui->ridisegni.load(), 2);
}

}  // namespace
}  // namespace carvesta
