#pragma once
// The action queue: what the map, its menus, the job lists and the archive
// switchers ask for while they are laid out, applied afterwards in order by
// the dispatcher (azioni.hpp). Plain values: laying out a panel needs this
// header, not the application state.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "map/azioni_mappa.hpp"

namespace carvesta {

// The map's own actions (map/azioni_mappa.hpp) and those of the panels.
namespace azione {
struct Modifica {
    std::uint64_t id = 0;
    bool operator==(const Modifica&) const = default;
};
struct ChiediEliminazione {
    std::uint64_t id = 0;
    bool operator==(const ChiediEliminazione&) const = default;
};
struct IniziaSpostamento {
    std::uint64_t id = 0;
    bool operator==(const IniziaSpostamento&) const = default;
};
struct Seleziona {
    std::uint64_t id = 0;
    bool centra = false;
    bool operator==(const Seleziona&) const = default;
};
struct ApriArchivio {
    std::string percorso;
    bool operator==(const ApriArchivio&) const = default;
};
struct NuovoArchivio {
    bool operator==(const NuovoArchivio&) const = default;
};
struct ScegliArchivio {
    bool operator==(const ScegliArchivio&) const = default;
};
}  // namespace azione

using Azione = std::variant<azione::ApriCartella, azione::Modifica, azione::ChiediEliminazione,
                            azione::IniziaSpostamento, azione::SpostaPin, azione::NuovoLavoroQui,
                            azione::Seleziona, azione::ZoomAvanti, azione::ZoomIndietro,
                            azione::VistaIntera, azione::ApriArchivio, azione::NuovoArchivio,
                            azione::ScegliArchivio>;

using CodaAzioni = std::vector<Azione>;

}  // namespace carvesta
