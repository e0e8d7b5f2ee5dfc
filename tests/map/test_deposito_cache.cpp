// The disk store of the HTTP cache: entries read back by another store,
// damaged files as misses, concurrent writers, the size bound.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "map/deposito_cache.hpp"
#include "piattaforma/file.hpp"

namespace carvesta::cache_http {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Exercises DepositoCache on real files, in a fresh folder for each fixture test. Entries come
// from one builder with fixed times and go to disk through the store, or as raw bytes when a
// damaged file is wanted. Reading them back through leggi shows what the store accepts, and
// listing the folder shows what it leaves behind. The last test sets file dates by hand and then
// applies the size bound.
const Istante T0 = Istante(std::chrono::sys_days(std::chrono::year(2025) / 3 / 10));

// The entry has an empty header value, quotes inside another and two times one second apart, so
// that a field lost or two fields swapped on disk breaks the equality.
VoceCache voce(const std::string& url, std::string corpo = "corpo") {
    return {url,
            200,
            {{"Date", scrivi_data_http(T0)}, {"ETag", "\"abc\""}, {"X-Vuoto", ""}},
            std::move(corpo),
            T0 - 1s,
            T0,
            {{"Accept-Encoding", "gzip"}}};
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read at once. It does not create the folder, which must exist.
void scrivi_grezzo(const std::string& percorso, const std::string& dati) {
    std::ofstream(percorso, std::ios::binary | std::ios::trunc) << dati;
}

// Directory order is unspecified, so callers compare the whole list only where one name is
// expected. A missing folder throws.
std::vector<std::string> file_in(const std::string& cartella) {
    std::vector<std::string> nomi;
    for (const auto& f : fs::directory_iterator(cartella)) nomi.push_back(f.path().filename().string());
    return nomi;
}

class DepositoCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a modifiable array and not a
        // pointer to a literal.
        char modello[] = "/tmp/test_deposito_cache_XXXXXX";
        radice_ = mkdtemp(modello);
        // Neither of these two levels is created here: the first write has to make both.
        cartella_ = radice_ + "/cache/tiles";
    }
    void TearDown() override { fs::remove_all(radice_); }

    std::string radice_;
    std::string cartella_;
};

