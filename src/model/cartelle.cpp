// The per-user settings folder, the old one, the tile cache folder, and the
// one-time migration of the settings from the old folder.

#include "model/cartelle.hpp"

#include <variant>

#include "model/impostazioni.hpp"
#include "model/percorsi.hpp"
#include "model/testo.hpp"
#include "model/versione.hpp"
#include "piattaforma/file.hpp"

namespace carvesta {

namespace {

constexpr const char* NOME_ARCHIVIO = "lavori.json";

#ifdef _WIN32
constexpr const char* SOTTO_IMPOSTAZIONI = "CarvestaLavori\\config";
constexpr const char* SOTTO_VECCHIA = "Fulgenta\\CarvestaLavori\\config";
constexpr const char* SOTTO_CACHE = "CarvestaLavori\\cache\\tiles";
#else
constexpr const char* SOTTO_IMPOSTAZIONI = "CarvestaLavori";
constexpr const char* SOTTO_VECCHIA = "Fulgenta/CarvestaLavori";
constexpr const char* SOTTO_CACHE = "CarvestaLavori/tiles";
#endif

}  // namespace

std::string cartella_impostazioni() {
    auto cartelle = piattaforma::cartelle_utente();
    if (!cartelle) return ".";
    return percorsi::unisci(cartelle->roaming, SOTTO_IMPOSTAZIONI);
}

std::optional<std::string> cartella_impostazioni_vecchia() {
    auto cartelle = piattaforma::cartelle_utente();
    if (!cartelle) return std::nullopt;
    return percorsi::unisci(cartelle->roaming, SOTTO_VECCHIA);
}

std::string cartella_cache_tile() {
    auto cartelle = piattaforma::cartelle_utente();
    if (!cartelle) return "tiles-cache";
    return percorsi::unisci(cartelle->locale, SOTTO_CACHE);
}

void migra_impostazioni() {
    const std::string nuova = cartella_impostazioni();
    const std::string file_nuovo = percorsi::unisci(nuova, FILE_IMPOSTAZIONI);
    if (piattaforma::esiste(file_nuovo)) return;

    const auto vecchia = cartella_impostazioni_vecchia();
    if (!vecchia) return;
    if (percorsi::stesso_percorso(*vecchia, nuova)) return;

    const std::string file_vecchio = percorsi::unisci(*vecchia, FILE_IMPOSTAZIONI);
    if (!piattaforma::esiste(file_vecchio)) return;

    (void)piattaforma::crea_cartelle(nuova);
    // Both copies go through a temporary file renamed into place, so one
    // cut short leaves no half file that would stop every later migration.
    (void)piattaforma::copia_in_file_nuovo(file_vecchio, file_nuovo);

    // The old archive comes along, but an archive already standing in the
    // new folder holds jobs of its own and is never overwritten by it.
    const std::string archivio_vecchio = percorsi::unisci(*vecchia, NOME_ARCHIVIO);
    const std::string archivio_nuovo = percorsi::unisci(nuova, NOME_ARCHIVIO);
    const Esito archivio_copiato = piattaforma::copia_in_file_nuovo(archivio_vecchio, archivio_nuovo);

    auto letto = piattaforma::leggi_file(file_nuovo);
    if (!letto) return;
    auto impostazioni = impostazioni_da_json(letto.valore());
    if (!impostazioni) return;

    if (!percorsi::stesso_percorso(impostazioni.valore().file_dati, archivio_vecchio)) return;
    // The settings follow the old archive only where it went (or where it
    // will be created, when there was none): while the copy did not happen
    // they keep naming the old one, which holds the user's jobs.
    if (!archivio_copiato && piattaforma::esiste(archivio_vecchio)) return;
    impostazioni.valore().file_dati = utf8_valido(archivio_nuovo);
    (void)salva_impostazioni(impostazioni.valore());
}

}  // namespace carvesta
