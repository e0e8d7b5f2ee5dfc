#pragma once
// The application state: one record owned by the main thread. Workers never
// see it; they get copies of their inputs and answer over a channel whose
// receiving end lives here.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "aggiornamenti/stato.hpp"
#include "app/nucleo/controllo_cartelle.hpp"
#include "app/nucleo/servizi.hpp"
#include "app/nucleo/tipi_stato.hpp"
#include "map/memoria_mappa.hpp"
#include "model/archivio.hpp"
#include "model/impostazioni.hpp"
#include "piattaforma/file.hpp"
#include "search/ricerca.hpp"

namespace carvesta {

// The preview cache (anteprime/); held through a handle so that the core
// can be built and tested without it.
class Anteprime;

// The running address search: its receiving end and whether it came from the
// job editor's "Trova" (false: the top search box).
struct RicercaInCorso {
    CanaleRicerca::Ricevitore rx;
    bool dal_form = false;
    // The generation of the editor whose "Trova" started it (set by the
    // editor's handler); none for a search not tied to one editor.
    std::optional<std::uint64_t> generazione_form;
};

struct App {
    // Selection and placement.
    std::optional<std::uint64_t> selezionato;
    // (lon, lat) of the last secondary click on the empty map.
    std::optional<std::pair<double, double>> punto_menu_mappa;
    // Job awaiting the delete confirmation; while set, the delete window shows.
    std::optional<std::uint64_t> da_eliminare;
    Posizionamento posizionamento = posizionamento::Nessuno{};

    // Previews; never null once the program has built the state.
    std::shared_ptr<Anteprime> cache_anteprime;

    // Worker channels: at most one search result and one update message awaited.
    std::optional<CanaleAggiornamento::Ricevitore> rx_aggiornamento;
    std::optional<RicercaInCorso> rx_ricerca;

    // Settings and the current archive. The archive always has categories,
    // also before the first load or after a failed one.
    Impostazioni impostazioni;
    Archivio archivio{categorie_predefinite(), {}};

    LivelliTile livelli;

    // Side panel and top search box.
    std::string filtro;
    std::string testo_ricerca;
    std::vector<RisultatoRicerca> risultati;
    std::set<std::uint64_t> categorie_nascoste;

    // Windows.
    std::optional<std::vector<Categoria>> categorie_in_modifica;  // category editor's working copy
    std::optional<FormLavoro> form;                               // job editor, while present
    std::optional<Avviso> avviso;                                 // notice, while present
    bool impostazioni_aperte = false;
    bool dialogo_aggiornamento = false;
    // Whether the folders the windows show exist, asked off the frame.
    ControlloCartelle controllo_cartelle;
    // Whether the archive files the settings list can be looked at.
    ControlloCartelle controllo_file{&piattaforma::esiste};

    std::optional<Segnaposto> segnaposto;
    std::optional<std::string> titolo_finestra;  // last title sent to the window

    StatoAggiornamento aggiornamento = stato_aggiornamento::Inattivo{};

    // Start of the current 5-second period of the archive-file check.
    Orologio::Istante ultimo_controllo_file{};
    MemoriaMappa memoria_mappa;
    // The archive file's version at its last load or save here: its
    // modification time, size and file id (a change of any one is a change).
    // After a save it is that save's own file, taken before the rename.
    std::optional<piattaforma::IdentitaFile> mtime_archivio;
    // The file's version that the periodic check last failed to reload:
    // that failure has been reported and is not reported again.
    std::optional<piattaforma::IdentitaFile> mtime_ricarica_fallita;
    // The notice as it was shown in the previous frame (Enter closes only
    // a notice the user has already seen).
    std::optional<Avviso> avviso_mostrato;

    // What the core uses of the outside world.
    Servizi servizi;

    // The open job editor when this search from an editor belongs to it;
    // null when that editor was closed or replaced since (the places found
    // are then dropped). A search without a generation goes to the open one.
    FormLavoro* form_della_ricerca(const RicercaInCorso& ricerca) {
        if (!ricerca.dal_form || !form) return nullptr;
        if (ricerca.generazione_form && *ricerca.generazione_form != form->generazione) return nullptr;
        return &*form;
    }

    // True while an address search started from the open job editor runs
    // (one left over from an editor since closed does not keep this one
    // waiting).
    bool ricerca_dal_form_in_corso() {
        return rx_ricerca && form_della_ricerca(*rx_ricerca) != nullptr;
    }

    // Replaces the notice with a message and no folder to create.
    void imposta_avviso(std::string messaggio) { avviso = Avviso{std::move(messaggio), std::nullopt}; }
};

}  // namespace carvesta
