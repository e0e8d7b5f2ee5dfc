// The panels and windows whose contents are not built yet: their frames are
// laid out by the per-frame update and stay empty.

#include "app/interfaccia/pannelli.hpp"

namespace carvesta::interfaccia {

void finestra_impostazioni(App&, RichiesteImpostazioni&) {}

}  // namespace carvesta::interfaccia
