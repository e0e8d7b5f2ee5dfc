#pragma once
// Launchers of the background work: each worker gets copies of its inputs and
// a sending end, sends one message and asks the GUI for a repaint.

#include <string>

#include "app/nucleo/app.hpp"

namespace carvesta {

// Starts an address search for the text as given (a blank text starts
// nothing). The previous search's receiving end is dropped, so only this
// search's result is read. `dal_form`: started by the job editor's "Trova".
void avvia_ricerca(App& app, std::string testo, bool dal_form);

// Starts a release check unless one or a download is running or an update
// is installed and waits for the restart. `manuale`: started by the user
// with "Controlla ora".
void avvia_controllo_aggiornamenti(App& app, bool manuale);

}  // namespace carvesta
