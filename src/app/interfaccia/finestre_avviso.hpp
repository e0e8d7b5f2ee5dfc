#pragma once
// The bodies of the notice and of the delete confirmation. The frame shows
// each inside a modal (modali.hpp) and carries out what they report right
// after (gestori.hpp):
//
//   if (app.avviso) {
//       RichiesteAvviso r;
//       { Modale m("##avviso"); interfaccia::finestra_avviso(*app.avviso, r); }
//       gestisci_avviso(app, r, invio_chiude_avviso(app, tasti.invio));
//   }

#include <string_view>

#include "app/nucleo/app.hpp"
#include "app/nucleo/gestori.hpp"

namespace carvesta::interfaccia {

// The notice: its message (line breaks start new rows, long rows wrap at
// the dialog's width of 460), then "Crea cartella e apri" when the notice
// names a folder to create, and "OK".
void finestra_avviso(const Avviso& avviso, RichiesteAvviso& richieste);

// The delete confirmation for the job with display name `nome` (empty when
// the job is gone): "Elimina" or "Annulla".
void finestra_elimina(std::string_view nome, SceltaEliminazione& scelta);

}  // namespace carvesta::interfaccia
