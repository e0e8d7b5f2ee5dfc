// The bodies of the notice and of the delete confirmation.

#include "app/interfaccia/finestre_avviso.hpp"

#include <algorithm>
#include <string>

#include <imgui.h>

#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"
#include "ui/widget.hpp"

namespace carvesta::interfaccia {

namespace {

// The notice's body is at least this wide, in points; its rows wrap there.
constexpr float LARGHEZZA_AVVISO = 460.0f;
// Between the text and the buttons, on top of the usual spacing.
constexpr float SPAZIO_PULSANTI = 8.0f;

}  // namespace

void finestra_avviso(const Avviso& avviso, RichiesteAvviso& richieste) {
    ui::larghezza_minima(LARGHEZZA_AVVISO);
    ui::etichetta(avviso.messaggio, LARGHEZZA_AVVISO * ui::scala_testo());
    ui::spazio(SPAZIO_PULSANTI);
    if (avviso.cartella_da_creare) {
        if (ui::pulsante_primario("Crea cartella e apri").cliccato) richieste.crea_cartella = *avviso.cartella_da_creare;
        ImGui::SameLine();
    }
    if (ui::pulsante_primario("OK").cliccato) richieste.ok = true;
}

void finestra_elimina(std::string_view nome, SceltaEliminazione& scelta) {
    // A long name wraps only where the dialog would leave the window.
    const ImGuiStyle& s = ImGui::GetStyle();
    const float a_capo = std::max(1.0f, ImGui::GetMainViewport()->WorkSize.x - 4.0f * s.WindowPadding.x);

    ui::etichetta(ui::testo_formattato("Eliminare il PIN?", 14.0f, stile::NERO, true, 1.0f), a_capo);
    std::string testo = "«";
    testo += nome;
    testo += "» verrà tolto dalla mappa.\nLa cartella in archivio NON viene toccata.";
    ui::etichetta(testo, a_capo);
    ui::spazio(SPAZIO_PULSANTI);
    if (ui::pulsante_primario("Elimina").cliccato) scelta = SceltaEliminazione::Elimina;
    ImGui::SameLine();
    if (ui::pulsante(ui::testo_formattato("Annulla", 11.5f, stile::NERO, false, 1.2f)).cliccato)
        scelta = SceltaEliminazione::Tieni;
}

}  // namespace carvesta::interfaccia
