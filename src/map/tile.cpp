// Tile coverage of the map's rectangle.

#include "map/tile.hpp"

#include <algorithm>
#include <cmath>

#include "map/memoria_mappa.hpp"

namespace carvesta {

// Turns a projection into the list of tile places to paint. `tile_visibili` picks a whole level
// with `zoom_tile`, finds the columns and rows in that level's pixels, and passes each tile to
// `tile_coprente`, which swaps one deeper than the layer for its ancestor. The functions keep no
// state.
bool tile_esiste(const ChiaveTile& chiave) {
    if (chiave.zoom > 31) return false;
    const std::uint64_t n = std::uint64_t{1} << chiave.zoom;
    return chiave.x < n && chiave.y < n;
}

std::uint8_t zoom_tile(double zoom) {
    // `clamp` lets a NaN through, and casting that to an integer is undefined.
    if (!std::isfinite(zoom)) return 0;
    return static_cast<std::uint8_t>(std::clamp(std::round(zoom), ZOOM_MINIMO, ZOOM_MASSIMO));
}

TileCoprente tile_coprente(const ChiaveTile& chiave, std::uint8_t zoom_max) {
    if (chiave.zoom <= zoom_max) return {chiave, {}};
    // Each level up halves column and row, so the low d bits give the place inside the ancestor.
    // Level 5, column 13, row 6 with `zoom_max` 3: d = 2, part 0.25, ancestor (3, 1), cut from
    // (0.25, 0.5) to (0.5, 0.75).
    const unsigned d = chiave.zoom - zoom_max;
    const std::uint32_t maschera = (std::uint32_t{1} << d) - 1;
    const double parte = 1.0 / static_cast<double>(std::uint64_t{1} << d);
    const Punto min{(chiave.x & maschera) * parte, (chiave.y & maschera) * parte};
    return {ChiaveTile{zoom_max, chiave.x >> d, chiave.y >> d}, {min, {min.x + parte, min.y + parte}}};
}

std::vector<TileDaDisegnare> tile_visibili(const Proiezione& p, std::uint8_t zoom_max) {
    std::vector<TileDaDisegnare> tile;
    // Written as `!(x > 0.0)` so that NaN is refused too.
    if (!(p.larghezza > 0.0) || !(p.altezza > 0.0) || !std::isfinite(p.larghezza) ||
        !std::isfinite(p.altezza) || !std::isfinite(p.origine.x) || !std::isfinite(p.origine.y))
        return tile;
    const Punto centro = p.centro_mondo();
    if (!std::isfinite(centro.x) || !std::isfinite(centro.y)) return tile;

    const std::uint8_t z = zoom_tile(p.zoom);
    // Screen pixels per pixel of the tile level.
    const double scala = std::exp2(p.zoom - z);
    const double lato = LATO_TILE * scala;
    // The rectangle's top-left corner in pixels of the tile level.
    const double sinistra = centro.x / scala - p.larghezza / (2.0 * scala);
    const double alto = centro.y / scala - p.altezza / (2.0 * scala);

    const auto n = static_cast<double>(std::uint64_t{1} << z);
    // An end exactly on a tile edge does not take in the next tile: 2.3 to 5.0 tiles gives 2 to 4,
    // 2.3 to 5.1 gives 2 to 5.
    auto intervallo = [&](double inizio, double estensione) {
        const double primo = std::max(0.0, std::floor(inizio / LATO_TILE));
        const double ultimo = std::min(n - 1.0, std::ceil((inizio + estensione / scala) / LATO_TILE) - 1.0);
        return std::pair{primo, ultimo};
    };
    const auto [col0, col1] = intervallo(sinistra, p.larghezza);
    const auto [riga0, riga1] = intervallo(alto, p.altezza);
    // Off the map the range comes out reversed; leaving here keeps the count and the casts below
    // from going negative.
    if (col1 < col0 || riga1 < riga0) return tile;

    tile.reserve(static_cast<std::size_t>((col1 - col0 + 1) * (riga1 - riga0 + 1)));
    for (double riga = riga0; riga <= riga1; riga += 1.0) {
        for (double col = col0; col <= col1; col += 1.0) {
            const ChiaveTile chiave{z, static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(riga)};
            const Punto min{p.origine.x + (col * LATO_TILE - sinistra) * scala,
                            p.origine.y + (riga * LATO_TILE - alto) * scala};
            const TileCoprente coprente = tile_coprente(chiave, zoom_max);
            tile.push_back({coprente.chiave, coprente.ritaglio, min, {min.x + lato, min.y + lato}});
        }
    }
    return tile;
}

}  // namespace carvesta
