#pragma once
// The side panel's job list: which jobs it shows and in what order, and
// the rows that show them inside its scroll area.
//
//   const std::vector<const Lavoro*> lavori = lavori_visibili(app);
//   ... inside the scroll area:
//   righe_lavori(lavori, app.archivio, app.selezionato, coda);

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/nucleo/app.hpp"
#include "app/nucleo/azione.hpp"
#include "model/archivio.hpp"

namespace carvesta::interfaccia {

// Every job of the archive that passes the hidden categories and the
// filter, in archive order, then sorted stably by the lower-cased display
// name as ordina_lavori sorts them; each key is built once, not once per
// comparison.
std::vector<const Lavoro*> lavori_visibili(const App& app);
// The key it sorts by: the same bytes as chiave_ordinamento, built faster.
std::string chiave_elenco(const Lavoro& lavoro);

// Row heights in points, with and without a client line, and the room
// after each row.
inline constexpr float ALTEZZA_RIGA_CLIENTE = 36.0f;
inline constexpr float ALTEZZA_RIGA = 22.0f;
inline constexpr float SPAZIO_DOPO_RIGA = 4.0f;

inline constexpr const char* AIUTO_RIGA = "Clic: mostra sulla mappa \u00b7 Doppio clic: apri cartella";
inline constexpr const char* ELENCO_VUOTO =
    "Nessun lavoro. Clicca \u00abNuovo PIN\u00bb oppure tasto destro sulla mappa.";

// One row per job, in the order given: a colour dot, the display name and
// the client. A click appends Seleziona (centred), the release that
// completes a double click ApriCartella alone, a secondary click opens the
// job menu. Only the rows in sight are laid out; the list is as tall as
// all of them.
void righe_lavori(const std::vector<const Lavoro*>& lavori, const Archivio& archivio,
                  std::optional<std::uint64_t> selezionato, CodaAzioni& azioni);

}  // namespace carvesta::interfaccia
