#pragma once
// Web Mercator in doubles: geographic positions to world pixels and back at a
// fractional zoom, and the projection of one frame onto the map's rectangle.
//
// The world at zoom z is a square of 256 * 2^z pixels, x to the east and y to
// the south, (0, 0) at 180 W and the northern latitude limit. A non-finite
// input gives a non-finite output, so that a caller culling by the rectangle
// drops it like any point outside.

#include <cstdint>

namespace carvesta {

// Latitudes beyond it are drawn at it: Web Mercator's square world ends there.
inline constexpr double LAT_MASSIMA = 85.05112877980659;
inline constexpr std::uint32_t LATO_TILE = 256;

struct Punto {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const Punto&) const = default;
};

struct PosizioneGeo {
    double lat = 0.0;
    double lon = 0.0;

    bool operator==(const PosizioneGeo&) const = default;
};

// Side of the world in pixels at the zoom.
double dimensione_mondo(double zoom);

// The world pixel of a position; a finite latitude beyond the limit is taken
// at the limit, a non-finite latitude, longitude or zoom gives NaN for both.
Punto proietta(double lat, double lon, double zoom);

// The position of a world pixel (longitudes and latitudes past the world's
// edges come out past +-180 and towards +-90); NaN for a non-finite input.
PosizioneGeo deproietta(double x, double y, double zoom);

// The projection of one frame: the centre shown at the middle of the map's
// rectangle (screen coordinates, top-left origin).
struct Proiezione {
    PosizioneGeo centro;
    double zoom = 0.0;
    Punto origine;           // top-left corner of the map's rectangle
    double larghezza = 0.0;  // size of the rectangle
    double altezza = 0.0;

    // The world pixel at the middle of the rectangle.
    Punto centro_mondo() const;
    // Screen point of a position; non-finite for a non-finite position.
    Punto proietta(double lat, double lon) const;
    // Position under a screen point.
    PosizioneGeo deproietta(Punto schermo) const;
};

}  // namespace carvesta
