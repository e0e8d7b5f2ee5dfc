#pragma once
// A downloading base-map layer. Its thread, one for the whole run, fetches
// the tiles the map asks for through the HTTP disk cache, at most six at a
// time, and decodes them; the UI thread makes the textures, keeps the most
// recently used ones and draws them. The two sides meet only in two bounded
// queues that neither waits on.
//
// Each frame the map, on the UI thread and for the drawn layer only:
//   livello.ricevi(fabbrica);          // finished tiles become textures
//   livello.texture(chiave, ritaglio); // for each place: what to draw there, if anything
//   livello.richiedi(chiavi);          // the missing ones, most wanted first
// A tile that could not be had is not asked for again until its back-off
// has passed; it brings no repaint.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>

#include "map/cache_recenti.hpp"
#include "map/livelli.hpp"
#include "map/memoria_mappa.hpp"
#include "map/tile.hpp"
#include "map/tile_fallite.hpp"
#include "map/trasferimenti_cache.hpp"
#include "piattaforma/compiti.hpp"
#include "piattaforma/contesto_gui.hpp"
#include "ui/texture.hpp"

namespace carvesta {

struct OpzioniLivello {
    OpzioniDownload download;  // cache folder, user agent, downloads in flight
    // PEM file of the CA to trust instead of the system store (tests).
    std::string file_ca;
    // A tile that takes longer counts as failed.
    std::chrono::milliseconds limite_tile{30'000};
    cache_http::Orologio orologio;  // the cache's wall clock; none: the system's
};

// A texture to draw and the part of it that fills the place.
struct TextureTile {
    const Texture* texture = nullptr;
    Ritaglio ritaglio;
};

class LivelloTile {
public:
    // How many levels up a missing tile may be stood in for by the tile
    // covering it, drawn enlarged.
    static constexpr std::uint8_t LIVELLI_SOSTITUTI = 5;

    // Starts the layer's thread through the registry (asked to stop and waited
    // for at exit). Without a registry, or once it is closed, nothing is
    // downloaded. `gui` is only asked for repaints, and may be none.
    LivelloTile(DescrizioneLivello descrizione, OpzioniLivello opzioni, ManigliaGui gui,
                std::shared_ptr<Compiti> compiti);
    // Stops as `ferma()` does.
    ~LivelloTile();
    LivelloTile(const LivelloTile&) = delete;
    LivelloTile& operator=(const LivelloTile&) = delete;

    const DescrizioneLivello& descrizione() const { return descrizione_; }
    std::uint8_t zoom_max() const { return descrizione_.zoom_max; }

    // Once a frame, first: starts the frame and turns the tiles that arrived
    // into textures with the window's factory.
    void ricevi(const FabbricaTexture& fabbrica);

    // The texture for a place that shows part `ritaglio` of tile `chiave`:
    // its own, or while it is missing the nearest covering tile in memory
    // (at most LIVELLI_SOSTITUTI levels up) with the part of it that matches;
    // none when there is neither. What it gives counts as used in this frame.
    std::optional<TextureTile> texture(const ChiaveTile& chiave, const Ritaglio& ritaglio = {});

    // Asks for the tiles, in this order, that are not in memory, not on
    // their way and not waiting out a failure, as far as the request queue
    // has room; the rest are asked for by a later frame. Tiles deeper than the
    // layer goes or outside the world are skipped.
    void richiedi(std::span<const ChiaveTile> chiavi);

    // Cancels the transfers and returns when the thread has ended; also when
    // a server hangs, within a moment. Later calls do nothing.
    void ferma();

    std::size_t tile_in_memoria() const { return recenti_.size(); }
    const TileFallite& fallite() const { return fallite_; }

private:
    struct Condiviso;
    static void scarica(Condiviso& condiviso, const DescrizioneLivello& descrizione, const OpzioniLivello& opzioni,
                        const ManigliaGui& gui, const RichiestaArresto& arresto);

    DescrizioneLivello descrizione_;
    std::shared_ptr<Condiviso> condiviso_;
    bool avviato_ = false;
    CacheRecenti<ChiaveTile, std::unique_ptr<Texture>, HashChiaveTile> recenti_{TILE_IN_MEMORIA};
    std::unordered_set<ChiaveTile, HashChiaveTile> in_arrivo_;  // sent, no answer taken yet
    TileFallite fallite_;
};

// The four base-map layers in the order of Sfondo, each with options of its
// own (the cache folder as it is now, the program's user agent), their
// threads started through the registry. Tests point them at a local server
// whose certificate `file_ca` vouches for.
LivelliTile crea_livelli(const ManigliaGui& gui, const std::shared_ptr<Compiti>& compiti,
                         const ConfigurazioneLivelli& configurazione = {}, const std::string& file_ca = {});

}  // namespace carvesta
