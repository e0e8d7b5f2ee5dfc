#pragma once
// The map view's input step, as a pure function of the view memory and one
// frame's input: pan by dragging, zoom with the wheel around the pointer, the
// glide after a drag; and the click rule of the primary button.

#include <optional>

#include "map/geo.hpp"
#include "map/memoria_mappa.hpp"

namespace carvesta {

// Zoom levels per wheel step (wheels and touch pads give fractions of a step).
inline constexpr double ZOOM_PER_SCATTO = 0.5;
// The wheel's zoom eases to its level at this rate per second (nine tenths
// of the way in about 0.15 s), and counts as arrived this close to it.
inline constexpr double VELOCITA_ZOOM = 15.0;
inline constexpr double ZOOM_ARRIVATO = 0.001;
// Longest time step a frame advances the glide by, in seconds.
inline constexpr double PASSO_MASSIMO = 0.1;
// Glide decay rate per second, the speed below which it stops and the fastest
// speed it starts with, in screen points per second.
inline constexpr double ATTRITO_PLANATA = 4.0;
inline constexpr double VELOCITA_MINIMA = 20.0;
inline constexpr double VELOCITA_MASSIMA = 6000.0;
// How far, in screen points, the pointer may stray between press and release
// for the pair to count as a click.
inline constexpr double SOGLIA_CLIC = 4.0;

// One frame's input to the view.
struct InputVista {
    double larghezza = 0.0;  // the map's rectangle
    double altezza = 0.0;
    bool trascinando = false;  // the primary button pans the map in this frame
    Punto trascinamento;       // the pointer's movement to pan by
    bool rilasciato = false;   // the pan ended in this frame
    double rotella = 0.0;      // wheel steps, positive to zoom in
    std::optional<Punto> puntatore;  // relative to the rectangle's top-left corner
    double dt = 0.0;           // seconds since the previous frame
};

struct PassoVista {
    MemoriaMappa vista;
    bool cambiata = false;      // centre, centre mode or zoom differ from before
    bool in_movimento = false;  // still gliding: the next frame is wanted at once
};

// Applies one frame's input and advances the glide and the wheel's easing.
// The zoom comes out within 0 to 26 and a number, the centre within the
// world; "in motion" while either goes on.
PassoVista passo_vista(MemoriaMappa vista, const InputVista& input);

// The primary button over the map in one frame.
struct EventoPuntatore {
    bool giu = false;                // held at this frame
    std::optional<Punto> posizione;  // screen point, none when unknown
    bool sopra_mappa = false;        // over the map itself, nothing else on top
};

struct EsitoGesto {
    bool trascinando = false;  // the button pans the map in this frame
    Punto trascinamento;       // by this much
    bool rilasciato = false;   // a pan ended in this frame
    std::optional<Punto> clic;  // a click, at the point of the press
};

// Tells clicks from drags: a press on the map followed by a release with the
// pointer never further than the threshold from the press point is a click;
// past the threshold it is a drag, which pans from the press point on and
// never clicks.
class GestoPrimario {
public:
    explicit GestoPrimario(double soglia = SOGLIA_CLIC) : soglia_(soglia) {}

    EsitoGesto passo(const EventoPuntatore& evento);

private:
    double soglia_;
    bool giu_prima_ = false;  // the button as the previous frame had it
    bool premuto_ = false;    // a press on the map goes on
    bool trascina_ = false;
    Punto inizio_;
    Punto ultimo_;
};

}  // namespace carvesta
