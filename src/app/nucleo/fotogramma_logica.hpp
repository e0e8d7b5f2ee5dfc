#pragma once
// One frame of the program in its order, with the panels and windows
// handed in as bodies: worker results, the window title, the periodic check
// of the archive file and the Escape key; then the three panels, the first
// run of the action queue, and the windows, each followed at once by what
// its buttons asked for.
//
// The window (interfaccia/finestra_programma.cpp) gives the ImGui bodies; tests give
// bodies that press buttons:
//
//   struct Corpi : CorpiFotogramma { ... };
//   esegui_fotogramma(app, corpi, TastiFotogramma{.esc = 1});

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/nucleo/app.hpp"
#include "app/nucleo/azioni.hpp"
#include "app/nucleo/gestori.hpp"

namespace carvesta {

// The window title when the settings hold none.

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

// A choice in the top panel's result list: the place with that index gets
// the map, at zoom 16, and the marker; then the list is emptied, also for a
// choice that names no place (its "✖").
void scegli_risultato(App& app, std::optional<std::size_t> indice);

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
// that raised it does not also take it away.
bool invio_chiude_avviso(const App& app, int pressioni_invio);

// The update dialog's requests of one frame.
struct RichiesteAggiornamento {
    std::optional<InfoRelease> scarica;  // "Aggiorna ora": a copy of the release
    std::optional<std::string> riavvia;  // "Riavvia ora": the installed executable
    bool chiudi = false;                 // the dialog's closing buttons
    std::optional<std::string> apri_pagina;  // the release's page, for the browser
};

// The update dialog's requests, in this order: "Aggiorna ora" starts the
// download-and-install worker with a new channel and byte counter and shows
// its progress; "Riavvia ora" stores the view, starts the new executable and
// closes the window, or shows why it could not start; closing the dialog
// turns an error back into the idle state. The release's page opens in the
// browser; while the download runs the dialog wants a frame every 100 ms.
void gestisci_aggiornamento(App& app, const RichiesteAggiornamento& richieste);

// Presses counted by the window since the previous frame.
struct TastiFotogramma {
    int esc = 0;
    int invio = 0;
};

// The bodies one frame lays out. The panels fill the frame's action queue;
// the windows fill their request records and are shown only while their
// state says so.
class CorpiFotogramma {
public:
    virtual ~CorpiFotogramma() = default;
    virtual void pannello_ricerca(App& app) = 0;
    virtual void pannello_laterale(CodaAzioni& coda, App& app) = 0;
    virtual void pannello_mappa(CodaAzioni& coda, App& app) = 0;
    virtual void finestra_lavoro(App& app, RichiesteEditor& richieste) = 0;
    virtual void finestra_impostazioni(App& app, RichiesteImpostazioni& richieste) = 0;
    // `nome`: the display name of the job to delete, empty when it is gone.
    virtual void finestra_elimina(const std::string& nome, SceltaEliminazione& scelta) = 0;
    virtual void finestra_avviso(const Avviso& avviso, RichiesteAvviso& richieste) = 0;
    virtual void finestra_aggiornamento(const StatoAggiornamento& stato,
                                        RichiesteAggiornamento& richieste) = 0;
};

// One whole frame in its order.
void esegui_fotogramma(App& app, CorpiFotogramma& corpi, const TastiFotogramma& tasti);

}  // namespace carvesta
