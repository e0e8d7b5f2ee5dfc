// Frames without a window: panels where and as large as they are told, the
// program's windows by their size rule, and the shadow that stays outside
// what it surrounds.

#include <algorithm>
#include <cfloat>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "ui/cornici.hpp"
#include "ui/imgui_di_prova.hpp"
#include "ui/widget.hpp"

namespace carvesta::ui {
namespace {

using prova::DISPLAY;
using prova::ImGuiDiProva;

// Each test hands the fixture a closure that builds its panels or windows anew on every frame and
// submits the body while the object is in scope. Once the frames have run, the test looks up the
// window ImGui keeps under that name and reads what the last frame left there: position, size,
// scroll bar flag, vertices. Most tests run two or three frames first, because ImGui sizes a
// window to content it measured on an earlier frame. The shadow test needs one frame, since it
// draws straight into the host window's list and inspects the draw commands.
class Cornici : public ImGuiDiProva {};

// --- Panels ------------------------------------------------------------------

struct CasoPannello {
    const char* nome;
    // Decides what the panel's 60-pixel height means: exact when false, a minimum when true.
    bool al_contenuto;
    int righe;  // rows of body text
    float altezza_attesa;  // 0: as tall as the content
};

class PannelloPerCaso : public ImGuiDiProva, public ::testing::WithParamInterface<CasoPannello> {};

TEST_P(PannelloPerCaso, PostoDimensioneMarginiERiempimento) {
    const CasoPannello& c = GetParam();
    OpzioniPannello o;
    o.posizione = ImVec2(40.0f, 30.0f);
    o.dimensione = ImVec2(300.0f, 60.0f);
    o.altezza_al_contenuto = c.al_contenuto;
    // The two margins differ, as do the two coordinates of the position, so swapped axes would
    // show: the body must start at x = 40 + 18 = 58 and y = 30 + 10 = 40.
    o.margine = ImVec2(18.0f, 10.0f);
    o.riempimento = stile::SFONDO_MAPPA;
    ImVec2 inizio_corpo;
    float fine_corpo = 0.0f;
    fotogrammi(3, [&] {
        Pannello p("##pannello", o);
        inizio_corpo = ImGui::GetCursorScreenPos();
        for (int i = 0; i < c.righe; ++i) etichetta("Riga");
        // Reads the rectangle of the last item submitted, so it has to follow the rows directly,
        // while the panel is still open. The value left after the last frame is the bottom of the
        // last row.
        fine_corpo = ImGui::GetItemRectMax().y;
    });
    ImGuiWindow* f = finestra("##pannello");
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->Pos.x, 40.0f);
    EXPECT_FLOAT_EQ(f->Pos.y, 30.0f);
    EXPECT_FLOAT_EQ(f->Size.x, 300.0f);
    if (c.altezza_attesa > 0.0f) {
        EXPECT_FLOAT_EQ(f->Size.y, c.altezza_attesa);
    } else {
        // The content and the bottom margin, in whole pixels.
        EXPECT_NEAR(f->Size.y, fine_corpo + 10.0f - f->Pos.y, 1.0f);
    }
    EXPECT_FLOAT_EQ(inizio_corpo.x, 40.0f + 18.0f);
    EXPECT_FLOAT_EQ(inizio_corpo.y, 30.0f + 10.0f);
    // Holds for the fixed case too: its twelve rows do not fit in the 40 pixels between the
    // margins, yet no scroll bar may appear.
    EXPECT_FALSE(f->ScrollbarY);
    EXPECT_EQ(f->TitleBarHeight(), 0.0f);
    EXPECT_FLOAT_EQ(f->WindowBorderSize, 0.0f);
    // Stops the test before the next line indexes an empty buffer.
    ASSERT_FALSE(f->DrawList->VtxBuffer.empty());
    // ImGui draws a window's background before its content, so the first vertex carries the fill
    // colour.
    EXPECT_EQ(f->DrawList->VtxBuffer[0].col, stile::SFONDO_MAPPA);
}

INSTANTIATE_TEST_SUITE_P(Cornici, PannelloPerCaso,
                         ::testing::Values(CasoPannello{"Fisso", false, 12, 60.0f},
                                           CasoPannello{"ContenutoBreveTieneIlMinimo", true, 1, 60.0f},
                                           CasoPannello{"ContenutoAltoCresce", true, 12, 0.0f}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Cornici, PannelloStaDietroAlleFinestre) {
    bool aperta = true;
    auto corpo = [&] {
        {
            // The inner block ends the window before the panel begins, so the two are not nested.
            // The panel also comes second, which would normally place a new window in front.
            OpzioniFinestra o;
            o.titolo = "Sopra";
            Finestra f("###sopra", &aperta, o);
        }
        OpzioniPannello p;
        p.dimensione = DISPLAY;
        Pannello pannello("##dietro", p);
    };
    fotogrammi(2, corpo);
    // A click on the panel does not raise it above the window.
    clic(ImVec2(5.0f, DISPLAY.y - 5.0f), corpo);
    ImGuiContext& g = *GImGui;
    // ImGui keeps this array in display order, back to front, so a lower index lies further back.
    // A window not found stays at -1; with the panel known to be at 0 or above, a missing window
    // fails the comparison as well.
    int dietro = -1, sopra = -1;
    for (int i = 0; i < g.Windows.Size; ++i) {
        if (g.Windows[i] == finestra("##dietro")) dietro = i;
        if (g.Windows[i] == finestra("###sopra")) sopra = i;
    }
    ASSERT_GE(dietro, 0);
    EXPECT_LT(dietro, sopra);
}

// --- Windows -----------------------------------------------------------------

struct CasoFinestra {
    const char* nome;
    // Without a value the window takes its size from its content, with the minimum width below as
    // the floor.
    std::optional<ImVec2> dimensione;
    float larghezza_minima;
    int righe;
    ImVec2 attesa;  // a height of 0: as tall as the content
    bool scorre;
};

class FinestraPerCaso : public ImGuiDiProva, public ::testing::WithParamInterface<CasoFinestra> {};

TEST_P(FinestraPerCaso, CentrataConLaSuaRegolaDiDimensione) {
    const CasoFinestra& c = GetParam();
    bool aperta = true;
    bool corpo_visto = false;
    fotogrammi(3, [&] {
        OpzioniFinestra o;
        o.titolo = "Impostazioni";
        o.dimensione = c.dimensione;
        o.larghezza_minima = c.larghezza_minima;
        // ImGui derives the window's id from the part starting at "###", so the lookup after the
        // frames uses the same string whatever the title says.
        Finestra f("###finestra", &aperta, o);
        // Leaving early still destroys the window object, so it is closed on this path too. The
        // flag set below proves that the body was reached on at least one frame.
        if (!f) return;
        corpo_visto = true;
        for (int i = 0; i < c.righe; ++i) etichetta("Una riga del corpo");
    });
    ImGuiWindow* f = finestra("###finestra");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(corpo_visto);
    EXPECT_TRUE(aperta);
    EXPECT_FLOAT_EQ(f->Size.x, c.attesa.x);
    // For windows sized to their content no height is compared; the scroll bar and the centring
    // checks cover them.
    if (c.attesa.y > 0.0f) {
        EXPECT_FLOAT_EQ(f->Size.y, c.attesa.y);
    }
    EXPECT_EQ(f->ScrollbarY, c.scorre);
    // The centre must be (640, 410): a 520 × 300 window starts at (380, 260). One pixel of slack
    // allows for positions in whole pixels.
    EXPECT_NEAR(f->Pos.x + f->Size.x * 0.5f, DISPLAY.x * 0.5f, 1.0f);
    EXPECT_NEAR(f->Pos.y + f->Size.y * 0.5f, DISPLAY.y * 0.5f, 1.0f);
    EXPECT_GT(f->TitleBarHeight(), 0.0f);
}

// The first two cases differ only in their rows, 40 against 2, so the content alone decides
// whether the fixed size scrolls. In the last, the height is capped at 820 - 20 = 800.
INSTANTIATE_TEST_SUITE_P(
    Cornici, FinestraPerCaso,
    ::testing::Values(CasoFinestra{"FissaScorre", ImVec2(520.0f, 300.0f), 0.0f, 40, ImVec2(520.0f, 300.0f), true},
                      CasoFinestra{"FissaBreve", ImVec2(520.0f, 300.0f), 0.0f, 2, ImVec2(520.0f, 300.0f), false},
                      CasoFinestra{"AlContenutoLargaAlmeno", std::nullopt, 460.0f, 2, ImVec2(460.0f, 0.0f), false},
                      CasoFinestra{"AlContenutoAltaNonScorre", std::nullopt, 460.0f, 20, ImVec2(460.0f, 0.0f),
                                   false},
                      // Taller than the display: as tall as the display allows
                      // (10 points free above and below), and it scrolls.
                      CasoFinestra{"AlContenutoTroppoAltaScorre", std::nullopt, 460.0f, 60,
                                   ImVec2(460.0f, DISPLAY.y - 20.0f), true}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Cornici, IlTitoloNelloStileDelleIntestazioni) {
    bool aperta = true;
    fotogrammi(2, [&] {
        OpzioniFinestra o;
        o.titolo = "Nuovo lavoro";
        Finestra f("###finestra", &aperta, o);
    });
    ImGuiWindow* f = finestra("###finestra");
    ASSERT_NE(f, nullptr);
    // The title's glyphs in near-black inside the title bar; ImGui's own
    // title is empty.
    const ImRect barra = f->TitleBarRect();
    bool titolo = false;
    // Colour and position must match on the same vertex. The body is left empty, so no row of text
    // adds vertices to the list.
    for (const ImDrawVert& v : f->DrawList->VtxBuffer)
        titolo = titolo || (v.col == stile::NERO && barra.Contains(v.pos));
    EXPECT_TRUE(titolo);
}

TEST_F(Cornici, IlPulsanteDiChiusuraChiudeLaFinestra) {
    bool aperta = true;
    auto corpo = [&] {
        OpzioniFinestra o;
        o.titolo = "Impostazioni";
        o.dimensione = ImVec2(520.0f, 300.0f);
        Finestra f("###finestra", &aperta, o);
    };
    // The window must have been laid out before its title bar can be measured for the click.
    fotogrammi(2, corpo);
    ImGuiWindow* f = finestra("###finestra");
    ASSERT_NE(f, nullptr);
    const ImRect barra = f->TitleBarRect();
    // ImGui puts the close button, a font size wide, at the right end of the
    // title bar, inside the frame padding.
    const float x = barra.Max.x - ImGui::GetStyle().FramePadding.x - GImGui->FontSize * 0.5f;
    // The press and the release fall on separate frames at the same point. ImGui's close button
    // acts on release, so the flag turns false on the last frame of the click.
    clic(ImVec2(x, barra.GetCenter().y), corpo);
    EXPECT_FALSE(aperta);
}

// --- The shadow --------------------------------------------------------------

TEST_F(Cornici, OmbraSoloFuoriEScesaInBasso) {
    const ImVec2 min(400.0f, 300.0f), max(700.0f, 450.0f);
    // The host window covers the whole display, so its own clipping cuts nothing off the shadow.
    fotogramma([&] { ombra(ImGui::GetWindowDrawList(), min, max); });
    ImDrawList* lista = finestra(prova::OSPITE)->DrawList;
    // 28 / 8 is 3.5, which becomes an alpha of 4. This exact colour is how the shadow's vertices
    // are told apart from everything else in the list.
    const ImU32 strato = IM_COL32(0, 0, 0, 4);  // 28 over 8 layers
    float alto = FLT_MAX, basso = -FLT_MAX, sinistra = FLT_MAX, destra = -FLT_MAX;
    int comandi = 0;
    // Goes command by command because the clip rectangle belongs to the command. Its vertices are
    // reached through its own range of the index buffer.
    for (const ImDrawCmd& cmd : lista->CmdBuffer) {
        bool ombra_qui = false;
        for (unsigned int i = 0; i < cmd.ElemCount; ++i) {
            const ImDrawVert& v = lista->VtxBuffer[lista->IdxBuffer[cmd.IdxOffset + i]];
            if (v.col != strato) continue;
            ombra_qui = true;
            alto = std::min(alto, v.pos.y);
            basso = std::max(basso, v.pos.y);
            sinistra = std::min(sinistra, v.pos.x);
            destra = std::max(destra, v.pos.x);
        }
        // Commands without shadow are left out: the host's own clip rectangle covers the whole
        // shape and would fail the overlap check.
        if (!ombra_qui) continue;
        ++comandi;
        // Clipped so that none of it falls on the rectangle itself.
        const float dentro_x = std::min(cmd.ClipRect.z, max.x) - std::max(cmd.ClipRect.x, min.x);
        // The overlap of the clip with the shape, zero or negative when they are apart on that
        // axis. A clip ending at y = 300 gives 300 - 300 = 0, while one covering the display gives
        // 300 by 150 and fails.
        const float dentro_y = std::min(cmd.ClipRect.w, max.y) - std::max(cmd.ClipRect.y, min.y);
        EXPECT_TRUE(dentro_x <= 0.0f || dentro_y <= 0.0f)
            << cmd.ClipRect.x << "," << cmd.ClipRect.y << " " << cmd.ClipRect.z << "," << cmd.ClipRect.w;
    }
    // ImGui starts a new command when the clip rectangle changes, so each side drawn under its own
    // clip counts once.
    EXPECT_EQ(comandi, 4) << "above, below, left and right";
    // 6 down, blurred over 24: half the blur on each side of the shifted
    // rectangle (its anti-aliased fringe fades out over the last pixel).
    EXPECT_NEAR(alto, min.y + 6.0f - 12.0f, 0.75f);
    // The extents come from vertex positions before clipping, over all four commands: top 294,
    // bottom 468, left 388, right 712.
    EXPECT_NEAR(basso, max.y + 6.0f + 12.0f, 0.75f);
    EXPECT_NEAR(sinistra, min.x - 12.0f, 0.75f);
    EXPECT_NEAR(destra, max.x + 12.0f, 0.75f);
}

}  // namespace
}  // namespace carvesta::ui

namespace carvesta::ui {
namespace {

TEST_F(Cornici, UnaFinestraRestaDentroQuandoIlProgrammaSiRestringe) {
    bool aperta = true;
    const auto corpo = [&] {
        OpzioniFinestra o;
        o.titolo = "Modifica lavoro";
        o.dimensione = ImVec2(460.0f, 300.0f);
        Finestra f("###finestra", &aperta, o);
        if (f) etichetta("Corpo");
    };
    fotogrammi(3, corpo);
    // ImGui keeps the window object for as long as the context lives, so this pointer still serves
    // after the display shrinks.
    ImGuiWindow* f = finestra("###finestra");
    ASSERT_NE(f, nullptr);
    // The window spans x from 410 to 870 here, so it would stick out of the 600-pixel display
    // unless it is moved.
    EXPECT_GT(f->Pos.x + f->Size.x, 600.0f) << "centred in the wide display first";
    // Running a frame does not reset the display size, so the new one holds for the frames that
    // follow. The 460 × 300 window still fits, which leaves x anywhere from 0 to 140 and y from 0
    // to 100.
    ImGui::GetIO().DisplaySize = ImVec2(600.0f, 400.0f);
    fotogrammi(3, corpo);
    EXPECT_GE(f->Pos.x, 0.0f);
    EXPECT_GE(f->Pos.y, 0.0f);
    EXPECT_LE(f->Pos.x + f->Size.x, 600.0f);
    EXPECT_LE(f->Pos.y + f->Size.y, 400.0f);
}

}  // namespace
}  // namespace carvesta::ui
