#pragma once
// The bodies of the three panels and of the windows that are laid out inside
// the frames the per-frame update gives them (interfaccia/finestra_programma.cpp).
// Each body is called inside its panel's or window's ImGui window, between
// Begin and End, and only lays out and reports what was clicked.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/nucleo/app.hpp"
#include "app/nucleo/azioni.hpp"
#include "app/nucleo/fotogramma_logica.hpp"
#include "app/nucleo/gestori.hpp"
#include "model/archivio.hpp"
#include "piattaforma/contesto_gui.hpp"

namespace carvesta::interfaccia {

// The base maps' names, in Sfondo order.
inline constexpr std::string_view NOMI_SFONDI[] = {"Carta nazionale (swisstopo)", "Carta grigia (swisstopo)",
                                                   "Foto aerea (swisstopo)", "OpenStreetMap"};

// Top panel across the window: search box, results, settings row. Acts on
// the App at once. A window too narrow for the settings row beside the
// search puts it in a row of its own below, still at the right end.
void pannello_ricerca(App& app);

// Side panel at the right edge: title, archive switcher, new-pin toggle,
// filter, categories, job list (elenco_lavori.hpp). Its actions go to the
// end of `coda`.
void pannello_laterale(CodaAzioni& coda, App& app);
// Its category rows' text, "{name}  ·  {count}", counting the jobs of the
// whole archive (the filter and the hidden categories change nothing), and
// the list's header "Lavori ({})" with every job of the archive.
std::string testo_categoria(const Archivio& archivio, const Categoria& categoria);
std::string testo_intestazione_lavori(const Archivio& archivio);

// What the job editor reads besides its form.
struct DatiEditor {
    std::string base;      // this frame's copy of the archive's base folder
    Archivio categorie;    // this frame's copy of the archive's categories, no jobs
    Anteprime* anteprime = nullptr;  // none: no preview line
    ManigliaGui gui;                 // repaints asked by the preview loaders
    // Whether a folder exists here: the last answer, none until the first
    // (App::controllo_cartelle). Never waits.
    std::function<std::optional<bool>(const std::string& percorso)> cartella_esiste;
};

// Job editor: the form grid, the red line, "Salva" and "Annulla". Edits the
// form's job in place; everything else goes to `richieste`.
void finestra_lavoro(FormLavoro& form, const DatiEditor& dati, RichiesteEditor& richieste);

// Settings window, editing the App in place.
void finestra_impostazioni(App& app, RichiesteImpostazioni& richieste);

// Update dialog.
void finestra_aggiornamento(const StatoAggiornamento& stato, RichiesteAggiornamento& richieste);

}  // namespace carvesta::interfaccia
