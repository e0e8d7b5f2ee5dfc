#pragma once
// A job's display name and the orderings of job lists.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archivio.hpp"

namespace carvesta {

std::string nome_visualizzato(const Lavoro& lavoro);
std::string chiave_ordinamento(const Lavoro& lavoro);
bool confronta_lavori(const Lavoro& a, const Lavoro& b);

// Stable sort by the lower-cased display name, byte by byte.
void ordina_lavori(std::vector<const Lavoro*>& lavori);

// Stable: the jobs carrying the selected id go to the end, in their order.
void ordina_selezionato_ultimo(std::vector<const Lavoro*>& lavori,
                               std::optional<std::uint64_t> selezionato);

}  // namespace carvesta
