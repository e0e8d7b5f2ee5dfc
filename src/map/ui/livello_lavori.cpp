// The jobs layer: pins, labels, marker, hint, buttons, attribution, their
// hover texts and menus.

#include "map/ui/livello_lavori.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "map/ui/pin.hpp"
#include "map/ui/scheda_pin.hpp"
#include "model/nomi.hpp"
#include "ui/cornici.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"
#include "ui/widget.hpp"

namespace carvesta {

namespace {

// Paints one frame of the layer over the base map and turns the pointer's input into actions.
// `disegna` first collects the clickable areas in one list, has `interpreta_input` judge the input
// against it, and updates the hover timing kept in `StatoLivelloLavori`. Only then does it paint,
// since the highlights depend on what lies under the pointer. Hover texts and menus come last,
// outside the map's clipping. The helpers before it draw single pieces and keep no state.
constexpr ImU32 ROSSO_SEGNAPOSTO = stile::rgb(220, 30, 30);
constexpr ImU32 TESTO_ATTRIBUZIONE = stile::rgb(40, 40, 40);
// These ids tie each `OpenPopup` to the `ui::Menu` further down, so both must use the same one.
constexpr const char* MENU_MAPPA = "##menu_mappa";
constexpr const char* MENU_PIN = "##menu_pin";

// A pin that passed the culling.
struct PinDisegnato {
    // Points into the caller's jobs and is held for one frame only.
    const Lavoro* lavoro;
    ImVec2 punta;
};

// `angolo` is the corner of the text, not of the box: the box grows outwards by the margins, so
// changing a margin does not shift the text.
void riquadro_con_testo(ImDrawList* lista, ImVec2 angolo, const ui::Disposizione& d, float margine_x,
                        float margine_y, ImU32 fondo) {
    lista->AddRectFilled(ImVec2(angolo.x - margine_x, angolo.y - margine_y),
                         ImVec2(angolo.x + d.dimensione.x + margine_x, angolo.y + d.dimensione.y + margine_y), fondo);
    ui::disegna(lista, angolo, d);
}

// The arms reach 15 pixels, past the ring of 10, while the clickable square set up in `disegna`
// reaches 12; a change of size here does not carry over there.
void disegna_segnaposto(ImDrawList* lista, ImVec2 p) {
    lista->AddCircle(p, 10.0f, ROSSO_SEGNAPOSTO, 0, 2.5f);
    lista->AddLine(ImVec2(p.x - 15.0f, p.y), ImVec2(p.x + 15.0f, p.y), ROSSO_SEGNAPOSTO, 2.5f);
    lista->AddLine(ImVec2(p.x, p.y - 15.0f), ImVec2(p.x, p.y + 15.0f), ROSSO_SEGNAPOSTO, 2.5f);
}

void disegna_bottone(ImDrawList* lista, const RettangoloSchermo& area, std::size_t indice, bool sopra) {
    lista->AddRectFilled(area.min, area.max, stile::BIANCO);
    // The outline inside the square.
    lista->AddRect(ImVec2(area.min.x + 0.5f, area.min.y + 0.5f), ImVec2(area.max.x - 0.5f, area.max.y - 0.5f),
                   sopra ? stile::NERO : stile::GRIGIO_BORDO, 0.0f, 0, 1.0f);
    const ImVec2 c((area.min.x + area.max.x) * 0.5f, (area.min.y + area.max.y) * 0.5f);
    // Buttons 0 and 1 share the horizontal stroke; the vertical one added for 0 turns the minus
    // into a plus.
    if (indice < 2) {
        lista->AddLine(ImVec2(c.x - 7.0f, c.y), ImVec2(c.x + 7.0f, c.y), stile::NERO, 1.6f);
        if (indice == 0) lista->AddLine(ImVec2(c.x, c.y - 7.0f), ImVec2(c.x, c.y + 7.0f), stile::NERO, 1.6f);
    } else {
        const ui::Disposizione d = ui::disponi(ui::testo_formattato("CA", 11.0f, stile::NERO, true, 1.0f));
        ui::disegna(lista, ImVec2(c.x - d.dimensione.x * 0.5f, c.y - d.dimensione.y * 0.5f), d);
    }
}

}  // namespace

LivelloLavori::Esito LivelloLavori::disegna(const FotogrammaMappa& mappa, StatoLivelloLavori& stato) const {
    Esito esito;
    const RispostaMappa& r = mappa.risposta;
    const Proiezione& proiezione = mappa.proiezione;
    ImDrawList* lista = ImGui::GetWindowDrawList();
    // Intersected with the clip already in force, and paired with the `PopClipRect` after the
    // painting; an early return in between would leave the stack unbalanced.
    lista->PushClipRect(r.rettangolo.min, r.rettangolo.max, true);

    // Everything that takes the pointer, in paint order.
    std::vector<Bersaglio> bersagli;
    std::optional<ImVec2> punto_segnaposto;
    if (segnaposto) {
        // Projected once, so that the clickable square and the painted marker share the same
        // point.
        punto_segnaposto = a_imvec(proiezione.proietta(segnaposto->lat, segnaposto->lon));
        const ImVec2 p = *punto_segnaposto;
        bersagli.push_back({Bersaglio::Tipo::Segnaposto, 0, {ImVec2(p.x - 12, p.y - 12), ImVec2(p.x + 12, p.y + 12)}});
    }
    // Most jobs of a large archive lie far away: two comparisons each, before
    // any copy or ordering (the order among the rest is the same).
    const RiquadroGeo riquadro = riquadro_ritaglio(proiezione, r.rettangolo);
    std::vector<const Lavoro*> ordinati;
    ordinati.reserve(lavori.size());
    for (const Lavoro* l : lavori)
        if (riquadro.puo_contenere(l->lat, l->lon)) ordinati.push_back(l);
    // This order goes into both `pin` and `bersagli`, so painting and hit testing agree on which
    // of two overlapping pins comes later.
    ordina_selezionato_ultimo(ordinati, selezionato);
    std::vector<PinDisegnato> pin;
    pin.reserve(ordinati.size());
    const Punto centro_mondo = proiezione.centro_mondo();
    for (const Lavoro* l : ordinati) {
        const Punto mondo = proietta(l->lat, l->lon, proiezione.zoom);
        // The subtraction is done in doubles before narrowing: world pixels grow large at deep
        // zooms, and a float no longer holds every whole number above 16,777,216. With the origin
        // at 100, a width of 800 and a job 50 pixels east of the centre, x is 100 + 400 + 50 =
        // 550.
        const ImVec2 punta(static_cast<float>(proiezione.origine.x + proiezione.larghezza / 2.0 + (mondo.x - centro_mondo.x)),
                           static_cast<float>(proiezione.origine.y + proiezione.altezza / 2.0 + (mondo.y - centro_mondo.y)));
        // The second cull, on the screen position. A pin dropped here gets neither a drawing nor a
        // target, so nothing unseen can be hovered.
        if (!dentro_ritaglio(punta, r.rettangolo)) continue;
        pin.push_back({l, punta});
        bersagli.push_back({Bersaglio::Tipo::Pin, l->id, area_pin(punta)});
    }
    // The index serves as the id, which the highlight and the hover text look up later.
    for (std::size_t i = 0; i < 3; ++i)
        bersagli.push_back({Bersaglio::Tipo::Bottone, i, area_bottone(r.rettangolo, i)});
    // Laid out long before it is painted, because its size fixes both the corner and the clickable
    // area.
    const ui::Disposizione testo_attribuzione =
        ui::disponi(ui::testo_formattato(attribuzione, 11.0f, TESTO_ATTRIBUZIONE, false, 0.0f));
    // The gaps of 8 and 4 include the box margins of 4 and 2. With the right edge at 1000 and a
    // text 200 wide, the text starts at 792 and the box runs from 788 to 996.
    const ImVec2 angolo_attribuzione(r.rettangolo.max.x - testo_attribuzione.dimensione.x - 8.0f,
                                     r.rettangolo.max.y - testo_attribuzione.dimensione.y - 4.0f);
    bersagli.push_back({Bersaglio::Tipo::Attribuzione, 0,
                        {ImVec2(angolo_attribuzione.x - 4.0f, angolo_attribuzione.y - 2.0f),
                         ImVec2(angolo_attribuzione.x + testo_attribuzione.dimensione.x + 4.0f,
                                angolo_attribuzione.y + testo_attribuzione.dimensione.y + 2.0f)}});

    const InputLivello input{r.sopra, r.clic_primario, r.clic_secondario, r.puntatore};
    // The result names the hovered target by its index in `bersagli`, and `sotto` below points
    // into that vector, so no target may be added from here on.
    const EsitoLivello interazione =
        interpreta_input(bersagli, input, posizionamento, segnaposto, [&](ImVec2 p) {
            const PosizioneGeo g = proiezione.deproietta(Punto{p.x, p.y});
            // The order turns round here: longitude first, as `punto_menu_mappa` expects.
            return std::make_pair(g.lon, g.lat);
        });
    esito.azioni = interazione.azioni;
    esito.cursore = interazione.cursore;
    if (interazione.apri_attribuzione) esito.link_da_aprire = link_attribuzione;
    // The point is kept in the caller's storage, because the menu is still open in later frames,
    // when there is no new point.
    if (interazione.nuovo_punto_menu && punto_menu_mappa) *punto_menu_mappa = *interazione.nuovo_punto_menu;
    if (interazione.apri_menu_mappa) ImGui::OpenPopup(MENU_MAPPA);
    if (interazione.apri_menu_pin) {
        // The id is kept rather than a pointer, since the list of jobs is built anew for each
        // frame.
        stato.menu_pin = interazione.apri_menu_pin;
        ImGui::OpenPopup(MENU_PIN);
    }

    // The hover delay: the same target under the pointer since when.
    const Bersaglio* sotto = interazione.sotto ? &bersagli[*interazione.sotto] : nullptr;
    const double adesso = ImGui::GetTime();
    if (!sotto) {
        // Forgetting the target makes the delay start again even when the pointer comes back to
        // the same one.
        stato.sotto.reset();
    } else if (!stato.sotto || !(*stato.sotto == *sotto)) {
        stato.sotto = *sotto;
        // Set only when the target changes; setting it each frame would keep the delay from ever
        // running out.
        stato.sotto_da = adesso;
        stato.suggerimento_mostrato = false;
    }
    const bool suggerimento_pronto = sotto && adesso - stato.sotto_da >= RITARDO_SUGGERIMENTO;
    // A pointer that arrived at 10.0 and is seen at 10.1 asks for a frame within 0.3 s; without
    // that request the text could wait for some other cause to redraw.
    if (sotto && !suggerimento_pronto) esito.ridisegna_entro = stato.sotto_da + RITARDO_SUGGERIMENTO - adesso;
    // ImGui sizes a new tooltip in its first frame and shows it in the next.
    if (suggerimento_pronto && !stato.suggerimento_mostrato) {
        stato.suggerimento_mostrato = true;
        esito.ridisegna_entro = 0.0;
    }

    // Paint, bottom to top.
    if (punto_segnaposto) disegna_segnaposto(lista, *punto_segnaposto);
    for (const PinDisegnato& p : pin) {
        // Type and id are compared together, since a button's index may equal a job's id.
        const bool sopra = sotto && sotto->tipo == Bersaglio::Tipo::Pin && sotto->id == p.lavoro->id;
        const bool evidenziato = sopra || (selezionato && *selezionato == p.lavoro->id);
        const AspettoPin aspetto = archivio ? aspetto_pin(*p.lavoro, *archivio) : AspettoPin{};
        disegna_pin(lista, p.punta.x, p.punta.y, stile::rgb(aspetto.colore), aspetto.simbolo, evidenziato);
        if (etichetta_visibile(evidenziato, mostra_etichette, proiezione.zoom)) {
            const ui::Disposizione d =
                ui::disponi(ui::testo_formattato(nome_visualizzato(*p.lavoro), 10.5f, stile::NERO, true, 1.0f));
            riquadro_con_testo(lista, ImVec2(p.punta.x - d.dimensione.x * 0.5f, p.punta.y + 5.0f), d, 5.0f, 2.0f,
                               stile::rgb(255, 255, 255, 235));
        }
    }
    // An empty text means there is no hint to show. The hint's box is not among the targets, so
    // the pointer acts on whatever lies beneath it.
    if (const std::string testo = suggerimento_posizionamento(posizionamento); !testo.empty()) {
        const ui::Disposizione d = ui::disponi(ui::testo_formattato(testo, 12.0f, stile::BIANCO, true, 1.5f));
        const float centro = (r.rettangolo.min.x + r.rettangolo.max.x) * 0.5f;
        riquadro_con_testo(lista, ImVec2(centro - d.dimensione.x * 0.5f, r.rettangolo.min.y + 16.0f), d, 16.0f, 10.0f,
                           stile::NERO);
    }
    // Painted after the pins, in the order the targets were listed, so a button covers a pin that
    // lies under it.
    for (std::size_t i = 0; i < 3; ++i) {
        const bool sopra = sotto && sotto->tipo == Bersaglio::Tipo::Bottone && sotto->id == i;
        disegna_bottone(lista, area_bottone(r.rettangolo, i), i, sopra);
    }
    riquadro_con_testo(lista, angolo_attribuzione, testo_attribuzione, 4.0f, 2.0f, stile::rgb(255, 255, 255, 220));
    lista->PopClipRect();

    // Hover texts and the hover card, after the delay.
    if (suggerimento_pronto && !ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId)) {
        // `sotto` is not null here, because `suggerimento_pronto` requires it.
        switch (sotto->tipo) {
            case Bersaglio::Tipo::Segnaposto:
                if (segnaposto) ui::suggerimento(segnaposto->etichetta);
                break;
            case Bersaglio::Tipo::Bottone:
                ui::suggerimento(TESTI_BOTTONI[std::min<std::size_t>(sotto->id, 2)]);
                break;
            case Bersaglio::Tipo::Pin:
                // Searched among the drawn pins, which is enough: pin targets were made from this
                // same list.
                for (const PinDisegnato& p : pin) {
                    if (p.lavoro->id != sotto->id) continue;
                    ui::Suggerimento scheda;
                    if (archivio) scheda_pin(archivio_base, *p.lavoro, cache_anteprime, *archivio, gui);
                    break;
                }
                break;
            case Bersaglio::Tipo::Attribuzione:
                break;
        }
    }

    // The menus stay open from frame to frame until closed.
    if (ui::Menu menu(MENU_MAPPA); menu) menu_mappa(punto_menu_mappa ? *punto_menu_mappa : std::nullopt, esito.azioni);
    if (ui::Menu menu(MENU_PIN); menu) {
        const Lavoro* lavoro = nullptr;
        // Searches all of `lavori`, not just the drawn pins, so the menu stays open when its job
        // is moved out of view and closes once the job leaves the list.
        for (const Lavoro* l : lavori)
            if (stato.menu_pin && l->id == *stato.menu_pin) lavoro = l;
        // An empty `menu_pin` must be caught as well: calling an empty `std::function` throws.
        if (lavoro && menu_pin)
            menu_pin(*lavoro);
        else
            menu.chiudi();  // its job is gone
    } else {
        // Cleared whenever the menu is not open, so the id does not outlast it.
        stato.menu_pin.reset();
    }
    return esito;
}

}  // namespace carvesta
