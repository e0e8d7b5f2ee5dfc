#pragma once
// The small value types of the application state that the panels read and
// fill: job editor and notice (the map's own, placement mode and search
// marker, are in map/memoria_mappa.hpp). Plain values, so that a panel's
// signature needs this header and not the whole state.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "map/memoria_mappa.hpp"
#include "model/archivio.hpp"

namespace carvesta {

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

}  // namespace carvesta
