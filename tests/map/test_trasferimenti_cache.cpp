// The HTTP disk cache against a server on 127.0.0.1, on a clock the test
// moves: what is served without asking, what is revalidated and how, what
// is stored, entries shared by clients, damaged entries, the size bound.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "map/trasferimenti_cache.hpp"
#include "rete/server_prova.hpp"

namespace carvesta::cache_http {
namespace {

using namespace std::chrono_literals;
using prova::ServerProva;

const Istante T0 = Istante(std::chrono::sys_days(std::chrono::year(2025) / 3 / 10)) + 8h;

using Campi = std::vector<std::pair<std::string, std::string>>;

// The clock both the server's Date and the cache read.
struct Orologio {
    // Atomic because the server's handler reads the time while the test's own thread runs the
    // client and moves the clock. The count is in seconds, the same unit adesso() turns back into
    // an Istante.
    std::atomic<std::int64_t> secondi{T0.time_since_epoch().count()};
    Istante adesso() const { return Istante(std::chrono::seconds(secondi.load())); }
    void avanza(std::chrono::seconds s) { secondi += s.count(); }
    // The returned function keeps a pointer to this object, so the clock must outlive each cache
    // built on it and must not be moved. The fixture holds it as a member for that reason.
    cache_http::Orologio funzione() {
        return [this] { return adesso(); };
    }
};

// Turns either outcome into text for the assertion messages, so a failed request shows its error
// and an unexpected answer its status and body.
std::string descrivi(const Risultato<RispostaRete, http::ErroreHttp>& e) {
    if (!e) return "errore: " + e.errore_completo().testo;
    return std::to_string(e.valore().stato) + " " + e.valore().corpo;
}

// One GET through the cache, driven until it ends.
Risultato<RispostaRete, http::ErroreHttp> prendi(TrasferimentiCache& t, const std::string& url) {
    // The id 7 is arbitrary. It only has to match the one looked for below, among whatever
    // transfers esegui() reports as finished.
    t.aggiungi(7, url);
    // The deadline runs on the real steady clock. The test's clock stands still unless avanza() is
    // called, so a limit measured on it would not expire.
    const auto fine = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < fine) {
        for (auto& f : t.esegui(100ms))
            if (f.id == 7) return std::move(f.esito);
    }
    // A time-out becomes an ordinary error value, so the caller's ASSERT_TRUE fails and prints
    // this text instead of the test hanging.
    return http::ErroreHttp{http::TipoErrore::Richiesta, "nessuna risposta entro 10 s"};
}

// The error_code overload makes a folder that does not exist give an empty list instead of an
// exception. The table test needs this: it deletes the cache folder and then expects zero entries
// for answers that are not stored.
std::vector<std::string> entrate(const std::string& cartella) {
    std::vector<std::string> nomi;
    std::error_code e;
    for (const auto& f : std::filesystem::directory_iterator(cartella, e)) nomi.push_back(f.path().filename().string());
    return nomi;
}

// Gives each test a temporary folder, a movable clock and a server of its own. Clients made by
// client() share the folder and the clock but no memory, so what one learns from another can only
// come through the files on disk. A typical test sets the answer with servi(), fetches with
// prendi(), moves the clock, fetches again, and then counts the requests the server saw.
class TrasferimentiCacheTest : public ::testing::Test {
protected:
    TrasferimentiCache client() {
        http::Configurazione c;
        c.user_agent = "CarvestaLavori/1.4.0";
        return TrasferimentiCache(c, {cartella_, orologio_.funzione()}, 6);
    }
    std::string url(const std::string& percorso = "/12/2138/1462.jpeg") const { return server_.base() + percorso; }
    std::string cartella() const { return cartella_; }

