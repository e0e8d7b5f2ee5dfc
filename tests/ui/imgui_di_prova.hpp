#pragma once
// An ImGui context without a window or renderer for widget tests: the text
// layer's atlas, a 1280 × 820 display, frames run by hand with a simulated
// pointer.

#include <algorithm>
#include <cfloat>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"

namespace carvesta::ui::prova {

inline const ImVec2 DISPLAY{1280.0f, 820.0f};
inline constexpr const char* OSPITE = "##ospite";

class ImGuiDiProva : public ::testing::Test {
protected:
    void SetUp() override {
        contesto_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        io.DisplaySize = DISPLAY;
        io.DeltaTime = 1.0f / 60.0f;
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        prepara_caratteri(1.0f);
        stile::imposta_tema_chiaro(ImGui::GetStyle(), 1.0f);
    }
    void TearDown() override { ImGui::DestroyContext(contesto_); }

    // One frame with `corpo` inside a window covering the display.
    void fotogramma(const std::function<void()>& corpo) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(DISPLAY);
        ImGui::Begin(OSPITE, nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoMove);
        corpo();
        ImGui::End();
        ImGui::Render();
    }
    void fotogrammi(int n, const std::function<void()>& corpo) {
        for (int i = 0; i < n; ++i) fotogramma(corpo);
    }

    // The pointer moves to `dove`; then one frame each: resting there,
    // button `tasto` pressed, pointer moved to `rilascio`, button released.
    void clic(ImVec2 dove, const std::function<void()>& corpo, int tasto = 0) { trascina(dove, dove, corpo, tasto); }
    void trascina(ImVec2 da, ImVec2 a, const std::function<void()>& corpo, int tasto = 0) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = da;
        fotogramma(corpo);
        io.MouseDown[tasto] = true;
        fotogramma(corpo);
        io.MousePos = a;
        fotogramma(corpo);
        io.MouseDown[tasto] = false;
        fotogramma(corpo);
    }

    // Where the items are: the pointer rests on the points of `area`
    // `passo` pixels apart (across, down), one frame each, and every item hovered gets the
    // centre of the points it was hovered at (ImGui gives the hover to one
    // item a frame). The pointer is left outside the display.
    std::map<ImGuiID, ImVec2> elementi(ImVec2 min, ImVec2 max, const std::function<void()>& corpo,
                                       ImVec2 passo = ImVec2(4.0f, 4.0f)) {
        std::map<ImGuiID, ImVec4> estremi;
        ImGuiIO& io = ImGui::GetIO();
        for (float y = min.y + passo.y * 0.5f; y < max.y; y += passo.y)
            for (float x = min.x + passo.x * 0.5f; x < max.x; x += passo.x) {
                io.MousePos = ImVec2(x, y);
                fotogramma(corpo);
                const ImGuiID id = GImGui->HoveredId;
                if (id == 0) continue;
                auto [it, nuovo] = estremi.try_emplace(id, ImVec4(x, y, x, y));
                if (!nuovo)
                    it->second = ImVec4(std::min(it->second.x, x), std::min(it->second.y, y),
                                        std::max(it->second.z, x), std::max(it->second.w, y));
            }
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        fotogramma(corpo);
        std::map<ImGuiID, ImVec2> centri;
        for (const auto& [id, e] : estremi) centri[id] = ImVec2((e.x + e.z) * 0.5f, (e.y + e.w) * 0.5f);
        return centri;
    }

    // The centres of the items of a window (a list, a menu), top to bottom,
    // found along rows `passo_x` pixels apart.
    std::vector<ImVec2> voci_dall_alto(const ImGuiWindow* f, const std::function<void()>& corpo, float passo_x = 12.0f) {
        std::vector<ImVec2> voci;
        for (const auto& [id, c] : elementi(f->Pos, ImVec2(f->Pos.x + f->Size.x, f->Pos.y + f->Size.y), corpo,
                                            ImVec2(passo_x, 3.0f)))
            voci.push_back(c);
        std::sort(voci.begin(), voci.end(), [](ImVec2 a, ImVec2 b) { return a.y < b.y; });
        return voci;
    }

public:
    static ImGuiWindow* finestra(const char* nome) { return ImGui::FindWindowByName(nome); }
    // The first window whose name holds `parte` (child windows are named
    // after their parents and an id).
    static ImGuiWindow* finestra_con(const char* parte) {
        for (ImGuiWindow* f : GImGui->Windows)
            if (std::string_view(f->Name).find(parte) != std::string_view::npos) return f;
        return nullptr;
    }
    // The id an item named `testo` gets in that window at its top level.
    static ImGuiID id_in(ImGuiWindow* f, const char* testo) { return f ? ImHashStr(testo, 0, f->IDStack[0]) : 0; }
    // The colours of the vertices that window drew in the last frame inside
    // `min`..`max` shrunk by `rientro` pixels.
    static std::vector<ImU32> colori_in(const char* nome, ImVec2 min, ImVec2 max, float rientro = 0.0f) {
        std::vector<ImU32> colori;
        ImGuiWindow* f = finestra(nome);
        if (!f) return colori;
        for (const ImDrawVert& v : f->DrawList->VtxBuffer)
            if (v.pos.x >= min.x + rientro && v.pos.x <= max.x - rientro && v.pos.y >= min.y + rientro &&
                v.pos.y <= max.y - rientro)
                colori.push_back(v.col);
        return colori;
    }

    static ImVec2 centro(ImVec2 min, ImVec2 max) { return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }

private:
    ImGuiContext* contesto_ = nullptr;
};

}  // namespace carvesta::ui::prova
