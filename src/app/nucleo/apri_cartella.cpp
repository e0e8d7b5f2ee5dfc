/*
 * Checks a job's folder step by step and hands its absolute path to the file manager; the first
 * failed check ends the call with a message.
 */
#include "app/nucleo/apri_cartella.hpp"

#include "model/percorsi.hpp"
#include "model/testo.hpp"
#include "piattaforma/file.hpp"
#include "piattaforma/sistema.hpp"

namespace carvesta {

Esito apri_cartella(const std::string& percorso) {
    const Esito non_trovata = Esito::fallito("Cartella non trovata:\n" + utf8_valido(percorso));
    if (percorso.empty() || percorso_windows_straniero(percorso)) return non_trovata;
    if (!piattaforma::e_cartella(percorso)) return non_trovata;
    const std::string cartella = piattaforma::assoluto(percorso);
    if (cartella.empty() || cartella.front() != '/') return non_trovata;  // no current folder
    // The file manager's error code travels on with the new message, so callers can still tell
    // failures apart.
    if (Esito e = piattaforma::apri_nel_file_manager(cartella); !e)
        return Esito::fallito("Impossibile aprire la cartella: " + e.errore(), e.codice());
    return {};
}

}  // namespace carvesta
