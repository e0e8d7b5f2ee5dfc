#pragma once
// The program's typography on top of ImGui: styled text (size, colour,
// weight, letter spacing), the font atlas that holds it, and a layout that
// walks the text glyph by glyph.
//
// ImGui bakes one size per font and knows no letter spacing, so the atlas
// holds Karla regular and bold at every size the program uses (times the
// window's content scale), with DejaVu Sans and Symbola merged in for
// symbols, and stand-ins for characters above U+FFFF (glifi.hpp). Other
// sizes are drawn from the nearest larger baked size, scaled.
//
// Sizes are typographic points: the em of the font is `dimensione` points,
// so a font's row is a little taller than its size. Everything a layout
// returns is in pixels (points × the content scale).
//
// Frame use (runner):
//   prepara_caratteri(scala);      // before ImGui::NewFrame, every frame
//   ... NewFrame, the frame, Render ...
//   if (caratteri_in_attesa()) ... draw one more frame soon
//
// Drawing a styled text yourself:
//   auto d = disponi(testo_formattato("CA", 11, stile::NERO, true, 1.0f));
//   disegna(ImGui::GetWindowDrawList(), centro - d.dimensione * 0.5f, d);
//
// Never keep an ImFont* across frames: a rebuilt atlas replaces the fonts.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "ui/stile.hpp"

namespace carvesta::ui {

// A text with one format over its whole length.
struct TestoFormattato {
    std::string testo;                // UTF-8 as stored (not translated)
    float dimensione = stile::TESTO_CORPO;  // points
    ImU32 colore = stile::NERO;
    bool grassetto = false;           // Karla bold, else Karla regular
    float spaziatura = 0.0f;          // points added between consecutive glyphs of a row
};

// Size, colour, bold flag and extra letter spacing, in that order.
TestoFormattato testo_formattato(std::string_view testo, float dimensione, ImU32 colore,
                                 bool grassetto, float spaziatura);

// The sizes baked into the atlas, in points.
inline constexpr float DIMENSIONI_REGOLARE[] = {8.0f,  9.5f, 10.0f, 10.5f, 11.0f, 11.5f, 12.0f,
                                                12.5f, 13.0f, 14.0f, 15.0f, 16.0f, 17.0f};
inline constexpr float DIMENSIONI_GRASSETTO[] = {10.5f, 11.0f, 11.5f, 12.0f,
                                                 13.0f, 14.0f, 15.0f, 17.0f};

// Builds the atlas when it was never built, when the content scale changed
// or when new characters are wanted (glifi.hpp), and makes Karla regular at
// the body size ImGui's default font. Call outside a frame. When the
// OpenGL backend is running, its font texture is uploaded again. True when
// the atlas was built.
bool prepara_caratteri(float scala);
// True when the frame just laid out met characters the atlas lacks: one
// more frame after `prepara_caratteri` shows them.
bool caratteri_in_attesa();
// The content scale the atlas was built for (1 before the first build).
float scala_testo();

// The baked font that draws `punti` in that weight, and the pixel size to
// draw it at.
struct CarattereScelto {
    ImFont* font = nullptr;
    float dimensione_px = 0.0f;
};
CarattereScelto carattere(float punti, bool grassetto);
// The pixel height of one row of text at that size.
float altezza_riga(float punti, bool grassetto = false);

// A laid-out text. Positions are pixels from the top left of the layout.
struct GlifoDisposto {
    ImWchar codice;  // what the atlas holds (stand-ins already applied)
    float x;
};
struct RigaDisposta {
    std::vector<GlifoDisposto> glifi;
    float y = 0.0f;
    float larghezza = 0.0f;
};
struct Disposizione {
    std::vector<RigaDisposta> righe;  // at least one, possibly empty
    ImVec2 dimensione{0.0f, 0.0f};    // widest row × rows · row height
    float altezza_riga = 0.0f;
    CarattereScelto carattere;
    ImU32 colore = 0;
};

// No wrapping.
inline constexpr float SENZA_A_CAPO = std::numeric_limits<float>::infinity();

// Lays the text out: each glyph's advance, plus the letter spacing between
// consecutive glyphs of a row (never before the first); a new row at each
// "\n"; with a finite `larghezza_a_capo` (pixels) rows break at the last
// space that fits, or inside a word too long for a row of its own.
Disposizione disponi(const TestoFormattato& testo, float larghezza_a_capo = SENZA_A_CAPO);
// One row cut to `larghezza` pixels with "…" at its end when longer (rows
// after the first "\n" are dropped the same way).
Disposizione disponi_troncato(const TestoFormattato& testo, float larghezza);
// The size of `disponi(testo, larghezza_a_capo)`.
ImVec2 misura(const TestoFormattato& testo, float larghezza_a_capo = SENZA_A_CAPO);

// Paints a layout with its top left at `posizione` (rounded to whole
// pixels), in the layout's colour or in `colore`.
void disegna(ImDrawList* pittore, ImVec2 posizione, const Disposizione& disposizione);
void disegna(ImDrawList* pittore, ImVec2 posizione, const Disposizione& disposizione, ImU32 colore);

}  // namespace carvesta::ui
