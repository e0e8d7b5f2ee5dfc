#pragma once
// The program's light look mapped onto Dear ImGui's style: palette, text
// sizes, spacings and the widget colours of every state.
//
// Usage: once after ImGui::CreateContext(), `imposta_tema_chiaro(ImGui::GetStyle(), scala)`
// with the window's content scale. Panels and windows take the palette and
// sizes below instead of literal numbers.

#include <array>
#include <cstdint>

#include <imgui.h>

namespace carvesta::stile {

// Palette (opaque colours, RGB).
inline constexpr ImU32 rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return IM_COL32(r, g, b, a);
}
// A colour of the archive (RGB triple) as ImGui's, opaque.
inline constexpr ImU32 rgb(const std::array<std::uint8_t, 3>& c) { return rgb(c[0], c[1], c[2]); }
inline constexpr ImU32 NERO = rgb(5, 5, 5);
inline constexpr ImU32 BIANCO = rgb(255, 255, 255);
inline constexpr ImU32 GRIGIO_BORDO = rgb(181, 181, 181);
inline constexpr ImU32 GRIGIO_DIDASCALIA = rgb(136, 136, 136);
inline constexpr ImU32 GRIGIO_SPENTO = rgb(150, 150, 150);
inline constexpr ImU32 ROSSO = rgb(207, 46, 46);
inline constexpr ImU32 ARANCIO = rgb(200, 120, 0);
inline constexpr ImU32 RIEMPIMENTO_INATTIVO = rgb(238, 238, 238);
inline constexpr ImU32 RIEMPIMENTO_SOPRA = rgb(245, 245, 245);
// The selection: the fill of selected items, and the stroke that outlines
// the focused text field.
inline constexpr ImU32 SELEZIONE = rgb(250, 228, 228);
inline constexpr ImU32 TRATTO_SELEZIONE = ROSSO;
inline constexpr float SPESSORE_TRATTO_SELEZIONE = 1.0f;
inline constexpr ImU32 SFONDO_TENUE = rgb(248, 248, 248);
inline constexpr ImU32 SFONDO_CODICE = rgb(245, 245, 245);
inline constexpr ImU32 SFONDO_MAPPA = rgb(238, 238, 236);
// Backdrop behind modal dialogs: black at alpha 100 of 255.
inline constexpr ImU32 FONDALE_MODALE = rgb(0, 0, 0, 100);

// Text sizes in points.
inline constexpr float TESTO_CORPO = 14.0f;
inline constexpr float TESTO_PULSANTE = 13.0f;
inline constexpr float TESTO_PICCOLO = 11.0f;
inline constexpr float TESTO_TITOLO = 17.0f;

// Spacings in points.
inline constexpr float SPAZIO_ORIZZONTALE = 8.0f;
inline constexpr float SPAZIO_VERTICALE = 6.0f;
inline constexpr float PADDING_PULSANTE_X = 12.0f;
inline constexpr float PADDING_PULSANTE_Y = 5.0f;
inline constexpr float ALTEZZA_WIDGET = 26.0f;
inline constexpr float MARGINE_FINESTRA = 18.0f;
inline constexpr float MARGINE_POPUP = 8.0f;
// The box of check boxes and the circle of radio buttons.
inline constexpr float LATO_CASELLA = 14.0f;

// The shadow of windows, pop-ups, menus and tooltips: 6 points down, blurred
// over 24, black at alpha 28 of 255 where it is darkest (cornici.hpp).
inline constexpr float OMBRA_SCARTO = 6.0f;
inline constexpr float OMBRA_SFOCATURA = 24.0f;
inline constexpr std::uint8_t OMBRA_ALFA = 28;

// The light visuals and the spacings, sizes scaled by `scala` (the window's
// content scale; 1 on an ordinary screen).
void imposta_tema_chiaro(ImGuiStyle& stile, float scala = 1.0f);

// The colour as ImGui's float form.
ImVec4 colore(ImU32 c);

}  // namespace carvesta::stile
