#pragma once
// Records of the self-update that the application state holds: a newer
// release, the outcome of a release check, the one message of an update
// worker and the update status shown by the settings window and the dialog.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "piattaforma/risultato.hpp"
#include "piattaforma/canale.hpp"

namespace carvesta {

// A release newer than the running program.
struct InfoRelease {
    std::string versione;       // tag without its leading "v"/"V"
    std::string note_release;   // the release's body
    std::string url_pagina;     // the release's web page
    std::string url_download;   // the program asset
    std::optional<std::string> url_sha256;  // the checksum asset, when the release has one
    std::uint64_t dimensione = 0;           // size of the program asset in bytes

    bool operator==(const InfoRelease&) const = default;
};

// Outcome of a successful check.
namespace esito_controllo {
struct Disponibile {
    InfoRelease info;
    bool operator==(const Disponibile&) const = default;
};
struct Aggiornato {
    std::string versione;
    bool operator==(const Aggiornato&) const = default;
};
struct NessunaRelease {
    bool operator==(const NessunaRelease&) const = default;
};
}  // namespace esito_controllo

using EsitoControllo =
    std::variant<esito_controllo::Disponibile, esito_controllo::Aggiornato, esito_controllo::NessunaRelease>;

// The one message of an update worker.
struct FineControllo {
    Risultato<EsitoControllo> esito;  // the outcome, or a ready-to-show error text
};
struct FineInstallazione {
    Risultato<std::string> esito;  // the installed executable's path, or an error text
};
using MessaggioAggiornamento = std::variant<FineControllo, FineInstallazione>;
using CanaleAggiornamento = Canale<MessaggioAggiornamento>;

// Bytes received so far by the download, written by the worker.
using ContatoreByte = std::shared_ptr<std::atomic<std::uint64_t>>;

namespace stato_aggiornamento {
struct Inattivo {
    bool operator==(const Inattivo&) const = default;
};
struct InControllo {
    bool manuale = false;  // started with "Controlla ora"
    bool operator==(const InControllo&) const = default;
};
struct Aggiornato {
    std::string versione;
    bool operator==(const Aggiornato&) const = default;
};
struct NessunaRelease {
    bool operator==(const NessunaRelease&) const = default;
};
struct Disponibile {
    InfoRelease info;
    bool operator==(const Disponibile&) const = default;
};
struct Scaricamento {
    InfoRelease info;
    ContatoreByte ricevuti;  // total to expect: info.dimensione
    bool operator==(const Scaricamento&) const = default;
};
struct Installato {
    std::string percorso;
    bool operator==(const Installato&) const = default;
};
struct Errore {
    std::string testo;
    bool operator==(const Errore&) const = default;
};
}  // namespace stato_aggiornamento

using StatoAggiornamento =
    std::variant<stato_aggiornamento::Inattivo, stato_aggiornamento::InControllo,
                 stato_aggiornamento::Aggiornato, stato_aggiornamento::NessunaRelease,
                 stato_aggiornamento::Disponibile, stato_aggiornamento::Scaricamento,
                 stato_aggiornamento::Installato, stato_aggiornamento::Errore>;

}  // namespace carvesta
