// The map panel.

#include "app/interfaccia/pannello_mappa.hpp"

#include <chrono>
#include <cmath>
#include <variant>

#include "app/nucleo/archivi.hpp"
#include "map/livelli.hpp"
#include "ui/cursori.hpp"

namespace carvesta::interfaccia {

// Draws the map with its jobs for one frame and passes on what came of it. The App's state is
// gathered into a LivelloLavori, the map widget runs first, and the layer then draws on the
// resulting frame and returns an Esito. Its actions go to the queue, followed by those of the pin
// menu; cursor, repaint and link requests are carried out here. Without a gui, repaint requests
// are dropped.
void pannello_mappa(CodaAzioni& coda, App& app, StatoPannelloMappa& stato, FonteTile* fonte,
                    const MenuLavoroMappa& menu_lavoro) {
    const Attribuzione attribuzione = attribuzione_mappa(app.impostazioni.sfondo);

    LivelloLavori livello;
    livello.posizionamento = app.posizionamento;
    livello.punto_menu_mappa = &app.punto_menu_mappa;
    livello.segnaposto = app.segnaposto;
    // The layer gets pointers into the archive, so the jobs must stay in place until disegna
    // returns.
    for (const Lavoro& l : app.archivio.lavori)
        if (lavoro_visibile(app, l)) livello.lavori.push_back(&l);
    livello.selezionato = app.selezionato;
    livello.archivio = &app.archivio;
    livello.mostra_etichette = app.impostazioni.mostra_etichette;
    livello.archivio_base = app.impostazioni.archivio_base;
    livello.cache_anteprime = app.cache_anteprime.get();
    livello.attribuzione = std::string(attribuzione.testo);
    livello.link_attribuzione = std::string(attribuzione.link);
    // A pin's menu and a click on the map never come in one frame (the open
    // menu keeps the map from the pointer), so its entries simply follow.
    CodaAzioni dal_menu;
    // The callback holds dal_menu by reference, and the queue is emptied only after disegna.
    // Without a menu function, menu_pin stays unset.
    if (menu_lavoro) livello.menu_pin = [&](const Lavoro& lavoro) { menu_lavoro(lavoro, dal_menu); };
    livello.gui = app.servizi.gui;

    const FotogrammaMappa mappa =
        widget_mappa("##mappa", app.memoria_mappa, stato.widget, fonte, PosizioneGeo{LAT_REGIONE, LON_REGIONE});
    stato.in_movimento = mappa.risposta.in_movimento;
    if (mappa.risposta.cambiata && app.servizi.gui) app.servizi.gui->richiedi_ridisegno();

    LivelloLavori::Esito esito = livello.disegna(mappa, stato.livello);
    for (AzioneMappa& a : esito.azioni) std::visit([&](auto& v) { coda.push_back(std::move(v)); }, a);
    for (Azione& a : dal_menu) coda.push_back(std::move(a));

    switch (esito.cursore) {
        case CursoreMappa::Mano: ImGui::SetMouseCursor(ImGuiMouseCursor_Hand); break;
        case CursoreMappa::Mirino: ImGui::SetMouseCursor(ui::CURSORE_MIRINO); break;
        case CursoreMappa::Freccia: break;
    }
    if (esito.ridisegna_entro && app.servizi.gui) {
        // Rounded up so that a short wait does not become none: 0.0004 s gives 1 ms, where cutting
        // off would give 0 and an immediate repaint.
        const auto ms = static_cast<long>(std::ceil(*esito.ridisegna_entro * 1000.0));
        if (ms <= 0)
            app.servizi.gui->richiedi_ridisegno();
        else
            app.servizi.gui->richiedi_ridisegno_entro(std::chrono::milliseconds(ms));
    }
    if (esito.link_da_aprire && app.servizi.apri_indirizzo) {
        if (Esito e = app.servizi.apri_indirizzo(*esito.link_da_aprire); !e)
            app.imposta_avviso("Impossibile aprire la pagina " + *esito.link_da_aprire + ": " + e.errore());
    }
}

}  // namespace carvesta::interfaccia
