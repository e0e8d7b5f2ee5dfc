#pragma once
// What the program asks of the operating system besides files: its own
// executable, the file manager and starting a process.

#include <optional>
#include <string>

#include "model/risultato.hpp"

namespace carvesta::piattaforma {

// Path of the running executable, read once on the first call and kept for
// the rest of the run; none when the system cannot tell it.
const std::optional<std::string>& percorso_eseguibile();

// Shows a folder in the file manager. Nothing on success, else a message
// ready to show: "Cartella non trovata:\n{}" when the path is not a folder
// here (missing, a file, or a Windows drive or share path), "Impossibile
// aprire la cartella: {}" when the file manager cannot be started. The file
// manager gets the folder's absolute path as its one argument, no shell is
// involved, and it is not waited for.
EsitoOperazione apri_cartella(const std::string& percorso);

// Starts the program at `eseguibile` as a new process with no arguments, the
// environment of this one and no descriptors beyond 0 to 2. It is not waited
// for. Nothing on success, else the system's error text.
EsitoOperazione avvia_processo(const std::string& eseguibile);

}  // namespace carvesta::piattaforma
