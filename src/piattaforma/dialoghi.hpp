#pragma once
// Native file dialogs. They are modal and run on the calling thread, which
// must be the GUI thread: the call returns when the user closes the dialog.

#include <optional>
#include <string>
#include <string_view>

#include "piattaforma/opzioni_dialogo.hpp"

namespace carvesta::piattaforma {

// The chosen path as the system gives it, or none when the user cancelled
// (or no dialog could be shown).
std::optional<std::string> scegli_file_da_aprire(const OpzioniDialogo& opzioni);
// Asks before replacing an existing file.
std::optional<std::string> scegli_file_da_salvare(const OpzioniDialogo& opzioni);
// Filters and proposed name are not used.
std::optional<std::string> scegli_cartella(const OpzioniDialogo& opzioni);

// The dialog pattern for one extension, matching it in any letter case
// ("json" gives "*.[jJ][sS][oO][nN]").
std::string motivo_senza_maiuscole(std::string_view estensione);

}  // namespace carvesta::piattaforma
