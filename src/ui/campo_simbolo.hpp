#pragma once
// The symbol field of a pin: a short free text (at most three characters,
// white space at its ends dropped as it is typed) and a drop-down of preset
// symbols beside it. The job editor and the category editor share it.
//
//   ui::campo_simbolo(lavoro.simbolo_proprio, "simbolo_lavoro");
//   ui::campo_simbolo(categoria.simbolo, "sim_cat_3");
//
// Main thread, inside an ImGui window.

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/widget.hpp"

namespace carvesta::ui {

// Characters the field holds at most, counted as Unicode characters (an
// emoji is one).
inline constexpr std::size_t SIMBOLO_MASSIMO = 3;

struct PresetSimbolo {
    std::string_view testo;      // what choosing it puts in the field
    std::string_view mostrato;   // how the list shows it
    std::string_view aiuto;      // hover text; empty for none
};

// The presets in their order; the first empties the field (the pin then
// shows its white dot).
inline constexpr PresetSimbolo PRESET_SIMBOLI[] = {
    {"", "\u25CF", "Nessun simbolo (punto bianco)"},
    {"\u26A1", "\u26A1", ""},
    {"\U0001F3E0", "\U0001F3E0", ""},
    {"\U0001F3E2", "\U0001F3E2", ""},
    {"\U0001F3ED", "\U0001F3ED", ""},
    {"\U0001F50C", "\U0001F50C", ""},
    {"\U0001F4A1", "\U0001F4A1", ""},
    {"\U0001F527", "\U0001F527", ""},
    {"\u2600", "\u2600", ""},
    {"\u2605", "\u2605", ""},
    {"\U0001F525", "\U0001F525", ""},
    {"\U0001F4F7", "\U0001F4F7", ""},
    {"\u2757", "\u2757", ""},
    {"\u2714", "\u2714", ""},
};

// The field on `testo` (36 points wide) and, right after it, the preset
// list's combo box with the id `id` (24 points, no text). Choosing a preset
// replaces the text. The response is the field's; `cambiato` also reports
// a preset chosen.
Risposta campo_simbolo(std::string& testo, const char* id);

}  // namespace carvesta::ui
