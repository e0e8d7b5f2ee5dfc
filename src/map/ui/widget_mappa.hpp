#pragma once
// The tiled web-map widget on ImGui: one invisible item over the map's
// rectangle takes the pointer; dragging pans, the wheel zooms around the
// pointer, a released drag glides on; the tiles of the layer are drawn under
// whatever the caller paints next. Each frame returns the map's response and
// the projection the layers above it use.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include <imgui.h>

#include "map/geo.hpp"
#include "map/livello_tile.hpp"
#include "map/memoria_mappa.hpp"
#include "map/tile.hpp"
#include "map/ui/regole_livello.hpp"
#include "map/vista.hpp"
#include "ui/texture.hpp"

namespace carvesta {

// A point of the map's pixel space as ImGui draws it.
inline ImVec2 a_imvec(Punto p) { return ImVec2(static_cast<float>(p.x), static_cast<float>(p.y)); }

// What the widget needs of a tile layer, frame by frame.
class FonteTile {
public:
    virtual ~FonteTile() = default;
    virtual std::uint8_t zoom_massimo() const = 0;
    // For each place this frame draws, in drawing order, the texture and the
    // part of it to draw there (none where nothing is ready yet).
    virtual std::vector<std::optional<TextureTile>> tile_del_fotogramma(const std::vector<TileDaDisegnare>& posti) = 0;
};

// A downloading layer as the widget's source; the textures come from the
// window's factory.
class FonteLivello final : public FonteTile {
public:
    FonteLivello(LivelloTile& livello, FabbricaTexture fabbrica) : livello_(livello), fabbrica_(std::move(fabbrica)) {}
    std::uint8_t zoom_massimo() const override { return livello_.zoom_max(); }
    std::vector<std::optional<TextureTile>> tile_del_fotogramma(const std::vector<TileDaDisegnare>& posti) override;

private:
    LivelloTile& livello_;
    FabbricaTexture fabbrica_;
};

// What the widget keeps between frames besides the view memory.
struct StatoWidgetMappa {
    GestoPrimario gesto;
    bool secondario_premuto = false;  // a secondary press began on the map
};

struct RispostaMappa {
    RettangoloSchermo rettangolo;
    bool sopra = false;            // hovered, and no popup or modal window above it
    bool clic_primario = false;    // a press and release within the click threshold
    bool clic_secondario = false;
    std::optional<ImVec2> puntatore;  // the pointer, when ImGui knows where it is
    bool cambiata = false;         // the view changed or still glides: draw the next frame at once
    bool in_movimento = false;     // the view glides
};

struct FotogrammaMappa {
    RispostaMappa risposta;
    Proiezione proiezione;
};

// Fills the rest of the current window's content region. `fonte` may be
// null (no tiles drawn); `predefinita` is shown while the view memory has no
// centre of its own.
FotogrammaMappa widget_mappa(const char* id, MemoriaMappa& memoria, StatoWidgetMappa& stato, FonteTile* fonte,
                             PosizioneGeo predefinita);

}  // namespace carvesta
