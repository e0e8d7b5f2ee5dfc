#pragma once
// The per-user settings folder, the old one, the tile cache folder, and the
// one-time migration of the settings from the old folder.

#include <optional>
#include <string>

namespace carvesta {

// The settings folder, or "." when the per-user folders are unavailable.
std::string cartella_impostazioni();

// The old settings folder; none when the per-user folders are unavailable.
std::optional<std::string> cartella_impostazioni_vecchia();

// The tile cache folder, or "tiles-cache" when unavailable.
std::string cartella_cache_tile();

// Carries the settings over from the old folder when the settings folder holds none.
void migra_impostazioni();

}  // namespace carvesta
