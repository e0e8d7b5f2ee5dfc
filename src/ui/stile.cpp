// The light look installed into ImGui's style.

#include "ui/stile.hpp"

#include <algorithm>

namespace carvesta::stile {

ImVec4 colore(ImU32 c) {
    return ImGui::ColorConvertU32ToFloat4(c);
}

void imposta_tema_chiaro(ImGuiStyle& s, float scala) {
    // Light base, whatever the system's theme.
    s = ImGuiStyle();
    ImGui::StyleColorsLight(&s);

    s.WindowPadding = ImVec2(MARGINE_FINESTRA, MARGINE_FINESTRA);
    s.WindowRounding = 0.0f;
    s.WindowBorderSize = 1.0f;
    s.ChildRounding = 0.0f;
    s.ChildBorderSize = 0.0f;
    s.PopupRounding = 0.0f;
    s.PopupBorderSize = 1.0f;
    s.FrameRounding = 0.0f;
    s.FrameBorderSize = 1.0f;
    // Frames are as tall as the standard widget height with a row of body
    // text, which is a little taller than its point size: take the row of
    // the default font once the atlas holds it.
    float riga_corpo = TESTO_CORPO;
    if (ImGui::GetCurrentContext() != nullptr) {
        const ImFont* font = ImGui::GetIO().FontDefault;
        if (font != nullptr && scala > 0.0f) riga_corpo = font->FontSize / scala;
    }
    s.FramePadding = ImVec2(PADDING_PULSANTE_X, std::max(0.0f, (ALTEZZA_WIDGET - riga_corpo) * 0.5f));
    s.ItemSpacing = ImVec2(SPAZIO_ORIZZONTALE, SPAZIO_VERTICALE);
    s.ScrollbarRounding = 0.0f;
    s.GrabRounding = 0.0f;
    s.TabRounding = 0.0f;
    s.WindowTitleAlign = ImVec2(0.0f, 0.5f);
    s.WindowMenuButtonPosition = ImGuiDir_None;

    ImVec4* c = s.Colors;
    auto metti = [&](ImGuiCol indice, ImU32 valore) { c[indice] = colore(valore); };
    metti(ImGuiCol_Text, NERO);
    metti(ImGuiCol_TextDisabled, GRIGIO_DIDASCALIA);
    metti(ImGuiCol_WindowBg, BIANCO);
    metti(ImGuiCol_ChildBg, rgb(255, 255, 255, 0));
    metti(ImGuiCol_PopupBg, BIANCO);
    metti(ImGuiCol_Border, GRIGIO_BORDO);
    metti(ImGuiCol_BorderShadow, rgb(0, 0, 0, 0));
    // Text fields and check boxes: the white field background; hovered and
    // open states take the light grey of the hovered widget.
    metti(ImGuiCol_FrameBg, BIANCO);
    metti(ImGuiCol_FrameBgHovered, RIEMPIMENTO_SOPRA);
    metti(ImGuiCol_FrameBgActive, BIANCO);
    metti(ImGuiCol_TitleBg, BIANCO);
    metti(ImGuiCol_TitleBgActive, BIANCO);
    metti(ImGuiCol_TitleBgCollapsed, BIANCO);
    metti(ImGuiCol_MenuBarBg, BIANCO);
    metti(ImGuiCol_ScrollbarBg, SFONDO_TENUE);
    metti(ImGuiCol_ScrollbarGrab, GRIGIO_BORDO);
    metti(ImGuiCol_ScrollbarGrabHovered, GRIGIO_DIDASCALIA);
    metti(ImGuiCol_ScrollbarGrabActive, NERO);
    metti(ImGuiCol_CheckMark, NERO);
    metti(ImGuiCol_SliderGrab, NERO);
    metti(ImGuiCol_SliderGrabActive, NERO);
    // Buttons: weak fill white at rest, light grey hovered, near-black pressed.
    metti(ImGuiCol_Button, BIANCO);
    metti(ImGuiCol_ButtonHovered, RIEMPIMENTO_SOPRA);
    metti(ImGuiCol_ButtonActive, NERO);
    metti(ImGuiCol_Header, SELEZIONE);
    metti(ImGuiCol_HeaderHovered, RIEMPIMENTO_SOPRA);
    metti(ImGuiCol_HeaderActive, SELEZIONE);
    metti(ImGuiCol_Separator, GRIGIO_BORDO);
    metti(ImGuiCol_SeparatorHovered, NERO);
    metti(ImGuiCol_SeparatorActive, NERO);
    metti(ImGuiCol_ResizeGrip, rgb(181, 181, 181, 0));
    metti(ImGuiCol_ResizeGripHovered, GRIGIO_BORDO);
    metti(ImGuiCol_ResizeGripActive, NERO);
    metti(ImGuiCol_Tab, RIEMPIMENTO_INATTIVO);
    metti(ImGuiCol_TabHovered, RIEMPIMENTO_SOPRA);
    metti(ImGuiCol_TabActive, BIANCO);
    metti(ImGuiCol_TabUnfocused, RIEMPIMENTO_INATTIVO);
    metti(ImGuiCol_TabUnfocusedActive, BIANCO);
    metti(ImGuiCol_PlotHistogram, NERO);
    metti(ImGuiCol_PlotHistogramHovered, ROSSO);
    metti(ImGuiCol_TableHeaderBg, SFONDO_CODICE);
    metti(ImGuiCol_TableBorderStrong, GRIGIO_BORDO);
    metti(ImGuiCol_TableBorderLight, GRIGIO_BORDO);
    metti(ImGuiCol_TableRowBg, rgb(255, 255, 255, 0));
    metti(ImGuiCol_TableRowBgAlt, SFONDO_TENUE);
    metti(ImGuiCol_TextSelectedBg, SELEZIONE);
    metti(ImGuiCol_DragDropTarget, ROSSO);
    // Keyboard focus is outlined in the accent red, as the focused text field.
    metti(ImGuiCol_NavHighlight, ROSSO);
    metti(ImGuiCol_ModalWindowDimBg, FONDALE_MODALE);

    if (scala > 0.0f && scala != 1.0f) s.ScaleAllSizes(scala);
}

}  // namespace carvesta::stile
