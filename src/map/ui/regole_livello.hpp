#pragma once
// The rules of the jobs layer that need no window: what the pointer is over,
// what a click asks for, how a pin looks, when it is culled and labelled,
// where the overlay controls sit. The layer (livello_lavori) lays out and
// paints with them.
//
// ImGui gives hover and clicks to the first item submitted, while the map's
// rules want the element painted on top to win (the pins over the search
// marker, the selected pin over the others, the buttons over the pins). So
// the map registers one item over its whole rectangle and the layer decides
// itself, from its targets in paint order, which one the pointer is over.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <imgui.h>

#include "map/azioni_mappa.hpp"
#include "map/geo.hpp"
#include "map/memoria_mappa.hpp"
#include "model/archivio.hpp"

namespace carvesta {

struct RettangoloSchermo {
    ImVec2 min;
    ImVec2 max;
    // Left and top edges inside, right and bottom outside, as ImGui's items.
    bool contiene(ImVec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
};

// One element of the layer that takes the pointer.
struct Bersaglio {
    enum class Tipo { Segnaposto, Pin, Bottone, Attribuzione };
    Tipo tipo = Tipo::Pin;
    std::uint64_t id = 0;  // the job's id for a pin, the index for a button
    RettangoloSchermo area;
    bool operator==(const Bersaglio& altro) const { return tipo == altro.tipo && id == altro.id; }
};

// The last target in paint order that holds the point; none over the bare map.
std::optional<std::size_t> bersaglio_in_cima(const std::vector<Bersaglio>& in_ordine, ImVec2 punto);

// What the map item reports for this frame.
struct InputLivello {
    bool sopra = false;            // the map is hovered (no popup or window above it)
    bool clic_primario = false;    // a click, not a drag, ended this frame
    bool clic_secondario = false;
    std::optional<ImVec2> puntatore;  // none when the toolkit has no position
};

enum class CursoreMappa { Freccia, Mirino, Mano };

// What the layer does with this frame's input.
struct EsitoLivello {
    std::optional<std::size_t> sotto;  // the target under the pointer
    std::vector<AzioneMappa> azioni;
    // Set: the new value of the remembered right-click point (which may be
    // "none" when the pointer position was unknown).
    std::optional<std::optional<std::pair<double, double>>> nuovo_punto_menu;
    bool apri_menu_mappa = false;
    std::optional<std::uint64_t> apri_menu_pin;  // the job whose menu opens
    bool apri_attribuzione = false;
    CursoreMappa cursore = CursoreMappa::Freccia;
};

// Screen point → (longitude, latitude).
using Deproiezione = std::function<std::pair<double, double>(ImVec2)>;

// The three map buttons' actions, top to bottom.
AzioneMappa azione_bottone(std::size_t indice);

EsitoLivello interpreta_input(const std::vector<Bersaglio>& in_ordine, const InputLivello& input,
                              const Posizionamento& posizionamento, const std::optional<Segnaposto>& segnaposto,
                              const Deproiezione& deproietta);

// A pin's colour and symbol: the job's own, else its category's.
struct AspettoPin {
    Rgb colore{0, 0, 0};
    std::string simbolo;
};
AspettoPin aspetto_pin(const Lavoro& lavoro, const Archivio& archivio);

// The tip lies within the map grown by 40 pixels on each side (edges
// included); a tip that is not a number lies outside.
bool dentro_ritaglio(ImVec2 punta, const RettangoloSchermo& mappa);
// The geographic box around the culling rectangle: a job outside it cannot
// have its tip inside, so only the jobs inside it are projected. Latitudes
// beyond the projection's limit are drawn at the limit and always pass.
struct RiquadroGeo {
    double lat_min, lat_max, lon_min, lon_max;
    bool puo_contenere(double lat, double lon) const;
};
RiquadroGeo riquadro_ritaglio(const Proiezione& proiezione, const RettangoloSchermo& mappa);

// The hit box of a pin: 26 by 40 pixels around its tip.
RettangoloSchermo area_pin(ImVec2 punta);
// Labels on: at zoom 11 and above (a zoom that is not a number is below);
// a highlighted pin always carries its label.
bool etichetta_visibile(bool evidenziato, bool mostra_etichette, double zoom);

// The map buttons: 32-pixel squares 14 pixels from the right edge, the
// first 14 below the top, each next 38 lower.
RettangoloSchermo area_bottone(const RettangoloSchermo& mappa, std::size_t indice);
inline constexpr const char* TESTI_BOTTONI[] = {"Zoom avanti", "Zoom indietro", "Tutto il Carvesta"};

// The placement hint for the mode; empty for Nessuno.
std::string suggerimento_posizionamento(const Posizionamento& posizionamento);

}  // namespace carvesta
