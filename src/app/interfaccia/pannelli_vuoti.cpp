// The panels and windows whose contents are not built yet: their frames are
// laid out by the per-frame update and stay empty.

#include "app/interfaccia/pannelli.hpp"

namespace carvesta::interfaccia {

void pannello_ricerca(App&) {}

void pannello_laterale(CodaAzioni&, App&) {}

void finestra_lavoro(FormLavoro&, const std::string&, const std::vector<Categoria>&, Anteprime*,
                     RichiesteEditor&) {}

}  // namespace carvesta::interfaccia
