// The job menu's entries.

#include "app/interfaccia/menu_lavoro.hpp"

#include <algorithm>
#include <string_view>

#include <imgui.h>

#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"
#include "ui/widget.hpp"

namespace carvesta::interfaccia {

namespace {

// A fixed table drives the job menu: each row pairs a label and its colour with a function that
// builds the action for a job id. menu_lavoro measures the rows, draws them in table order and, on
// a click, appends the built action to the caller's queue and closes the popup. The job itself is
// not touched here.
struct Voce {
    std::string_view testo;
    ImU32 colore;
    Azione (*azione)(std::uint64_t id);
};

const Voce VOCI[] = {
    {"Apri cartella", stile::NERO, [](std::uint64_t id) -> Azione { return azione::ApriCartella{id}; }},
    {"Modifica\u2026", stile::NERO, [](std::uint64_t id) -> Azione { return azione::Modifica{id}; }},
    {"Sposta PIN", stile::NERO, [](std::uint64_t id) -> Azione { return azione::IniziaSpostamento{id}; }},
    {"Mostra sulla mappa", stile::NERO, [](std::uint64_t id) -> Azione { return azione::Seleziona{id, true}; }},
    // After a separator.
    {"Elimina\u2026", stile::ROSSO, [](std::uint64_t id) -> Azione { return azione::ChiediEliminazione{id}; }},
};
// Index in VOCI of the first entry below the separator: 0 to 3 stand above it, 4 below. It must
// change with the table when an entry is added or removed above that point.
constexpr std::size_t PRIMA_DEL_SEPARATORE = 4;

ui::TestoFormattato testo_voce(const Voce& v) { return ui::testo_formattato(v.testo, 11.5f, v.colore, false, 1.2f); }

}  // namespace

void menu_lavoro(std::uint64_t id, CodaAzioni& azioni) {
    // Entries as wide as the widest, their texts on the left.
    float larghezza = 0.0f;
    for (const Voce& v : VOCI) larghezza = std::max(larghezza, ui::dimensione_pulsante(testo_voce(v), ui::opzioni_voce(false, 0.0f)).x);
    // The measured width is in pixels; the entries take theirs in points.
    const float punti = larghezza / ui::scala_testo();
    for (std::size_t i = 0; i < std::size(VOCI); ++i) {
        if (i == PRIMA_DEL_SEPARATORE) ImGui::Separator();
        if (ui::voce_selezionabile(testo_voce(VOCI[i]), false, punti).cliccato) {
            azioni.push_back(VOCI[i].azione(id));
            ImGui::CloseCurrentPopup();
        }
    }
}

void menu_contestuale_lavoro(const Lavoro& lavoro, CodaAzioni& azioni) { menu_lavoro(lavoro.id, azioni); }

}  // namespace carvesta::interfaccia
