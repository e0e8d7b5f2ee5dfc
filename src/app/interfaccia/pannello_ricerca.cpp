// The top panel's body: the address search with its marker buttons, the
// settings row at the right end and, after a search with several places,
// the row of results.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <imgui.h>

#include "app/interfaccia/pannelli.hpp"
#include "app/nucleo/azioni.hpp"
#include "app/nucleo/lanciatori.hpp"
#include "ui/righe.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"
#include "ui/widget.hpp"

namespace carvesta::interfaccia {

namespace {

// Lays out the top panel for one frame and applies its clicks straight to the App. The first row
// holds the search field and button, a spinner, the marker buttons and the settings, whose widgets
// are measured first so that they can drop to a row of their own. The text goes to
// avvia_ricerca(), and the places are read from app.risultati: a second row appears while that
// list has entries. What must last between frames is kept in the App.
constexpr float LARGHEZZA_RICERCA = 360.0f;
constexpr float LARGHEZZA_SFONDO = 210.0f;
constexpr float SPAZIO_IMPOSTAZIONI = 8.0f;
const ImVec2 MARGINE_RICERCA{8.0f, 5.0f};

ui::TestoFormattato testo_pulsante(std::string_view testo) {
    return ui::testo_formattato(testo, 11.5f, stile::NERO, false, 1.2f);
}

ui::TestoFormattato didascalia(std::string_view testo) {
    return ui::testo_formattato(testo, 10.5f, stile::GRIGIO_DIDASCALIA, false, 1.2f);
}

ui::TestoFormattato testo_primario(std::string_view testo) {
    return ui::testo_formattato(testo, 11.5f, stile::BIANCO, true, 1.2f);
}

// The update button by the update state: none, or its text and whether it
// is the red one.
struct PulsanteAggiornamento {
    ui::TestoFormattato testo;
    bool rosso = false;
};

// Scaricamento and Installato share one label, so the button keeps its look when one state follows
// the other. Any state besides these two and Disponibile gives nullopt, which leaves the button
// out of both the measured width and the row.
std::optional<PulsanteAggiornamento> pulsante_aggiornamento(const StatoAggiornamento& stato) {
    namespace sa = stato_aggiornamento;
    if (std::holds_alternative<sa::Scaricamento>(stato) || std::holds_alternative<sa::Installato>(stato))
        return PulsanteAggiornamento{testo_pulsante("Aggiornamento\u2026"), false};
    if (const auto* d = std::get_if<sa::Disponibile>(&stato))
        return PulsanteAggiornamento{testo_primario("Aggiorna a " + d->info.versione), true};
    return std::nullopt;
}

ui::OpzioniPulsante opzioni_rosso() {
    ui::OpzioniPulsante o;
    o.riempimento = stile::ROSSO;
    o.bordo = stile::ROSSO;
    return o;
}

// The settings row's widgets, right to left, measured before they are laid
// out so the row can tell whether it fits beside the search.
struct RigaImpostazioni {
    ui::TestoFormattato impostazioni = testo_pulsante("Impostazioni");
    std::optional<PulsanteAggiornamento> aggiornamento;
    ui::TestoFormattato etichette = didascalia("Etichette");
    ui::TestoFormattato mappa = didascalia("Mappa");

