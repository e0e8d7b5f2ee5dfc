#pragma once
// The settings window's section on the pins' categories: a working copy in
// `categorie_in_modifica`, edited row by row (pin, name, colour, symbol, move
// up, delete), then saved into the archive file or dropped.

#include "app/nucleo/app.hpp"
#include "app/nucleo/gestori.hpp"

namespace carvesta::interfaccia {

// The notice when "+ Aggiungi categoria" finds the highest id already taken.
inline constexpr const char* MESSAGGIO_ID_CATEGORIE_ESAURITI =
    "Impossibile aggiungere la categoria: l'archivio ha già il numero identificativo più alto possibile.";

// Makes the working copy from the saved categories when there is none,
// applies the grid's moves and deletes and "+ Aggiungi categoria" to it at
// once, and reports "Salva categorie" and "Annulla modifiche" in `richieste`
// (carried out by gestisci_categorie after the window).
void editor_categorie(App& app, RichiesteCategorie& richieste);

}  // namespace carvesta::interfaccia
