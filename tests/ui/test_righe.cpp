// Rows of items centred in one height, from the left, from the right and
// wrapping; and the clipped list, whose rows in sight stand exactly where a
// list laid out whole puts them.

#include <cstddef>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "ui/righe.hpp"
#include "ui/widget.hpp"
#include "ui/imgui_di_prova.hpp"

namespace carvesta::ui {
namespace {

using prova::ImGuiDiProva;

class Righe : public ImGuiDiProva {};

// An item of exactly that size at the cursor; its rectangle.
ImRect elemento(ImVec2 dimensione) {
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::Dummy(dimensione);
    return ImRect(pos, ImVec2(pos.x + dimensione.x, pos.y + dimensione.y));
}

TEST_F(Righe, ElementiCentratiDaSinistraEDaDestra) {
    ImRect basso, alto, destra, vicino, dopo;
    fotogramma([&] {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        {
            Riga riga(30.0f, false, 500.0f);
            riga.prossimo(ImVec2(50.0f, 10.0f));
            basso = elemento(ImVec2(50.0f, 10.0f));
            riga.prossimo(ImVec2(40.0f, 30.0f), 4.0f);
            alto = elemento(ImVec2(40.0f, 30.0f));
            riga.da_destra(ImVec2(60.0f, 20.0f));
            destra = elemento(ImVec2(60.0f, 20.0f));
            riga.da_destra(ImVec2(10.0f, 10.0f));
            vicino = elemento(ImVec2(10.0f, 10.0f));
            // Between the end of the left items and the start of the right ones.
            EXPECT_FLOAT_EQ(riga.libero(), (600.0f - 60.0f - 8.0f - 10.0f) - (100.0f + 50.0f + 8.0f + 4.0f + 40.0f));
        }
        dopo = elemento(ImVec2(1.0f, 1.0f));
    });
    EXPECT_FLOAT_EQ(basso.Min.x, 100.0f);
    EXPECT_FLOAT_EQ(basso.Min.y, 110.0f);
    // The style's spacing of 8 and 4 points more.
    EXPECT_FLOAT_EQ(alto.Min.x, 100.0f + 50.0f + 8.0f + 4.0f);
    EXPECT_FLOAT_EQ(alto.Min.y, 100.0f);
    EXPECT_FLOAT_EQ(destra.Max.x, 600.0f);
    EXPECT_FLOAT_EQ(destra.Min.y, 105.0f);
    EXPECT_FLOAT_EQ(vicino.Max.x, 600.0f - 60.0f - 8.0f);
    // Below the row, with the usual spacing, at its left edge.
    EXPECT_FLOAT_EQ(dopo.Min.x, 100.0f);
    EXPECT_FLOAT_EQ(dopo.Min.y, 100.0f + 30.0f + 6.0f);
}

TEST_F(Righe, AndandoACapoUnaRigaNuovaSotto) {
    std::vector<ImRect> pezzi;
    ImVec2 contenuto;
    fotogramma([&] {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        {
            Riga riga(20.0f, true, 100.0f);
            for (int i = 0; i < 5; ++i) {
                riga.prossimo(ImVec2(40.0f, 20.0f));
                pezzi.push_back(elemento(ImVec2(40.0f, 20.0f)));
            }
        }
        contenuto = ImGui::GetCurrentWindow()->DC.CursorMaxPos;
    });
    // Two of 40 with 8 between fit in 100; the third starts a row.
    ASSERT_EQ(pezzi.size(), 5u);
    EXPECT_FLOAT_EQ(pezzi[1].Min.x, 148.0f);
    EXPECT_FLOAT_EQ(pezzi[1].Min.y, 100.0f);
    EXPECT_FLOAT_EQ(pezzi[2].Min.x, 100.0f);
    EXPECT_FLOAT_EQ(pezzi[2].Min.y, 126.0f);
    EXPECT_FLOAT_EQ(pezzi[4].Min.y, 152.0f);
    EXPECT_FLOAT_EQ(contenuto.y, 172.0f);
}

// --- The clipped list ------------------------------------------------------------

struct CasoElenco {
    const char* nome;
    float scorrimento;  // pixels scrolled down
};

class ElencoRighe : public ImGuiDiProva, public ::testing::WithParamInterface<CasoElenco> {
protected:
    // 1000 rows of 22 or 36 pixels with their room after, in a child area
    // 300 tall; `ritaglia` lays out only the rows in sight.
    void elenco(bool ritaglia) {
        righe_.clear();
        ImGui::SetCursorScreenPos(ImVec2(50.0f, 50.0f));
        ImGui::SetNextWindowScroll(ImVec2(0.0f, GetParam().scorrimento));
        ImGui::BeginChild("##elenco", ImVec2(300.0f, 300.0f), false);
        std::vector<float> passi;
        for (int i = 0; i < 1000; ++i) passi.push_back(altezza(i) + 6.0f + 4.0f);
        if (ritaglia) {
            ElencoRitagliato e(passi);
            for (std::size_t i = e.primo(); i < e.fine(); ++i) {
                e.vai(i);
                righe_.push_back({static_cast<int>(i), elemento(ImVec2(200.0f, altezza(static_cast<int>(i))))});
            }
        } else {
            for (int i = 0; i < 1000; ++i) {
                righe_.push_back({i, elemento(ImVec2(200.0f, altezza(i)))});
                spazio(4.0f);
            }
        }
        contenuto_ = ImGui::GetCurrentWindow()->DC.CursorMaxPos.y - ImGui::GetCurrentWindow()->DC.CursorStartPos.y;
        clip_ = ImGui::GetCurrentWindow()->ClipRect;
        ImGui::EndChild();
    }
    static float altezza(int i) { return i % 3 == 0 ? 36.0f : 22.0f; }

