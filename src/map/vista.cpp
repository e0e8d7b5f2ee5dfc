// Pan, wheel zoom and glide of the map view; clicks against drags.

#include "map/vista.hpp"

#include <algorithm>
#include <cmath>

namespace carvesta {

namespace {

double finito_o_zero(double v) { return std::isfinite(v) ? v : 0.0; }

bool punto_finito(const Punto& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The view's centre in world pixels at its zoom.
struct Centro {
    Punto mondo;
    double zoom;

    // The map's content moves by (dx, dy) on the screen.
    void sposta(double dx, double dy) {
        mondo.x -= dx;
        mondo.y -= dy;
    }
};

}  // namespace

PassoVista passo_vista(MemoriaMappa vista, const InputVista& input) {
    const MemoriaMappa prima = vista;
    if (!std::isfinite(vista.zoom)) vista.zoom = ZOOM_REGIONE;
    vista.zoom = std::clamp(vista.zoom, ZOOM_MINIMO, ZOOM_MASSIMO);
    if (!std::isfinite(vista.lat) || !std::isfinite(vista.lon)) vista = MemoriaMappa{.zoom = vista.zoom};

    const auto [lat, lon] = vista.centro();
    Centro c{proietta(lat, lon, vista.zoom), vista.zoom};
    bool centro_mosso = false;
    const double dt = std::clamp(finito_o_zero(input.dt), 0.0, PASSO_MASSIMO);

    // Wheel: the steps move the level the zoom eases to; the point under the
    // pointer stays under it all the way.
    if (vista.zoom_in_corso && vista.zoom_in_corso->lasciato != c.zoom) vista.zoom_in_corso.reset();
    const double scatti = finito_o_zero(input.rotella);
    if (scatti != 0.0) {
        const double base = vista.zoom_in_corso ? vista.zoom_in_corso->obiettivo : c.zoom;
        Punto scarto{0.0, 0.0};
        if (input.puntatore && punto_finito(*input.puntatore) && std::isfinite(input.larghezza) &&
            std::isfinite(input.altezza))
            scarto = {input.puntatore->x - input.larghezza / 2.0, input.puntatore->y - input.altezza / 2.0};
        const double obiettivo = std::clamp(base + scatti * ZOOM_PER_SCATTO, ZOOM_MINIMO, ZOOM_MASSIMO);
        if (obiettivo != c.zoom)
            vista.zoom_in_corso = ZoomInCorso{obiettivo, scarto.x, scarto.y, c.zoom};
        else
            vista.zoom_in_corso.reset();
    }
    if (vista.zoom_in_corso) {
        ZoomInCorso& z = *vista.zoom_in_corso;
        // Exponential easing, the same whatever the frame rate.
        double nuovo = z.obiettivo + (c.zoom - z.obiettivo) * std::exp(-VELOCITA_ZOOM * dt);
        const bool arrivato = std::abs(nuovo - z.obiettivo) < ZOOM_ARRIVATO;
        if (arrivato) nuovo = z.obiettivo;
        const double fattore = std::exp2(nuovo - c.zoom);
        c.mondo = {(c.mondo.x + z.ancora_x) * fattore - z.ancora_x, (c.mondo.y + z.ancora_y) * fattore - z.ancora_y};
        centro_mosso = centro_mosso || (nuovo != c.zoom && (z.ancora_x != 0.0 || z.ancora_y != 0.0));
        c.zoom = nuovo;
        if (arrivato)
            vista.zoom_in_corso.reset();
        else
            z.lasciato = nuovo;
    }

    if (input.trascinando) {
        if (vista.modo == ModoCentro::Planata) vista.velocita_x = vista.velocita_y = 0.0;
        vista.modo = ModoCentro::Esatto;
        const double dx = finito_o_zero(input.trascinamento.x);
        const double dy = finito_o_zero(input.trascinamento.y);
        c.sposta(dx, dy);
        centro_mosso = centro_mosso || dx != 0.0 || dy != 0.0;
        // The drag's recent speed, averaged over about 50 ms, for the glide.
        if (dt > 0.0) {
            const double peso = 1.0 - std::exp(-dt / 0.05);
            vista.velocita_x += (dx / dt - vista.velocita_x) * peso;
            vista.velocita_y += (dy / dt - vista.velocita_y) * peso;
        }
    }

    if (input.rilasciato && !input.trascinando) {
        const double v = std::hypot(vista.velocita_x, vista.velocita_y);
        if (v >= VELOCITA_MINIMA) {
            const double riduzione = std::min(1.0, VELOCITA_MASSIMA / v);
            vista.velocita_x *= riduzione;
            vista.velocita_y *= riduzione;
            vista.modo = ModoCentro::Planata;
        } else {
            vista.velocita_x = vista.velocita_y = 0.0;
        }
    } else if (vista.modo == ModoCentro::Planata && !input.trascinando) {
        // Exact for an exponential decay, so the glide ends at the same place
        // whatever the frame rate.
        const double smorzamento = std::exp(-ATTRITO_PLANATA * dt);
        const double percorso = (1.0 - smorzamento) / ATTRITO_PLANATA;
        c.sposta(vista.velocita_x * percorso, vista.velocita_y * percorso);
        centro_mosso = centro_mosso || dt > 0.0;
        vista.velocita_x *= smorzamento;
        vista.velocita_y *= smorzamento;
        if (std::hypot(vista.velocita_x, vista.velocita_y) < VELOCITA_MINIMA) {
            vista.modo = ModoCentro::Esatto;
            vista.velocita_x = vista.velocita_y = 0.0;
        }
    }

    vista.zoom = c.zoom;
    if (centro_mosso) {
        const double lato = dimensione_mondo(c.zoom);
        const auto pos = deproietta(std::clamp(c.mondo.x, 0.0, lato), std::clamp(c.mondo.y, 0.0, lato), c.zoom);
        vista.lat = pos.lat;
        vista.lon = pos.lon;
        if (vista.modo == ModoCentro::Libero) vista.modo = ModoCentro::Esatto;
    }

    PassoVista esito;
    esito.cambiata = vista.modo != prima.modo || vista.zoom != prima.zoom ||
                     (vista.modo != ModoCentro::Libero && (vista.lat != prima.lat || vista.lon != prima.lon));
    esito.in_movimento = vista.modo == ModoCentro::Planata || vista.zoom_in_corso.has_value();
    esito.vista = vista;
    return esito;
}

EsitoGesto GestoPrimario::passo(const EventoPuntatore& evento) {
    EsitoGesto esito;
    const bool posizione = evento.posizione && punto_finito(*evento.posizione);
    const bool pressione = evento.giu && !giu_prima_;
    giu_prima_ = evento.giu;
    if (!premuto_) {
        // Only a press that starts on the map: a button pressed elsewhere
        // and dragged onto it is no gesture of the map's.
        if (pressione && posizione && evento.sopra_mappa) {
            premuto_ = true;
            trascina_ = false;
            inizio_ = ultimo_ = *evento.posizione;
        }
        return esito;
    }
    if (!evento.giu) {
        premuto_ = false;
        if (trascina_) esito.rilasciato = true;
        else if (posizione) esito.clic = inizio_;
        return esito;
    }
    if (!posizione) return esito;
    const Punto p = *evento.posizione;
    if (!trascina_ && std::hypot(p.x - inizio_.x, p.y - inizio_.y) > soglia_) {
        // The drag pans from the press point, so the map stays under the pointer.
        trascina_ = true;
        ultimo_ = inizio_;
    }
    if (trascina_) {
        esito.trascinando = true;
        esito.trascinamento = {p.x - ultimo_.x, p.y - ultimo_.y};
        ultimo_ = p;
    }
    return esito;
}

}  // namespace carvesta
