#pragma once
// The contents of a pin's hover card and of the map's context menu.

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <imgui.h>

#include "map/azioni_mappa.hpp"
#include "model/archivio.hpp"
#include "piattaforma/contesto_gui.hpp"

namespace carvesta {

class Anteprime;

// The preview's size in the card: its own, scaled down into 320 × 240
// keeping its aspect ratio, never enlarged.
ImVec2 dimensione_in_scheda(float larghezza, float altezza);

// The hover card of a job: preview (or its loading line), name, client,
// address, category chip, folder, notes, footer. Asking for the preview
// starts its loader the first time. `anteprime` may be null (no preview row).
void scheda_pin(std::string_view archivio_base, const Lavoro& lavoro, Anteprime* anteprime, const Archivio& archivio,
                const ManigliaGui& gui);

// The map's context menu at the remembered point (longitude, latitude): its
// coordinates, "Aggiungi lavoro qui" and "Copia coordinate". Empty without a
// point.
void menu_mappa(const std::optional<std::pair<double, double>>& punto, std::vector<AzioneMappa>& azioni);

// The two texts of the menu: "46.12346, 8.98765" and "46.123457, 8.987654".
std::string coordinate_menu(double lat, double lon);
std::string coordinate_da_copiare(double lat, double lon);

}  // namespace carvesta
