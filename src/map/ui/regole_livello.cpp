/*
 * Turns one frame of pointer input into actions, menus and a cursor, and computes how pins look,
 * which are culled and where the controls sit. interpreta_input finds the topmost target once and
 * judges hover and both clicks against it, so they agree within a frame. Culling has two stages
 * that share a 40 pixel margin: riquadro_ritaglio builds a geographic box for testing jobs before
 * projection, and dentro_ritaglio tests the projected tip. Nothing here keeps state between calls.
 */
#include "map/ui/regole_livello.hpp"

#include <cmath>
#include <variant>

namespace carvesta {

std::optional<std::size_t> bersaglio_in_cima(const std::vector<Bersaglio>& in_ordine, ImVec2 punto) {
    // Counts down, testing before the decrement, so the unsigned index cannot wrap inside the body
    // and an empty list falls straight through. If targets 2 and 5 both hold the point, 5 is
    // returned.
    for (std::size_t i = in_ordine.size(); i-- > 0;)
        if (in_ordine[i].area.contiene(punto)) return i;
    return std::nullopt;
}

AzioneMappa azione_bottone(std::size_t indice) {
    switch (indice) {
        case 0: return azione::ZoomAvanti{};
        case 1: return azione::ZoomIndietro{};
        // Takes index 2 and also anything above it, so no index is left without an action.
        default: return azione::VistaIntera{};
    }
}

EsitoLivello interpreta_input(const std::vector<Bersaglio>& in_ordine, const InputLivello& input,
                              const Posizionamento& posizionamento, const std::optional<Segnaposto>& segnaposto,
                              const Deproiezione& deproietta) {
    EsitoLivello esito;
    const bool in_posizionamento = !std::holds_alternative<posizionamento::Nessuno>(posizionamento);
    // Without hover or a pointer position no target is found, and the clicks below are then
    // treated as falling on the bare map.
    if (input.sopra && input.puntatore) esito.sotto = bersaglio_in_cima(in_ordine, *input.puntatore);
    const Bersaglio* sotto = esito.sotto ? &in_ordine[*esito.sotto] : nullptr;

    if (input.sopra) {
        if (in_posizionamento) esito.cursore = CursoreMappa::Mirino;
        // Runs after the crosshair is set, so the hand replaces it over pins, buttons and the
        // attribution. The search marker keeps the crosshair or the arrow.
        if (sotto && sotto->tipo != Bersaglio::Tipo::Segnaposto) esito.cursore = CursoreMappa::Mano;
    }

    if (input.clic_primario) {
        if (!sotto) {
            // The bare map: only placement does something with it.
            if (input.puntatore && in_posizionamento) {
                const auto [lon, lat] = deproietta(*input.puntatore);
                // Nessuno is already excluded here, so whatever is not a move of an existing pin
                // is the placing of a new job.
                if (const auto* s = std::get_if<posizionamento::Spostamento>(&posizionamento))
                    esito.azioni.push_back(azione::SpostaPin{lon, lat, s->id});
                else
                    esito.azioni.push_back(azione::NuovoLavoroQui{lon, lat});
            }
        } else {
            switch (sotto->tipo) {
                case Bersaglio::Tipo::Segnaposto:
                    // Takes the marker's own coordinates, not the clicked point, so a click near
                    // its edge still gives the exact place.
                    if (segnaposto) esito.azioni.push_back(azione::NuovoLavoroQui{segnaposto->lon, segnaposto->lat});
                    break;
                case Bersaglio::Tipo::Pin:
                    // During placement a click on a pin is swallowed: it neither opens the folder
                    // nor places anything.
                    if (!in_posizionamento) esito.azioni.push_back(azione::ApriCartella{sotto->id});
                    break;
                case Bersaglio::Tipo::Bottone:
                    esito.azioni.push_back(azione_bottone(sotto->id));
                    break;
                case Bersaglio::Tipo::Attribuzione:
                    esito.apri_attribuzione = true;
                    break;
            }
        }
    }

    if (input.clic_secondario) {
        if (!sotto) {
            // The point is remembered before the menu's first frame reads it.
            if (input.puntatore)
                esito.nuovo_punto_menu = std::optional<std::pair<double, double>>(deproietta(*input.puntatore));
            else
                esito.nuovo_punto_menu = std::optional<std::pair<double, double>>();
            // The menu opens even when the pointer is unknown; the empty inner value set above
            // then replaces any older point, so the menu cannot show stale coordinates.
            esito.apri_menu_mappa = true;
        } else if (sotto->tipo == Bersaglio::Tipo::Pin) {
            // A secondary click on the marker, a button or the attribution matches neither branch
            // and does nothing.
            esito.apri_menu_pin = sotto->id;
        }
    }
    return esito;
}

// Colour and symbol fall back separately: a job with its own colour but no symbol of its own still
// takes the category's symbol. With neither source the pin is black and has no symbol.
AspettoPin aspetto_pin(const Lavoro& lavoro, const Archivio& archivio) {
    const Categoria* categoria = archivio.categoria(lavoro.categoria);
    AspettoPin aspetto;
    if (lavoro.colore)
        aspetto.colore = *lavoro.colore;
    else if (categoria)
        aspetto.colore = categoria->colore;
    if (lavoro.simbolo)
        aspetto.simbolo = *lavoro.simbolo;  // an empty own symbol means none
    else if (categoria)
        aspetto.simbolo = categoria->simbolo;
    return aspetto;
}

bool dentro_ritaglio(ImVec2 punta, const RettangoloSchermo& mappa) {
    // A pin reaches up to 38 pixels above its tip by area_pin, so one with its tip 30 pixels below
    // the map still shows its head and must not be culled.
    constexpr float MARGINE = 40.0f;
    // Comparisons with NaN are false: such a tip lies outside.
    return punta.x >= mappa.min.x - MARGINE && punta.x <= mappa.max.x + MARGINE &&
           punta.y >= mappa.min.y - MARGINE && punta.y <= mappa.max.y + MARGINE;
}

RiquadroGeo riquadro_ritaglio(const Proiezione& proiezione, const RettangoloSchermo& mappa) {
    constexpr double MARGINE = 40.0;
    // Screen y grows downwards and latitude upwards, so the top left corner gives the largest
    // latitude and the smallest longitude.
    const PosizioneGeo alto_sinistra = proiezione.deproietta(Punto{mappa.min.x - MARGINE, mappa.min.y - MARGINE});
    const PosizioneGeo basso_destra = proiezione.deproietta(Punto{mappa.max.x + MARGINE, mappa.max.y + MARGINE});
    // A little slack for the rounding of the float screen coordinates.
    const double lon_slack = (basso_destra.lon - alto_sinistra.lon) * 1e-6;
    // Subtracted in this order to be positive, so that it widens the box: one 2 degrees high gains
    // 0.000002 degrees at each end.
    const double lat_slack = (alto_sinistra.lat - basso_destra.lat) * 1e-6;
    return {basso_destra.lat - lat_slack, alto_sinistra.lat + lat_slack, alto_sinistra.lon - lon_slack,
            basso_destra.lon + lon_slack};
}

bool RiquadroGeo::puo_contenere(double lat, double lon) const {
    // NaN fails every comparison: out, as the projection would put it.
    if (!(lon >= lon_min && lon <= lon_max)) return false;
    // Comes after the longitude test, so such a job must still lie between the box's longitudes.
    if (lat > LAT_MASSIMA || lat < -LAT_MASSIMA) return true;
    return lat >= lat_min && lat <= lat_max;
}

RettangoloSchermo area_pin(ImVec2 punta) {
    // Fits the normal pin with a symbol, whose head top is 2.4 · 11 + 11 = 37.4 pixels above the
    // tip. The box does not grow with a highlighted pin.
    return {ImVec2(punta.x - 13.0f, punta.y - 38.0f), ImVec2(punta.x + 13.0f, punta.y + 2.0f)};
}

bool etichetta_visibile(bool evidenziato, bool mostra_etichette, double zoom) {
    return evidenziato || (mostra_etichette && zoom >= 11.0);
}

RettangoloSchermo area_bottone(const RettangoloSchermo& mappa, std::size_t indice) {
    // 46 is the 14 pixel gap plus the 32 pixel side. Index 2 runs from 90 to 122 pixels below the
    // top, and a step of 38 leaves 6 pixels between buttons.
    const float sinistra = mappa.max.x - 46.0f;
    const float alto = mappa.min.y + 14.0f + 38.0f * static_cast<float>(indice);
    return {ImVec2(sinistra, alto), ImVec2(sinistra + 32.0f, alto + 32.0f)};
}

std::string suggerimento_posizionamento(const Posizionamento& posizionamento) {
    if (std::holds_alternative<posizionamento::Spostamento>(posizionamento))
        return "Clicca sulla mappa la nuova posizione del PIN  (Esc per annullare)";
    if (std::holds_alternative<posizionamento::NuovoLavoro>(posizionamento))
        return "Clicca sulla mappa dove si trova il lavoro  (Esc per annullare)";
    return {};
}

}  // namespace carvesta
