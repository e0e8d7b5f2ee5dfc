// Back-off of failed tiles.

#include "map/tile_fallite.hpp"

#include <algorithm>

namespace carvesta {

// Keeps one entry per failed tile, which `fallita` creates or extends, `riuscita` erases and the
// two queries only read.
void TileFallite::fallita(const ChiaveTile& chiave, Istante adesso) {
    Stato& s = stati_[chiave];
    // Past this many doublings the wait is at its cap anyway.
    s.fallimenti = std::min(s.fallimenti + 1, 16u);
    // The first failure shifts by 0 and waits 30 s, then 60, 120, 240, 480; the sixth would give
    // 960 and is cut to 900.
    const auto attesa = std::min<std::chrono::seconds>(ATTESA_MASSIMA, ATTESA_INIZIALE * (1u << (s.fallimenti - 1)));
    s.riprova = adesso + attesa;
}

void TileFallite::riuscita(const ChiaveTile& chiave) { stati_.erase(chiave); }

bool TileFallite::richiedibile(const ChiaveTile& chiave, Istante adesso) const {
    const auto it = stati_.find(chiave);
    // The exact end of the wait already counts as over.
    return it == stati_.end() || adesso >= it->second.riprova;
}

std::optional<TileFallite::Istante> TileFallite::prossimo_tentativo(const ChiaveTile& chiave) const {
    const auto it = stati_.find(chiave);
    if (it == stati_.end()) return std::nullopt;
    return it->second.riprova;
}

}  // namespace carvesta
