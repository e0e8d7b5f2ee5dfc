// The side panel's body: title, archive switcher, new-pin toggle, filter,
// category rows with their counts, the job list and the footer.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <variant>

#include <imgui.h>

#include "anteprime/anteprime.hpp"
#include "app/interfaccia/elenco_lavori.hpp"
#include "app/interfaccia/pannelli.hpp"
#include "app/nucleo/archivi.hpp"
#include "model/percorsi.hpp"
#include "model/testo.hpp"
#include "model/versione.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"
#include "ui/widget.hpp"

namespace carvesta::interfaccia {

namespace {

// Lays out the side panel top to bottom, anew each frame, every part starting at the cursor the
// one before it left. Sizes are kept in points: they are multiplied by ui::scala_testo() for
// ImGui's pixels, and pixel widths are divided by it for the ui helpers. The pin toggle, the
// filter, the category rows and the reload act on the App at once, while the archive switcher and
// the job rows fill a local queue that is handed over at the end. The job list is gathered after
// those edits, so it works from the App as they left it.
constexpr const char* AIUTO_NUOVO_PIN =
    "Poi clicca sulla mappa dove si trova il lavoro.\nIn alternativa: tasto destro sulla mappa.";
constexpr float ALTEZZA_NUOVO_PIN = 30.0f;
constexpr float ALTEZZA_CATEGORIA = 18.0f;
constexpr float LATO_CAMPIONE = 8.0f;
constexpr float RIENTRO_CATEGORIA = 16.0f;
// What the list leaves below itself for the separator and the footer, and
// its least height, in points.
constexpr float SOTTO_ELENCO = 44.0f;
constexpr float ELENCO_MINIMO = 60.0f;
// The archive list is at least the switcher's width less this.
constexpr float RIENTRO_LISTA_ARCHIVI = 18.0f;

ui::TestoFormattato didascalia(std::string_view testo) {
    return ui::testo_formattato(testo, 10.5f, stile::GRIGIO_DIDASCALIA, false, 1.2f);
}

// A line across the content, 6 points below the cursor, taking no room;
// then 13 points of space.
void separatore(float larghezza) {
    const float scala = ui::scala_testo();
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    // Rounded down to a whole pixel so the line stays sharp. Drawing through the draw list does
    // not move the cursor; only the space added below does.
    const float y = std::floor(pos.y + 6.0f * scala);
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(pos.x, y), ImVec2(pos.x + larghezza, y + std::max(1.0f, scala)),
                                              stile::GRIGIO_BORDO);
    ui::spazio(13.0f);
}

// A text that is empty once trimmed draws nothing and takes no line, so a missing subtitle leaves
// no gap.
void intestazione(std::string_view testo, float larghezza) {
    const std::string_view t = taglia(testo);
    if (t.empty()) return;
    ui::etichetta(ui::testo_formattato(t, 15.0f, stile::NERO, true, 1.0f), larghezza);
}

// Content of the open archive list. Choices are queued, not carried out, so the settings being
// walked here stay unchanged during the loop.
void elenco_archivi(float larghezza, const Impostazioni& impostazioni, CodaAzioni& azioni, ui::Combo& combo) {
    ui::larghezza_minima(larghezza / ui::scala_testo() - RIENTRO_LISTA_ARCHIVI);
    int n = 0;
    for (const VoceArchivio& voce : impostazioni.archivi) {
        // An archive without a name is listed under one taken from its path.
        const std::string testo = vuoto(voce.nome) ? nome_da_percorso(voce.percorso) : voce.nome;
        const bool corrente = voce.percorso == impostazioni.file_dati;
        // The index keeps the ImGui ids apart when two archives show the same name.
        ImGui::PushID(n++);
        const ui::Risposta r = ui::voce_selezionabile(testo, corrente);
        ImGui::PopID();
        ui::suggerimento(voce.percorso);
        if (r.cliccato) {
            // Choosing the archive that is already open only closes the list.
            if (!corrente) azioni.push_back(azione::ApriArchivio{voce.percorso});
            combo.chiudi();
        }
    }
    ImGui::Separator();
    // Buttons with the entries' look.
    if (ui::voce_selezionabile(ui::testo_formattato("+ Nuovo archivio\u2026", 11.0f, stile::NERO, false, 1.2f), false)
            .cliccato) {
        azioni.push_back(azione::NuovoArchivio{});
        combo.chiudi();
    }
    if (ui::voce_selezionabile(ui::testo_formattato("Apri archivio esistente\u2026", 11.0f, stile::NERO, false, 1.2f),
                               false)
            .cliccato) {
        azioni.push_back(azione::ScegliArchivio{});
        combo.chiudi();
    }
}

void pulsante_nuovo_pin(App& app, float larghezza) {
    // Read once before drawing, so the label shown and the effect of the click agree: the same
    // button starts the placing and cancels it.
    const bool posizionando = std::holds_alternative<posizionamento::NuovoLavoro>(app.posizionamento);
    ui::OpzioniPulsante o;
    o.larghezza_minima = larghezza / ui::scala_testo();
    o.altezza_minima = ALTEZZA_NUOVO_PIN;
    const ui::Risposta r =
        posizionando ? ui::pulsante(ui::testo_formattato("Annulla posizionamento", 11.5f, stile::NERO, false, 1.2f), o)
                     : ui::pulsante_primario("+ Nuovo PIN", o);
    ui::suggerimento(AIUTO_NUOVO_PIN);
    if (!r.cliccato) return;
    // A pin move in progress is abandoned for a new one.
    if (posizionando)
        app.posizionamento = posizionamento::Nessuno{};
    else
        app.posizionamento = posizionamento::NuovoLavoro{};
}

// Each row shows or hides its category. A click changes the set of hidden ids after the row is
// drawn, so the row's new look appears in the next frame; the loop walks the categories, not that
// set, and is not disturbed.
void righe_categorie(App& app, float larghezza) {
    const float scala = ui::scala_testo();
    int n = 0;
    for (const Categoria& c : app.archivio.categorie) {
        const bool nascosta = app.categorie_nascoste.contains(c.id);
        ImGui::PushID(n++);
        // The clickable area comes first and reserves the row; the swatch and text are then
        // painted over its rectangle. All rows share this label, so the pushed index is what tells
        // them apart.
        const ui::Risposta r = ui::area_cliccabile("##categoria", ImVec2(larghezza, ALTEZZA_CATEGORIA * scala));
        ImGui::PopID();
        ImDrawList* pittore = ImGui::GetWindowDrawList();
        const float lato = LATO_CAMPIONE * scala;
        // Swatch and text are both centred on this line. At scale 1, a row from y 100 to 118 has
        // its middle at 109, the 8-pixel swatch runs from 105 to 113, and the text starts 16
        // pixels from the row's left edge.
        const float mezzo = (r.min.y + r.max.y) * 0.5f;
        const ImVec2 a(r.min.x, std::floor(mezzo - lato * 0.5f));
        const ImVec2 b(a.x + lato, a.y + lato);
        // A hidden category keeps its colour but only as an outline.
        if (nascosta)
            pittore->AddRect(a, b, stile::rgb(c.colore), 0.0f, 0, scala);
        else
            pittore->AddRectFilled(a, b, stile::rgb(c.colore));
        const std::string testo = testo_categoria(app.archivio, c);
        const ImU32 colore = nascosta && !r.sopra ? stile::GRIGIO_SPENTO : stile::NERO;
        const ui::Disposizione d = ui::disponi(ui::testo_formattato(testo, 11.5f, colore, !nascosta, 1.5f));
        ui::disegna(pittore, ImVec2(r.min.x + RIENTRO_CATEGORIA * scala, mezzo - d.dimensione.y * 0.5f), d);
        if (r.sopra) {
            ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            ui::suggerimento("Mostra / nascondi");
        }
        if (r.cliccato) {
            if (nascosta)
                app.categorie_nascoste.erase(c.id);
            else
                app.categorie_nascoste.insert(c.id);
        }
    }
}

// The text is measured first so that it ends at the right edge: with destra at 300 and a text 60
// wide it starts at 240. alto and altezza give the line it is centred on.
void pulsante_ricarica(App& app, float destra, float alto, float altezza) {
    const ui::TestoFormattato t = didascalia("\u27F3 Ricarica");
    const ImVec2 d = ui::misura(t);
    ImGui::SetCursorScreenPos(ImVec2(destra - d.x, std::floor(alto + (altezza - d.y) * 0.5f)));
    const ui::Risposta r = ui::etichetta_cliccabile(t);
    if (r.sopra) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ui::suggerimento("Ricarica dal file e le anteprime");
    }
    if (!r.cliccato) return;
    // The previews go first, so they are built anew even when the file did
    // not change.
    if (app.cache_anteprime) svuota_anteprime(*app.cache_anteprime);
    // Runs at once, in the middle of the panel's layout, so pointers to jobs must not be held
    // across this call.
    ricarica_archivio(app);
}

