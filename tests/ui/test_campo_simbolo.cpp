// The symbol field: white space trimmed as it is typed, at most three
// characters counted as Unicode characters, the preset list that replaces
// the text.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "model/testo.hpp"
#include "ui/campo_simbolo.hpp"
#include "ui/glifi.hpp"
#include "ui/imgui_di_prova.hpp"

namespace carvesta::ui {
namespace {

using prova::ImGuiDiProva;

class CampoSimbolo : public ImGuiDiProva {
protected:
    void corpo() {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        r_ = campo_simbolo(testo_, "simbolo_lavoro");
        cambiato_ = cambiato_ || r_.cambiato;
    }
    std::function<void()> f() {
        return [this] { corpo(); };
    }
    void scrivi(std::u32string_view digitato) {
        fotogrammi(2, f());
        clic(ImVec2(r_.max.x - 3.0f, centro(r_.min, r_.max).y), f());
        for (char32_t c : digitato) inoltra_carattere(static_cast<unsigned int>(c));
        fotogrammi(2, f());
    }
    // Opens the preset list; the centres of its cells in the first row, left
    // to right, found by moving the pointer along it.
    std::vector<ImVec2> apri_lista() {
        fotogrammi(2, f());
        // The combo box: 24 wide, one item spacing right of the field.
        clic(ImVec2(r_.max.x + 8.0f + 12.0f, centro(r_.min, r_.max).y), f());
        fotogrammi(2, f());
        lista_ = finestra("##Combo_00");
        if (!lista_ || !lista_->Active) return {};
        std::vector<ImVec2> centri;
        const float y = lista_->Pos.y + lista_->WindowPadding.y + 4.0f;
        ImGuiID ultimo = 0;
        float inizio = 0.0f;
        for (float x = lista_->Pos.x; x <= lista_->Pos.x + lista_->Size.x; x += 1.0f) {
            ImGui::GetIO().MousePos = ImVec2(x, y);
            fotogramma(f());
            const ImGuiID sotto = GImGui->HoveredId;
            if (sotto != ultimo) {
                if (ultimo != 0) centri.push_back(ImVec2((inizio + x - 1.0f) * 0.5f, y));
                ultimo = sotto;
                inizio = x;
            }
        }
        return centri;
    }

    std::string testo_;
    Risposta r_;
    bool cambiato_ = false;
    ImGuiWindow* lista_ = nullptr;
};

struct CasoDigitato {
    const char* nome;
    std::string iniziale;
    std::u32string digitato;
    std::string atteso;
};

class Digitato : public CampoSimbolo, public ::testing::WithParamInterface<CasoDigitato> {};

TEST_P(Digitato, TagliatoEAlPiuTreCaratteri) {
    const CasoDigitato& c = GetParam();
    testo_ = c.iniziale;
    scrivi(c.digitato);
    EXPECT_EQ(testo_, c.atteso);
    // What the field shows is what it holds: it goes on from there.
    inoltra_carattere('Z');
    fotogrammi(2, f());
    const std::size_t n = conta_caratteri(c.atteso);
    EXPECT_EQ(testo_, n < 3 ? c.atteso + "Z" : c.atteso);
}

INSTANTIATE_TEST_SUITE_P(
    Widget, Digitato,
    ::testing::Values(CasoDigitato{"SpaziInTesta", "", U"  AB", "AB"},
                      CasoDigitato{"SpaziInCoda", "AB", U"  ", "AB"},
                      CasoDigitato{"QuartoCarattereRifiutato", "", U"ABCD", "ABC"},
                      CasoDigitato{"QuartoSuUnTestoPieno", "C4E", U"V", "C4E"},
                      CasoDigitato{"EmojiUnCarattere", "", U"\U0001F525", "\U0001F525"},
                      CasoDigitato{"EmojiTraLettere", "A", U"\U0001F525B", "A\U0001F525B"},
                      CasoDigitato{"SpazioDopoEmoji", "\U0001F3E0", U" ", "\U0001F3E0"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(CampoSimbolo, QuattordiciPresetIlPrimoSvuota) {
    testo_ = "EV";
    const std::vector<ImVec2> celle = apri_lista();
    ASSERT_NE(lista_, nullptr);
    EXPECT_GE(lista_->Size.x, 120.0f);
    ASSERT_GE(celle.size(), 2u);
    // Rows wrap: the first row does not hold all 14.
    EXPECT_LT(celle.size(), std::size(PRESET_SIMBOLI));

    // The first preset's hover text.
    ImGui::GetIO().MousePos = celle[0];
    fotogrammi(40, f());
    ImGuiWindow* aiuto = finestra("##Tooltip_00");
    ASSERT_NE(aiuto, nullptr);
    EXPECT_TRUE(aiuto->Active);

    clic(celle[1], f());
    EXPECT_EQ(testo_, "\u26A1");
    EXPECT_TRUE(cambiato_);
    fotogrammi(2, f());
    EXPECT_FALSE(finestra("##Combo_00")->Active) << "a choice closes the list";

    const std::vector<ImVec2> ancora = apri_lista();
    ASSERT_GE(ancora.size(), 1u);
    clic(ancora[0], f());
    EXPECT_EQ(testo_, "");
}

}  // namespace
}  // namespace carvesta::ui
