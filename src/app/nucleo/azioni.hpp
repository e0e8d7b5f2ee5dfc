#pragma once
// The dispatcher of the action queue, and the helpers the actions share.

#include <cstdint>
#include <optional>
#include <string>

#include "app/nucleo/azione.hpp"
#include "app/nucleo/app.hpp"

namespace carvesta {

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
