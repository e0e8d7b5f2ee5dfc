#pragma once
// Start-up without a window: the clean-up of an earlier update's leftovers
// and the construction of the application state from the settings folder.
//
// The window sets up fonts, theme and style first, then calls `crea_app`
// with the services it offers; the program then runs frames on the result.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/nucleo/app.hpp"

namespace carvesta {

// Deletes the executable's path with ".old" and with ".new" appended, left
// by a self-update; errors are ignored, and nothing happens without a path.
void pulisci_residui_aggiornamento(const std::optional<std::string>& eseguibile);

// The settings as start-up finds them.
struct ImpostazioniLette {
    Impostazioni impostazioni;
    // A settings file stood there but could not be used: the notice that
    // tells the user so, and under which name the file was kept.
    std::optional<std::string> avviso;
};

// The settings in the settings folder, or the defaults when the file is
// missing, unreadable or invalid. A file that exists but cannot be read or
// parsed is first moved aside (conserva_file_non_valido), so the next write
// of the settings does not destroy the user's list of archives.
ImpostazioniLette leggi_impostazioni();

// Puts an entry for file_dati at the front of the archive list when no
// entry has that path. The settings file is not written.
void assicura_archivio_in_elenco(Impostazioni& impostazioni);

// The map view stored in the settings: an exact centre, and the stored zoom
// when it lies within 0 to 26, else 16.
MemoriaMappa vista_iniziale(const Impostazioni& impostazioni);

// What the window hands the construction besides the services.
struct PezziAvvio {
    Servizi servizi;
    // The four tile layers, their threads started through the registry;
    // none leaves them empty.
    std::function<LivelliTile(const ManigliaGui&, const std::shared_ptr<Compiti>& registro)> crea_livelli;
    // The preview cache; none gives a cache that never loads anything.
    std::function<std::shared_ptr<Anteprime>(const std::shared_ptr<Compiti>& registro)> crea_anteprime;
};

// Builds the state in this order: settings folder and migration, settings,
// archive list, tile layers, the clock of the archive check, preview cache,
// map view, automatic update check, archive, the notice about a settings
// file that could not be used, and the settings window when no base folder
// is set.
std::unique_ptr<App> crea_app(PezziAvvio pezzi);

}  // namespace carvesta
