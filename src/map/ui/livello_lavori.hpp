#pragma once
// The jobs layer: everything drawn over the base map and every input the map
// takes besides panning and zooming. Built each frame from the application
// state as a record of views; `disegna` paints, reads this frame's
// interactions and returns the actions the clicks asked for.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "map/azioni_mappa.hpp"
#include "map/memoria_mappa.hpp"
#include "map/ui/regole_livello.hpp"
#include "map/ui/widget_mappa.hpp"
#include "model/archivio.hpp"
#include "piattaforma/contesto_gui.hpp"

namespace carvesta {

class Anteprime;

// Hover texts and the hover card wait this long under a still pointer.
inline constexpr double RITARDO_SUGGERIMENTO = 0.4;

// What the layer keeps between frames of its own: the toolkit-like memory of
// the hover (for the delay) and of which pin's menu is open.
struct StatoLivelloLavori {
    std::optional<Bersaglio> sotto;
    double sotto_da = 0.0;                   // ImGui time the pointer came over it
    bool suggerimento_mostrato = false;      // its hover text has had a frame
    std::optional<std::uint64_t> menu_pin;   // the job whose menu is open
};

// The job menu of a pin, given by the caller so that the map does not
// depend on the panels: its entries go to the caller's own queue.
using MenuPin = std::function<void(const Lavoro& lavoro)>;

struct LivelloLavori {
    Posizionamento posizionamento;
    std::optional<std::pair<double, double>>* punto_menu_mappa = nullptr;  // (lon, lat), written by the layer
    std::optional<Segnaposto> segnaposto;
    std::vector<const Lavoro*> lavori;  // the visible jobs, archive order
    std::optional<std::uint64_t> selezionato;
    const Archivio* archivio = nullptr;
    bool mostra_etichette = true;
    std::string archivio_base;
    Anteprime* cache_anteprime = nullptr;
    std::string attribuzione;
    std::string link_attribuzione;

    MenuPin menu_pin;
    ManigliaGui gui;  // for the preview loaders' repaint

    struct Esito {
        std::vector<AzioneMappa> azioni;
        CursoreMappa cursore = CursoreMappa::Freccia;
        std::optional<std::string> link_da_aprire;
        // A hover text becomes due then: a frame is wanted no later.
        std::optional<double> ridisegna_entro;
    };
    Esito disegna(const FotogrammaMappa& mappa, StatoLivelloLavori& stato) const;
};

}  // namespace carvesta
