// The map widget: input to the view step, tiles to the draw list.

#include "map/ui/widget_mappa.hpp"

#include <cmath>

namespace carvesta {

namespace {

ImVec2 a_imvec(Punto p) { return ImVec2(static_cast<float>(p.x), static_cast<float>(p.y)); }

void disegna_tile(ImDrawList* lista, const Proiezione& proiezione, FonteTile& fonte) {
    const std::vector<TileDaDisegnare> visibili = tile_visibili(proiezione, fonte.zoom_massimo());
    std::vector<ChiaveTile> chiavi;
    chiavi.reserve(visibili.size());
    for (const TileDaDisegnare& t : visibili) chiavi.push_back(t.chiave);
    const std::vector<const Texture*> texture = fonte.tile_del_fotogramma(chiavi);
    for (std::size_t i = 0; i < visibili.size() && i < texture.size(); ++i) {
        if (!texture[i]) continue;
        const TileDaDisegnare& t = visibili[i];
        // Whole pixels at the edges, so neighbouring tiles leave no seam.
        const ImVec2 min(std::floor(static_cast<float>(t.min.x)), std::floor(static_cast<float>(t.min.y)));
        const ImVec2 max(std::floor(static_cast<float>(t.max.x)), std::floor(static_cast<float>(t.max.y)));
        lista->AddImage(reinterpret_cast<ImTextureID>(texture[i]->maniglia()), min, max,
                        a_imvec(t.ritaglio.min), a_imvec(t.ritaglio.max));
    }
}

}  // namespace

FotogrammaMappa widget_mappa(const char* id, MemoriaMappa& memoria, StatoWidgetMappa& stato, FonteTile* fonte,
                             PosizioneGeo predefinita) {
    const ImGuiIO& io = ImGui::GetIO();
    const ImVec2 inizio = ImGui::GetCursorScreenPos();
    const ImVec2 spazio = ImGui::GetContentRegionAvail();
    const ImVec2 dimensione(std::max(spazio.x, 1.0f), std::max(spazio.y, 1.0f));
    ImGui::InvisibleButton(id, dimensione, ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);

    FotogrammaMappa f;
    RispostaMappa& r = f.risposta;
    r.rettangolo = {inizio, ImVec2(inizio.x + dimensione.x, inizio.y + dimensione.y)};
    r.sopra = ImGui::IsItemHovered();
    if (ImGui::IsMousePosValid()) r.puntatore = io.MousePos;

    EventoPuntatore evento;
    evento.giu = io.MouseDown[ImGuiMouseButton_Left];
    if (r.puntatore) evento.posizione = Punto{r.puntatore->x, r.puntatore->y};
    evento.sopra_mappa = r.sopra;
    const EsitoGesto gesto = stato.gesto.passo(evento);
    r.clic_primario = gesto.clic.has_value();

    // The secondary button clicks only: a press on the map, released near it.
    if (r.sopra && ImGui::IsMouseClicked(ImGuiMouseButton_Right)) stato.secondario_premuto = true;
    if (ImGui::IsMouseReleased(ImGuiMouseButton_Right)) {
        const float soglia = static_cast<float>(SOGLIA_CLIC);
        r.clic_secondario = stato.secondario_premuto && r.sopra &&
                            io.MouseDragMaxDistanceSqr[ImGuiMouseButton_Right] <= soglia * soglia;
        stato.secondario_premuto = false;
    }

    InputVista input;
    input.larghezza = dimensione.x;
    input.altezza = dimensione.y;
    input.trascinando = gesto.trascinando;
    input.trascinamento = gesto.trascinamento;
    input.rilasciato = gesto.rilasciato;
    input.rotella = r.sopra ? io.MouseWheel : 0.0f;
    if (r.puntatore) input.puntatore = Punto{r.puntatore->x - inizio.x, r.puntatore->y - inizio.y};
    input.dt = io.DeltaTime;
    const PassoVista passo = passo_vista(memoria, input);
    memoria = passo.vista;
    r.in_movimento = passo.in_movimento;
    r.cambiata = passo.cambiata || passo.in_movimento;

    const auto [lat, lon] = memoria.centro(predefinita.lat, predefinita.lon);
    f.proiezione.centro = PosizioneGeo{lat, lon};
    f.proiezione.zoom = memoria.zoom;
    f.proiezione.origine = Punto{inizio.x, inizio.y};
    f.proiezione.larghezza = dimensione.x;
    f.proiezione.altezza = dimensione.y;

    if (fonte) {
        ImDrawList* lista = ImGui::GetWindowDrawList();
        lista->PushClipRect(r.rettangolo.min, r.rettangolo.max, true);
        disegna_tile(lista, f.proiezione, *fonte);
        lista->PopClipRect();
    }
    return f;
}

}  // namespace carvesta