    // Adds up the widgets that riga_impostazioni() places, so a widget added there must be counted
    // here too, or the row would misjudge whether it fits. At a text scale of 1 the combo counts
    // 210 and each of the two wider gaps 8 on top of the item spacing.
    float larghezza() const {
        const float spazio = ImGui::GetStyle().ItemSpacing.x;
        const float extra = SPAZIO_IMPOSTAZIONI * ui::scala_testo();
        float l = ui::dimensione_pulsante(impostazioni).x;
        if (aggiornamento) l += spazio + dimensione_aggiornamento().x;
        l += spazio + extra + ui::dimensione_casella(etichette).x;
        l += spazio + extra + LARGHEZZA_SFONDO * ui::scala_testo();
        l += spazio + ui::misura(mappa).x;
        return l;
    }
    // Reads aggiornamento without testing it, so callers check that it is set. The options must
    // match those the button is drawn with.
    ImVec2 dimensione_aggiornamento() const {
        return ui::dimensione_pulsante(aggiornamento->testo, aggiornamento->rosso ? opzioni_rosso() : ui::OpzioniPulsante{});
    }
};

void elenco_sfondi(Sfondo& sfondo, ui::Combo& combo) {
    for (std::size_t i = 0; i < std::size(NOMI_SFONDI); ++i) {
        // The position in NOMI_SFONDI becomes the enum value, so the names have to stay in the
        // order of Sfondo.
        const Sfondo voce = static_cast<Sfondo>(i);
        if (ui::voce_selezionabile(NOMI_SFONDI[i], voce == sfondo).cliccato) {
            // Writes through the reference into the settings; the loop still goes on, so the
            // remaining entries are drawn in this frame too.
            sfondo = voce;
            combo.chiudi();
        }
    }
}

// Places the widgets from the right end inwards, so the row reads Mappa, combo, Etichette, update
// button, Impostazioni from left to right. Each da_destra() takes the place for the widget drawn
// right after it, so the two calls must stay together.
void riga_impostazioni(ui::Riga& riga, const RigaImpostazioni& r, App& app) {
    const float altezza_pulsante = ui::dimensione_pulsante(r.impostazioni).y;
    riga.da_destra(ui::dimensione_pulsante(r.impostazioni));
    if (ui::pulsante(r.impostazioni).cliccato) app.impostazioni_aperte = true;
    if (r.aggiornamento) {
        riga.da_destra(r.dimensione_aggiornamento());
        const ui::OpzioniPulsante o = r.aggiornamento->rosso ? opzioni_rosso() : ui::OpzioniPulsante{};
        if (ui::pulsante(r.aggiornamento->testo, o).cliccato) app.dialogo_aggiornamento = true;
    }
    riga.da_destra(ui::dimensione_casella(r.etichette), SPAZIO_IMPOSTAZIONI);
    ui::casella_spunta(r.etichette, app.impostazioni.mostra_etichette);
    riga.da_destra(ImVec2(LARGHEZZA_SFONDO * ui::scala_testo(), altezza_pulsante), SPAZIO_IMPOSTAZIONI);
    {
        ui::OpzioniCombo o;
        o.larghezza = LARGHEZZA_SFONDO;
        const auto indice = static_cast<std::size_t>(app.impostazioni.sfondo);
        // A stored value past the end of the names shows an empty text instead of reading beyond
        // the array.
        ui::Combo combo("sfondo", indice < std::size(NOMI_SFONDI) ? NOMI_SFONDI[indice] : "", o);
        if (combo) elenco_sfondi(app.impostazioni.sfondo, combo);
    }
    riga.da_destra(ui::misura(r.mappa));
    ui::etichetta(r.mappa, ui::SENZA_A_CAPO);
}

void riga_ricerca(App& app) {
    const float altezza_campo = ui::altezza_campo(MARGINE_RICERCA);
    const ui::TestoFormattato cerca = testo_primario("Cerca");
    // The row is as tall as the taller of field and button.
    const float altezza = std::max(altezza_campo, ui::dimensione_pulsante(cerca).y);
    ui::Riga riga(altezza);

    ui::OpzioniCampo o;
    o.larghezza = LARGHEZZA_RICERCA;
    o.margine = MARGINE_RICERCA;
    o.suggerimento = "Cerca indirizzo, localit\u00e0 o coordinate (46.01, 8.95)";
    const ui::Risposta campo = riga.campo("##cerca", app.testo_ricerca, o);

    riga.prossimo(ui::dimensione_pulsante(cerca));
    const bool cliccato = ui::pulsante_primario("Cerca").cliccato;
    // Enter in the field lets it go and starts the search as the button does.
    if (cliccato || campo.invio) avvia_ricerca(app, app.testo_ricerca, false);

    // A pending search that has dal_form set shows no spinner here.
    if (app.rx_ricerca && !app.rx_ricerca->dal_form) riga.spinner();

    if (app.segnaposto) {
        if (riga.pulsante(testo_pulsante("+ Aggiungi lavoro qui")).cliccato) {
            // A copy, so the label stays valid even if the call changes the marker in the App.
            const Segnaposto s = *app.segnaposto;
            nuovo_lavoro_in(app, s.lon, s.lat, s.etichetta);
        }
        // The results row has a button with the same label; the pushed IDs keep the two apart for
        // ImGui.
        ImGui::PushID("segnaposto");
        const bool tolto = riga.pulsante(testo_pulsante("\u2716")).cliccato;
        ui::suggerimento("Togli segnaposto");
        ImGui::PopID();
        // Reset only here, after the marker's buttons are drawn and the ID is popped again.
        if (tolto) app.segnaposto.reset();
    }

    RigaImpostazioni impostazioni;
    // Set before larghezza() is asked, since the update button counts in the width.
    impostazioni.aggiornamento = pulsante_aggiornamento(app.aggiornamento);
    // In a narrow window the settings go to a row of their own, still at
    // the right end, rather than over the search.
    if (riga.libero() < impostazioni.larghezza() + ImGui::GetStyle().ItemSpacing.x) riga.nuova_riga();
    riga_impostazioni(riga, impostazioni, app);
}

// The results row; the choice made in it: a place's index, or an index
// past the list for "✖".
std::optional<std::size_t> elenco_risultati(const std::vector<RisultatoRicerca>& risultati) {
    std::optional<std::size_t> scelta;
    const ui::TestoFormattato chiudi = testo_pulsante("\u2716");
    ui::Riga riga(ui::dimensione_pulsante(chiudi).y, true);
    const ui::TestoFormattato titolo = didascalia("Risultati");
    riga.prossimo(ui::misura(titolo));
    ui::etichetta(titolo, ui::SENZA_A_CAPO);
    for (std::size_t i = 0; i < risultati.size(); ++i) {
        const ui::TestoFormattato testo =
            ui::testo_formattato(risultati[i].etichetta, stile::TESTO_PULSANTE, stile::NERO, false, 0.0f);
        // Two places can carry the same label; the index in the ID keeps their buttons distinct.
        ImGui::PushID(static_cast<int>(i));
        if (riga.pulsante(testo).cliccato) scelta = i;
        ImGui::PopID();
    }
    ImGui::PushID("risultati");
    // With three results, 0 to 2 stand for places and 3 for this button.
    if (riga.pulsante(chiudi).cliccato) scelta = risultati.size();
    ImGui::PopID();
    return scelta;
}

}  // namespace

// The list is tested after the search row, so a change made there already decides whether the
// results row appears in this frame. Without a click the choice is empty and scegli_risultato() is
// not called.
void pannello_ricerca(App& app) {
    riga_ricerca(app);
    if (app.risultati.empty()) return;
    ui::spazio(4.0f);
    if (const std::optional<std::size_t> scelta = elenco_risultati(app.risultati)) scegli_risultato(app, scelta);
}

}  // namespace carvesta::interfaccia
