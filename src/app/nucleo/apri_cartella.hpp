#pragma once
// Opening a job's folder in the file manager.

#include <string>

#include "piattaforma/risultato.hpp"

namespace carvesta {

// Shows a folder in the file manager. Nothing on success, else a message
// ready to show: "Cartella non trovata:\n{}" when the path is not a folder
// here (missing, a file, or a Windows drive or share path, which names
// nothing on this system), "Impossibile aprire la cartella: {}" when the file
// manager cannot be started. The manager gets the folder's absolute path.
Esito apri_cartella(const std::string& percorso);

}  // namespace carvesta
