// The program window: its options and icon, the state built with fonts and
// style, and the frame that places the three panels and the windows around
// the bodies of pannelli.hpp and finestre_avviso.hpp.

#include "app/interfaccia/finestra_programma.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include <imgui.h>
#include <stb/stb_image.h>

#include "app/interfaccia/finestre_avviso.hpp"
#include "app/interfaccia/pannelli.hpp"
#include "app/interfaccia/servizi_gui.hpp"
#include "app/nucleo/archivi.hpp"
#include "model/percorsi.hpp"
#include "risorse_incorporate.hpp"
#include "app/interfaccia/menu_lavoro.hpp"
#include "app/interfaccia/pannello_mappa.hpp"
#include "anteprime/anteprime.hpp"
#include "anteprime/caricatore.hpp"
#include "app/interfaccia/texture_gl.hpp"
#include "map/livello_tile.hpp"
#include "ui/cornici.hpp"
#include "ui/widget.hpp"
#include "ui/modali.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"
#include "ui/widget.hpp"

namespace carvesta::interfaccia {

namespace {

// Thickness of the grip at the side panel's left edge, in points.
constexpr float PRESA_LATERALE = 6.0f;
// Room the settings window leaves below it, and its least height, in points.
constexpr float MARGINE_IMPOSTAZIONI = 70.0f;
constexpr float ALTEZZA_IMPOSTAZIONI_MINIMA = 300.0f;

// The separator line between a panel and the rest of the window, one pixel
// wide along the pixel row or column that starts at `da` (ImGui centres a
// line half a pixel in from the points it is given).
void linea_separatrice(ImVec2 da, ImVec2 a) {
    ImDrawList* pittore = ImGui::GetWindowDrawList();
    pittore->PushClipRectFullScreen();
    pittore->AddLine(da, a, stile::GRIGIO_BORDO, 1.0f);
    pittore->PopClipRect();
}

}  // namespace

Icona decodifica_icona(const unsigned char* dati, std::size_t dimensione) {
    Icona icona;
    if (!dati || dimensione == 0 || dimensione > static_cast<std::size_t>(INT_MAX)) return icona;
    int l = 0, a = 0, canali = 0;
    unsigned char* pixel = stbi_load_from_memory(dati, static_cast<int>(dimensione), &l, &a, &canali, 4);
    if (!pixel) return icona;
    if (l > 0 && a > 0) {
        icona.larghezza = l;
        icona.altezza = a;
        icona.rgba.assign(pixel, pixel + static_cast<std::size_t>(l) * a * 4);
    }
    stbi_image_free(pixel);
    return icona;
}

OpzioniFinestra opzioni_programma() {
    OpzioniFinestra o;
    o.titolo = std::string(NOME_PROGRAMMA);
    o.larghezza = 1280;
    o.altezza = 820;
    o.larghezza_minima = 800;
    o.altezza_minima = 500;
    const risorse::Risorsa png = risorse::icona_png();
    o.icona = decodifica_icona(png.dati, png.dimensione);
    return o;
}

FinestraProgramma::FinestraProgramma(Runner& runner, std::unique_ptr<App> app)
    : runner_(runner), app_(std::move(app)), scala_(runner.scala()), fabbrica_texture_(fabbrica_texture_gl()) {}

FinestraProgramma::~FinestraProgramma() = default;

void FinestraProgramma::fotogramma(const InputFotogramma& input) {
    if (input.scala != scala_) {
        scala_ = input.scala;
        stile::imposta_tema_chiaro(ImGui::GetStyle(), scala_);
    }
    esegui_fotogramma(*app_, *this, TastiFotogramma{input.pressioni_esc, input.pressioni_invio});
}

void FinestraProgramma::chiusura() { salva_vista_in_uscita(*app_); }

bool FinestraProgramma::in_movimento() const { return mappa_.in_movimento || ui::animazione_in_corso(); }


void FinestraProgramma::pannello_ricerca(App& app) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const float larghezza = vp->WorkSize.x;
    ui::OpzioniPannello o;
    o.posizione = vp->WorkPos;
    // As tall as its content, never below the least height.
    o.dimensione = ImVec2(larghezza, ALTEZZA_RICERCA_MINIMA * scala_);
    o.altezza_al_contenuto = true;
    o.margine = ImVec2(18.0f, 10.0f);
    ui::Pannello pannello("##pannello_ricerca", o);

    interfaccia::pannello_ricerca(app);

    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 dim = ImGui::GetWindowSize();
    altezza_ricerca_ = dim.y;
    // Along the panel's last row of pixels.
    const float fondo = std::floor(pos.y + dim.y) - 1.0f;
    linea_separatrice(ImVec2(pos.x, fondo), ImVec2(pos.x + dim.x, fondo));
}