    struct Posta {
        int indice;
        ImRect r;
    };
    std::vector<Posta> righe_;
    float contenuto_ = 0.0f;
    ImRect clip_;
};

TEST_P(ElencoRighe, RigheInVistaComeNellElencoIntero) {
    fotogrammi(2, [&] { elenco(false); });
    const std::vector<Posta> intere = righe_;
    const float contenuto_intero = contenuto_;
    fotogrammi(2, [&] { elenco(true); });
    EXPECT_FLOAT_EQ(contenuto_, contenuto_intero);
    // Exactly the rows whose room (up to the next row) reaches into the
    // visible part, where the whole list put them.
    std::vector<int> attese;
    for (std::size_t i = 0; i < intere.size(); ++i) {
        const float fine = i + 1 < intere.size() ? intere[i + 1].r.Min.y : intere[i].r.Max.y + 4.0f;
        if (fine > clip_.Min.y && intere[i].r.Min.y < clip_.Max.y) attese.push_back(intere[i].indice);
    }
    ASSERT_FALSE(attese.empty());
    ASSERT_EQ(righe_.size(), attese.size());
    for (std::size_t i = 0; i < righe_.size(); ++i) {
        SCOPED_TRACE(righe_[i].indice);
        EXPECT_EQ(righe_[i].indice, attese[i]);
        const ImRect& intera = intere[static_cast<std::size_t>(righe_[i].indice)].r;
        EXPECT_FLOAT_EQ(righe_[i].r.Min.y, intera.Min.y);
        EXPECT_FLOAT_EQ(righe_[i].r.Min.x, intera.Min.x);
    }
}

INSTANTIATE_TEST_SUITE_P(Righe, ElencoRighe,
                         ::testing::Values(CasoElenco{"InCima", 0.0f}, CasoElenco{"AMeta", 17000.0f},
                                           CasoElenco{"AMetaDiUnaRiga", 17013.0f}, CasoElenco{"InFondo", 1e9f}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Righe, ElencoVuotoNonOccupaSpazio) {
    ImVec2 prima, dopo;
    fotogramma([&] {
        prima = ImGui::GetCursorScreenPos();
        {
            ElencoRitagliato e({});
            EXPECT_EQ(e.primo(), 0u);
            EXPECT_EQ(e.fine(), 0u);
        }
        dopo = ImGui::GetCursorScreenPos();
    });
    EXPECT_FLOAT_EQ(dopo.y, prima.y);
}

}  // namespace
}  // namespace carvesta::ui
