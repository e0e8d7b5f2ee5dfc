// Failed tiles wait 30 seconds, doubling up to a cap, before they are asked
// for again; a success forgets the failures.

#include <gtest/gtest.h>

#include <vector>

#include "map/tile_fallite.hpp"

namespace carvesta {
namespace {

using namespace std::chrono_literals;

// A fixed instant, 1000 hours after the clock's epoch. The tests pass times in as T0 plus an
// offset, so none of them sleeps or reads a real clock.
const TileFallite::Istante T0{std::chrono::hours(1000)};
const ChiaveTile TILE{12, 2138, 1462};

TEST(TileFallite, UnTileMaiFallitoSiChiede) {
    const TileFallite fallite;
    EXPECT_TRUE(fallite.richiedibile(TILE, T0));
    EXPECT_EQ(fallite.prossimo_tentativo(TILE), std::nullopt);
}

TEST(TileFallite, LAttesaRaddoppiaFinoAlMassimo) {
    TileFallite fallite;
    // Five waits double from 30 s to 480 s. The sixth would be 960 s, so it is cut to 900 s and
    // stays there.
    const std::vector<std::chrono::seconds> attese = {30s, 60s, 120s, 240s, 480s, 900s, 900s, 900s};
    TileFallite::Istante adesso = T0;
    for (std::size_t i = 0; i < attese.size(); ++i) {
        SCOPED_TRACE("failure " + std::to_string(i + 1));
        fallite.fallita(TILE, adesso);
        EXPECT_EQ(fallite.prossimo_tentativo(TILE), adesso + attese[i]);
        EXPECT_FALSE(fallite.richiedibile(TILE, adesso));
        // The end of the wait is inclusive: one millisecond before it the tile is refused, at the
        // exact instant it is accepted.
        EXPECT_FALSE(fallite.richiedibile(TILE, adesso + attese[i] - 1ms));
        EXPECT_TRUE(fallite.richiedibile(TILE, adesso + attese[i]));
        adesso += attese[i];
    }
    // Many more failures stay at the cap.
    for (int i = 0; i < 100; ++i) fallite.fallita(TILE, adesso);
    // The hundred failures share one instant. Doubling 30 s that often without a bound would
    // overflow the counter.
    EXPECT_EQ(fallite.prossimo_tentativo(TILE), adesso + TileFallite::ATTESA_MASSIMA);
}

TEST(TileFallite, UnSuccessoAzzeraEGliAltriTileNonAspettano) {
    TileFallite fallite;
    fallite.fallita(TILE, T0);
    fallite.fallita(TILE, T0 + 30s);
    const ChiaveTile vicino{12, 2139, 1462};
    EXPECT_TRUE(fallite.richiedibile(vicino, T0 + 31s));
    // Only the first field differs from TILE, so a failure must be kept under the whole key.
    EXPECT_TRUE(fallite.richiedibile({13, 2138, 1462}, T0 + 31s));

    fallite.riuscita(TILE);
    EXPECT_TRUE(fallite.richiedibile(TILE, T0 + 31s));
    EXPECT_EQ(fallite.size(), 0u);
    fallite.fallita(TILE, T0 + 100s);
    // 100 + 30: the first step again. Had the two earlier failures still counted, this third one
    // would wait 120 s.
    EXPECT_EQ(fallite.prossimo_tentativo(TILE), T0 + 130s);
}

}  // namespace
}  // namespace carvesta
