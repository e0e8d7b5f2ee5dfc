#pragma once
// Switching and reloading archives, the archive file's time, the filter, the
// start folder of the archive dialogs and storing the map view.

#include <functional>
#include <optional>
#include <string>

#include "app/nucleo/app.hpp"

namespace carvesta {

// Switches to the archive file and fits the view to its jobs; the same file
// does nothing. A failure sets the notice and leaves everything as it was.
void apri_archivio(App& app, const std::string& percorso);

// Re-reads file_dati. True on success; otherwise the notice holds the
// message and the archive and its stored time stay.
bool ricarica_archivio(App& app);

// The folder holding the file, when that folder exists here; none otherwise.
std::optional<std::string> cartella_esistente_del_file(const std::string& percorso);

// The job passes the hidden categories and the filter.
bool lavoro_visibile(const App& app, const Lavoro& lavoro);

// The map view into the settings and the settings file written; a failure
// sets the notice.
void salva_vista(App& app);

// The settings and the map view written at exit: as salva_vista, but with
// no window left to show a failure, it goes to the standard error stream.
void salva_vista_in_uscita(App& app);

// How a change of the shared archive file ended.
enum class EsitoModifica {
    Scritta,     // changed and written; mtime_archivio is this write's file
    NonScritta,  // changed in memory, but the write failed (the notice says why)
    Rinunciata,  // the change itself declined: nothing written
    NonFatta,    // the save lock was not taken or the re-read failed: nothing
                 // changed and nothing written (the notice says why)
};

// Reload-change-write under the archive's save lock: takes the lock
// (waiting up to servizi.attesa_blocco for another instance), re-reads the
// file when its version differs from the stored one, applies `cambia` to the
// archive in memory (which may decline by returning false), writes the file
// and stores the version written, then releases the lock.
EsitoModifica modifica_archivio(App& app, const std::function<bool(Archivio&)>& cambia);

// Writes the archive in memory to another file under that file's save lock,
// without re-reading anything first; stores the version written. False on
// failure: the notice says why.
bool scrivi_archivio_in(App& app, const std::string& percorso);

// Reload-change-write, first half (the lock already held): re-reads the file
// when its version differs from the stored one. A file that has vanished is
// not re-read: the archive in memory stays and is written back. False when
// the re-read failed: the notice holds its message and the change must not
// be made nor written.
bool prepara_modifica(App& app);

// Reload-change-write, second half (the lock already held): writes the
// archive in memory to file_dati and stores the version written. False on
// failure: the notice holds the writer's message and the stored version stays.
bool scrivi_archivio(App& app);

}  // namespace carvesta
