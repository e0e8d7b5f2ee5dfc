// The map widget: input to the view step, tiles to the draw list.

#include "map/ui/widget_mappa.hpp"

#include <algorithm>
#include <cmath>

namespace carvesta {

namespace {

void disegna_tile(ImDrawList* lista, const Proiezione& proiezione, FonteTile& fonte) {
    const std::vector<TileDaDisegnare> visibili = tile_visibili(proiezione, fonte.zoom_massimo());
    const std::vector<std::optional<TextureTile>> texture = fonte.tile_del_fotogramma(visibili);
    // The two lists match by index, and the loop stops at the shorter one.
    for (std::size_t i = 0; i < visibili.size() && i < texture.size(); ++i) {
        // A place without a texture is left unpainted this frame.
        if (!texture[i] || !texture[i]->texture) continue;
        const TileDaDisegnare& t = visibili[i];
        const Ritaglio& parte = texture[i]->ritaglio;
        // Whole pixels at the edges, so neighbouring tiles leave no seam.
        const ImVec2 min(std::floor(static_cast<float>(t.min.x)), std::floor(static_cast<float>(t.min.y)));
        // Both corners are rounded down the same way, so a shared edge at 300.6 becomes 300 for
        // the tile on either side.
        const ImVec2 max(std::floor(static_cast<float>(t.max.x)), std::floor(static_cast<float>(t.max.y)));
        lista->AddImage(reinterpret_cast<ImTextureID>(texture[i]->texture->maniglia()), min, max,
                        a_imvec(parte.min), a_imvec(parte.max));
    }
}

}  // namespace

std::vector<std::optional<TextureTile>> FonteLivello::tile_del_fotogramma(const std::vector<TileDaDisegnare>& posti) {
    // Runs before the lookups below, so that what it takes in can already be drawn in this frame.
    livello_.ricevi(fabbrica_);
    std::vector<std::optional<TextureTile>> texture;
    std::vector<ChiaveTile> chiavi;
    texture.reserve(posti.size());
    chiavi.reserve(posti.size());
    for (const TileDaDisegnare& p : posti) {
        // Pushed even when there is no texture, because the caller matches the result to the
        // places by index.
        texture.push_back(livello_.texture(p.chiave, p.ritaglio));
        chiavi.push_back(p.chiave);
    }
    // The middle of the view first: it is what the eye looks at.
    const Punto centro{(posti.empty() ? 0.0 : (posti.front().min.x + posti.back().max.x) / 2.0),
                       (posti.empty() ? 0.0 : (posti.front().min.y + posti.back().max.y) / 2.0)};
    // Sorts indices and leaves the places alone, since the returned textures must keep drawing
    // order. The centre above relies on the places running from top left to bottom right.
    std::vector<std::size_t> ordine(posti.size());
    for (std::size_t i = 0; i < ordine.size(); ++i) ordine[i] = i;
    const auto distanza = [&](std::size_t i) {
        const double x = (posti[i].min.x + posti[i].max.x) / 2.0 - centro.x;
        const double y = (posti[i].min.y + posti[i].max.y) / 2.0 - centro.y;
        // The squared distance orders the tiles just as well, without a square root.
        return x * x + y * y;
    };
    // Stable, so tiles equally far from the centre keep their drawing order and equal views ask in
    // the same order.
    std::stable_sort(ordine.begin(), ordine.end(), [&](std::size_t a, std::size_t b) { return distanza(a) < distanza(b); });
    std::vector<ChiaveTile> per_priorita;
    per_priorita.reserve(ordine.size());
    for (std::size_t i : ordine) per_priorita.push_back(chiavi[i]);
    livello_.richiedi(per_priorita);
    return texture;
}

FotogrammaMappa widget_mappa(const char* id, MemoriaMappa& memoria, StatoWidgetMappa& stato, FonteTile* fonte,
                             PosizioneGeo predefinita) {
    const ImGuiIO& io = ImGui::GetIO();
    const ImVec2 inizio = ImGui::GetCursorScreenPos();
    const ImVec2 spazio = ImGui::GetContentRegionAvail();
    // At least one pixel each way, because ImGui asserts on an invisible button of zero size.
    const ImVec2 dimensione(std::max(spazio.x, 1.0f), std::max(spazio.y, 1.0f));
    // Must stay directly before IsItemHovered, which refers to the last item submitted.
    ImGui::InvisibleButton(id, dimensione, ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);

    FotogrammaMappa f;
    RispostaMappa& r = f.risposta;
    r.rettangolo = {inizio, ImVec2(inizio.x + dimensione.x, inizio.y + dimensione.y)};
    r.sopra = ImGui::IsItemHovered();
    if (ImGui::IsMousePosValid()) r.puntatore = io.MousePos;

    EventoPuntatore evento;
    // Passed on even when the pointer is off the map, so the gesture also learns of a release
    // outside it.
    evento.giu = io.MouseDown[ImGuiMouseButton_Left];
    if (r.puntatore) evento.posizione = Punto{r.puntatore->x, r.puntatore->y};
    evento.sopra_mappa = r.sopra;
    const EsitoGesto gesto = stato.gesto.passo(evento);
    r.clic_primario = gesto.clic.has_value();

    // The secondary button clicks only: a press on the map, released near it.
    if (r.sopra && ImGui::IsMouseClicked(ImGuiMouseButton_Right)) stato.secondario_premuto = true;
    if (ImGui::IsMouseReleased(ImGuiMouseButton_Right)) {
        const float soglia = static_cast<float>(SOGLIA_CLIC);
        // ImGui keeps the greatest squared distance since the press, so dragging away and back
        // does not count as a click. Squares are compared with squares.
        r.clic_secondario = stato.secondario_premuto && r.sopra &&
                            io.MouseDragMaxDistanceSqr[ImGuiMouseButton_Right] <= soglia * soglia;
        // Cleared on every release, wherever it happens; otherwise a press begun elsewhere could
        // later pass for one begun on the map.
        stato.secondario_premuto = false;
    }

    InputVista input;
    input.larghezza = dimensione.x;
    input.altezza = dimensione.y;
    input.trascinando = gesto.trascinando;
    input.trascinamento = gesto.trascinamento;
    input.rilasciato = gesto.rilasciato;
    // Scrolling over another window or a popup must not zoom the map.
    input.rotella = r.sopra ? io.MouseWheel : 0.0f;
    // Relative to the map's corner, unlike the gesture's screen position: pointer (150, 90) on a
    // map at (100, 50) gives (50, 40).
    if (r.puntatore) input.puntatore = Punto{r.puntatore->x - inizio.x, r.puntatore->y - inizio.y};
    input.dt = io.DeltaTime;
    const PassoVista passo = passo_vista(memoria, input);
    // Stored before the projection is built, so this frame's tiles and the caller's layers already
    // use the new view.
    memoria = passo.vista;
    r.in_movimento = passo.in_movimento;
    r.cambiata = passo.cambiata || passo.in_movimento;

    const auto [lat, lon] = memoria.centro(predefinita.lat, predefinita.lon);
    f.proiezione.centro = PosizioneGeo{lat, lon};
    f.proiezione.zoom = memoria.zoom;
    // With the widget's corner as origin, projected points come out in screen coordinates, ready
    // for the draw list.
    f.proiezione.origine = Punto{inizio.x, inizio.y};
    f.proiezione.larghezza = dimensione.x;
    f.proiezione.altezza = dimensione.y;

    if (fonte) {
        ImDrawList* lista = ImGui::GetWindowDrawList();
        // Tiles at the border reach past the map. The true intersects with the window's own
        // clipping, and the pop below keeps the caller's later painting unaffected.
        lista->PushClipRect(r.rettangolo.min, r.rettangolo.max, true);
        disegna_tile(lista, f.proiezione, *fonte);
        lista->PopClipRect();
    }
    return f;
}

}  // namespace carvesta
