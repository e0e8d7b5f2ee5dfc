#pragma once
// The small value types of the application state that the map and the
// panels read and fill: placement mode, job editor, notice, search marker.
// Plain values, so that a panel's signature needs this header and not the
// whole state.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "model/archivio.hpp"

namespace carvesta {

// Pin placement mode.
namespace posizionamento {
struct Nessuno {
    bool operator==(const Nessuno&) const = default;
};
// The next primary click on the map opens the editor for a new job there.
struct NuovoLavoro {
    bool operator==(const NuovoLavoro&) const = default;
};
// The next primary click on the map moves this job's pin there.
struct Spostamento {
    std::uint64_t id = 0;
    bool operator==(const Spostamento&) const = default;
};
}  // namespace posizionamento

using Posizionamento =
    std::variant<posizionamento::Nessuno, posizionamento::NuovoLavoro, posizionamento::Spostamento>;

// A number no job editor opened before has had (main thread).
inline std::uint64_t nuova_generazione_form() {
    static std::uint64_t ultima = 0;
    return ++ultima;
}

// The job editor's state.
struct FormLavoro {
    Lavoro lavoro;                      // a copy of a stored job, or a new job with id 0
    std::optional<std::string> errore;  // the editor's red line
    bool nuovo = false;                 // not yet in the archive
    // Tells this editor from every other one, also from a later editor of
    // the same job: an address found by its "Trova" goes to it alone.
    std::uint64_t generazione = nuova_generazione_form();

    // Equal when they edit the same thing; the generation is not compared.
    bool operator==(const FormLavoro& altro) const {
        return lavoro == altro.lavoro && errore == altro.errore && nuovo == altro.nuovo;
    }
};

// A notice to show.
struct Avviso {
    std::string messaggio;
    // When present, the notice offers to create this folder and open it.
    std::optional<std::string> cartella_da_creare;

    bool operator==(const Avviso&) const = default;
};

// The search marker on the map.
struct Segnaposto {
    std::string etichetta;
    double lat = 0.0;
    double lon = 0.0;

    bool operator==(const Segnaposto&) const = default;
};

}  // namespace carvesta
