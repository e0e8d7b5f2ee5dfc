#pragma once
// What the program asks of the operating system besides files: its own
// executable, the file manager and starting a process.

#include <optional>
#include <string>

#include "piattaforma/risultato.hpp"

namespace carvesta::piattaforma {

// Path of the running executable, read once on the first call and kept for
// the rest of the run; none when the system cannot tell it.
const std::optional<std::string>& percorso_eseguibile();

// Shows an absolute folder in the file manager, which gets it as its one
// argument; no shell is involved, and the manager is not waited for.
// Nothing on success, else the system's error text.
Esito apri_nel_file_manager(const std::string& cartella);

// Opens a web address in the browser, through the same opener, the address
// its one argument. Only http and https addresses with no blanks or control
// characters are opened; anything else fails without starting anything.
Esito apri_nel_browser(const std::string& indirizzo);

// True for an address the browser may be given: "http://" or "https://"
// (any letter case) followed by a host, no blank and no control character.
bool indirizzo_web(const std::string& indirizzo);

// Starts the program at `eseguibile` as a new process with no arguments, the
// environment of this one and no descriptors beyond 0 to 2. It is not waited
// for. Nothing on success, else the system's error text.
Esito avvia_processo(const std::string& eseguibile);

}  // namespace carvesta::piattaforma
