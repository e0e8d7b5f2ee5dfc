#pragma once
// The tiles whose download or decoding failed, each with the time before
// which it is not asked for again: 30 seconds after the first failure,
// doubling with each further one up to 15 minutes, forgotten on a success.
// So a frame that draws a failing tile does not ask for it over and over.
// The caller gives the time, so tests can set it.

#include <chrono>
#include <cstddef>
#include <optional>
#include <unordered_map>

#include "map/tile.hpp"

namespace carvesta {

class TileFallite {
public:
    using Istante = std::chrono::steady_clock::time_point;

    static constexpr std::chrono::seconds ATTESA_INIZIALE{30};
    static constexpr std::chrono::seconds ATTESA_MASSIMA{15 * 60};

    void fallita(const ChiaveTile& chiave, Istante adesso);
    void riuscita(const ChiaveTile& chiave);

    // Not failed, or its wait is over.
    bool richiedibile(const ChiaveTile& chiave, Istante adesso) const;

    // When a failed tile may be asked for again; none for a tile not failed.
    std::optional<Istante> prossimo_tentativo(const ChiaveTile& chiave) const;

    std::size_t size() const { return stati_.size(); }

private:
    struct Stato {
        unsigned fallimenti = 0;
        Istante riprova;
    };
    std::unordered_map<ChiaveTile, Stato, HashChiaveTile> stati_;
};

}  // namespace carvesta
