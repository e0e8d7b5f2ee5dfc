#pragma once
// The central panel's body: the map widget with the current base map and
// the jobs layer over it, whose actions go to the frame's queue.

#include "app/nucleo/app.hpp"
#include "app/nucleo/azione.hpp"
#include "map/ui/livello_lavori.hpp"
#include "map/ui/widget_mappa.hpp"

namespace carvesta::interfaccia {

// What the window keeps of the map between frames: the widget's gesture and
// the layer's hover and menu memory. The view itself lives in the App.
struct StatoPannelloMappa {
    StatoWidgetMappa widget;
    StatoLivelloLavori livello;
    bool in_movimento = false;  // the view glides: frames go on
};

// The job menu of a pin: its entries append to the queue given.
using MenuLavoroMappa = std::function<void(const Lavoro& lavoro, CodaAzioni& coda)>;

// `fonte` is the drawn layer's tiles (null: none); `menu_lavoro` the job menu
// of a pin.
void pannello_mappa(CodaAzioni& coda, App& app, StatoPannelloMappa& stato, FonteTile* fonte,
                    const MenuLavoroMappa& menu_lavoro);

}  // namespace carvesta::interfaccia