    // Answers 200 with `corpo` and the fields, dated by the test's clock
    // (`{data}` in a value is that date, `{data-5h}` five hours before, ...);
    // a conditional request that names the validator gets a 304.
    void servi(int stato, Campi campi, std::string corpo = "tile") {
        // The status, fields and body are captured by value because the handler runs long after
        // servi() has returned. Calling servi() again puts a new handler in place, which is how a
        // test changes the server's answer between two requests.
        server_.gestisci([this, stato, campi, corpo](const httplib::Request& q, httplib::Response& r) {
            const Istante ora = orologio_.adesso();
            r.set_header("Date", scrivi_data_http(ora));
            // Taken by copy: the placeholders are replaced in `valore`, while the captured fields
            // must keep them for the next request, which will have another date.
            for (auto [nome, valore] : campi) {
                for (auto [segno, scarto] : std::vector<std::pair<std::string, std::chrono::seconds>>{
                         {"{data}", 0s}, {"{data-5h}", -5h}, {"{data+100}", 100s}}) {
                    // The search includes the closing brace, so "{data}" does not match inside
                    // "{data-5h}" or "{data+100}". One occurrence of each placeholder is replaced
                    // in a value.
                    if (const auto p = valore.find(segno); p != std::string::npos)
                        valore.replace(p, segno.size(), scrivi_data_http(ora + scarto));
                }
                r.set_header(nome, valore);
            }
            // The tag has to be exactly "v1", quotes included. If-Modified-Since counts by its
            // presence alone, its date is not compared.
            const bool valida = (q.has_header("If-None-Match") && q.get_header_value("If-None-Match") == "\"v1\"") ||
                                q.has_header("If-Modified-Since");
            // Only a 200 can turn into a 304. A test that serves 500 gets its 500 even when the
            // request is conditional.
            r.status = valida && stato == 200 ? 304 : stato;
            // A 304 goes out without a body, so a client that still returns one must have taken it
            // from its stored entry.
            if (r.status != 304) r.set_content(corpo, "image/jpeg");
        });
    }

