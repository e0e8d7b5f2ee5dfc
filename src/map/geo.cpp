// Web Mercator projection and the per-frame screen projection.

#include "map/geo.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace carvesta {

namespace {

// Converts between geographic positions and world pixels, and places those pixels on the screen.
// The free functions hold the Mercator formulas; the Proiezione methods call them at the frame's
// zoom and add the offset between its centre and the middle of its rectangle.
constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();

}  // namespace

double dimensione_mondo(double zoom) { return static_cast<double>(LATO_TILE) * std::exp2(zoom); }

Punto proietta(double lat, double lon, double zoom) {
    if (!std::isfinite(lat) || !std::isfinite(lon) || !std::isfinite(zoom)) return {NAN_, NAN_};
    const double lato = dimensione_mondo(zoom);
    // Without the clamp the formula for y would grow without bound towards the poles; at the limit
    // itself y comes out at 0 or at the full side.
    const double phi = std::clamp(lat, -LAT_MASSIMA, LAT_MASSIMA) * std::numbers::pi / 180.0;
    const double x = (lon + 180.0) / 360.0 * lato;
    // At the equator the logarithm is 0, so y is half the side: 128 at zoom 0.
    const double y = (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / std::numbers::pi) / 2.0 * lato;
    return {x, y};
}

PosizioneGeo deproietta(double x, double y, double zoom) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(zoom)) return {NAN_, NAN_};
    const double lato = dimensione_mondo(zoom);
    const double lon = x / lato * 360.0 - 180.0;
    const double n = std::numbers::pi * (1.0 - 2.0 * y / lato);
    const double lat = std::atan(std::sinh(n)) * 180.0 / std::numbers::pi;
    return {lat, lon};
}

Punto Proiezione::centro_mondo() const { return carvesta::proietta(centro.lat, centro.lon, zoom); }

Punto Proiezione::proietta(double lat, double lon) const {
    const Punto c = centro_mondo();
    // The qualified name is needed: a plain proietta would find this two-argument method and not
    // the free function.
    const Punto p = carvesta::proietta(lat, lon, zoom);
    return {origine.x + larghezza / 2.0 + (p.x - c.x), origine.y + altezza / 2.0 + (p.y - c.y)};
}

PosizioneGeo Proiezione::deproietta(Punto schermo) const {
    const Punto c = centro_mondo();
    return carvesta::deproietta(c.x + schermo.x - origine.x - larghezza / 2.0,
                                c.y + schermo.y - origine.y - altezza / 2.0, zoom);
}

}  // namespace carvesta
