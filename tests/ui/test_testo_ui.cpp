// The font atlas and the text layout, without a window: an ImGui context
// whose atlas is built from the embedded fonts, no OpenGL.

#include <gtest/gtest.h>

#include <imgui.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "model/testo.hpp"
#include "ui/glifi.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"

namespace carvesta::ui {
namespace {

// Slack in pixels for widths and positions, where the test may add the same floats in another
// order than the layout does and so differ in the last digits.
constexpr float TOLLERANZA = 1e-3f;

// Each test gets its own ImGui context and an atlas built at scale 1, so one that changes the
// scale or asks for new characters does not leave its atlas to the next.
class TestoUi : public ::testing::Test {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        // True means the atlas was built, which a new context needs. A fatal failure here keeps
        // the test body from running on fonts that do not exist.
        ASSERT_TRUE(prepara_caratteri(1.0f));
    }
    void TearDown() override { ImGui::DestroyContext(); }
};

// The advance of each character at that size, as the baked font gives it.
std::vector<float> avanzamenti(std::string_view testo, float punti, bool grassetto) {
    // The font may be baked at another size than the one asked for, so each advance is multiplied
    // by dimensione_px / FontSize. With a font baked at 16 and 20 pixels wanted, an advance of 8
    // becomes 10. Spacing is left out.
    const CarattereScelto c = carattere(punti, grassetto);
    std::vector<float> uscita;
    // There is no step in the loop header because decodifica_utf8 moves pos past the character it
    // reads. The result has one entry per character, not per byte.
    for (std::size_t pos = 0; pos < testo.size();)
        uscita.push_back(c.font->GetCharAdvance(a_schermo(decodifica_utf8(testo, pos))) * c.dimensione_px /
                         c.font->FontSize);
    return uscita;
}

float somma(const std::vector<float>& v) {
    float s = 0.0f;
    for (float x : v) s += x;
    return s;
}

// Turns the codes used to look up glyphs back into the real characters, so that the expected rows
// can be written as ordinary text, symbols included.
std::u32string testo_riga(const RigaDisposta& riga) {
    std::u32string s;
    for (const GlifoDisposto& g : riga.glifi) s.push_back(da_schermo(g.codice));
    return s;
}

struct CasoLarghezza {
    const char* nome;
    std::string testo;
    float punti;
    bool grassetto;
    float spaziatura;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const CasoLarghezza& caso, std::ostream* os) { *os << caso.nome; }

class Larghezze : public TestoUi, public ::testing::WithParamInterface<CasoLarghezza> {};

// The width of a row of n glyphs is the sum of their advances plus n - 1 spacings. "12-044 – Casa
// Rossi" has 19 characters, so at a spacing of 1.5 it gets 18 * 1.5 = 27 pixels beyond its
// advances.
TEST_P(Larghezze, AvanzamentiPiuSpaziaturaTraGlifiConsecutivi) {
    const CasoLarghezza& caso = GetParam();
    const std::vector<float> av = avanzamenti(caso.testo, caso.punti, caso.grassetto);
    const Disposizione d = disponi(testo_formattato(caso.testo, caso.punti, stile::NERO, caso.grassetto, caso.spaziatura));
    // Fatal, because the lines below index the first row and its glyphs.
    ASSERT_EQ(d.righe.size(), 1u);
    ASSERT_EQ(d.righe[0].glifi.size(), av.size());
    // Needs a text of at least one character: size() is unsigned, so size() - 1 would wrap around
    // on an empty one.
    const float attesa = somma(av) + static_cast<float>(av.size() - 1) * caso.spaziatura;
    EXPECT_NEAR(d.dimensione.x, attesa, TOLLERANZA);
    EXPECT_NEAR(d.righe[0].larghezza, attesa, TOLLERANZA);
    EXPECT_FLOAT_EQ(d.dimensione.y, altezza_riga(caso.punti, caso.grassetto));
    // Each glyph starts where the one before ends, plus the spacing.
    float x = 0.0f;
    // Checks every position and not just the total, since a spacing put in the wrong gap would
    // leave the width unchanged. For "CA" the second glyph must start at the advance of "C" plus
    // 1.
    for (std::size_t i = 0; i < av.size(); ++i) {
        EXPECT_NEAR(d.righe[0].glifi[i].x, x, TOLLERANZA) << i;
        x += av[i] + caso.spaziatura;
    }
}

// The cases mix weights, sizes and spacings with characters of several bytes and one above 16
// bits. Their names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Testi, Larghezze,
    ::testing::Values(CasoLarghezza{"PulsanteCA", "CA", 11.0f, true, 1.0f},
                      CasoLarghezza{"RigaDiLista", "12-044 – Casa Rossi", 12.0f, false, 1.5f},
                      CasoLarghezza{"Pulsante", "Annulla", 11.5f, false, 1.2f},
                      CasoLarghezza{"SimboliEAccenti", "⚠ Città…", 14.0f, false, 1.2f},
                      CasoLarghezza{"SimboloAstrale", "🗑 Elimina", 11.5f, false, 1.2f},
                      CasoLarghezza{"FuoriDalleDimensioni", "Titolo", 20.0f, true, 1.0f},
                      CasoLarghezza{"TraDueDimensioni", "Testo", 12.25f, false, 1.2f}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoUnGlifo {
    const char* nome;
    std::string testo;
    bool grassetto;
};

void PrintTo(const CasoUnGlifo& caso, std::ostream* os) { *os << caso.nome; }

class UnGlifo : public TestoUi, public ::testing::WithParamInterface<CasoUnGlifo> {};

// Spacing belongs between two glyphs. A row with only one must therefore measure the same at any
// spacing, with nothing added after it.
TEST_P(UnGlifo, LargoComeSenzaSpaziatura) {
    const CasoUnGlifo& caso = GetParam();
    const float senza = misura(testo_formattato(caso.testo, 12.0f, stile::NERO, caso.grassetto, 0.0f)).x;
    EXPECT_GT(senza, 0.0f);
    for (float spaziatura : {1.0f, 1.2f, 1.5f})
        EXPECT_FLOAT_EQ(misura(testo_formattato(caso.testo, 12.0f, stile::NERO, caso.grassetto, spaziatura)).x, senza);
    // Nor before the first glyph of a later row.
    const float due_righe =
        misura(testo_formattato(caso.testo + "\n" + caso.testo, 12.0f, stile::NERO, caso.grassetto, 1.5f)).x;
    // The width is that of the widest row. Had the line break counted as a gap between the two
    // glyphs, or the spacing been added at a row's start, the result would be 1.5 wider.
    EXPECT_FLOAT_EQ(due_righe, senza);
}

INSTANTIATE_TEST_SUITE_P(Glifi, UnGlifo,
                         ::testing::Values(CasoUnGlifo{"Lettera", "W", false}, CasoUnGlifo{"Grassetto", "M", true},
                                           CasoUnGlifo{"Accentata", "È", false}, CasoUnGlifo{"Casa", "🏠", false}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Both texts are equal but for the flag, so a difference in width can only come from the font. A
// bold font silently replaced by the regular one would fail here.
TEST_F(TestoUi, GrassettoERegolareHannoFontELarghezzeDiverse) {
    for (float punti : {10.5f, 12.0f, 14.0f, 17.0f}) {
        const auto regolare = testo_formattato("Mappa lavori Carvesta", punti, stile::NERO, false, 1.2f);
        auto grassetto = regolare;
        grassetto.grassetto = true;
        EXPECT_NE(carattere(punti, true).font, carattere(punti, false).font) << punti;
        EXPECT_NE(misura(grassetto).x, misura(regolare).x) << punti;
    }
}

TEST_F(TestoUi, UnaDimensioneGrandeIlDoppio) {
    // The em is the size: twice the points, twice the width and the row.
    const float piccolo = misura(testo_formattato("Carvesta", 8.0f, stile::NERO, false, 0.0f)).x;
    const float grande = misura(testo_formattato("Carvesta", 16.0f, stile::NERO, false, 0.0f)).x;
    // The allowance is 2 percent of the larger value, as glyphs at two sizes need not scale
    // exactly: 2 pixels for a width of 100.
    EXPECT_NEAR(grande, 2.0f * piccolo, 0.02f * grande);
    EXPECT_NEAR(altezza_riga(16.0f), 2.0f * altezza_riga(8.0f), 0.02f * altezza_riga(16.0f));
    // A row is a little taller than the em.
    EXPECT_GT(altezza_riga(14.0f), 14.0f);
    // Together with the check above, a row at 14 points must be taller than 14 and lower than 21
    // pixels.
    EXPECT_LT(altezza_riga(14.0f), 14.0f * 1.5f);
}

struct CasoRighe {
    const char* nome;
    std::string testo;
    std::vector<std::u32string> righe;
};

void PrintTo(const CasoRighe& caso, std::ostream* os) { *os << caso.nome; }

class Righe : public TestoUi, public ::testing::WithParamInterface<CasoRighe> {};

TEST_P(Righe, UnaRigaNuovaAdOgniAcapo) {
    const CasoRighe& caso = GetParam();
    // No width is passed, so only the line breaks in the text can start a new row.
    const Disposizione d = disponi(testo_formattato(caso.testo, 12.5f, stile::GRIGIO_DIDASCALIA, false, 1.2f));
    // Fatal, because the loop uses one index for both lists.
    ASSERT_EQ(d.righe.size(), caso.righe.size());
    for (std::size_t i = 0; i < d.righe.size(); ++i) {
        EXPECT_EQ(testo_riga(d.righe[i]), caso.righe[i]) << i;
        EXPECT_FLOAT_EQ(d.righe[i].y, static_cast<float>(i) * d.altezza_riga);
    }
    // An empty row counts in full: three rows are three heights even if the middle one holds
    // nothing.
    EXPECT_FLOAT_EQ(d.dimensione.y, static_cast<float>(caso.righe.size()) * d.altezza_riga);
}

// A text with n line feeds gives n + 1 rows. The empty text is one empty row, a final line feed
// leaves an empty row behind it, and "\r\n" breaks once without leaving the carriage return among
// the glyphs.
INSTANTIATE_TEST_SUITE_P(
    Testi, Righe,
    ::testing::Values(CasoRighe{"Vuoto", "", {U""}}, CasoRighe{"Una", "Nessuna immagine", {U"Nessuna immagine"}},
                      CasoRighe{"Due", "Riga uno\nRiga due", {U"Riga uno", U"Riga due"}},
                      CasoRighe{"AcapoFinale", "Riga\n", {U"Riga", U""}},
                      CasoRighe{"AcapoDoppio", "a\n\nb", {U"a", U"", U"b"}},
                      CasoRighe{"RitornoCarrello", "a\r\nb", {U"a", U"b"}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(TestoUi, IlTestoVuotoHaUnaRigaSenzaLarghezza) {
    const Disposizione d = disponi(testo_formattato("", 14.0f, stile::NERO, false, 1.2f));
    ASSERT_EQ(d.righe.size(), 1u);
    // Exactly zero: with no glyphs, n - 1 spacings would otherwise give -1.2. The height stays
    // that of a row, so an empty text still holds its place.
    EXPECT_EQ(d.dimensione.x, 0.0f);
    EXPECT_GT(d.dimensione.y, 0.0f);
}

struct CasoACapo {
    const char* nome;
    std::string testo;
    std::string misura_riga;  // the width allowed: that of this text
    std::vector<std::u32string> righe;
};

void PrintTo(const CasoACapo& caso, std::ostream* os) { *os << caso.nome; }

class ACapo : public TestoUi, public ::testing::WithParamInterface<CasoACapo> {};

TEST_P(ACapo, RigheSpezzateAllUltimoSpazioOPerParoleTroppoLunghe) {
    const CasoACapo& caso = GetParam();
    // The hundredth of a pixel keeps rounding from breaking a row that fits exactly, and is far
    // too small to let one more glyph in. The style must match the one laid out below, or the
    // width would not be that of the text.
    const float larghezza = misura(testo_formattato(caso.misura_riga, 12.0f, stile::NERO, false, 1.2f)).x + 0.01f;
    const Disposizione d = disponi(testo_formattato(caso.testo, 12.0f, stile::NERO, false, 1.2f), larghezza);
    ASSERT_EQ(d.righe.size(), caso.righe.size());
    for (std::size_t i = 0; i < d.righe.size(); ++i) {
        EXPECT_EQ(testo_riga(d.righe[i]), caso.righe[i]) << i;
        EXPECT_LE(d.righe[i].larghezza, larghezza) << i;
        // front() on an empty row would be undefined. On the others, a first glyph at 0 shows that
        // neither the dropped space nor a leading spacing shifts the row.
        if (!d.righe[i].glifi.empty()) {
            EXPECT_EQ(d.righe[i].glifi.front().x, 0.0f) << i;
        }
    }
}

// The space at which a row breaks belongs to neither row, even where it would fit, as in "uno due
// ". A word wider than the row is cut between glyphs, but only after the space before it was used:
// "ab abcdef" in the width of "abc" gives "ab", "abc" and "def".
INSTANTIATE_TEST_SUITE_P(
    Testi, ACapo,
    ::testing::Values(CasoACapo{"Sta", "uno due", "uno due", {U"uno due"}},
                      CasoACapo{"AllUltimoSpazio", "uno due tre", "uno due", {U"uno due", U"tre"}},
                      CasoACapo{"SpazioInFondo", "uno due tre", "uno due ", {U"uno due", U"tre"}},
                      CasoACapo{"ParolaLunga", "abcdef", "abc", {U"abc", U"def"}},
                      CasoACapo{"ParolaLungaDopoSpazio", "ab abcdef", "abc", {U"ab", U"abc", U"def"}},
                      CasoACapo{"AcapoEspliciti", "uno due\ntre", "uno due", {U"uno due", U"tre"}}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoTroncato {
    const char* nome;
    std::string testo;
    std::string misura_riga;  // the width allowed: that of this text
    std::u32string atteso;
};

void PrintTo(const CasoTroncato& caso, std::ostream* os) { *os << caso.nome; }

class Troncato : public TestoUi, public ::testing::WithParamInterface<CasoTroncato> {};

TEST_P(Troncato, PuntiniInFondoEMaiPiuLargoDelConsentito) {
    const CasoTroncato& caso = GetParam();
    // Measured in bold with spacing 1.5 like the text that is cut, so that "Casa R…" is allowed
    // exactly the room it takes.
    const float larghezza = misura(testo_formattato(caso.misura_riga, 12.0f, stile::NERO, true, 1.5f)).x + 0.01f;
    const Disposizione d = disponi_troncato(testo_formattato(caso.testo, 12.0f, stile::NERO, true, 1.5f), larghezza);
    // One row in every case, also when the text had two or when nothing fits.
    ASSERT_EQ(d.righe.size(), 1u);
    EXPECT_EQ(testo_riga(d.righe[0]), caso.atteso);
    EXPECT_LE(d.dimensione.x, larghezza);
}

// The dots need room of their own, and spaces left before them go, so "Casa …" becomes "Casa…".
// Dropping a second row counts as cutting, hence dots even though "Casa" would fit. In a width of
// almost nothing not even the dots fit, and the row stays empty.
INSTANTIATE_TEST_SUITE_P(
    Testi, Troncato,
    ::testing::Values(CasoTroncato{"Sta", "Casa Rossi", "Casa Rossi", U"Casa Rossi"},
                      CasoTroncato{"Taglio", "Casa Rossi", "Casa R…", U"Casa R…"},
                      CasoTroncato{"SenzaSpazioPrimaDeiPuntini", "Casa Rossi", "Casa …", U"Casa…"},
                      CasoTroncato{"SecondaRigaTolta", "Casa\nRossi", "Casa Rossi", U"Casa…"},
                      CasoTroncato{"SoloPuntini", "Casa Rossi", "…", U"…"},
                      CasoTroncato{"NienteSpazio", "Casa Rossi", "", U""},
                      CasoTroncato{"ConSimbolo", "🏠 Casa Rossi", "🏠 Ca…", U"🏠 Ca…"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(TestoUi, ISostitutiHannoIlLoroGlifoInOgniFontSullaLineaDiBase) {
    // GetTexDataAsAlpha8 gives one byte of coverage per pixel. The buffer belongs to the atlas and
    // must not be freed here.
    unsigned char* pixel = nullptr;
    int larghezza = 0, altezza = 0;
    ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&pixel, &larghezza, &altezza);
    ASSERT_NE(pixel, nullptr);
    for (char32_t simbolo : SIMBOLI_ASTRALI) {
        for (bool grassetto : {false, true}) {
            for (float punti : {9.5f, 11.5f, 14.0f, 17.0f}) {
                const CarattereScelto c = carattere(punti, grassetto);
                // The lookup without fallback returns null for a missing glyph, where FindGlyph
                // would return the replacement glyph and hide the gap.
                const ImFontGlyph* g = c.font->FindGlyphNoFallback(a_schermo(simbolo));
                ASSERT_NE(g, nullptr) << std::hex << static_cast<unsigned>(simbolo) << " " << punti;
                EXPECT_NE(g, c.font->FallbackGlyph);
                EXPECT_TRUE(g->Visible);
                EXPECT_GT(g->AdvanceX, 0.0f);
                // Inside the font's row, not above it.
                EXPECT_GE(g->Y0, 0.0f);
                EXPECT_LE(g->Y1, c.font->FontSize + 1.0f);
                // Glyph offsets run downwards from the top of the row and Ascent is the distance
                // to the baseline, so the symbol has to begin above the baseline.
                EXPECT_LT(g->Y0, c.font->Ascent);
                // Its pixels are in the texture.
                int pieni = 0;
                // U and V are fractions of the texture, turned into pixels by its width and
                // height. Counting the covered pixels catches a glyph that has metrics and a
                // rectangle but was never painted.
                for (int y = static_cast<int>(g->V0 * altezza); y < static_cast<int>(g->V1 * altezza); ++y)
                    for (int x = static_cast<int>(g->U0 * larghezza); x < static_cast<int>(g->U1 * larghezza); ++x)
                        pieni += pixel[y * larghezza + x] > 0;
                EXPECT_GT(pieni, 8) << std::hex << static_cast<unsigned>(simbolo) << " " << punti;
            }
        }
    }
}

TEST_F(TestoUi, ISimboliDelProgrammaSonoGlifiVeri) {
    const ImFont* font = carattere(stile::TESTO_CORPO, false).font;
    for (char32_t c : {U'à', U'è', U'é', U'ì', U'ò', U'ù', U'È', U'–', U'…', U'·', U'⚠', U'✔', U'✖', U'⟳',
                       U'⬆', U'●', U'★', U'☀', U'⚡', U'❗', U'→', U'©'}) {
        // The plain cast is enough here, as all of these characters fit in 16 bits.
        const ImFontGlyph* g = font->FindGlyphNoFallback(static_cast<ImWchar>(c));
        ASSERT_NE(g, nullptr) << std::hex << static_cast<unsigned>(c);
        EXPECT_NE(g, font->FallbackGlyph);
    }
    // ImGui's own widgets use the body font.
    EXPECT_EQ(ImGui::GetIO().FontDefault, font);
}

TEST_F(TestoUi, UnCarattereNuovoEntraNellAtlanteAllaProssimaPreparazione) {
    EXPECT_FALSE(caratteri_in_attesa());
    // Same scale and nothing new to add: no rebuild, so false.
    EXPECT_FALSE(prepara_caratteri(1.0f));
    // Only the side effect matters. Laying out a text notes the characters the atlas lacks, and
    // the next preparation adds them.
    disponi(testo_formattato("Ж 🐟", 14.0f, stile::NERO, false, 1.2f));
    EXPECT_TRUE(caratteri_in_attesa());
    EXPECT_TRUE(prepara_caratteri(1.0f));
    EXPECT_FALSE(caratteri_in_attesa());
    // Looked up after the rebuild, since a pointer taken earlier might point to a font that was
    // replaced.
    const ImFont* font = carattere(14.0f, false).font;
    for (char32_t c : {U'Ж', U'🐟'}) {
        const ImFontGlyph* g = font->FindGlyphNoFallback(a_schermo(c));
        ASSERT_NE(g, nullptr) << std::hex << static_cast<unsigned>(c);
        EXPECT_NE(g, font->FallbackGlyph);
    }
}

TEST_F(TestoUi, LaScalaCambiaIPixelEFaRicostruire) {
    const auto testo = testo_formattato("CA", 11.0f, stile::NERO, true, 1.0f);
    const ImVec2 a_uno = misura(testo);
    // Taken before the scale changes, because avanzamenti reads whatever atlas is current.
    const std::vector<float> av_uno = avanzamenti("CA", 11.0f, true);
    EXPECT_TRUE(prepara_caratteri(2.0f));
    EXPECT_FLOAT_EQ(scala_testo(), 2.0f);
    const ImVec2 a_due = misura(testo);
    // The spacing is in points too.
    EXPECT_NEAR(a_due.x, somma(avanzamenti("CA", 11.0f, true)) + 2.0f * 1.0f, TOLLERANZA);
    // Glyphs are baked anew for the larger size, so the double is only approximate and 3 percent
    // is allowed.
    EXPECT_NEAR(a_due.x, 2.0f * a_uno.x, 0.03f * a_due.x);
    EXPECT_NEAR(a_due.y, 2.0f * a_uno.y, 0.03f * a_due.y);
    EXPECT_NEAR(somma(av_uno) + 1.0f, a_uno.x, TOLLERANZA);
    EXPECT_FALSE(prepara_caratteri(2.0f));
}

TEST_F(TestoUi, SenzaContestoNulla) {
    // A new context gets its own atlas.
    ImGui::DestroyContext();
    // Without a context there is nothing to build: the call must return false and not touch
    // ImGui's state.
    EXPECT_FALSE(prepara_caratteri(1.0f));
    // Also needed by TearDown, which destroys the current context.
    ImGui::CreateContext();
    EXPECT_TRUE(caratteri_in_attesa());
    EXPECT_TRUE(prepara_caratteri(1.0f));
    EXPECT_NE(carattere(14.0f, false).font, nullptr);
}

TEST_F(TestoUi, DisegnaUnQuadratoPerGlifoVisibileAPixelInteri) {
    ImDrawList pittore(ImGui::GetDrawListSharedData());
    // Outside a frame nobody prepares a draw list, so it is reset and given a clip rectangle by
    // hand before anything is drawn.
    pittore._ResetForNewFrame();
    pittore.PushClipRectFullScreen();
    const Disposizione d = disponi(testo_formattato("Ab 🏠\nc", 13.0f, stile::NERO, false, 1.2f));
    // The fractional origin is deliberate: (10.4, 20.6) must be rounded to (10, 21), which the
    // positions below start from.
    disegna(&pittore, ImVec2(10.4f, 20.6f), d, stile::ROSSO);
    // "A", "b", "🏠", "c": the space draws nothing.
    ASSERT_EQ(pittore.VtxBuffer.Size, 4 * 4);
    const CarattereScelto& c = d.carattere;
    const float scala = c.dimensione_px / c.font->FontSize;
    const ImFontGlyph* prima = c.font->FindGlyph(U'A');
    // Vertex 0 is the top left corner of "A". The glyph's own offset is scaled but not rounded.
    EXPECT_FLOAT_EQ(pittore.VtxBuffer[0].pos.x, 10.0f + prima->X0 * scala);
    EXPECT_FLOAT_EQ(pittore.VtxBuffer[0].pos.y, 21.0f + prima->Y0 * scala);
    for (const ImDrawVert& v : pittore.VtxBuffer) EXPECT_EQ(v.col, stile::ROSSO);
    // The second row starts one row lower, at the left edge.
    const ImFontGlyph* ultima = c.font->FindGlyph(U'c');
    // Four vertices per drawn glyph put the first corner of "c", the fourth one drawn, at index
    // 12.
    EXPECT_FLOAT_EQ(pittore.VtxBuffer[12].pos.x, 10.0f + ultima->X0 * scala);
    // The row's offset is rounded on its own: a height of 16.4 moves the second row down by 16
    // whole pixels.
    EXPECT_FLOAT_EQ(pittore.VtxBuffer[12].pos.y, 21.0f + std::floor(d.altezza_riga + 0.5f) + ultima->Y0 * scala);
}

}  // namespace
}  // namespace carvesta::ui
