// The spinner.

#include "ui/attesa.hpp"

#include <cmath>

#include <imgui.h>

#include "ui/stile.hpp"

namespace carvesta::ui {

namespace {

// Draws the waiting arc as an ordinary ImGui item and notes the number of the frame that laid it
// out, which animazione_in_corso compares with the current frame number.
int ultimo_fotogramma_animato = -1;

}  // namespace

void indicatore_attesa() {
    const float lato = ImGui::GetTextLineHeight();
    const ImVec2 inizio = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(lato, lato));
    // Noted before the visibility test, so a spinner scrolled out of view counts too.
    ultimo_fotogramma_animato = ImGui::GetFrameCount();
    if (!ImGui::IsItemVisible()) return;

    // The 2 pixel stroke reaches 1 pixel past this radius, still inside the item.
    const float raggio = lato * 0.5f - 2.0f;
    const ImVec2 centro(inizio.x + lato * 0.5f, inizio.y + lato * 0.5f);
    const float t = static_cast<float>(ImGui::GetTime());
    const float partenza = t * 6.0f;
    // Three quarters of a circle, turning about once a second.
    ImDrawList* lista = ImGui::GetWindowDrawList();
    lista->PathArcTo(centro, raggio, partenza, partenza + 1.5f * 3.14159265f, 24);
    lista->PathStroke(stile::GRIGIO_DIDASCALIA, 0, 2.0f);
}

bool animazione_in_corso() { return ultimo_fotogramma_animato == ImGui::GetFrameCount(); }

}  // namespace carvesta::ui
