#pragma once
// The typography of the windows' sections: red headings, grey field labels,
// ordinary buttons, and grids with their own spacing.

#include <string_view>

#include <imgui.h>

#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"
#include "ui/widget.hpp"

namespace carvesta::interfaccia {

inline ui::Risposta intestazione(std::string_view testo) {
    return ui::etichetta(ui::testo_formattato(testo, 12.0f, stile::ROSSO, false, 1.2f));
}

inline ui::TestoFormattato testo_campo(std::string_view testo) {
    return ui::testo_formattato(testo, 10.5f, stile::GRIGIO_DIDASCALIA, false, 1.2f);
}

// Field labels are short and never wrap, also in a grid's narrow column.
inline ui::Risposta etichetta_campo(std::string_view testo) {
    return ui::etichetta(testo_campo(testo), ui::SENZA_A_CAPO);
}

inline ui::TestoFormattato testo_ordinario(std::string_view testo) {
    return ui::testo_formattato(testo, 11.5f, stile::NERO, false, 1.2f);
}

inline ui::Risposta pulsante_ordinario(std::string_view testo, const ui::OpzioniPulsante& opzioni = {}) {
    return ui::pulsante(testo_ordinario(testo), opzioni);
}

// The height of ui::riga_fissa, in points.
inline constexpr float ALTEZZA_RIGA_FISSA = 22.0f;

// Moves the cursor down so that an item `altezza` pixels tall stands in the
// vertical middle of a row `riga` pixels tall that starts at the cursor.
inline void centra_in_riga(float riga, float altezza) {
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (riga - altezza) * 0.5f);
}

// A grid of `colonne` columns as wide as their content, with `spazio_x` ×
// `spazio_y` points between cells and none around them. Test it before
// filling it; ImGui::TableNextColumn moves to the next cell.
class Griglia {
public:
    Griglia(const char* id, int colonne, float spazio_x, float spazio_y) {
        const float scala = ui::scala_testo();
        // A table puts half the padding on each side of a cell.
        ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(spazio_x * 0.5f * scala, spazio_y * 0.5f * scala));
        aperta_ = ImGui::BeginTable(id, colonne, ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_NoPadOuterX | ImGuiTableFlags_NoSavedSettings);
        ImGui::PopStyleVar();
    }
    ~Griglia() {
        if (aperta_) ImGui::EndTable();
    }
    Griglia(const Griglia&) = delete;
    Griglia& operator=(const Griglia&) = delete;
    explicit operator bool() const { return aperta_; }

private:
    bool aperta_ = false;
};

}  // namespace carvesta::interfaccia
