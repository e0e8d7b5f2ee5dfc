// The category section of the settings window.

#include "app/interfaccia/editor_categorie.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include <imgui.h>

#include "app/interfaccia/testi_sezioni.hpp"
#include "map/ui/pin.hpp"
#include "model/percorsi.hpp"
#include "ui/campo_simbolo.hpp"
#include "ui/cornici.hpp"

namespace carvesta::interfaccia {

namespace {

// Sizes here are in points. The pin's are multiplied by the text scale where they are used, so one
// left unscaled would drift from the rest on an enlarged interface.
constexpr float LARGHEZZA_PIN = 30.0f;
constexpr float ALTEZZA_PIN = 34.0f;
// The pin's tip stands this far above the area's bottom edge.
constexpr float PUNTA_PIN = 2.0f;
constexpr float LARGHEZZA_NOME = 170.0f;

// Serves to measure a small button's height before the button is drawn.
ui::TestoFormattato testo_piccolo(std::string_view testo) {
    return ui::testo_formattato(testo, stile::TESTO_PULSANTE, stile::NERO, false, 0.0f);
}

void pin_categoria(const Categoria& c) {
    const float scala = ui::scala_testo();
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    // Drawing into the window's list takes no room in the layout, so the dummy reserves the cell
    // first. At scale 1 the pin's tip falls 15 to the right of the cell's corner and 32 below it.
    ImGui::Dummy(ImVec2(LARGHEZZA_PIN * scala, ALTEZZA_PIN * scala));
    disegna_pin(ImGui::GetWindowDrawList(), pos.x + LARGHEZZA_PIN * 0.5f * scala,
                pos.y + (ALTEZZA_PIN - PUNTA_PIN) * scala, stile::rgb(c.colore), c.simbolo, false);
}

// The colour button and its picker below it; the colour changes only when
// the user picks one, so an untouched row stays exactly equal to the saved
// one. (ImGui's own colour edit labels its picker in English.)
void colore_categoria(Rgb& colore) {
    const ImGuiColorEditFlags senza_alfa = ImGuiColorEditFlags_NoAlpha;
    float f[3] = {colore[0] / 255.0f, colore[1] / 255.0f, colore[2] / 255.0f};
    if (ImGui::ColorButton("##colore", ImVec4(f[0], f[1], f[2], 1.0f), senza_alfa | ImGuiColorEditFlags_NoTooltip))
        ImGui::OpenPopup("##scelta_colore");
    // The rectangle is that of the last item, the colour button, so it must be read before another
    // item is submitted.
    const ImVec2 sotto(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y + ImGui::GetStyle().ItemSpacing.y);
    ImGui::SetNextWindowPos(sotto, ImGuiCond_Appearing);
    // EndPopup may be called only when BeginPopup returned true, hence the early return. A closed
    // popup also discards the position set above, which then cannot move another window.
    if (!ImGui::BeginPopup("##scelta_colore")) return;
    ui::ombra_finestra();
    // The floats are rebuilt from the bytes each frame and written back only when the picker
    // reports a change. A value of 0.5 gives 127.5, stored as 128.
    if (ImGui::ColorPicker3("##colore", f, senza_alfa | ImGuiColorEditFlags_NoSidePreview | ImGuiColorEditFlags_NoLabel)) {
        for (int k = 0; k < 3; ++k)
            colore[k] = static_cast<std::uint8_t>(std::lround(std::clamp(f[k], 0.0f, 1.0f) * 255.0f));
    }
    ImGui::EndPopup();
}

// Name, colour and symbol change the working copy directly. Moving and deleting are only noted in
// `richieste`, because reordering the vector while the caller walks it would leave `c` on the
// wrong category.
void riga_categoria(Categoria& c, std::size_t i, std::size_t n, RichiesteCategorie& richieste) {
    const int id = static_cast<int>(i);
    const float scala = ui::scala_testo();
    // Every cell stands in the middle of the pin's height.
    const float riga = ALTEZZA_PIN * scala;
    ImGui::TableNextColumn();
    pin_categoria(c);

    ImGui::TableNextColumn();
    // The widget names repeat in each row, so the row's position on the id stack tells them apart.
    ImGui::PushID(id);
    centra_in_riga(riga, ALTEZZA_RIGA_FISSA * scala);
    ui::riga_fissa(LARGHEZZA_NOME, [&] { return ui::campo_testo("##nome", c.nome); });
    ImGui::TableNextColumn();
    centra_in_riga(riga, ImGui::GetFrameHeight());
    colore_categoria(c.colore);
    ImGui::PopID();

    // Its preset list is named by the row's position, so it follows the rows.
    ImGui::TableNextColumn();
    centra_in_riga(riga, std::max(ui::altezza_campo(), stile::ALTEZZA_WIDGET * scala));
    const std::string id_simbolo = "sim_cat_" + std::to_string(i);
    ui::campo_simbolo(c.simbolo, id_simbolo.c_str());

    ImGui::TableNextColumn();
    centra_in_riga(riga, ui::dimensione_pulsante(testo_piccolo("\u2B06"), ui::pulsante_piccolo()).y);
    ImGui::PushID(id);
    // SameLine is right only after the arrow. The first row has no arrow, so its bin starts the
    // cell.
    bool primo = true;
    if (i > 0) {
        if (ui::pulsante("\u2B06", ui::pulsante_piccolo()).cliccato) richieste.sposta_su = i;
        ui::suggerimento("Sposta su");
        primo = false;
    }
    // With a single category there is no bin, so the last one cannot be deleted from here.
    if (n > 1) {
        if (!primo) ImGui::SameLine();
        if (ui::pulsante("\U0001F5D1", ui::pulsante_piccolo()).cliccato) richieste.elimina = i;
        ui::suggerimento("Elimina categoria");
    }
    ImGui::PopID();
}

}  // namespace

void editor_categorie(App& app, RichiesteCategorie& richieste) {
    intestazione("Categorie dei PIN");
    ui::etichetta_secondaria("Nome, colore e simbolo. Sono salvate nel file dati, quindi valgono per tutti.");

    // The copy outlives the frame, so edits not yet saved are still there at the next one.
    if (!app.categorie_in_modifica) app.categorie_in_modifica = clona_categorie(app.archivio.categorie);
    std::vector<Categoria>& copia = *app.categorie_in_modifica;
    const std::size_t n = copia.size();

    // The five columns match the five TableNextColumn calls of riga_categoria; change both
    // together.
    if (Griglia griglia("##griglia_categorie", 5, 8.0f, 6.0f); griglia) {
        for (std::size_t i = 0; i < n; ++i) riga_categoria(copia[i], i, n, richieste);
    }
    // Runs once the loop holds no reference into the vector any more, and before the comparison
    // below, so a move or delete counts as a change in the same frame.
    applica_righe_categorie(copia, richieste);

    if (pulsante_ordinario("+ Aggiungi categoria").cliccato) {
        if (auto nuova = nuova_categoria(copia, app.archivio.categorie))
            copia.push_back(std::move(*nuova));
        else
            app.imposta_avviso(MESSAGGIO_ID_CATEGORIE_ESAURITI);
    }
    // Compares whole lists instead of keeping a flag: undoing an edit by hand disables "Salva
    // categorie" again and hides "Annulla modifiche".
    const bool cambiate = copia != app.archivio.categorie;
    ImGui::SameLine();
    ui::OpzioniPulsante salva;
    salva.abilitato = cambiate;
    if (ui::pulsante_primario("Salva categorie", salva).cliccato) richieste.salva = true;
    if (cambiate) {
        ImGui::SameLine();
        if (pulsante_ordinario("Annulla modifiche").cliccato) richieste.annulla = true;
    }
    if (richieste.elimina)
        ui::etichetta_secondaria("I PIN delle categorie eliminate passano alla prima categoria.");
}

}  // namespace carvesta::interfaccia
