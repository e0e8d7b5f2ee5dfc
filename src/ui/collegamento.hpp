#pragma once
// A hyperlink: its text in the link colour, underlined while hovered, the
// pointing hand over it. The caller opens the address when it is clicked.

#include <string_view>

#include "ui/widget.hpp"

namespace carvesta::ui {

inline constexpr ImU32 COLORE_COLLEGAMENTO = stile::rgb(20, 90, 200);

Risposta collegamento(std::string_view testo);

}  // namespace carvesta::ui
