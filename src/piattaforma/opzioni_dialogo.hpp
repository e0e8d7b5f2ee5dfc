#pragma once
// What a file dialog is asked to show: plain values, shared by the native
// dialogs and by the core that asks for them.

#include <optional>
#include <string>
#include <vector>

namespace carvesta::piattaforma {

// One entry of the dialog's file type list, e.g. {"Immagini", {"jpg", "png"}}.
// Extensions are given without the dot and match whatever their letter case.
struct FiltroFile {
    std::string nome;
    std::vector<std::string> estensioni;
};

struct OpzioniDialogo {
    std::string titolo;  // empty: the dialog's own
    std::vector<FiltroFile> filtri;
    std::optional<std::string> cartella_iniziale;  // none: the dialog's own choice
    std::optional<std::string> nome_proposto;      // save dialog only
};

}  // namespace carvesta::piattaforma
