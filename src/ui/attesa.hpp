#pragma once
// The spinner shown while something loads or searches. A frame that draws one
// wants the next frame soon: the runner asks `animazione_in_corso()` after
// each frame.

namespace carvesta::ui {

// A turning arc one text row high, laid out like any item.
void indicatore_attesa();

// True when the frame just laid out drew a spinner.
bool animazione_in_corso();

}  // namespace carvesta::ui
