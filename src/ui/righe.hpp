#pragma once
// Two layouts ImGui lacks: items side by side in rows of one height, each
// centred vertically in its row, from the left and from the right end,
// wrapping when asked; and long lists of rows of different heights of which
// only the rows in sight are laid out (ImGui's own list clipper wants rows
// of one height).
//
//   {
//       ui::Riga riga(altezza);             // pixels; at the cursor, across the width left
//       riga.prossimo(ui::dimensione_pulsante(t));
//       if (ui::pulsante(t).cliccato) ...;
//       if (riga.pulsante(t).cliccato) ...;  // the same in one call
//       riga.da_destra(dim);                // from the right end leftwards
//       ...
//   }                                       // the cursor goes below the last row
//
//   {
//       ui::ElencoRitagliato elenco(passi);   // each row's height and the gap after it
//       for (std::size_t i = elenco.primo(); i < elenco.fine(); ++i) {
//           elenco.vai(i);
//           ... row i ...
//       }
//   }                                       // the cursor goes below the whole list
//
// Sizes are pixels. Main thread, inside an ImGui window.

#include <cstddef>
#include <string>
#include <vector>

#include <imgui.h>

#include "ui/widget.hpp"

namespace carvesta::ui {

class Riga {
public:
    // `a_capo`: an item that would pass the right end starts a new row.
    // `larghezza`: where the right end lies from the cursor; 0 = the width
    // left in the window.
    explicit Riga(float altezza, bool a_capo = false, float larghezza = 0.0f);
    ~Riga();
    Riga(const Riga&) = delete;
    Riga& operator=(const Riga&) = delete;

    // Puts the cursor where the next item of `dimensione` goes: after the
    // last one placed from the left, the style's spacing and `spazio`
    // points more apart.
    void prossimo(ImVec2 dimensione, float spazio = 0.0f);
    // The same from the right end: left of the last one placed from there.
    void da_destra(ImVec2 dimensione, float spazio = 0.0f);
    // The width between the items from the left and those from the right.
    float libero() const { return destra_ - sinistra_; }
    // Goes on in a new row below.
    void nuova_riga();

    // The widgets of widget.hpp placed from the left, each measured first.
    Risposta pulsante(const TestoFormattato& testo, const OpzioniPulsante& opzioni = {}, float spazio = 0.0f);
    // A single-line field `opzioni.larghezza` points wide (which must be set).
    Risposta campo(const char* id, std::string& testo, const OpzioniCampo& opzioni, float spazio = 0.0f);
    void spinner(float spazio = 0.0f);

private:
    void metti(float x, float altezza_elemento);

    float altezza_;
    bool a_capo_;
    float inizio_x_;
    float fine_x_;
    float y_;
    float sinistra_;
    float destra_;
    bool primo_sinistra_ = true;
    bool primo_destra_ = true;
};

class ElencoRitagliato {
public:
    // `passi`: the pitch of each row, pixels: its height and the room after
    // it. The list starts at the cursor.
    explicit ElencoRitagliato(const std::vector<float>& passi);
    ~ElencoRitagliato();
    ElencoRitagliato(const ElencoRitagliato&) = delete;
    ElencoRitagliato& operator=(const ElencoRitagliato&) = delete;

    // The rows in sight: from primo() to fine(), fine() excluded.
    std::size_t primo() const { return primo_; }
    std::size_t fine() const { return fine_; }
    // Puts the cursor at the top left of row `i`.
    void vai(std::size_t i);

private:
    std::vector<float> inizi_;  // the top of each row from the list's top, then its end
    ImVec2 origine_;
    float spaziatura_;
    std::size_t primo_ = 0;
    std::size_t fine_ = 0;
};

}  // namespace carvesta::ui