    // The order of these members matters. cartella_ is built from radice_, so radice_ has to come
    // first, and server_ comes last so that it is destroyed before the clock its handler reads.
    prova::CartellaTemporanea radice_;
    std::string cartella_ = radice_.file("cache/tiles");
    Orologio orologio_;
    ServerProva server_;
};

TEST_F(TrasferimentiCacheTest, SecondaRichiestaSecondoLeRegole) {
    struct Caso {
        std::string nome;
        int stato;
        Campi campi;
        std::chrono::seconds dopo;        // between the first and the second request
        bool chiede_ancora;               // the second request reaches the server
        std::string condizionale;         // which conditional field it carries
        bool conservata;                  // an entry is on disk after the first answer
    };
    // Each row is two requests for one address, `dopo` apart. Age adds to the time spent in the
    // cache: 80 + 30 = 110 s is past a max-age of 100, while 80 + 10 = 90 s is within it. With
    // only a Last-Modified five hours old, a tenth of that age is 30 minutes, so 20 minutes later
    // the entry is fresh and 40 minutes later it is revalidated. Rows with a wait of 0 s that
    // still ask again show that age is not the cause.
    const std::vector<Caso> casi = {
        {"fresca per max-age", 200, {{"Cache-Control", "max-age=60"}}, 30s, false, "", true},
        {"scaduta con ETag: 304 e il corpo salvato", 200, {{"Cache-Control", "max-age=60"}, {"ETag", "\"v1\""}}, 90s,
         true, "If-None-Match", true},
        {"fresca per Expires meno Date", 200, {{"Expires", "{data+100}"}}, 50s, false, "", true},
        {"scaduta per Expires", 200, {{"Expires", "{data+100}"}}, 150s, true, "", true},
        {"Age conta nell'eta", 200, {{"Cache-Control", "max-age=100"}, {"Age", "80"}}, 30s, true, "", true},
        {"Age entro la freschezza", 200, {{"Cache-Control", "max-age=100"}, {"Age", "80"}}, 10s, false, "", true},
        {"no-store non si conserva", 200, {{"Cache-Control", "no-store, max-age=600"}}, 0s, true, "", false},
        {"no-cache rivalida sempre", 200, {{"Cache-Control", "no-cache, max-age=600"}, {"ETag", "\"v1\""}}, 0s, true,
         "If-None-Match", true},
        {"Last-Modified: fresca un decimo del tempo", 200, {{"Last-Modified", "{data-5h}"}}, 20min, false, "", true},
        {"Last-Modified: poi rivalida", 200, {{"Last-Modified", "{data-5h}"}}, 40min, true, "If-Modified-Since",
         true},
        {"Vary: * mai riusata", 200, {{"Cache-Control", "max-age=600"}, {"Vary", "*"}}, 0s, true, "", false},
        {"404 non si conserva", 404, {{"Cache-Control", "max-age=600"}}, 0s, true, "", false},
        {"500 non si conserva", 500, {{"Cache-Control", "max-age=600"}}, 0s, true, "", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The rows share one folder and one address, so an entry left by the row before would
        // answer this row's first request.
        std::filesystem::remove_all(cartella());
        // The server's list of requests grows over the whole test. This is the index where the
        // current row's requests begin.
        const std::size_t prima = server_.numero_richieste();
        servi(c.stato, c.campi);
        TrasferimentiCache t = client();

        const auto primo = prendi(t, url());
        ASSERT_TRUE(primo) << descrivi(primo);
        EXPECT_EQ(primo.valore().stato, c.stato);
        EXPECT_EQ(primo.valore().corpo, "tile");
        EXPECT_EQ(entrate(cartella()).size(), c.conservata ? 1u : 0u);

        orologio_.avanza(c.dopo);
        const auto secondo = prendi(t, url());
        ASSERT_TRUE(secondo) << descrivi(secondo);
        // When the server answered 304, the caller must still see 200 and the stored body: the
        // revalidation stays inside the cache.
        EXPECT_EQ(secondo.valore().stato, c.stato);
        EXPECT_EQ(secondo.valore().corpo, "tile");

        const auto viste = server_.richieste();
        // An ASSERT, because the lines below index viste[prima + 1], which exists only if the
        // second request was made.
        ASSERT_EQ(viste.size() - prima, c.chiede_ancora ? 2u : 1u);
        EXPECT_EQ(viste[prima].intestazione("User-Agent"), "CarvestaLavori/1.4.0");
        // Nothing is stored yet, so the first request has no validator to send.
        EXPECT_FALSE(viste[prima].intestazioni.count("If-None-Match") || viste[prima].intestazioni.count("If-Modified-Since"));
        if (c.chiede_ancora) {
            const auto& seconda = viste[prima + 1];
            // An empty `condizionale` requires both fields to be absent: an expired entry without
            // a validator is fetched again with a plain GET.
            EXPECT_EQ(seconda.intestazioni.count("If-None-Match"), c.condizionale == "If-None-Match" ? 1u : 0u);
            EXPECT_EQ(seconda.intestazioni.count("If-Modified-Since"), c.condizionale == "If-Modified-Since" ? 1u : 0u);
        }
    }
}

TEST_F(TrasferimentiCacheTest, Un304RinfrescaLaVoceSalvata) {
    servi(200, {{"Cache-Control", "max-age=60"}, {"ETag", "\"v1\""}});
    TrasferimentiCache t = client();
    ASSERT_TRUE(prendi(t, url()));
    orologio_.avanza(90s);
    // The 304 brings a longer max-age: the refreshed entry is fresh for it.
    servi(200, {{"Cache-Control", "max-age=3600"}, {"ETag", "\"v1\""}}, "non inviato");
    // The tag still matches, so the handler answers 304 and leaves "non inviato" out. The body can
    // only be the one stored by the first request.
    const auto rivalidata = prendi(t, url());
    ASSERT_TRUE(rivalidata) << descrivi(rivalidata);
    EXPECT_EQ(rivalidata.valore().corpo, "tile");
    EXPECT_EQ(server_.numero_richieste(), 2u);

    // 1800 s is far past the original 60 s but within the new 3600 s. The count stays at 2 only if
    // the fields of the 304 replaced the stored ones.
    orologio_.avanza(1800s);
    const auto fresca = prendi(t, url());
    ASSERT_TRUE(fresca) << descrivi(fresca);
    EXPECT_EQ(fresca.valore().corpo, "tile");
    EXPECT_EQ(server_.numero_richieste(), 2u);
}

TEST_F(TrasferimentiCacheTest, Un304CheNonValidaNullaFaChiedereSenzaCondizioni) {
    servi(200, {{"Cache-Control", "max-age=60"}, {"ETag", "\"v1\""}}, "vecchio");
    TrasferimentiCache t = client();
    ASSERT_TRUE(prendi(t, url()));
    orologio_.avanza(90s);
    // A 304 for another tag validates nothing stored; a 304 to an
    // unconditional request is an answer like any other, not a loop.
    server_.gestisci([](const httplib::Request& q, httplib::Response& r) {
        r.status = 304;
        r.set_header("ETag", q.has_header("If-None-Match") ? "\"v2\"" : "\"v3\"");
    });
    const auto r = prendi(t, url());
    ASSERT_TRUE(r) << descrivi(r);
    // The first 304 names "v2" while the entry holds "v1", so the cache asks once more without a
    // condition. That answer is a 304 too, and it goes to the caller as it is.
    EXPECT_EQ(r.valore().stato, 304);
    const auto viste = server_.richieste();
    ASSERT_EQ(viste.size(), 3u);
    EXPECT_EQ(viste[1].intestazione("If-None-Match"), "\"v1\"");
    EXPECT_FALSE(viste[2].intestazioni.count("If-None-Match"));
    // The old entry is gone as well, so "vecchio" cannot come back on a later request.
    EXPECT_FALSE(t.deposito().leggi(url()));
}

TEST_F(TrasferimentiCacheTest, LaVoceScadutaStaAlPostoDiUnErroreSoloSePermesso) {
    struct Caso {
        std::string nome;
        std::string cache_control;
        int atteso;
    };
    // After 120 s both entries are 60 s past their life when the server fails. Without
    // must-revalidate the stored 200 stands in for the failure; with it the caller gets the 500.
    const std::vector<Caso> casi = {
        {"senza must-revalidate", "max-age=60", 200},
        {"con must-revalidate", "max-age=60, must-revalidate", 500},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        std::filesystem::remove_all(cartella());
        servi(200, {{"Cache-Control", c.cache_control}});
        TrasferimentiCache t = client();
        ASSERT_TRUE(prendi(t, url()));
        orologio_.avanza(120s);
        servi(500, {});
        const auto dopo = prendi(t, url());
        ASSERT_TRUE(dopo) << descrivi(dopo);
        EXPECT_EQ(dopo.valore().stato, c.atteso);
    }
}

TEST_F(TrasferimentiCacheTest, UnaVoceSiRileggeDaUnNuovoClient) {
    servi(200, {{"Cache-Control", "max-age=600"}}, "dal primo");
    {
        // The inner scope destroys the first client before the second is made, so the second has
        // only the folder to read from.
        TrasferimentiCache primo = client();
        ASSERT_TRUE(prendi(primo, url()));
    }
    orologio_.avanza(300s);
    TrasferimentiCache secondo = client();
    const auto letta = prendi(secondo, url());
    ASSERT_TRUE(letta) << descrivi(letta);
    EXPECT_EQ(letta.valore().corpo, "dal primo");
    // 300 s of the 600 s have passed, so the entry is fresh and the server has seen nothing but
    // the first client's request.
    EXPECT_EQ(server_.numero_richieste(), 1u);
}

TEST_F(TrasferimentiCacheTest, UnaVoceGuastaNonCE) {
    servi(200, {{"Cache-Control", "max-age=600"}}, "nuovo");
    TrasferimentiCache t = client();
    ASSERT_TRUE(prendi(t, url()));
    const std::string file = t.deposito().percorso_voce(url());
    // The stream is a temporary, closed at the end of this statement, so the damage is on disk
    // before the next request reads the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "CVHC e poi niente di sensato";

    const auto letta = prendi(t, url());
    ASSERT_TRUE(letta) << descrivi(letta);
    EXPECT_EQ(letta.valore().corpo, "nuovo");
    // The clock has not moved and the entry would be fresh for 600 s. The second request therefore
    // comes from the damage alone: an unreadable entry counts as an absent one.
    EXPECT_EQ(server_.numero_richieste(), 2u);
    // Written anew over the damaged file.
    ASSERT_TRUE(t.deposito().leggi(url()));
    EXPECT_EQ(t.deposito().leggi(url())->corpo, "nuovo");
}

TEST_F(TrasferimentiCacheTest, DueClientCheScrivonoLaStessaVoceNeLascianoUnaValida) {
    // Both requests are held until both have arrived, then answered with
    // bodies of their own, so the two writes meet.
    std::mutex m;
    std::condition_variable cv;
    int arrivate = 0;
    std::atomic<int> numero{0};
    server_.gestisci([&](const httplib::Request&, httplib::Response& r) {
        {
            std::unique_lock blocco(m);
            ++arrivate;
            cv.notify_all();
            // Waiting releases the mutex, which lets the other handler in to raise the count. The
            // 5 s limit keeps the server from blocking for good if the second request does not
            // arrive.
            cv.wait_for(blocco, 5s, [&] { return arrivate >= 2; });
        }
        r.set_header("Cache-Control", "max-age=600");
        // The atomic counter gives 'a' to one request and 'b' to the other without the lock. A
        // body of one repeated letter makes a mix of the two writes show in the comparison below.
        r.set_content(std::string(200'000, numero++ == 0 ? 'a' : 'b'), "image/png");
    });
    std::vector<std::string> corpi(2);
    std::vector<std::thread> fili;
    for (int i = 0; i < 2; ++i)
        fili.emplace_back([&, i] {
            // Each thread has a client of its own, so the two meet only in the cache folder.
            TrasferimentiCache t = client();
            auto r = prendi(t, url());
            // Each thread writes a different element, so no lock is needed. A failed request
            // leaves its element empty, which the size checks after the join report.
            if (r) corpi[i] = r.valore().corpo;
        });
    for (auto& f : fili) f.join();
    ASSERT_EQ(corpi[0].size(), 200'000u);
    ASSERT_EQ(corpi[1].size(), 200'000u);
    EXPECT_NE(corpi[0], corpi[1]);

    // Exactly one file, named after the SHA-256 of the address: neither writer may leave a
    // temporary file beside it.
    EXPECT_EQ(entrate(cartella()), std::vector<std::string>{sha256_esadecimale(url())});
    const auto voce = DepositoCache(cartella()).leggi(url());
    ASSERT_TRUE(voce);
    // Either writer may win, but the body has to be whole.
    EXPECT_TRUE(voce->corpo == corpi[0] || voce->corpo == corpi[1]);
}

TEST_F(TrasferimentiCacheTest, IlLimiteDellaCartellaAlPiuUnaVoltaAlMinuto) {
    servi(200, {{"Cache-Control", "max-age=600"}});
    http::Configurazione c;
    // A bound of nothing: each check empties the folder.
    TrasferimentiCache t(c, {cartella(), orologio_.funzione(), 0}, 6);
    ASSERT_TRUE(prendi(t, url("/a")));
    EXPECT_EQ(entrate(cartella()).size(), 0u);  // the first write is checked at once
    orologio_.avanza(30s);
    ASSERT_TRUE(prendi(t, url("/b")));
    // Only 30 s after the last check, this write goes unchecked, so the entry stays even though
    // the bound is zero.
    EXPECT_EQ(entrate(cartella()).size(), 1u);
    orologio_.avanza(31s);
    ASSERT_TRUE(prendi(t, url("/c")));
    // 30 + 31 = 61 s after the first check the next one is due. It removes the entry for /b left
    // from before as well as the one just written.
    EXPECT_EQ(entrate(cartella()).size(), 0u);
}

}  // namespace
}  // namespace carvesta::cache_http
