#pragma once
// Address search: typed coordinates or the geodata search service.

#include <string>
#include <variant>
#include <vector>

#include "piattaforma/canale.hpp"
#include "piattaforma/contesto_gui.hpp"

namespace carvesta {

struct RisultatoRicerca {
    std::string etichetta;
    double lat = 0.0;
    double lon = 0.0;

    bool operator==(const RisultatoRicerca&) const = default;
};

// The worker's one message: the places found (possibly none) or an error text.
struct EsitoRicerca {
    std::variant<std::vector<RisultatoRicerca>, std::string> dato;

    bool riuscito() const { return dato.index() == 0; }
    const std::vector<RisultatoRicerca>& risultati() const { return std::get<0>(dato); }
    const std::string& errore() const { return std::get<1>(dato); }
};

using CanaleRicerca = Canale<EsitoRicerca>;

}  // namespace carvesta
