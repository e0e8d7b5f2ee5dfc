// The update dialog's body: what `contenuto_dialogo` says the status shows,
// laid out, and the button pressed reported.

#include <algorithm>
#include <variant>

#include <imgui.h>

#include "aggiornamenti/dialogo.hpp"
#include "app/interfaccia/pannelli.hpp"
#include "ui/collegamento.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"
#include "ui/widget.hpp"

namespace carvesta::interfaccia {

namespace {

// Both sizes are in points and get multiplied by the text scale below: at scale 1.5 the content is
// 660 pixels wide and the notes take at most 330 pixels in height.
constexpr float LARGHEZZA = 440.0f;
constexpr float ALTEZZA_NOTE = 220.0f;

// True only in the frame of the click; the three branches that draw this button turn it into
// `richieste.chiudi`.
bool piu_tardi() {
    return ui::pulsante(ui::testo_formattato(TESTO_PIU_TARDI, 11.5f, stile::NERO, false, 1.2f)).cliccato;
}

}  // namespace

// The status is only read. A field of `richieste` is written only when its control is clicked or
// the content asks to close, so what the caller put in the others stays as it was.
void finestra_aggiornamento(const StatoAggiornamento& stato, RichiesteAggiornamento& richieste) {
    namespace sa = stato_aggiornamento;
    const ContenutoDialogo c = contenuto_dialogo(stato);
    if (c.chiudi) {
        richieste.chiudi = true;
        return;
    }
    ui::larghezza_minima(LARGHEZZA);
    const float larghezza = LARGHEZZA * ui::scala_testo();
    ui::etichetta(ui::testo_formattato(c.titolo, 14.0f, stile::NERO, true, 1.0f), larghezza);
    if (c.versione_installata) ui::etichetta_secondaria(*c.versione_installata);
    if (c.note) {
        ui::spazio(6.0f);
        // Measured at the width left beside a scroll bar, the narrowest the text can get, so the
        // height still suffices when the bar appears.
        const float altezza = ui::misura(ui::testo_formattato(*c.note, stile::TESTO_CORPO, stile::NERO, false, 0.0f),
                                         larghezza - ImGui::GetStyle().ScrollbarSize)
                                  .y;
        // Short notes shrink the area and long ones scroll: at scale 1, text 100 pixels high gets
        // 104, text 500 high gets 220.
        ImGui::BeginChild("##note", ImVec2(larghezza, std::min(altezza + 4.0f, ALTEZZA_NOTE * ui::scala_testo())));
        ui::etichetta(*c.note);
        // ImGui wants EndChild after every BeginChild, even one that returned false.
        ImGui::EndChild();
    }
    if (c.url_pagina && ui::collegamento(TESTO_APRI_PAGINA_RELEASE).cliccato) richieste.apri_pagina = *c.url_pagina;
    if (c.avvertenza) ui::etichetta_attenzione(*c.avvertenza);
    if (c.testo) ui::etichetta(*c.testo, larghezza);
    if (c.progresso) ImGui::ProgressBar(c.progresso->frazione, ImVec2(larghezza, 0.0f), c.progresso->testo.c_str());

    switch (c.pulsanti) {
        case PulsantiDialogo::Nessuno:
            break;
        case PulsantiDialogo::AggiornaOraPiuTardi:
            ui::spazio(8.0f);
            // The download needs the release data held by `Disponibile`; with another status the
            // click requests nothing.
            if (ui::pulsante_primario(TESTO_AGGIORNA_ORA).cliccato)
                if (const auto* d = std::get_if<sa::Disponibile>(&stato)) richieste.scarica = d->info;
            ImGui::SameLine();
            if (piu_tardi()) richieste.chiudi = true;
            break;
        case PulsantiDialogo::PiuTardi:
            ui::spazio(8.0f);
            if (piu_tardi()) richieste.chiudi = true;
            break;
        case PulsantiDialogo::RiavviaOraPiuTardi:
            ui::spazio(8.0f);
            // As with the download, the path comes from the status itself, so a restart is
            // requested only while it holds `Installato`.
            if (ui::pulsante_primario(TESTO_RIAVVIA_ORA).cliccato)
                if (const auto* i = std::get_if<sa::Installato>(&stato)) richieste.riavvia = i->percorso;
            ImGui::SameLine();
            if (piu_tardi()) richieste.chiudi = true;
            break;
        case PulsantiDialogo::Ok:
            ui::spazio(8.0f);
            if (ui::pulsante_primario(TESTO_OK).cliccato) richieste.chiudi = true;
            break;
    }
}

}  // namespace carvesta::interfaccia
