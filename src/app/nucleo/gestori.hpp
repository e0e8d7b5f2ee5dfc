#pragma once
// What the windows report in one frame, and the steps that carry it out
// right after each window: the job editor's pickers, "Apri", "Trova",
// "Salva" and cancel; the settings window's "Controlla ora", its archive
// action, "Sposta quello in uso…" and closing; the category editor's rows
// and buttons; the delete confirmation; the notice's "Crea cartella e apri",
// "OK" and Enter.
//
// The window bodies only fill these records; the frame calls the handler of
// each window right after that window, before the next one is shown:
//
//   RichiesteEditor r_editor{.cerca_in_corso = app.ricerca_dal_form_in_corso()};
//   finestra_lavoro(..., r_editor);        gestisci_editor(app, r_editor);
//   finestra_impostazioni(..., r_imp);     gestisci_impostazioni(app, r_imp);
//   finestra_elimina(..., scelta);         gestisci_eliminazione(app, scelta);
//   finestra_avviso(..., r_avviso);        gestisci_avviso(app, r_avviso, invio);

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/nucleo/app.hpp"
#include "app/nucleo/azioni.hpp"

namespace carvesta {

// The job editor's requests of one frame.
struct RichiesteEditor {
    bool cerca_in_corso = false;              // input: a search from the editor runs
    bool aperta = true;                       // cleared by the window's close button
    std::optional<std::string> da_cercare{};  // "Trova": a copy of the address
    bool scegli_cartella = false;             // "Sfoglia…"
    bool apri_in_esplora = false;             // "Apri"
    bool scegli_immagine = false;             // "Scegli…"
    bool salva = false;                       // "Salva"
    bool annulla = false;                     // "Annulla"
};

// The category editor's requests of one frame (row positions from 0).
struct RichiesteCategorie {
    std::optional<std::size_t> sposta_su{};  // "⬆" of that row
    std::optional<std::size_t> elimina{};    // "🗑" of that row
    bool salva = false;                      // "Salva categorie"
    bool annulla = false;                    // "Annulla modifiche"
};

// The settings window's requests of one frame.
struct RichiesteImpostazioni {
    bool aperta = true;                      // cleared by the window's close button
    std::optional<Azione> azione{};          // archive buttons; the last click wins
    std::optional<std::string> sposta_in{};  // "Sposta quello in uso…": the chosen place
    bool controlla_ora = false;              // "Controlla ora"
    RichiesteCategorie categorie{};          // the category section inside it
};

// The delete confirmation's answer of one frame.
enum class SceltaEliminazione { Nessuna, Elimina, Tieni };

// The notice's requests of one frame.
struct RichiesteAvviso {
    std::optional<std::string> crea_cartella{};  // "Crea cartella e apri": the folder
    bool ok = false;                             // "OK"
};

// The editor's red line when a new job can get no id: the archive already
// holds the highest one.
inline constexpr const char* MESSAGGIO_ID_ESAURITI =
    "Impossibile aggiungere il lavoro: l'archivio ha già il numero identificativo più alto "
    "possibile.";

// Carries out the editor's requests in order: folder picker, image picker,
// "Apri", "Trova", then "Salva" or, without it, "Annulla" and the close
// button. Does nothing while no editor is open.
//
// "Salva" re-reads the archive when its file changed, then adds or replaces
// the job and writes the file. When the re-read fails nothing is written and
// the editor stays open with the user's edits (the notice tells why); when a
// new job can get no id the editor stays open with MESSAGGIO_ID_ESAURITI.
void gestisci_editor(App& app, const RichiesteEditor& richieste);

// Carries out the settings window's requests in order: the category
// section's save or cancel, "Controlla ora", the archive action (a second run of the dispatcher), "Sposta quello in uso…",
// then closing (close button, or "Chiudi" inside the window).
void gestisci_impostazioni(App& app, RichiesteImpostazioni& richieste);

// "Sposta quello in uso…": writes the archive in memory to `percorso` and
// only then points the archive list's entry in use and file_dati at it and
// writes the settings. A failed write leaves the settings naming the archive
// that exists; the notice shows the error.
void sposta_archivio(App& app, const std::string& percorso);

// Applies the category grid's requests to the working copy: a move up of
// row i swaps it with row i − 1, then a delete removes row i (never the last
// row left). Positions outside the list are ignored.
void applica_righe_categorie(std::vector<Categoria>& copia, const RichiesteCategorie& richieste);

// The category "+ Aggiungi categoria" appends: id one above the largest of
// the working copy and the saved categories together (1 when both are
// empty). None when that largest id is already the highest one.
std::optional<Categoria> nuova_categoria(const std::vector<Categoria>& copia,
                                         const std::vector<Categoria>& salvate);

// "Salva categorie" and "Annulla modifiche" on the working copy in
// `categorie_in_modifica`. Saving re-reads the archive when its file changed,
// replaces the categories, normalises and writes the file; when the re-read
// fails nothing is written and the working copy stays for another try.
void gestisci_categorie(App& app, const RichiesteCategorie& richieste);

// The delete confirmation's answer: "Annulla" forgets the request, "Elimina"
// removes every job with that id from the archive file (re-read first; a
// failed re-read removes and writes nothing).
void gestisci_eliminazione(App& app, SceltaEliminazione scelta);

// The notice's requests: "Crea cartella e apri" creates the folder with its
// parents and opens it; otherwise "OK", or an Enter press of this frame
// (`invio`), closes the notice. A folder written on Windows as absolute
// (C:\…, \\srv\…) is never created here.
void gestisci_avviso(App& app, const RichiesteAvviso& richieste, bool invio);

}  // namespace carvesta
