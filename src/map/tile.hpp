#pragma once
// Tile maths: which tiles cover the map's rectangle at a zoom, where each one
// goes on the screen, and which part of which fetched tile fills it when the
// zoom lies deeper than the layer's maximum.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "map/geo.hpp"

namespace carvesta {

// A tile: zoom level, column and row (0 at the west and north edges).
struct ChiaveTile {
    std::uint8_t zoom = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;

    bool operator==(const ChiaveTile&) const = default;
};

struct HashChiaveTile {
    std::size_t operator()(const ChiaveTile& c) const noexcept {
        const std::uint64_t v = (std::uint64_t{c.zoom} << 56) ^ (std::uint64_t{c.x} << 28) ^ c.y;
        return std::hash<std::uint64_t>{}(v);
    }
};

// Column and row lie below 2^zoom: the tile exists.
bool tile_esiste(const ChiaveTile& chiave);

// The tile level drawn at a fractional zoom: the nearest whole level, so
// tiles are shown between 0.71 and 1.41 times their own size.
std::uint8_t zoom_tile(double zoom);

// The part of a tile, in its own 0..1 coordinates, that is drawn.
struct Ritaglio {
    Punto min{0.0, 0.0};
    Punto max{1.0, 1.0};

    bool operator==(const Ritaglio&) const = default;
};

// The tile to fetch for `chiave` on a layer that goes no deeper than
// `zoom_max`: itself, or the one covering it at `zoom_max` with the part of it
// that `chiave` occupies. For a tile level of at most 31 (`tile_esiste`).
struct TileCoprente {
    ChiaveTile chiave;
    Ritaglio ritaglio;

    bool operator==(const TileCoprente&) const = default;
};
TileCoprente tile_coprente(const ChiaveTile& chiave, std::uint8_t zoom_max);

// One place of the screen to fill.
struct TileDaDisegnare {
    ChiaveTile chiave;     // the tile to fetch (never deeper than the layer goes)
    Ritaglio ritaglio;     // the part of it drawn here
    Punto min;             // screen rectangle
    Punto max;
};

// The tiles covering the projection's rectangle, row by row from the top
// left, only tiles that exist. Several places may share one fetched tile
// when the zoom lies deeper than `zoom_max`. Empty for a non-finite
// projection or an empty rectangle.
std::vector<TileDaDisegnare> tile_visibili(const Proiezione& proiezione, std::uint8_t zoom_max);

}  // namespace carvesta
