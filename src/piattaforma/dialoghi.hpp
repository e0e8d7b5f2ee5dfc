#pragma once
// Native file dialogs. They are modal and run on the calling thread, which
// must be the GUI thread: the call returns when the user closes the dialog.

#include <optional>
#include <string>
#include <string_view>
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

// The chosen path as the system gives it, or none when the user cancelled
// (or no dialog could be shown).
std::optional<std::string> scegli_file_da_aprire(const OpzioniDialogo& opzioni);
// Asks before replacing an existing file.
std::optional<std::string> scegli_file_da_salvare(const OpzioniDialogo& opzioni);
// Filters and proposed name are not used.
std::optional<std::string> scegli_cartella(const OpzioniDialogo& opzioni);

// The dialog pattern for one extension, matching it in any letter case
// ("json" gives "*.[jJ][sS][oO][nN]").
std::string motivo_senza_maiuscole(std::string_view estensione);

}  // namespace carvesta::piattaforma
