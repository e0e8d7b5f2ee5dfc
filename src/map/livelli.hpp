#pragma once
// The four base-map tile layers as plain data: where their tiles come from,
// how deep they go, whose they are; the download options they share.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "map/tile.hpp"
#include "model/impostazioni.hpp"

namespace carvesta {

// A layer of the federal WMTS tile service.
struct SorgenteSwisstopo {
    std::string_view livello;  // WMTS layer identifier
    std::uint8_t zoom_max;     // deepest level asked for
};

inline constexpr SorgenteSwisstopo SWISSTOPO_CARTA{"ch.swisstopo.pixelkarte-farbe", 18};
inline constexpr SorgenteSwisstopo SWISSTOPO_GRIGIA{"ch.swisstopo.pixelkarte-grau", 18};
inline constexpr SorgenteSwisstopo SWISSTOPO_FOTO{"ch.swisstopo.swissimage", 19};
inline constexpr std::uint8_t ZOOM_MAX_OSM = 19;

// Text and web address of whose a map is.
struct Attribuzione {
    std::string_view testo;
    std::string_view link;

    bool operator==(const Attribuzione&) const = default;
};

inline constexpr std::string_view SITO_SWISSTOPO = "https://www.swisstopo.admin.ch/";
inline constexpr std::string_view COPYRIGHT_OSM = "https://www.openstreetmap.org/copyright";

// Where the tiles are fetched from; tests point both at a local server.
struct ConfigurazioneLivelli {
    std::string base_swisstopo = "https://wmts.geo.admin.ch";
    std::string base_osm = "https://tile.openstreetmap.org";
};

struct DescrizioneLivello {
    Sfondo sfondo = Sfondo::SwisstopoCarta;
    std::string nome;         // WMTS layer identifier, or "OpenStreetMap"
    std::string modello_url;  // with {z}, {x} and {y} for a tile's level, column and row
    std::uint8_t zoom_max = 0;
    Attribuzione attribuzione;  // as the source carries it
};

// Indexed by Sfondo: colour map, grey map, aerial photo, OpenStreetMap.
using DescrizioniLivelli = std::array<DescrizioneLivello, 4>;
DescrizioniLivelli descrizioni_livelli(const ConfigurazioneLivelli& configurazione = {});

// The address of a tile; none for a tile that does not exist or lies deeper
// than the layer goes (`tile_coprente` gives the one to ask for instead).
std::optional<std::string> url_tile(const DescrizioneLivello& livello, const ChiaveTile& chiave);

// The attribution drawn on the map for a base map.
Attribuzione attribuzione_mappa(Sfondo sfondo);

inline constexpr std::size_t DOWNLOAD_PARALLELI = 6;
inline constexpr std::size_t TILE_IN_MEMORIA = 256;

// What every layer's downloader gets, one fresh copy each.
struct OpzioniDownload {
    std::string cartella_cache;
    std::string user_agent;
    std::size_t download_paralleli = DOWNLOAD_PARALLELI;
};

// The options with the tile cache folder as it is now and the program's user agent.
OpzioniDownload opzioni_download();

}  // namespace carvesta
