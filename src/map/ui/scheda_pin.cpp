// Hover card and map context menu.

#include "map/ui/scheda_pin.hpp"

#include <algorithm>
#include <variant>

#include "anteprime/anteprime.hpp"
#include "anteprime/percorso_immagine.hpp"
#include "model/nomi.hpp"
#include "model/numeri.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"
#include "ui/widget.hpp"

namespace carvesta {

namespace {

constexpr float LARGHEZZA_ANTEPRIMA = 320.0f;
constexpr float ALTEZZA_ANTEPRIMA = 240.0f;
// The card grows with its rows up to this width, then wraps them (pixels).
constexpr float A_CAPO_SCHEDA = 320.0f;


// Draws at most one row. A job without an image path, or a state that is neither loading nor ready
// with a texture, adds nothing, so the card simply starts with the name.
void riga_anteprima(std::string_view base, const Lavoro& lavoro, Anteprime& anteprime, const ManigliaGui& gui) {
    const std::optional<std::string> percorso = percorso_immagine(base, lavoro);
    if (!percorso) return;
    // Asked again on every call, so the row passes from spinner to image by itself once the state
    // changes.
    const StatoAnteprima& stato = richiedi_anteprima(anteprime, *percorso, gui);
    if (std::holds_alternative<InCaricamento>(stato)) {
        ui::spinner();
        ImGui::SameLine();
        ui::etichetta_secondaria("Carico anteprima…");
    } else if (const auto* pronta = std::get_if<Pronta>(&stato); pronta && pronta->texture) {
        const Texture& t = *pronta->texture;
        ImGui::Image(reinterpret_cast<ImTextureID>(t.maniglia()),
                     dimensione_in_scheda(static_cast<float>(t.larghezza()), static_cast<float>(t.altezza())));
    }
}

void chip_categoria(const Categoria& categoria) {
    // Read before Dummy moves the cursor on. Shapes in the draw list take no layout space, so
    // Dummy reserves the 10 by 10 cell and the 8 by 8 square is painted inside it.
    const ImVec2 inizio = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(10.0f, 10.0f));
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(inizio.x + 1.0f, inizio.y + 1.0f),
                                              ImVec2(inizio.x + 9.0f, inizio.y + 9.0f), stile::rgb(categoria.colore));
    ImGui::SameLine();
    ui::etichetta(ui::testo_formattato(categoria.nome, 11.0f, stile::NERO, false, 1.2f));
}

}  // namespace

ImVec2 dimensione_in_scheda(float larghezza, float altezza) {
    // Also keeps the divisions below away from zero.
    if (larghezza <= 0.0f || altezza <= 0.0f) return ImVec2(0.0f, 0.0f);
    // The smallest factor wins, and the 1 prevents enlarging. 1600 × 900 gives 0.2 and about 0.27,
    // so it is drawn at 320 × 180; 100 × 50 stays as it is.
    const float fattore = std::min({1.0f, LARGHEZZA_ANTEPRIMA / larghezza, ALTEZZA_ANTEPRIMA / altezza});
    return ImVec2(larghezza * fattore, altezza * fattore);
}

void scheda_pin(std::string_view archivio_base, const Lavoro& lavoro, Anteprime* anteprime, const Archivio& archivio,
                const ManigliaGui& gui) {
    if (anteprime) riga_anteprima(archivio_base, lavoro, *anteprime, gui);
    ui::etichetta(ui::testo_formattato(nome_visualizzato(lavoro), 13.0f, stile::NERO, true, 1.0f), A_CAPO_SCHEDA);
    // Empty fields skip their row entirely, so the card has no blank lines.
    if (!lavoro.cliente.empty()) ui::etichetta(lavoro.cliente, A_CAPO_SCHEDA);
    if (!lavoro.indirizzo.empty()) ui::etichetta(lavoro.indirizzo, A_CAPO_SCHEDA);
    // A job whose category is not found gets no chip.
    if (const Categoria* categoria = archivio.categoria(lavoro.categoria)) chip_categoria(*categoria);
    if (!lavoro.cartella.empty())
        ui::etichetta(ui::testo_formattato("📁 " + lavoro.cartella, stile::TESTO_CORPO, stile::GRIGIO_DIDASCALIA,
                                           false, 0.0f),
                      A_CAPO_SCHEDA);
    if (!lavoro.note.empty()) {
        // Drawn only together with the notes; otherwise it would sit directly on the footer's
        // separator.
        ImGui::Separator();
        ui::etichetta(lavoro.note, A_CAPO_SCHEDA);
    }
    ImGui::Separator();
    ui::etichetta(ui::testo_formattato("Clic: apri cartella · Tasto destro: opzioni", 9.5f, stile::GRIGIO_DIDASCALIA,
                                       false, 1.0f),
                  A_CAPO_SCHEDA);
}

// Latitude comes first in the text, although the map's pairs hold longitude first. Five decimals
// resolve about a metre of latitude, enough to read; the copied text keeps a sixth, about a tenth
// of a metre.
std::string coordinate_menu(double lat, double lon) { return con_decimali(lat, 5) + ", " + con_decimali(lon, 5); }

std::string coordinate_da_copiare(double lat, double lon) {
    return con_decimali(lat, 6) + ", " + con_decimali(lon, 6);
}

// Must run inside the open popup, because CloseCurrentPopup acts on the popup being built.
void menu_mappa(const std::optional<std::pair<double, double>>& punto, std::vector<AzioneMappa>& azioni) {
    if (!punto) return;
    // The pair is longitude, then latitude; swapping the names would compile and silently move the
    // point.
    const auto [lon, lat] = *punto;
    ui::etichetta_secondaria(coordinate_menu(lat, lon));
    if (ui::pulsante(ui::testo_formattato("Aggiungi lavoro qui", 11.5f, stile::NERO, false, 1.2f)).cliccato) {
        // Only queued here; carrying it out is left to whoever reads the list.
        azioni.push_back(azione::NuovoLavoroQui{lon, lat});
        ImGui::CloseCurrentPopup();
    }
    if (ui::pulsante(ui::testo_formattato("Copia coordinate", 11.5f, stile::NERO, false, 1.2f)).cliccato) {
        // The temporary string lives until the end of this statement, so its pointer is valid
        // throughout the call.
        ImGui::SetClipboardText(coordinate_da_copiare(lat, lon).c_str());
        ImGui::CloseCurrentPopup();
    }
}

}  // namespace carvesta
