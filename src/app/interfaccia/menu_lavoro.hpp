#pragma once
// The job menu: the context menu of a row of the job list and of a pin on
// the map. Its entries only append actions; the dispatcher applies them
// after the panels.
//
// Inside the caller's menu frame (ui/cornici.hpp), every frame it is open:
//
//   if (ui::MenuContestuale menu("##menu_lavoro"); menu)
//       interfaccia::menu_contestuale_lavoro(lavoro, coda);

#include <cstdint>

#include "app/nucleo/azione.hpp"
#include "model/archivio.hpp"

namespace carvesta::interfaccia {

// The menu's content for the job.
void menu_contestuale_lavoro(const Lavoro& lavoro, CodaAzioni& azioni);

// The entries, top to bottom: "Apri cartella", "Modifica…", "Sposta PIN",
// "Mostra sulla mappa", a separator, "Elimina…" in red. A chosen entry
// appends its action and closes the menu.
void menu_lavoro(std::uint64_t id, CodaAzioni& azioni);

}  // namespace carvesta::interfaccia
