#pragma once
// What the settings window says under "Controlla ora" for each update
// status (the body itself is declared in pannelli.hpp).

#include <optional>
#include <string>

#include "aggiornamenti/stato.hpp"

namespace carvesta::interfaccia {

// The Windows build names its publishing script; elsewhere there is none.
#ifdef _WIN32
inline constexpr const char* TESTO_NESSUNA_RELEASE =
    "Nessuna release pubblicata sul repository: pubblicane una con pubblica-release.ps1.";
#else
inline constexpr const char* TESTO_NESSUNA_RELEASE = "Nessuna release pubblicata sul repository: pubblicane una.";
#endif

struct RigaAggiornamento {
    enum class Aspetto {
        Verde,       // up to date
        Attenzione,  // orange warning
        Normale,     // plain label
        Errore,      // accent red
    };
    Aspetto aspetto;
    std::string testo;

    bool operator==(const RigaAggiornamento&) const = default;
};

// None when the status shows no line, and for an error while the update
// dialog is open (the dialog shows it then).
std::optional<RigaAggiornamento> riga_aggiornamento(const StatoAggiornamento& stato, bool dialogo_aperto);

}  // namespace carvesta::interfaccia
