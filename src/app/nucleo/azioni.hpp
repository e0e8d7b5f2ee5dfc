#pragma once
// The action queue: what the map, its menus, the job lists and the archive
// switchers ask for while they are laid out, applied afterwards in order.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "app/nucleo/app.hpp"

namespace carvesta {

namespace azione {
struct ApriCartella {
    std::uint64_t id = 0;
    bool operator==(const ApriCartella&) const = default;
};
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
struct SpostaPin {
    double lon = 0.0;
    double lat = 0.0;
    std::uint64_t id = 0;
    bool operator==(const SpostaPin&) const = default;
};
struct NuovoLavoroQui {
    double lon = 0.0;
    double lat = 0.0;
    bool operator==(const NuovoLavoroQui&) const = default;
};
struct Seleziona {
    std::uint64_t id = 0;
    bool centra = false;
    bool operator==(const Seleziona&) const = default;
};
struct ZoomAvanti {
    bool operator==(const ZoomAvanti&) const = default;
};
struct ZoomIndietro {
    bool operator==(const ZoomIndietro&) const = default;
};
struct VistaIntera {
    bool operator==(const VistaIntera&) const = default;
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

// Applies every action first to last and empties the queue. A failing
// action sets the notice; the others still run.
void applica_azioni(App& app, CodaAzioni& coda);

// Opens the job editor for a new job at the point with that address.
void nuovo_lavoro_in(App& app, double lon, double lat, std::string indirizzo);

// The first job with that id, or null.
Lavoro* trova_lavoro(Archivio& archivio, std::uint64_t id);
const Lavoro* trova_lavoro(const Archivio& archivio, std::uint64_t id);

// The folder a failed opening may offer to create: the resolved folder when
// it does not exist and could be made here, else none (a folder written on
// Windows as absolute, C:\... or \\srv\..., is never made under this folder).
std::optional<std::string> cartella_da_offrire(const std::string& cartella);

}  // namespace carvesta
