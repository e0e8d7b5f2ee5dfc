#pragma once
// Settings record and settings file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/versione.hpp"
#include "piattaforma/risultato.hpp"

namespace carvesta {

enum class Sfondo : std::uint8_t {
    SwisstopoCarta = 0,
    SwisstopoGrigia = 1,
    SwisstopoFoto = 2,
    OpenStreetMap = 3,
};

struct VoceArchivio {
    std::string nome;
    std::string percorso;
    std::string cartella_base;

    bool operator==(const VoceArchivio&) const = default;
};

// Centre of the whole region and its zoom: the default view.
inline constexpr double LAT_REGIONE = 46.3;
inline constexpr double LON_REGIONE = 8.88;
inline constexpr double ZOOM_REGIONE = 9.0;

struct Impostazioni {
    std::vector<VoceArchivio> archivi;
    std::string archivio_base;
    std::string file_dati;
    Sfondo sfondo = Sfondo::SwisstopoCarta;
    bool mostra_etichette = true;
    double ultima_lat = LAT_REGIONE;
    double ultima_lon = LON_REGIONE;
    double ultimo_zoom = ZOOM_REGIONE;
    std::string titolo = std::string(NOME_PROGRAMMA);
    std::string sottotitolo;
    bool controlla_aggiornamenti = true;
    std::string repo_aggiornamenti;

    bool operator==(const Impostazioni&) const = default;
};

// The defaults; file_dati is "lavori.json" in the settings folder as it is now.
Impostazioni impostazioni_predefinite();

// Parses settings bytes; the error text is never shown to the user.
Risultato<Impostazioni> impostazioni_da_json(std::string_view testo);

// Pretty-prints the settings exactly as they are written to disk.
std::string impostazioni_in_json(const Impostazioni& impostazioni);

// Writes "impostazioni.json" in the settings folder (with the current base
// folder copied into the current archive's entry of the written copy).
Esito salva_impostazioni(const Impostazioni& impostazioni);

// Copies archivio_base into the first entry whose percorso equals file_dati.
void imposta_cartella_base(Impostazioni& impostazioni);

// Moves a settings file that could not be used out of the way of the next
// write, beside itself, as "<name>.non-valido-AAAAMMGG-hhmmss" (local time;
// "-2", "-3"… after it when that name is taken). Gives the new path, or the
// system's error text.
Risultato<std::string> conserva_file_non_valido(const std::string& percorso);

}  // namespace carvesta
