// The hyperlink.

#include "ui/collegamento.hpp"

#include <imgui.h>

#include "ui/testo_ui.hpp"

namespace carvesta::ui {

// Lays the text out once and uses that layout for the clickable area, the drawing and the
// underline, so the three agree; ImGui's own item supplies click and hover.
Risposta collegamento(std::string_view testo) {
    const Disposizione d = disponi(testo_formattato(testo, stile::TESTO_CORPO, COLORE_COLLEGAMENTO, false, 0.0f));
    const ImVec2 inizio = ImGui::GetCursorScreenPos();
    ImGui::PushID(testo.data(), testo.data() + testo.size());
    Risposta r;
    // InvisibleButton asserts on a zero side, so an empty text still gets 1 pixel each way.
    r.cliccato = ImGui::InvisibleButton("##collegamento", ImVec2(std::max(d.dimensione.x, 1.0f), std::max(d.dimensione.y, 1.0f)));
    r.sopra = ImGui::IsItemHovered();
    ImGui::PopID();
    ImDrawList* lista = ImGui::GetWindowDrawList();
    disegna(lista, inizio, d);
    if (r.sopra) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        const float y = inizio.y + d.dimensione.y - 1.0f;
        lista->AddLine(ImVec2(inizio.x, y), ImVec2(inizio.x + d.dimensione.x, y), COLORE_COLLEGAMENTO, 1.0f);
    }
    return r;
}

}  // namespace carvesta::ui