void intestazione_lavori(App& app, float larghezza) {
    const ImVec2 inizio = ImGui::GetCursorScreenPos();
    const ui::Risposta r = ui::etichetta(
        ui::testo_formattato(testo_intestazione_lavori(app.archivio), 12.0f, stile::ROSSO, false, 1.2f), ui::SENZA_A_CAPO);
    // Saved before the reload button moves the cursor and restored after it, so the button shares
    // the heading's line and takes no room of its own.
    const ImVec2 dopo = ImGui::GetCursorScreenPos();
    pulsante_ricarica(app, inizio.x + larghezza, r.min.y, r.dimensione().y);
    ImGui::SetCursorScreenPos(dopo);
}

}  // namespace

// Walks all jobs for each category row, every frame. A category without jobs shows 0.
std::string testo_categoria(const Archivio& archivio, const Categoria& categoria) {
    const auto n = std::count_if(archivio.lavori.begin(), archivio.lavori.end(),
                                 [&](const Lavoro& l) { return l.categoria == categoria.id; });
    return categoria.nome + "  \u00b7  " + std::to_string(n);
}

std::string testo_intestazione_lavori(const Archivio& archivio) {
    return "Lavori (" + std::to_string(archivio.lavori.size()) + ")";
}

void pannello_laterale(CodaAzioni& coda, App& app) {
    const float scala = ui::scala_testo();
    const float larghezza = ImGui::GetContentRegionAvail().x;
    CodaAzioni azioni;

    ui::spazio(30.0f);
    intestazione(app.impostazioni.titolo, larghezza);
    intestazione(app.impostazioni.sottotitolo, larghezza);
    separatore(larghezza);

    ui::etichetta(didascalia("Archivio"));
    {
        ui::OpzioniCombo o;
        o.larghezza = larghezza / scala;
        ui::Combo combo("archivio",
                        ui::testo_formattato(nome_archivio_corrente(app.impostazioni), 12.0f, stile::NERO, true, 1.2f), o);
        // The enclosing block ends the combo before the next control is laid out.
        if (combo) elenco_archivi(larghezza, app.impostazioni, azioni, combo);
    }

    ui::spazio(10.0f);
    pulsante_nuovo_pin(app, larghezza);

    ui::spazio(8.0f);
    ui::OpzioniCampo filtro;
    filtro.suggerimento = "Filtra per nome, cliente, n\u00b0\u2026";
    filtro.larghezza = larghezza / scala;
    filtro.margine = ImVec2(8.0f, 5.0f);
    ui::campo_testo("##filtro", app.filtro, filtro);

    ui::spazio(10.0f);
    righe_categorie(app, larghezza);
    separatore(larghezza);

    intestazione_lavori(app, larghezza);

    ui::spazio(4.0f);
    // Gathered only after the heading, whose reload can replace the jobs these pointers refer to.
    // app.archivio.lavori must not change between here and righe_lavori.
    const std::vector<const Lavoro*> visibili = lavori_visibili(app);
    const float rimasta = ImGui::GetContentRegionAvail().y / scala;
    // With 300 points left the list gets 256 and the footer fits below. With 90 left it would get
    // 46, so it is held at 60 and the content runs past the panel's end.
    const float altezza = std::max(rimasta - SOTTO_ELENCO, ELENCO_MINIMO);
    if (ImGui::BeginChild("##elenco_lavori", ImVec2(0.0f, altezza * scala), false))
        righe_lavori(visibili, app.archivio, app.selezionato, azioni);
    // ImGui needs this call even when BeginChild returned false, so it stays outside the
    // condition.
    ImGui::EndChild();

    separatore(larghezza);
    const std::string_view titolo = taglia(app.impostazioni.titolo);
    // A blank title falls back to the program's name.
    std::string piede(titolo.empty() ? NOME_PROGRAMMA : titolo);
    piede += " \u00b7 versione ";
    piede += VERSIONE;
    ui::etichetta(ui::testo_formattato(piede, 9.5f, stile::GRIGIO_DIDASCALIA, false, 1.0f));

    coda.insert(coda.end(), std::make_move_iterator(azioni.begin()), std::make_move_iterator(azioni.end()));
}

}  // namespace carvesta::interfaccia
