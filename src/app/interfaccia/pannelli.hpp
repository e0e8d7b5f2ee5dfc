#pragma once
// The bodies of the three panels and of the windows that are laid out inside
// the frames the per-frame update gives them (interfaccia/finestra_programma.cpp).
// Each body is called inside its panel's or window's ImGui window, between
// Begin and End, and only lays out and reports what was clicked.

#include <string>
#include <vector>

#include "app/nucleo/app.hpp"
#include "app/nucleo/azioni.hpp"
#include "app/nucleo/fotogramma_logica.hpp"
#include "app/nucleo/gestori.hpp"

namespace carvesta::interfaccia {

// Top panel across the window: search box, results, settings row. Acts on
// the App at once.
void pannello_ricerca(App& app);

// Side panel at the right edge: title, archive switcher, new-pin toggle,
// filter, categories, job list.
void pannello_laterale(CodaAzioni& coda, App& app);

// Job editor. `base` and `categorie` are this frame's copies of the base
// folder and of the archive's categories.
void finestra_lavoro(FormLavoro& form, const std::string& base, const std::vector<Categoria>& categorie,
                     Anteprime* anteprime, RichiesteEditor& richieste);

// Settings window, editing the App in place.
void finestra_impostazioni(App& app, RichiesteImpostazioni& richieste);

// Update dialog.
void finestra_aggiornamento(const StatoAggiornamento& stato, RichiesteAggiornamento& richieste);

}  // namespace carvesta::interfaccia
