// The base-map layers and their tile addresses.

#include "map/livelli.hpp"

#include "model/cartelle.hpp"
#include "model/versione.hpp"

namespace carvesta {

namespace {

// Describes the map layers and builds the address of a single tile. descrizioni_livelli makes
// templates with {z}, {x} and {y} left open, and url_tile fills in the numbers. This helper drops
// every trailing slash of a base address, because the paths added to it begin with one.
std::string senza_barra_finale(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

DescrizioneLivello swisstopo(Sfondo sfondo, const SorgenteSwisstopo& sorgente, const std::string& base) {
    return {sfondo, std::string(sorgente.livello),
            base + "/1.0.0/" + std::string(sorgente.livello) + "/default/current/3857/{z}/{x}/{y}.jpeg",
            sorgente.zoom_max, {"© swisstopo", SITO_SWISSTOPO}};
}

// Replaces the first occurrence only, and leaves the text alone when there is none.
void sostituisci(std::string& testo, std::string_view segnaposto, const std::string& valore) {
    const auto pos = testo.find(segnaposto);
    if (pos != std::string::npos) testo.replace(pos, segnaposto.size(), valore);
}

}  // namespace

DescrizioniLivelli descrizioni_livelli(const ConfigurazioneLivelli& configurazione) {
    const std::string base = senza_barra_finale(configurazione.base_swisstopo);
    return {swisstopo(Sfondo::SwisstopoCarta, SWISSTOPO_CARTA, base),
            swisstopo(Sfondo::SwisstopoGrigia, SWISSTOPO_GRIGIA, base),
            swisstopo(Sfondo::SwisstopoFoto, SWISSTOPO_FOTO, base),
            DescrizioneLivello{Sfondo::OpenStreetMap, "OpenStreetMap",
                               senza_barra_finale(configurazione.base_osm) + "/{z}/{x}/{y}.png", ZOOM_MAX_OSM,
                               {"OpenStreetMap contributors", COPYRIGHT_OSM}}};
}

std::optional<std::string> url_tile(const DescrizioneLivello& livello, const ChiaveTile& chiave) {
    if (chiave.zoom > livello.zoom_max || !tile_esiste(chiave)) return std::nullopt;
    // A copy is filled in, so the layer's template stays open for the next tile. Zoom 3, x 4, y 2
    // turn "/{z}/{x}/{y}.png" into "/3/4/2.png".
    std::string url = livello.modello_url;
    sostituisci(url, "{z}", std::to_string(chiave.zoom));
    sostituisci(url, "{x}", std::to_string(chiave.x));
    sostituisci(url, "{y}", std::to_string(chiave.y));
    return url;
}

Attribuzione attribuzione_mappa(Sfondo sfondo) {
    // Any other background gets the swisstopo credit, so one from a new source needs its own case
    // here.
    if (sfondo == Sfondo::OpenStreetMap) return {"© OpenStreetMap contributors", COPYRIGHT_OSM};
    return {"© swisstopo", SITO_SWISSTOPO};
}

OpzioniDownload opzioni_download() {
    return {cartella_cache_tile(), std::string(USER_AGENT), DOWNLOAD_PARALLELI};
}

}  // namespace carvesta
