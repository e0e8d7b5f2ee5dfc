// The symbol field with its preset list.

#include "ui/campo_simbolo.hpp"

#include <algorithm>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/righe.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"

namespace carvesta::ui {

namespace {

// Lays out a short text field and, on the same row, a combo box whose open list shows the presets
// as a wrapping grid of buttons. Both edit the same string and share one response, which starts as
// the field's and is marked changed when a preset is clicked. The sizes here are in points;
// scala_testo converts them to pixels.
constexpr float LARGHEZZA_CAMPO = 36.0f;
constexpr float LARGHEZZA_COMBO = 24.0f;
constexpr float LARGHEZZA_LISTA = 120.0f;
constexpr float DIMENSIONE_PRESET = 16.0f;
const ImVec2 MARGINE_PRESET{4.0f, 3.0f};
constexpr const char* AIUTO_CAMPO = "Testo libero (max 3 caratteri), es. \u00abA\u00bb, \u00abC4\u00bb, \u00abEV\u00bb";

TestoFormattato testo_preset(const PresetSimbolo& p) {
    return testo_formattato(p.mostrato, DIMENSIONE_PRESET, stile::NERO, false, 0.0f);
}

}  // namespace

Risposta campo_simbolo(std::string& testo, const char* id) {
    ImGui::PushID(id);
    OpzioniCampo o;
    o.larghezza = LARGHEZZA_CAMPO;
    o.massimo_caratteri = SIMBOLO_MASSIMO;
    o.taglia_spazi = true;
    Risposta r = campo_testo("##simbolo", testo, o);
    suggerimento(AIUTO_CAMPO);
    ImGui::PopID();

    ImGui::SameLine();
    OpzioniCombo oc;
    oc.larghezza = LARGHEZZA_COMBO;
    oc.larghezza_lista = LARGHEZZA_LISTA;
    Combo combo(id, "", oc);
    // With the list closed, the field's own response is the whole answer.
    if (!combo) return r;
    // The presets in cells of one size, in rows that wrap at the list's
    // least width (the list is as wide as its content, so the width left in
    // it would never wrap).
    const auto opzioni = [](bool scelto, float larghezza) {
        OpzioniPulsante o = opzioni_voce(scelto, larghezza);
        o.margine = MARGINE_PRESET;
        o.testo_a_sinistra = false;
        return o;
    };
    // A first pass keeps the greatest width and height of all presets: 20 by 22 and 24 by 18 give
    // a cell of 24 by 22.
    ImVec2 cella(0.0f, 0.0f);
    for (const PresetSimbolo& p : PRESET_SIMBOLI) {
        const ImVec2 d = dimensione_pulsante(testo_preset(p), opzioni(false, 0.0f));
        cella = ImVec2(std::max(cella.x, d.x), std::max(cella.y, d.y));
    }
    // Less the padding on both sides: at scale 1.5 with 6 pixels of padding, 180 - 12 = 168
    // pixels.
    const float dentro = LARGHEZZA_LISTA * scala_testo() - 2.0f * ImGui::GetCurrentWindow()->WindowPadding.x;
    Riga riga(cella.y, true, dentro);
    int n = 0;
    for (const PresetSimbolo& p : PRESET_SIMBOLI) {
        riga.prossimo(cella);
        ImGui::PushID(n++);
        const bool scelto = testo == p.testo;
        // The cell is in pixels and the button's width in points, hence the division.
        const Risposta scelta = pulsante(testo_preset(p), opzioni(scelto, cella.x / scala_testo()));
        ImGui::PopID();
        if (!p.aiuto.empty()) suggerimento(p.aiuto);
        if (scelta.cliccato) {
            testo = std::string(p.testo);
            r.cambiato = true;
            combo.chiudi();
        }
    }
    return r;
}

}  // namespace carvesta::ui