// Entry files are named by this digest, so a change in its result would leave the entries already
// on disk unfindable.
TEST(Sha256, ValoreNoto) {
    EXPECT_EQ(sha256_esadecimale("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256_esadecimale(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST_F(DepositoCacheTest, UnaVoceScrittaSiRileggeDaUnAltroDeposito) {
    EXPECT_FALSE(fs::exists(cartella_));
    const std::string url = "https://wmts.example/1/2/3.jpeg";
    std::string corpo = "\xFF\xD8\xFF";
    // The zero byte is appended separately because inside the literal it would end the string. A
    // body handled as C text would be cut to three bytes here.
    corpo.push_back('\0');
    corpo += std::string(1000, 'x');
    const VoceCache v = voce(url, corpo);
    {
        const DepositoCache deposito(cartella_);
        // Reading before the folder exists is a plain miss.
        EXPECT_EQ(deposito.leggi(url), std::nullopt);
        ASSERT_TRUE(deposito.scrivi(v));
    }
    // The folder was made by the first write; the file is named by the URL's digest.
    EXPECT_EQ(file_in(cartella_), std::vector<std::string>{sha256_esadecimale(url)});
    // A second object has nothing from the first in its own members, so what it returns must come
    // from the file.
    const DepositoCache altro(cartella_);
    EXPECT_EQ(altro.percorso_voce(url), cartella_ + "/" + sha256_esadecimale(url));
    EXPECT_EQ(altro.leggi(url), v);
    EXPECT_EQ(altro.leggi(url + "?"), std::nullopt);

    ASSERT_TRUE(altro.rimuovi(url));
    EXPECT_EQ(altro.leggi(url), std::nullopt);
    EXPECT_TRUE(altro.rimuovi(url));  // gone already: no failure
}

TEST_F(DepositoCacheTest, UnaScritturaSostituisceLaVoce) {
    const DepositoCache deposito(cartella_);
    ASSERT_TRUE(deposito.scrivi(voce("u", "prima")));
    ASSERT_TRUE(deposito.scrivi(voce("u", "dopo")));
    EXPECT_EQ(deposito.leggi("u")->corpo, "dopo");
    EXPECT_EQ(file_in(cartella_).size(), 1u);
}

TEST_F(DepositoCacheTest, UnaVoceGuastaOTroncataNonCE) {
    const std::string url = "https://wmts.example/4/5/6.jpeg";
    const std::string buona = serializza(voce(url));
    // If the intact bytes did not read back, the misses expected below would prove nothing.
    ASSERT_EQ(deserializza(buona), voce(url));

    struct Caso {
        std::string nome;
        std::string dati;
    };
    // The first four bytes are the magic and the fifth is the version; both replacements keep the
    // total length, so only the changed field can cause the refusal.
    std::vector<Caso> casi = {
        {"empty", ""},
        {"garbage", "not an entry at all, just some text written here"},
        {"another magic", "XXXX" + buona.substr(4)},
        {"another version", buona.substr(0, 4) + std::string("\x02", 1) + buona.substr(5)},
        {"a byte too many", buona + "!"},
        {"a huge body length", [&] {
             std::string d = buona;
             // The file ends with the body's 8-byte length, low byte first, and the 5 bytes of
             // "corpo". In a file of 100 bytes the length is at 87 to 94, and this sets byte 94,
             // for a length of 0x7F00000000000005.
             d[d.size() - 5 - 8 + 7] = '\x7F';  // top byte of the body's length
             return d;
         }()},
    };
    // Every way of cutting the file short.
    for (std::size_t n = 0; n < buona.size(); ++n) casi.push_back({"cut at " + std::to_string(n), buona.substr(0, n)});

    const DepositoCache deposito(cartella_);
    // The raw writes below bypass scrivi, so the folder has to be made here.
    ASSERT_TRUE(piattaforma::crea_cartelle(cartella_));
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        scrivi_grezzo(deposito.percorso_voce(url), c.dati);
        EXPECT_EQ(deposito.leggi(url), std::nullopt);
    }

    // A whole entry under the name of another URL is no entry of that URL.
    scrivi_grezzo(deposito.percorso_voce("https://altro.example/"), buona);
    // The bytes are valid, so only the URL stored inside the entry can tell that it is the wrong
    // one.
    EXPECT_EQ(deposito.leggi("https://altro.example/"), std::nullopt);
}

TEST_F(DepositoCacheTest, DueThreadCheScrivonoLaStessaVoceNeLascianoUnaValida) {
    const std::string url = "https://tile.example/9/9/9.png";
    // The bodies differ in letter and in length, so a mixture of the two or a shortened one equals
    // neither.
    const std::string corpo_a(20'000, 'a');
    const std::string corpo_b(30'000, 'b');
    // Holds the threads back until all three exist, so that their work overlaps.
    std::atomic<bool> via{false};
    std::atomic<int> fallite{0};
    std::atomic<int> lette_male{0};
    auto scrittore = [&](const std::string& corpo) {
        // Each thread has its own store object, as separate users of the same folder would.
        const DepositoCache deposito(cartella_);
        while (!via) std::this_thread::yield();
        for (int i = 0; i < 40; ++i)
            if (!deposito.scrivi(voce(url, corpo))) ++fallite;
    };
    auto lettore = [&] {
        const DepositoCache deposito(cartella_);
        while (!via) std::this_thread::yield();
        for (int i = 0; i < 200; ++i) {
            const auto v = deposito.leggi(url);
            // A miss is not counted, because the reader may run before the first write is done.
            if (v && v->corpo != corpo_a && v->corpo != corpo_b) ++lette_male;
        }
    };
    std::thread a(scrittore, corpo_a), b(scrittore, corpo_b), c(lettore);
    via = true;
    // The threads use the counters and strings by reference, so all must be joined before the
    // checks and before these go out of scope.
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(fallite, 0);
    EXPECT_EQ(lette_male, 0);
    // One entry, whole, and no temporary file left behind.
    EXPECT_EQ(file_in(cartella_), std::vector<std::string>{sha256_esadecimale(url)});
    const auto v = DepositoCache(cartella_).leggi(url);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->corpo == corpo_a || v->corpo == corpo_b);
}

TEST_F(DepositoCacheTest, IlLimiteRimuoveLePiuVecchie) {
    const DepositoCache deposito(cartella_);
    const auto adesso = std::chrono::system_clock::now().time_since_epoch();
    std::vector<std::string> url;
    // Entry i is dated 10 - i minutes ago: entry 0 is the oldest at 10 minutes, entry 4 the newest
    // at 6.
    for (int i = 0; i < 5; ++i) {
        url.push_back("https://tile.example/" + std::to_string(i));
        ASSERT_TRUE(deposito.scrivi(voce(url.back(), std::string(1000, 'x'))));
        // Entry 0 written longest ago; the order of writing is not the order of names.
        ASSERT_TRUE(piattaforma::imposta_data_modifica(deposito.percorso_voce(url.back()), adesso - std::chrono::minutes(10 - i)));
    }
    // The URLs and bodies have equal lengths, so this size holds for all five entries.
    const auto byte_voce = fs::file_size(deposito.percorso_voce(url[0]));

    // Files that are not entries stay; a temporary file older than an hour goes, a recent one stays.
    scrivi_grezzo(cartella_ + "/leggimi.txt", std::string(5000, 'n'));
    const std::string abbandonato = cartella_ + "/" + sha256_esadecimale("z") + ".tmp.1.2.abc";
    const std::string in_corso = cartella_ + "/" + sha256_esadecimale("w") + ".tmp.3.4.def";
    scrivi_grezzo(abbandonato, "t");
    scrivi_grezzo(in_corso, "t");
    ASSERT_TRUE(piattaforma::imposta_data_modifica(abbandonato, adesso - std::chrono::hours(2)));

    // The extra 1 is the single byte of the recent temporary file, which counts towards the total;
    // the 5000 bytes of leggimi.txt do not. Five entries and that byte exceed the bound, and
    // removing entries 0 and 1 brings the total exactly to it, which is enough.
    const EsitoLimite esito = limita_dimensione(cartella_, 3 * byte_voce + 1);
    EXPECT_EQ(esito.rimossi, 3u);  // two entries and the abandoned temporary file
    EXPECT_EQ(esito.byte_rimasti, 3 * byte_voce + 1);
    EXPECT_EQ(deposito.leggi(url[0]), std::nullopt);
    EXPECT_EQ(deposito.leggi(url[1]), std::nullopt);
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(deposito.leggi(url[i])) << i;
    EXPECT_TRUE(fs::exists(cartella_ + "/leggimi.txt"));
    EXPECT_FALSE(fs::exists(abbandonato));
    EXPECT_TRUE(fs::exists(in_corso));

    // Within the bound nothing goes; a missing folder is no failure.
    EXPECT_EQ(limita_dimensione(cartella_, DIMENSIONE_MASSIMA_CACHE).rimossi, 0u);
    EXPECT_EQ(limita_dimensione(radice_ + "/nessuna", 0).rimossi, 0u);
}

}  // namespace
}  // namespace carvesta::cache_http
