// The job list's jobs in display order and its rows.

#include "app/interfaccia/elenco_lavori.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <imgui.h>

#include "app/interfaccia/menu_lavoro.hpp"
#include "app/nucleo/archivi.hpp"
#include "map/ui/regole_livello.hpp"
#include "model/nomi.hpp"
#include "model/testo.hpp"
#include "ui/cornici.hpp"
#include "ui/righe.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"
#include "ui/widget.hpp"

namespace carvesta::interfaccia {

namespace {

constexpr float DIMENSIONE_TESTO = 12.0f;
constexpr float SPAZIATURA_NOME = 1.5f;
constexpr float LATO_PUNTO = 8.0f;
constexpr float ALTO_PUNTO = 5.0f;
constexpr float RIENTRO_TESTO = 16.0f;
constexpr float ALTO_NOME = 2.0f;
constexpr float ALTO_CLIENTE = 18.0f;
// The text lines end this far short of the row's right end.
constexpr float MARGINE_TESTO = 18.0f;

float altezza_riga_di(const Lavoro& lavoro) {
    return lavoro.cliente.empty() ? ALTEZZA_RIGA : ALTEZZA_RIGA_CLIENTE;
}

ImU32 colore_nome(bool selezionato, bool sopra) {
    return selezionato || sopra ? stile::NERO : stile::GRIGIO_SPENTO;
}

void riga(const Lavoro& lavoro, const Archivio& archivio, bool selezionato, float larghezza, CodaAzioni& azioni) {
    const float scala = ui::scala_testo();
    // Job ids tell the rows apart (and keep a row's menu on its job while
    // the list changes under it).
    const char* id = reinterpret_cast<const char*>(&lavoro.id);
    ImGui::PushID(id, id + sizeof lavoro.id);
    const ui::Risposta r = ui::area_cliccabile("##riga", ImVec2(larghezza, altezza_riga_di(lavoro) * scala));
    if (r.doppio_clic)
        azioni.push_back(azione::ApriCartella{lavoro.id});
    else if (r.cliccato)
        azioni.push_back(azione::Seleziona{lavoro.id, true});
    if (ui::MenuContestuale menu("##menu_lavoro"); menu) menu_contestuale_lavoro(lavoro, azioni);
    if (r.sopra) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ui::suggerimento(AIUTO_RIGA);
    }
    ImGui::PopID();

