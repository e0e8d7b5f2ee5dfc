// Which tiles cover the map, where they go and which part of which fetched
// tile fills each place.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "map/tile.hpp"

namespace carvesta {
namespace {

// The trailing underscore keeps the name clear of the NAN macro from <cmath>.
constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();

// Rounds to the nearest whole level, halves upwards (12.49 gives 12, 12.5 gives 13), and clamps to
// 0 through 26. NaN has to become 0, because converting it to an integer directly is undefined.
TEST(ZoomTile, IlLivelloPiuVicino) {
    const std::vector<std::pair<double, int>> casi = {
        {0.0, 0}, {12.49, 12}, {12.5, 13}, {18.6, 19}, {26.0, 26}, {30.0, 26}, {-1.0, 0}, {NAN_, 0}};
    for (const auto& [zoom, atteso] : casi) EXPECT_EQ(zoom_tile(zoom), atteso) << zoom;
}

// A level has 2^zoom columns and rows counted from 0, so level 3 ends at 7 and level 26 at 2^26 -
// 1. The level-31 row uses the largest 32-bit column, which is beyond 2^31 - 1 and must not pass
// through a signed overflow.
TEST(TileEsiste, ColonnaERigaSottoDueAllaZoom) {
    struct Caso {
        ChiaveTile chiave;
        bool atteso;
    };
    const std::vector<Caso> casi = {
        {{0, 0, 0}, true},          {{0, 1, 0}, false},       {{3, 7, 7}, true},
        {{3, 8, 0}, false},         {{3, 0, 8}, false},       {{26, (1u << 26) - 1, 0}, true},
        {{26, 1u << 26, 0}, false}, {{31, 0xFFFFFFFFu, 0}, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.chiave.zoom) + "/" + std::to_string(c.chiave.x) + "/" +
                     std::to_string(c.chiave.y));
        EXPECT_EQ(tile_esiste(c.chiave), c.atteso);
    }
}

// For a place n levels too deep, the tile is the column and row divided by 2^n, and the remainder
// over 2^n gives the part to draw. From level 26 to 19, n is 7: 1000 = 7 * 128 + 104, so column 7
// and the part from 104/128 to 105/128.
TEST(TileCoprente, OltreIlMassimoLaParteDelTileCheLoCopre) {
    struct Caso {
        std::string nome;
        ChiaveTile chiave;
        std::uint8_t zoom_max;
        TileCoprente atteso;
    };
    const std::vector<Caso> casi = {
        {"within the maximum", {18, 5, 6}, 18, {{18, 5, 6}, {}}},
        {"one level deeper", {19, 5, 6}, 18, {{18, 2, 3}, {{0.5, 0.0}, {1.0, 0.5}}}},
        {"two levels deeper", {20, 5, 6}, 18, {{18, 1, 1}, {{0.25, 0.5}, {0.5, 0.75}}}},
        {"at zoom 26 on a level-19 layer", {26, 1000, 129}, 19, {{19, 7, 1}, {{104 / 128.0, 1 / 128.0}, {105 / 128.0, 2 / 128.0}}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Exact equality works because every fraction has a power of two below the line, which a
        // double holds without rounding.
        EXPECT_EQ(tile_coprente(c.chiave, c.zoom_max), c.atteso);
    }
}

// Where a place of the screen lies in the world, in pixels of its own level:
// the fetched tile and the part of it give back the place's column and row.
Punto angolo_nel_mondo(const TileDaDisegnare& t, std::uint8_t livello) {
    // The number of places along one side of the fetched tile, 1 when it is not stretched. For
    // place (5, 6) at level 19, drawn from tile (2, 3) at level 18, it is 2, and (2 + 0.5) * 2 = 5
    // and (3 + 0) * 2 = 6 give the place back.
    const double parti = std::exp2(livello - t.chiave.zoom);
    return {(t.chiave.x + t.ritaglio.min.x) * parti * LATO_TILE, (t.chiave.y + t.ritaglio.min.y) * parti * LATO_TILE};
}

// Checks size, position and coverage of the places without repeating how tile_visibili computes
// them.
TEST(TileVisibili, OgniPostoSiTrovaDoveStaNelMondo) {
    struct Caso {
        std::string nome;
        double zoom;
        std::uint8_t zoom_max;
    };
    const std::vector<Caso> casi = {
        {"whole zoom", 12.0, 18}, {"fractional zoom below the half", 12.4, 18},
        {"fractional zoom above the half", 12.6, 18}, {"deeper than the layer goes", 19.7, 18},
        {"deepest zoom", 26.0, 19},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The origin is off zero so that a forgotten offset shows: the rectangle runs from (30,
        // 70) to (1030, 770).
        const Proiezione p{{46.3, 8.88}, c.zoom, {30.0, 70.0}, 1000.0, 700.0};
        const auto tile = tile_visibili(p, c.zoom_max);
        ASSERT_FALSE(tile.empty());
        const std::uint8_t livello = zoom_tile(c.zoom);
        // Places are scaled by the distance to the chosen level: zoom 12.4 uses level 12 enlarged
        // by 2^0.4, about 1.32, while 12.6 uses level 13 reduced to about 0.76.
        const double lato = LATO_TILE * std::exp2(c.zoom - livello);
        double sinistra = 1e300, alto = 1e300, destra = -1e300, basso = -1e300;
        std::set<std::tuple<double, double>> posti;
        for (const auto& t : tile) {
            EXPECT_LE(t.chiave.zoom, c.zoom_max);
            EXPECT_NEAR(t.max.x - t.min.x, lato, 1e-6);
            EXPECT_NEAR(t.max.y - t.min.y, lato, 1e-6);
            // The geographic position at the place's corner on the screen is
            // the one at the tile's corner in the world.
            const Punto mondo = angolo_nel_mondo(t, livello);
            // Goes back to degrees through the world pixels of the whole level, while the next
            // line goes through the screen with its fractional zoom and origin. The two routes
            // have to agree.
            const PosizioneGeo atteso = deproietta(mondo.x, mondo.y, livello);
            const PosizioneGeo g = p.deproietta(t.min);
            EXPECT_NEAR(g.lat, atteso.lat, 1e-9);
            EXPECT_NEAR(g.lon, atteso.lon, 1e-9);
            posti.insert({t.min.x, t.min.y});
            sinistra = std::min(sinistra, t.min.x);
            alto = std::min(alto, t.min.y);
            destra = std::max(destra, t.max.x);
            basso = std::max(basso, t.max.y);
        }
        // Two tiles on the same place would collapse into one entry of the set.
        EXPECT_EQ(posti.size(), tile.size());
        // The places cover the rectangle, and none lies wholly outside it.
        EXPECT_LE(sinistra, 30.0);
        EXPECT_LE(alto, 70.0);
        EXPECT_GE(destra, 1030.0);
        EXPECT_GE(basso, 770.0);
        // The right edge of the first column lies past the left side of the view, so there is no
        // column to spare there. The next check does the same on the right.
        EXPECT_GT(sinistra + lato, 30.0);
        EXPECT_LT(destra - lato, 1030.0);
        // The division can miss a whole number by a rounding error, hence llround. With distinct
        // places and full coverage, a count of columns times rows leaves no gap in the grid.
        const auto colonne = std::llround((destra - sinistra) / lato);
        const auto righe = std::llround((basso - alto) / lato);
        EXPECT_EQ(static_cast<long long>(tile.size()), colonne * righe);
    }
}

// One level past the maximum, each place shows half a tile in each direction, so neighbouring
// places have to share a fetched tile.
TEST(TileVisibili, OltreIlMassimoQuattroPostiPerTile) {
    const Proiezione p{{46.3, 8.88}, 19.0, {0.0, 0.0}, 1024.0, 1024.0};
    const auto tile = tile_visibili(p, 18);
    std::set<std::tuple<std::uint32_t, std::uint32_t>> chiavi;
    for (const auto& t : tile) {
        EXPECT_EQ(t.chiave.zoom, 18);
        EXPECT_DOUBLE_EQ(t.ritaglio.max.x - t.ritaglio.min.x, 0.5);
        chiavi.insert({t.chiave.x, t.chiave.y});
    }
    // 5 by 5 places (the rectangle is not aligned to the tiles) share 3 by 3 tiles.
    EXPECT_EQ(tile.size(), 25u);
    // Five neighbouring columns halve to three whether the first is even or odd: 0 to 4 and 1 to 5
    // both give 0, 1 and 2. The same holds for the rows.
    EXPECT_EQ(chiavi.size(), 9u);
}

TEST(TileVisibili, MaiFuoriDalMondo) {
    struct Caso {
        std::string nome;
        PosizioneGeo centro;
        double zoom;
        // Zero means that the number is not checked. Such a row only requires that each returned
        // tile exists.
        std::size_t attesi;
    };
    // At zoom 0 and 1 the view is larger than the world, so the answer is the full level and no
    // repeats: 1 tile, then 2 by 2.
    const std::vector<Caso> casi = {
        {"the whole world at zoom 0", {0.0, 0.0}, 0.0, 1},
        {"the whole world at zoom 1", {0.0, 0.0}, 1.0, 4},
        {"west edge", {0.0, -180.0}, 3.0, 0},
        {"north-east corner", {LAT_MASSIMA, 180.0}, 5.0, 0},
        {"beyond the east edge", {0.0, 200.0}, 4.0, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const Proiezione p{c.centro, c.zoom, {0.0, 0.0}, 2000.0, 1500.0};
        const auto tile = tile_visibili(p, 19);
        for (const auto& t : tile) EXPECT_TRUE(tile_esiste(t.chiave));
        if (c.attesi) {
            EXPECT_EQ(tile.size(), c.attesi);
        }
    }
    // Beyond the east edge the rectangle still reaches into the world.
    EXPECT_FALSE(tile_visibili({{0.0, 200.0}, 4.0, {0.0, 0.0}, 2000.0, 1500.0}, 19).empty());
    // Entirely past it, nothing.
    EXPECT_TRUE(tile_visibili({{0.0, 400.0}, 4.0, {0.0, 0.0}, 2000.0, 1500.0}, 19).empty());
}

// Each row spoils one thing in an otherwise usable view. A NaN zoom needs its own check, since
// zoom_tile alone would turn it into level 0.
TEST(TileVisibili, NienteSenzaUnaVistaValida) {
    struct Caso {
        std::string nome;
        Proiezione p;
    };
    const std::vector<Caso> casi = {
        {"NaN zoom", {{46.3, 8.88}, NAN_, {0, 0}, 800, 600}},
        {"NaN centre", {{NAN_, 8.88}, 10.0, {0, 0}, 800, 600}},
        {"empty rectangle", {{46.3, 8.88}, 10.0, {0, 0}, 0, 600}},
        {"negative rectangle", {{46.3, 8.88}, 10.0, {0, 0}, 800, -1}},
        {"NaN origin", {{46.3, 8.88}, 10.0, {NAN_, 0}, 800, 600}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_TRUE(tile_visibili(c.p, 18).empty());
    }
}

}  // namespace
}  // namespace carvesta