void FinestraProgramma::pannello_laterale(CodaAzioni& coda, App& app) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const float massima = std::max(LARGHEZZA_LATERALE_MINIMA, vp->WorkSize.x / scala_);
    larghezza_laterale_ = std::clamp(larghezza_laterale_, LARGHEZZA_LATERALE_MINIMA, massima);
    const float larghezza = larghezza_laterale_ * scala_;
    const float alto = vp->WorkPos.y + altezza_ricerca_;
    const float altezza = std::max(0.0f, vp->WorkSize.y - altezza_ricerca_);

    ui::OpzioniPannello o;
    o.posizione = ImVec2(vp->WorkPos.x + vp->WorkSize.x - larghezza, alto);
    o.dimensione = ImVec2(larghezza, altezza);
    // Margins 30 left and right, 0 on top; the 14 below come from the body's
    // area ending short of the panel's bottom.
    o.margine = ImVec2(30.0f, 0.0f);
    ui::Pannello pannello("##pannello_laterale", o);

    const ImVec2 pos = ImGui::GetWindowPos();
    ImGui::BeginChild("##corpo_laterale", ImVec2(0.0f, -14.0f * scala_), false);
    interfaccia::pannello_laterale(coda, app);
    ImGui::EndChild();

    // The user drags the panel's left edge to resize it.
    ImGui::PushClipRect(pos, ImVec2(pos.x + larghezza, pos.y + altezza), false);
    ImGui::SetCursorScreenPos(pos);
    ImGui::InvisibleButton("##presa_laterale", ImVec2(PRESA_LATERALE * scala_, std::max(1.0f, altezza)));
    if (ImGui::IsItemHovered() || ImGui::IsItemActive()) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
    if (ImGui::IsItemActive()) larghezza_laterale_ -= ImGui::GetIO().MouseDelta.x / scala_;
    ImGui::PopClipRect();

    // Along the panel's first column of pixels.
    const float bordo = std::floor(pos.x);
    linea_separatrice(ImVec2(bordo, pos.y), ImVec2(bordo, pos.y + altezza));
}

void FinestraProgramma::pannello_mappa(CodaAzioni& coda, App& app) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const float alto = vp->WorkPos.y + altezza_ricerca_;
    const float larghezza = std::max(0.0f, vp->WorkSize.x - larghezza_laterale_ * scala_);
    const float altezza = std::max(0.0f, vp->WorkSize.y - altezza_ricerca_);

    ui::OpzioniPannello o;
    o.posizione = ImVec2(vp->WorkPos.x, alto);
    o.dimensione = ImVec2(larghezza, altezza);
    o.riempimento = stile::SFONDO_MAPPA;
    ui::Pannello pannello("##pannello_mappa", o);
    // Only the drawn layer downloads.
    LivelloTile* livello = app.livelli[static_cast<std::size_t>(app.impostazioni.sfondo)].get();
    std::optional<FonteLivello> fonte;
    if (livello) fonte.emplace(*livello, fabbrica_texture_);
    interfaccia::pannello_mappa(coda, app, mappa_, fonte ? &*fonte : nullptr,
                                [](const Lavoro& lavoro, CodaAzioni& azioni) { menu_contestuale_lavoro(lavoro, azioni); });
}

void FinestraProgramma::finestra_lavoro(App& app, RichiesteEditor& richieste) {
    ui::OpzioniFinestra o;
    o.titolo = app.form->nuovo ? "Nuovo lavoro" : "Modifica lavoro";
    // As tall as its content: it never scrolls.
    o.larghezza_minima = LARGHEZZA_EDITOR;
    ui::Finestra finestra("###finestra_lavoro", &richieste.aperta, o);
    if (!finestra) return;
    // This frame's copies: the body may not change them.
    DatiEditor dati;
    dati.base = app.impostazioni.archivio_base;
    dati.categorie.categorie = clona_categorie(app.archivio.categorie);
    dati.anteprime = app.cache_anteprime.get();
    dati.gui = app.servizi.gui;
    dati.cartella_esiste = [&app](const std::string& percorso) {
        return app.controllo_cartelle.esiste(app.servizi, percorso);
    };
    interfaccia::finestra_lavoro(*app.form, dati, richieste);
}

void FinestraProgramma::finestra_impostazioni(App& app, RichiesteImpostazioni& richieste) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const float altezza = std::max(vp->WorkSize.y / scala_ - MARGINE_IMPOSTAZIONI, ALTEZZA_IMPOSTAZIONI_MINIMA);
    ui::OpzioniFinestra o;
    o.titolo = "Impostazioni";
    o.dimensione = ImVec2(LARGHEZZA_IMPOSTAZIONI, altezza);
    ui::Finestra finestra("###finestra_impostazioni", &richieste.aperta, o);
    if (finestra) interfaccia::finestra_impostazioni(app, richieste);
}

void FinestraProgramma::finestra_elimina(const std::string& nome, SceltaEliminazione& scelta) {
    ui::Modale m("##finestra_elimina");
    interfaccia::finestra_elimina(nome, scelta);
}

void FinestraProgramma::finestra_avviso(const Avviso& avviso, RichiesteAvviso& richieste) {
    ui::Modale m("##finestra_avviso");
    interfaccia::finestra_avviso(avviso, richieste);
}

void FinestraProgramma::finestra_aggiornamento(const StatoAggiornamento& stato,
                                               RichiesteAggiornamento& richieste) {
    ui::Modale m("##finestra_aggiornamento");
    interfaccia::finestra_aggiornamento(stato, richieste);
}

std::unique_ptr<FinestraProgramma> crea_programma(Runner& runner, const ConfigurazioneProgramma& configurazione) {
    // Fonts: Karla regular and bold with the symbol fonts merged in.
    ui::prepara_caratteri(runner.scala());
    // The light look whatever the system's theme: ImGui has one style,
    // and it is the light one.
    stile::imposta_tema_chiaro(ImGui::GetStyle(), runner.scala());

    PezziAvvio pezzi;
    pezzi.servizi = servizi_programma(runner.sveglia(), runner.comandi());
    pezzi.crea_livelli = [&configurazione](const ManigliaGui& gui, const std::shared_ptr<Compiti>& compiti) {
        return crea_livelli(gui, compiti, configurazione.livelli, configurazione.file_ca);
    };
    pezzi.crea_anteprime = [](const std::shared_ptr<Compiti>& compiti) {
        return std::make_shared<Anteprime>(&carica_immagine_anteprima, fabbrica_texture_gl(), ChiavePercorso{}, 0,
                                           compiti);
    };
    return std::make_unique<FinestraProgramma>(runner, crea_app(std::move(pezzi)));
}

}  // namespace carvesta::interfaccia
