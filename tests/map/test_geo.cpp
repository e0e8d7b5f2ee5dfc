// Web Mercator projection and the per-frame screen projection.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "map/geo.hpp"

namespace carvesta {
namespace {

// Checks the conversion between latitude and longitude and world pixels, then Proiezione, which
// places those pixels in a screen rectangle. Finite results are compared within 1e-6 pixels or
// 1e-9 degrees, and bad input must come out as non-finite numbers. The underscore in the name
// matters, since NAN is a macro of <cmath>.
constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

TEST(Proietta, AngoliECentroDelMondo) {
    struct Caso {
        std::string nome;
        double lat, lon, zoom;
        Punto atteso;
    };
    // The world is a square of 256 times 2^zoom pixels with its origin in the north-west and y
    // growing southwards. At zoom 0.5 it is about 362.04 wide, and longitude 90 lies at (90 + 180)
    // / 360 = 0.75 of that, about 271.53.
    const std::vector<Caso> casi = {
        {"centre at zoom 0", 0.0, 0.0, 0.0, {128.0, 128.0}},
        {"north-west corner", LAT_MASSIMA, -180.0, 0.0, {0.0, 0.0}},
        {"south-east corner", -LAT_MASSIMA, 180.0, 0.0, {256.0, 256.0}},
        {"centre at zoom 3", 0.0, 0.0, 3.0, {1024.0, 1024.0}},
        {"fractional zoom", 0.0, 90.0, 0.5, {256.0 * std::sqrt(2.0) * 0.75, 128.0 * std::sqrt(2.0)}},
        {"north pole drawn at the limit", 90.0, 0.0, 2.0, {512.0, 0.0}},
        {"beyond the limit in the south", -89.0, 0.0, 2.0, {512.0, 1024.0}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const Punto p = proietta(c.lat, c.lon, c.zoom);
        EXPECT_NEAR(p.x, c.atteso.x, 1e-6);
        EXPECT_NEAR(p.y, c.atteso.y, 1e-6);
    }
}

TEST(Proietta, UnIngressoNonFinitoDaUnPuntoNonFinito) {
    struct Caso {
        std::string nome;
        double lat, lon, zoom;
    };
    // Limiting the latitude must not hide an infinite one: +inf brought down to the maximum would
    // give a normal y of 0.
    const std::vector<Caso> casi = {
        {"NaN latitude", NAN_, 8.0, 10.0},     {"+inf latitude", INF, 8.0, 10.0},
        {"-inf latitude", -INF, 8.0, 10.0},    {"NaN longitude", 46.0, NAN_, 10.0},
        {"inf longitude", 46.0, INF, 10.0},    {"NaN zoom", 46.0, 8.0, NAN_},
        {"inf zoom", 46.0, 8.0, INF},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const Punto p = proietta(c.lat, c.lon, c.zoom);
        // One bad input must spoil both coordinates, even x when only the latitude is bad.
        EXPECT_FALSE(std::isfinite(p.x));
        EXPECT_FALSE(std::isfinite(p.y));
    }
    const auto g = deproietta(NAN_, 10.0, 3.0);
    EXPECT_FALSE(std::isfinite(g.lat));
    EXPECT_FALSE(std::isfinite(g.lon));
    EXPECT_FALSE(std::isfinite(deproietta(10.0, 10.0, INF).lat));
}

TEST(Proietta, AndataERitorno) {
    // The last position is close to two edges but within the latitude limit; beyond it the
    // latitude would be limited and not come back.
    const std::vector<PosizioneGeo> posizioni = {{46.3, 8.88}, {-33.86, 151.21}, {0.0, 0.0}, {84.9, -179.99}};
    for (double zoom : {0.0, 9.37, 16.0, 26.0}) {
        for (const auto& g : posizioni) {
            SCOPED_TRACE(std::to_string(zoom) + " " + std::to_string(g.lat) + "," + std::to_string(g.lon));
            const Punto p = proietta(g.lat, g.lon, zoom);
            const PosizioneGeo r = deproietta(p.x, p.y, zoom);
            EXPECT_NEAR(r.lat, g.lat, 1e-9);
            EXPECT_NEAR(r.lon, g.lon, 1e-9);
        }
    }
}

TEST(Proiezione, IlCentroStaAlCentroDelRettangolo) {
    // The rectangle starts at (100, 50) and measures 800 by 600, so its centre is (100 + 400, 50 +
    // 300) = (500, 350).
    const Proiezione p{{46.3, 8.88}, 12.4, {100.0, 50.0}, 800.0, 600.0};
    const Punto c = p.proietta(46.3, 8.88);
    EXPECT_NEAR(c.x, 500.0, 1e-6);
    EXPECT_NEAR(c.y, 350.0, 1e-6);

    // A point 256 screen pixels to the east and 100 to the south is one whose
    // world pixel lies that far from the centre's.
    const Punto mondo = proietta(46.3, 8.88, 12.4);
    const PosizioneGeo atteso = deproietta(mondo.x + 256.0, mondo.y + 100.0, 12.4);
    // This is the centre moved by the same offset: 500 + 256 and 350 + 100. At equal zoom a screen
    // pixel is a world pixel.
    const PosizioneGeo g = p.deproietta({756.0, 450.0});
    EXPECT_NEAR(g.lat, atteso.lat, 1e-9);
    EXPECT_NEAR(g.lon, atteso.lon, 1e-9);
    const Punto indietro = p.proietta(g.lat, g.lon);
    EXPECT_NEAR(indietro.x, 756.0, 1e-6);
    EXPECT_NEAR(indietro.y, 450.0, 1e-6);
}

// A NaN or infinite coordinate fails at least one bound of a range check, so such a position is
// never taken as inside.
TEST(Proiezione, UnaPosizioneNonFinitaNonCadeNelRettangolo) {
    const Proiezione p{{46.3, 8.88}, 10.0, {0.0, 0.0}, 800.0, 600.0};
    for (const auto& g : std::vector<PosizioneGeo>{{NAN_, 8.0}, {46.0, INF}, {-INF, 8.0}}) {
        const Punto s = p.proietta(g.lat, g.lon);
        EXPECT_FALSE(std::isfinite(s.x));
        EXPECT_FALSE(std::isfinite(s.y));
    }
}

}  // namespace
}  // namespace carvesta