    ImDrawList* pittore = ImGui::GetWindowDrawList();
    const ImVec2 o = r.min;
    const ImVec2 punto(o.x, o.y + ALTO_PUNTO * scala);
    pittore->AddRectFilled(punto, ImVec2(punto.x + LATO_PUNTO * scala, punto.y + LATO_PUNTO * scala),
                           stile::rgb(aspetto_pin(lavoro, archivio).colore));
    const float testo = std::max(0.0f, larghezza - MARGINE_TESTO * scala);
    const ui::TestoFormattato nome = ui::testo_formattato(nome_visualizzato(lavoro), DIMENSIONE_TESTO,
                                                          colore_nome(selezionato, r.sopra), selezionato,
                                                          SPAZIATURA_NOME);
    ui::disegna(pittore, ImVec2(o.x + RIENTRO_TESTO * scala, o.y + ALTO_NOME * scala), ui::disponi_troncato(nome, testo));
    if (!lavoro.cliente.empty()) {
        const ui::TestoFormattato cliente =
            ui::testo_formattato(lavoro.cliente, DIMENSIONE_TESTO, stile::GRIGIO_DIDASCALIA, false, 0.0f);
        ui::disegna(pittore, ImVec2(o.x + RIENTRO_TESTO * scala, o.y + ALTO_CLIENTE * scala),
                    ui::disponi_troncato(cliente, testo));
    }
}

// Appends the text lower-cased: ASCII in place, the rest through minuscolo.
void aggiungi_minuscolo(std::string& uscita, std::string_view testo) {
    if (std::any_of(testo.begin(), testo.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        uscita += minuscolo(testo);
        return;
    }
    const std::size_t inizio = uscita.size();
    uscita.resize(inizio + testo.size());
    for (std::size_t i = 0; i < testo.size(); ++i) {
        const char c = testo[i];
        uscita[inizio + i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
}

// A key's first eight bytes as one number that orders as they do (missing
// bytes as zeros): most comparisons end there.
std::uint64_t prefisso(std::string_view chiave) {
    std::uint64_t p = 0;
    for (std::size_t i = 0; i < 8; ++i)
        p = (p << 8) | (i < chiave.size() ? static_cast<unsigned char>(chiave[i]) : 0u);
    return p;
}

}  // namespace

std::string chiave_elenco(const Lavoro& lavoro) {
    // chiave_ordinamento lower-cases the whole display name, whose en dash
    // sends every numbered job down the slow path of non-ASCII text. The
    // number and the name lower-case alone to the same bytes: the space and
    // dash between them are neither cased nor case-ignorable, so no
    // context-dependent mapping (the final sigma) reaches across them.
    const std::string_view numero = taglia(lavoro.numero);
    std::string chiave;
    chiave.reserve(numero.size() + 5 + lavoro.nome.size());
    if (!numero.empty()) {
        aggiungi_minuscolo(chiave, numero);
        chiave += " \u2013 ";
    }
    aggiungi_minuscolo(chiave, lavoro.nome);
    return chiave;
}

std::vector<const Lavoro*> lavori_visibili(const App& app) {
    std::vector<const Lavoro*> visibili;
    std::vector<std::string> chiavi;
    visibili.reserve(app.archivio.lavori.size());
    chiavi.reserve(app.archivio.lavori.size());
    for (const Lavoro& lavoro : app.archivio.lavori) {
        if (!lavoro_visibile(app, lavoro)) continue;
        visibili.push_back(&lavoro);
        chiavi.push_back(chiave_elenco(lavoro));
    }
    struct Voce {
        std::uint64_t prefisso;
        std::size_t indice;
    };
    std::vector<Voce> ordine;
    ordine.reserve(visibili.size());
    for (std::size_t i = 0; i < visibili.size(); ++i) ordine.push_back({prefisso(chiavi[i]), i});
    // Equal prefixes fall back to the whole keys; std::string compares its
    // chars as unsigned bytes, as confronta_lavori.
    std::stable_sort(ordine.begin(), ordine.end(), [&](const Voce& a, const Voce& b) {
        if (a.prefisso != b.prefisso) return a.prefisso < b.prefisso;
        return chiavi[a.indice] < chiavi[b.indice];
    });
    std::vector<const Lavoro*> ordinati;
    ordinati.reserve(ordine.size());
    for (const Voce& v : ordine) ordinati.push_back(visibili[v.indice]);
    return ordinati;
}

void righe_lavori(const std::vector<const Lavoro*>& lavori, const Archivio& archivio,
                  std::optional<std::uint64_t> selezionato, CodaAzioni& azioni) {
    if (lavori.empty()) {
        ui::etichetta(ui::testo_formattato(ELENCO_VUOTO, stile::TESTO_CORPO, stile::GRIGIO_DIDASCALIA, false, 0.0f));
        return;
    }
    const float scala = ui::scala_testo();
    const float larghezza = ImGui::GetContentRegionAvail().x;
    // Where ImGui would put each row after the one before: its height and
    // the item spacing (rounded down to a pixel as ImGui does), then the
    // room after the row.
    const float spaziatura = ImGui::GetStyle().ItemSpacing.y;
    std::vector<float> passi;
    passi.reserve(lavori.size());
    for (const Lavoro* l : lavori)
        passi.push_back(std::floor(altezza_riga_di(*l) * scala + spaziatura) + SPAZIO_DOPO_RIGA * scala);

    ui::ElencoRitagliato elenco(passi);
    for (std::size_t i = elenco.primo(); i < elenco.fine(); ++i) {
        elenco.vai(i);
        const Lavoro& lavoro = *lavori[i];
        riga(lavoro, archivio, selezionato && *selezionato == lavoro.id, larghezza, azioni);
    }
}

}  // namespace carvesta::interfaccia
