#pragma once
// The steps of one frame that need no window: worker results, the window
// title, the periodic check of the archive file and the Escape key. The
// window's frame (interfaccia/fotogramma.cpp) calls them in this order
// before it lays out the panels:
//
//   ricevi_esito_ricerca(app);
//   ricevi_anteprime_pronte(app);
//   aggiorna_titolo(app);
//   ricevi_messaggio_aggiornamento(app);
//   controlla_file_archivio(app);      // also asks for the next wake-up
//   gestisci_esc(app, pressioni_esc);

#include <chrono>
#include <string>
#include <string_view>

#include "app/nucleo/app.hpp"

namespace carvesta {

// The window title when the settings hold none.
inline constexpr std::string_view TITOLO_PREDEFINITO = "Mappa lavori Carvesta";

// The archive file is looked at when more than this has passed since the
// last look.
inline constexpr std::chrono::milliseconds PERIODO_CONTROLLO_FILE{5000};
// Every frame asks for the next one within this time: a little more than the
// period, so that the wake-up finds the period over and the check runs about
// every 5 seconds rather than every 10.
inline constexpr std::chrono::milliseconds SVEGLIA_CONTROLLO_FILE{5050};

// The title by "{}  ·  v{}", or "{}  ·  {}  ·  v{}" with the current
// archive's name when the list holds two archives or more.
std::string componi_titolo(const Impostazioni& impostazioni);

// Builds the title and sends it to the window when it differs from the last
// one sent. True when it was sent.
bool aggiorna_titolo(App& app);

// Takes the address search's one result, if it has arrived, and puts it
// where its origin says: the job editor, the marker, the result list or the
// notice.
void ricevi_esito_ricerca(App& app);

// Stores every preview that has arrived.
void ricevi_anteprime_pronte(App& app);

// Takes the update worker's one message, if it has arrived, and applies it
// to the update status and the dialog flag.
void ricevi_messaggio_aggiornamento(App& app);

// The update status after a worker's message.
void applica_messaggio_aggiornamento(App& app, MessaggioAggiornamento messaggio);

// The periodic check: when the period is over, restarts it and, unless the
// job editor is open, reloads the archive if its file's time changed. A
// failed reload is reported once for each time of the file. Then asks the
// window for a frame within SVEGLIA_CONTROLLO_FILE.
void controlla_file_archivio(App& app);

// Escape pressed in this frame: leaves the placement mode and empties the
// result list.
void gestisci_esc(App& app, int pressioni);

// Whether the Enter presses of this frame may close the notice: only a
// notice that was already shown in the previous frame closes, so the press
// that raised it does not also take it away. Call once per frame before the
// notice is laid out.
bool invio_chiude_avviso(const App& app, int pressioni_invio);

// After the notice step: remembers the notice now shown (or none).
void ricorda_avviso_mostrato(App& app);

}  // namespace carvesta
