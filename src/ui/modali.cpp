// Modal dialogs: the backdrop that takes the pointer and the dialog above it.

#include "ui/modali.hpp"

#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/cornici.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"

namespace carvesta::ui {

namespace {

constexpr ImGuiWindowFlags FONDALE = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                     ImGuiWindowFlags_NoFocusOnAppearing |
                                     ImGuiWindowFlags_NoBringToFrontOnFocus |
                                     ImGuiWindowFlags_NoScrollWithMouse;
constexpr ImGuiWindowFlags DIALOGO = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoCollapse |
                                     ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                                     ImGuiWindowFlags_NoScrollbar;

}  // namespace

void inizia_modale(const char* id) {
    ImGuiContext& g = *GImGui;
    const float scala = scala_testo();
    const ImGuiViewport* vp = ImGui::GetMainViewport();

    // The backdrop: a window over the whole viewport, so the pointer reaches
    // nothing under it. It is put in front every frame, so a modal shown
    // later in the frame covers one shown earlier.
    const std::string nome_fondale = std::string(id) + "##fondale";
    ImGui::SetNextWindowPos(vp->Pos);
    ImGui::SetNextWindowSize(vp->Size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0));
    ImGui::Begin(nome_fondale.c_str(), nullptr, FONDALE);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(4);
    ImGuiWindow* fondale = ImGui::GetCurrentWindow();
    ImGui::BringWindowToDisplayFront(fondale);
    fondale->DrawList->AddRectFilled(vp->Pos, ImVec2(vp->Pos.x + vp->Size.x, vp->Pos.y + vp->Size.y),
                                     stile::FONDALE_MODALE);
    ImGui::End();

    // The dialog, centred, above its backdrop. It takes the keyboard when it
    // first shows, and back from its backdrop after a click there.
    ImGuiWindow* prima = ImGui::FindWindowByName(id);
    const bool comparsa = !prima || prima->LastFrameActive < g.FrameCount - 1;
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x * 0.5f, vp->WorkPos.y + vp->WorkSize.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (comparsa) ImGui::SetNextWindowFocus();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(stile::MARGINE_POPUP * scala, stile::MARGINE_POPUP * scala));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::Begin(id, nullptr, DIALOGO);
    ImGui::PopStyleVar(2);
    ImGuiWindow* dialogo = ImGui::GetCurrentWindow();
    ImGui::BringWindowToDisplayFront(dialogo);
    if (g.NavWindow == fondale) ImGui::FocusWindow(dialogo);
    ombra_finestra();
}

void fine_modale() { ImGui::End(); }

}  // namespace carvesta::ui
