// The in-memory cache of recent tiles: least recently used out first, never
// one used in the current frame, and everything that goes is handed back.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "map/cache_recenti.hpp"
#include "map/tile.hpp"

namespace carvesta {
namespace {

using Cache = CacheRecenti<std::string, int>;

std::vector<std::string> chiavi(const Cache::Espulsi& espulsi) {
    std::vector<std::string> r;
    for (const auto& [k, v] : espulsi) r.push_back(k);
    return r;
}

TEST(CacheRecenti, EsceLaMenoUsataDiRecente) {
    Cache cache(3);
    EXPECT_TRUE(cache.inserisci("a", 1).empty());
    EXPECT_TRUE(cache.inserisci("b", 2).empty());
    EXPECT_TRUE(cache.inserisci("c", 3).empty());
    cache.nuovo_fotogramma();
    ASSERT_NE(cache.usa("a"), nullptr);
    EXPECT_EQ(*cache.usa("a"), 1);
    const auto espulsi = cache.inserisci("d", 4);
    ASSERT_EQ(espulsi.size(), 1u);
    EXPECT_EQ(espulsi[0], (std::pair<std::string, int>{"b", 2}));
    EXPECT_FALSE(cache.contiene("b"));
    EXPECT_EQ(cache.usa("b"), nullptr);
    EXPECT_EQ(cache.size(), 3u);
}

TEST(CacheRecenti, MaiUnaVoceUsataNelFotogrammaCorrente) {
    Cache cache(2);
    cache.nuovo_fotogramma();
    // A frame that draws more tiles than the cache holds keeps them all.
    EXPECT_TRUE(cache.inserisci("a", 1).empty());
    EXPECT_TRUE(cache.inserisci("b", 2).empty());
    EXPECT_TRUE(cache.inserisci("c", 3).empty());
    EXPECT_EQ(cache.size(), 3u);

    cache.nuovo_fotogramma();
    cache.usa("a");
    // The next frame drops the older ones down to the size, at once.
    EXPECT_EQ(chiavi(cache.inserisci("d", 4)), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(cache.contiene("a"));
    EXPECT_TRUE(cache.contiene("d"));
    EXPECT_EQ(cache.size(), 2u);
}

TEST(CacheRecenti, SostituireRestituisceIlValorePrecedente) {
    Cache cache(2);
    cache.inserisci("a", 1);
    cache.inserisci("b", 2);
    cache.nuovo_fotogramma();
    const auto espulsi = cache.inserisci("a", 10);
    ASSERT_EQ(espulsi.size(), 1u);
    EXPECT_EQ(espulsi[0], (std::pair<std::string, int>{"a", 1}));
    EXPECT_EQ(*cache.usa("a"), 10);
    // "a" is now the most recent: "b" goes first.
    EXPECT_EQ(chiavi(cache.inserisci("c", 3)), (std::vector<std::string>{"b"}));
}

// Values that count how many of them are alive, like textures.
struct Conteggio {
    explicit Conteggio(int& vivi) : vivi_(vivi) { ++vivi_; }
    ~Conteggio() { --vivi_; }
    int& vivi_;
};

TEST(CacheRecenti, OgniValoreRestaOTornaIndietro) {
    int vivi = 0;
    int restituiti_vivi = 0;
    {
        CacheRecenti<ChiaveTile, std::unique_ptr<Conteggio>, HashChiaveTile> cache(16);
        std::vector<std::unique_ptr<Conteggio>> restituiti;
        std::mt19937 casuale(7);
        for (int fotogramma = 0; fotogramma < 200; ++fotogramma) {
            cache.nuovo_fotogramma();
            for (int k = 0; k < 12; ++k) {
                const ChiaveTile chiave{10, static_cast<std::uint32_t>(casuale() % 8), static_cast<std::uint32_t>(casuale() % 8)};
                if (cache.usa(chiave)) continue;
                for (auto& [c, v] : cache.inserisci(chiave, std::make_unique<Conteggio>(vivi)))
                    restituiti.push_back(std::move(v));
            }
            ASSERT_EQ(static_cast<std::size_t>(vivi), cache.size() + restituiti.size());
            ASSERT_LE(cache.size(), 16u + 12u);
        }
        restituiti_vivi = static_cast<int>(restituiti.size());
        EXPECT_GT(restituiti_vivi, 0);
    }
    EXPECT_EQ(vivi, 0);
}

}  // namespace
}  // namespace carvesta
