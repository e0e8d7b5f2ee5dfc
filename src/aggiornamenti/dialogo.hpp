#pragma once
// What the update dialog shows for each update status, without the GUI: its
// heading, lines, progress bar and buttons, in the order they stand. The
// window lays this out and reports which button was pressed.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "aggiornamenti/stato.hpp"

namespace carvesta {

inline constexpr const char* TESTO_APRI_PAGINA_RELEASE = "Apri la pagina della release";
inline constexpr const char* TESTO_SENZA_SHA256 =
    "⚠ Release senza file .sha256: il download non potrà essere verificato.";
inline constexpr const char* TESTO_NON_VERIFICABILE =
    "Questa versione non può essere installata dall'app perché non è verificabile: scaricala dalla pagina "
    "della release.";
inline constexpr const char* TESTO_AGGIORNA_ORA = "Aggiorna ora";
inline constexpr const char* TESTO_PIU_TARDI = "Più tardi";
inline constexpr const char* TESTO_RIAVVIA_ORA = "Riavvia ora";
inline constexpr const char* TESTO_OK = "OK";

// While downloading, the dialog asks for a frame within this time so the bar
// moves without input.
inline constexpr std::chrono::milliseconds RIDISEGNO_SCARICAMENTO{100};

// The buttons of the dialog's last row.
enum class PulsantiDialogo {
    Nessuno,
    AggiornaOraPiuTardi,  // "Aggiorna ora" (a copy of the release) and "Più tardi" (close)
    PiuTardi,             // a release that cannot be installed: "Più tardi" only
    RiavviaOraPiuTardi,   // "Riavvia ora" (the installed path) and "Più tardi"
    Ok,                   // "OK" (close)
};

struct ProgressoDialogo {
    float frazione = 0.0f;  // 0 to 1
    std::string testo;      // "{:.1} / {:.1} MB"
    bool animato = false;   // while below 1
};

struct ContenutoDialogo {
    // Nothing to show: the dialog closes in the same frame.
    bool chiudi = false;
    std::string titolo;
    std::optional<std::string> versione_installata;  // secondary label
    std::optional<std::string> note;                 // scroll area, the notes as they are
    std::optional<std::string> url_pagina;           // the link TESTO_APRI_PAGINA_RELEASE
    std::optional<std::string> avvertenza;           // orange line
    std::optional<std::string> testo;                // plain label
    std::optional<ProgressoDialogo> progresso;       // with a repaint within RIDISEGNO_SCARICAMENTO
    PulsantiDialogo pulsanti = PulsantiDialogo::Nessuno;
};

// The bar for `ricevuti` of `dimensione` bytes (decimal megabytes, one
// decimal); a size of 0 leaves it at 0.
ProgressoDialogo progresso_scaricamento(std::uint64_t ricevuti, std::uint64_t dimensione);

ContenutoDialogo contenuto_dialogo(const StatoAggiornamento& stato);

}  // namespace carvesta
