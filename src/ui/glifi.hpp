#pragma once
// Characters that the font atlas and ImGui's text fields cannot hold as
// they are.
//
// ImGui keeps characters as 16-bit values, so a symbol above U+FFFF (🏠,
// 🗑, …) would become U+FFFD in the atlas, in a label and, worse, in a text
// field, which would then save U+FFFD in place of what the user typed. Each
// such character gets, once for the whole run, a stand-in from the
// private-use block U+E000–U+F8FF; the atlas draws the stand-in with the
// character's own glyph. Texts are translated at the edge of the text
// layer: `a_schermo` on the way to ImGui, `da_schermo` on the way back.
// Characters of the private-use block itself get stand-ins too, so the
// translation is lossless both ways.
//
// The module also keeps the set of characters the atlas must hold: a base
// set for what the program shows, plus every character met since (typed,
// or in a text passed to `a_schermo`). A new one raises `generazione()`;
// the text layer then rebuilds the atlas before the next frame
// (`prepara_caratteri`, testo_ui.hpp).
//
// Main thread only, like ImGui. UTF-8 is read and written with the
// helpers of model/testo.hpp.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

namespace carvesta::ui {

// The private-use block the stand-ins come from.
inline constexpr char32_t PRIMO_SOSTITUTO = 0xE000;
inline constexpr char32_t ULTIMO_SOSTITUTO = 0xF8FF;

// The symbols above U+FFFF the program itself shows; they have their
// stand-ins from the start.
inline constexpr char32_t SIMBOLI_ASTRALI[] = {
    0x1F195,  // 🆕
    0x1F3E0,  // 🏠
    0x1F3E2,  // 🏢
    0x1F3ED,  // 🏭
    0x1F4A1,  // 💡
    0x1F4C1,  // 📁
    0x1F4F7,  // 📷
    0x1F50C,  // 🔌
    0x1F525,  // 🔥
    0x1F527,  // 🔧
    0x1F5D1,  // 🗑
};

// The character ImGui holds for `c`: `c` itself below U+FFFF outside the
// private-use block, else its stand-in (U+FFFD once the block is used up).
// Also notes `c` as a character the atlas must hold.
ImWchar a_schermo(char32_t c);
// The character a value from ImGui stands for (the reverse of `a_schermo`).
char32_t da_schermo(ImWchar c);

// The same for whole UTF-8 texts. Invalid UTF-8 bytes become U+FFFD.
std::string a_schermo(std::string_view testo);
std::string da_schermo(std::string_view testo);

// GLFW's character callback goes here: the character, translated, reaches
// ImGui's input queue.
void inoltra_carattere(unsigned int c);

// Puts the translation between the clipboard and ImGui, so that copying
// and pasting keep such characters too. Call after the platform backend
// set its clipboard functions; calling it again does nothing.
void collega_appunti();

// For the atlas.
struct Sostituto {
    char32_t originale;  // above U+FFFF, or in the private-use block
    ImWchar codice;      // the stand-in
};
// Every stand-in given so far, in the order given.
const std::vector<Sostituto>& sostituti();
// The 16-bit characters the atlas must hold, as ImGui glyph ranges (pairs
// of first and last, ending with 0).
const std::vector<ImWchar>& intervalli_atlante();
// Raised each time a stand-in or a character of the atlas is added.
std::uint64_t generazione();

}  // namespace carvesta::ui
