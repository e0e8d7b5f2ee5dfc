#pragma once
// What the application state keeps of the map: the view memory (centre mode,
// centre, zoom, glide), the pin placement mode, the search marker and the
// handles of the base-map tile layers.

#include <array>
#include <variant>
#include <string>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "model/impostazioni.hpp"

namespace carvesta {

inline constexpr double ZOOM_MINIMO = 0.0;
inline constexpr double ZOOM_MASSIMO = 26.0;

// True for a zoom level the map can show (a value that is not a number is not one).
inline bool zoom_valido(double zoom) { return zoom >= ZOOM_MINIMO && zoom <= ZOOM_MASSIMO; }

enum class ModoCentro {
    Libero,   // no centre of its own: the map shows its default position
    Esatto,   // resting on lat/lon
    Planata,  // gliding from lat/lon with the velocity below
};

// A wheel zoom on its way: the level it eases to, and the point of the
// map's rectangle (from its middle, in points) that stays where it is.
struct ZoomInCorso {
    double obiettivo = 0.0;
    double ancora_x = 0.0;
    double ancora_y = 0.0;
    // The level the last step left; a zoom set meanwhile by anything else
    // (a button, a selection) ends the easing.
    double lasciato = 0.0;

    bool operator==(const ZoomInCorso&) const = default;
};

struct MemoriaMappa {
    ModoCentro modo = ModoCentro::Libero;
    double lat = LAT_REGIONE;
    double lon = LON_REGIONE;
    double zoom = ZOOM_REGIONE;
    // Screen points per second: the glide's velocity in Planata, the drag's
    // recent speed while the primary button pans the map (Esatto).
    double velocita_x = 0.0;
    double velocita_y = 0.0;
    std::optional<ZoomInCorso> zoom_in_corso;

    // Rests exactly on the point; a running glide stops.
    void centra(double nuova_lat, double nuova_lon) {
        modo = ModoCentro::Esatto;
        lat = nuova_lat;
        lon = nuova_lon;
        velocita_x = velocita_y = 0.0;
        zoom_in_corso.reset();
    }

    // Takes the zoom only when it lies within 0 to 26; false otherwise.
    bool imposta_zoom(double nuovo) {
        if (!zoom_valido(nuovo)) return false;
        zoom = nuovo;
        zoom_in_corso.reset();
        return true;
    }

    // (lat, lon) of the centre shown: the default point while there is none of its own.
    std::pair<double, double> centro(double lat_predefinita = LAT_REGIONE,
                                     double lon_predefinita = LON_REGIONE) const {
        if (modo == ModoCentro::Libero) return {lat_predefinita, lon_predefinita};
        return {lat, lon};
    }

    bool operator==(const MemoriaMappa&) const = default;
};

// Pin placement mode.
namespace posizionamento {
struct Nessuno {
    bool operator==(const Nessuno&) const = default;
};
// The next primary click on the map opens the editor for a new job there.
struct NuovoLavoro {
    bool operator==(const NuovoLavoro&) const = default;
};
// The next primary click on the map moves this job's pin there.
struct Spostamento {
    std::uint64_t id = 0;
    bool operator==(const Spostamento&) const = default;
};
}  // namespace posizionamento

using Posizionamento =
    std::variant<posizionamento::Nessuno, posizionamento::NuovoLavoro, posizionamento::Spostamento>;

// The search marker on the map.
struct Segnaposto {
    std::string etichetta;
    double lat = 0.0;
    double lon = 0.0;

    bool operator==(const Segnaposto&) const = default;
};

// One downloading base-map layer; defined with the tile layers.
class LivelloTile;

// The four layers, indexed by Sfondo.
using LivelliTile = std::array<std::shared_ptr<LivelloTile>, 4>;

}  // namespace carvesta
