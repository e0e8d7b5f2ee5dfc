#pragma once
// An ImGui context without a window or renderer for widget tests: the text
// layer's atlas, a 1280 × 820 display, frames run by hand with a simulated
// pointer.

#include <cfloat>
#include <functional>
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

public:
    static ImGuiWindow* finestra(const char* nome) { return ImGui::FindWindowByName(nome); }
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
