#include "app/interfaccia/fotogramma.hpp"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <utility>

#include <imgui.h>
#include <stb/stb_image.h>

#include "app/interfaccia/finestre_avviso.hpp"
#include "ui/modali.hpp"
#include "app/interfaccia/pannelli.hpp"
#include "app/interfaccia/servizi_gui.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"
#include "app/nucleo/archivi.hpp"
#include "model/percorsi.hpp"
#include "risorse_incorporate.hpp"

namespace carvesta::interfaccia {

namespace {

constexpr ImGuiWindowFlags PANNELLO = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                      ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                      ImGuiWindowFlags_NoSavedSettings |
                                      ImGuiWindowFlags_NoBringToFrontOnFocus |
                                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;

// Thickness of the grip at the side panel's left edge, in points.
constexpr float PRESA_LATERALE = 6.0f;
// Room the settings window leaves below it, and its least height, in points.
constexpr float MARGINE_IMPOSTAZIONI = 70.0f;
constexpr float ALTEZZA_IMPOSTAZIONI_MINIMA = 300.0f;

constexpr float DIMENSIONE_TITOLO_FINESTRA = 14.0f;
constexpr float SPAZIATURA_TITOLO_FINESTRA = 1.0f;

// The separator line between a panel and the rest of the window, one pixel
// wide along the pixel row or column that starts at `da` (ImGui centres a
// line half a pixel in from the points it is given).
void linea_separatrice(ImVec2 da, ImVec2 a) {
    ImDrawList* pittore = ImGui::GetWindowDrawList();
    pittore->PushClipRectFullScreen();
    pittore->AddLine(da, a, stile::GRIGIO_BORDO, 1.0f);
    pittore->PopClipRect();
}

// Paints a window's title in the program's heading style over the title
// bar, which ImGui leaves empty ("###id" titles).
void titolo_finestra(std::string_view titolo) {
    const ui::Disposizione d = ui::disponi(ui::testo_formattato(titolo, DIMENSIONE_TITOLO_FINESTRA, stile::NERO, true,
                                                    SPAZIATURA_TITOLO_FINESTRA));
    const ImGuiStyle& s = ImGui::GetStyle();
    const ImVec2 pos = ImGui::GetWindowPos();
    const float barra = ImGui::GetFrameHeight();
    ImDrawList* pittore = ImGui::GetWindowDrawList();
    pittore->PushClipRectFullScreen();
    ui::disegna(pittore, ImVec2(pos.x + s.FramePadding.x, pos.y + (barra - d.dimensione.y) * 0.5f), d);
    pittore->PopClipRect();
}

// A window of the program: centred when it appears, a close button, not
// collapsible, not resizable.
constexpr ImGuiWindowFlags FINESTRA = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                      ImGuiWindowFlags_NoSavedSettings;

// A window's shadow: 6 points down, blurred over 24, black at alpha 28 where
// it is darkest, drawn as layers growing outwards. It goes into the window's
// own draw list, so it lies over what is behind the window and under what
// is in front; it is clipped to the outside of the window, which it must not
// darken.
constexpr float OMBRA_SCARTO = 6.0f;
constexpr float OMBRA_SFOCATURA = 24.0f;
constexpr float OMBRA_ALFA = 28.0f;
constexpr int OMBRA_STRATI = 8;

void ombra_finestra(float scala) {
    const ImVec2 min = ImGui::GetWindowPos();
    const ImVec2 dim = ImGui::GetWindowSize();
    const ImVec2 max(min.x + dim.x, min.y + dim.y);
    const float scarto = OMBRA_SCARTO * scala;
    const float sfocatura = OMBRA_SFOCATURA * scala;
    const int alfa = static_cast<int>(std::lround(OMBRA_ALFA / OMBRA_STRATI));
    const float fuori = sfocatura + scarto;
    // Above, below, left and right of the window.
    const ImVec4 zone[] = {
        {min.x - fuori, min.y - fuori, max.x + fuori, min.y},
        {min.x - fuori, max.y, max.x + fuori, max.y + fuori},
        {min.x - fuori, min.y, min.x, max.y},
        {max.x, min.y, max.x + fuori, max.y},
    };
    ImDrawList* pittore = ImGui::GetWindowDrawList();
    for (const ImVec4& z : zone) {
        pittore->PushClipRect(ImVec2(z.x, z.y), ImVec2(z.z, z.w), false);
        for (int i = 0; i < OMBRA_STRATI; ++i) {
            const float e = sfocatura * 0.5f * (1.0f - static_cast<float>(i) / OMBRA_STRATI);
            pittore->AddRectFilled(ImVec2(min.x - e, min.y + scarto - e), ImVec2(max.x + e, max.y + scarto + e),
                                   IM_COL32(0, 0, 0, alfa), e);
        }
        pittore->PopClipRect();
    }
}

void centra_alla_comparsa() {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x * 0.5f, vp->WorkPos.y + vp->WorkSize.y * 0.5f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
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
    : runner_(runner), app_(std::move(app)), scala_(runner.scala()) {}

FinestraProgramma::~FinestraProgramma() = default;

void FinestraProgramma::fotogramma(const InputFotogramma& input) {
    if (input.scala != scala_) {
        scala_ = input.scala;
        stile::imposta_tema_chiaro(ImGui::GetStyle(), scala_);
    }
    esegui_fotogramma(*app_, *this, TastiFotogramma{input.pressioni_esc, input.pressioni_invio});
}

void FinestraProgramma::chiusura() { salva_vista_in_uscita(*app_); }

void FinestraProgramma::pannello_ricerca(App& app) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const float larghezza = vp->WorkSize.x;
    ImGui::SetNextWindowPos(vp->WorkPos);
    // As tall as its content, never below the least height.
    ImGui::SetNextWindowSizeConstraints(ImVec2(larghezza, ALTEZZA_RICERCA_MINIMA * scala_),
                                        ImVec2(larghezza, FLT_MAX));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(18.0f * scala_, 10.0f * scala_));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, stile::BIANCO);
    ImGui::Begin("##pannello_ricerca", nullptr, PANNELLO | ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);

    interfaccia::pannello_ricerca(app);

    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 dim = ImGui::GetWindowSize();
    altezza_ricerca_ = dim.y;
    // Along the panel's last row of pixels.
    const float fondo = std::floor(pos.y + dim.y) - 1.0f;
    linea_separatrice(ImVec2(pos.x, fondo), ImVec2(pos.x + dim.x, fondo));
    ImGui::End();
}

void FinestraProgramma::pannello_laterale(CodaAzioni& coda, App& app) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const float massima = std::max(LARGHEZZA_LATERALE_MINIMA, vp->WorkSize.x / scala_);
    larghezza_laterale_ = std::clamp(larghezza_laterale_, LARGHEZZA_LATERALE_MINIMA, massima);
    const float larghezza = larghezza_laterale_ * scala_;
    const float alto = vp->WorkPos.y + altezza_ricerca_;
    const float altezza = std::max(0.0f, vp->WorkSize.y - altezza_ricerca_);

    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x - larghezza, alto));
    ImGui::SetNextWindowSize(ImVec2(larghezza, altezza));
    // Margins 30 left and right, 0 on top; the 14 below come from the body's
    // area ending short of the panel's bottom.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(30.0f * scala_, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, stile::BIANCO);
    ImGui::Begin("##pannello_laterale", nullptr, PANNELLO);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);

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
    ImGui::End();
}

void FinestraProgramma::pannello_mappa(CodaAzioni& coda, App& app) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const float alto = vp->WorkPos.y + altezza_ricerca_;
    const float larghezza = std::max(0.0f, vp->WorkSize.x - larghezza_laterale_ * scala_);
    const float altezza = std::max(0.0f, vp->WorkSize.y - altezza_ricerca_);

    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x, alto));
    ImGui::SetNextWindowSize(ImVec2(larghezza, altezza));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, stile::SFONDO_MAPPA);
    ImGui::Begin("##pannello_mappa", nullptr, PANNELLO);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
    interfaccia::pannello_mappa(coda, app);
    ImGui::End();
}

void FinestraProgramma::finestra_lavoro(App& app, RichiesteEditor& richieste) {
    centra_alla_comparsa();
    ImGui::SetNextWindowSizeConstraints(ImVec2(LARGHEZZA_EDITOR * scala_, 0.0f), ImVec2(FLT_MAX, FLT_MAX));
    // As tall as its content: it never scrolls.
    const bool aperta = ImGui::Begin("###finestra_lavoro", &richieste.aperta,
                                     FINESTRA | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoScrollbar |
                                         ImGuiWindowFlags_NoScrollWithMouse);
    if (aperta) {
        ombra_finestra(scala_);
        titolo_finestra(app.form->nuovo ? "Nuovo lavoro" : "Modifica lavoro");
        // This frame's copies: the body may not change them.
        const std::string base = app.impostazioni.archivio_base;
        const std::vector<Categoria> categorie = clona_categorie(app.archivio.categorie);
        interfaccia::finestra_lavoro(*app.form, base, categorie, app.cache_anteprime.get(), richieste);
    }
    ImGui::End();
}

void FinestraProgramma::finestra_impostazioni(App& app, RichiesteImpostazioni& richieste) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const float altezza = std::max(vp->WorkSize.y / scala_ - MARGINE_IMPOSTAZIONI, ALTEZZA_IMPOSTAZIONI_MINIMA);
    centra_alla_comparsa();
    ImGui::SetNextWindowSize(ImVec2(LARGHEZZA_IMPOSTAZIONI * scala_, altezza * scala_));
    if (ImGui::Begin("###finestra_impostazioni", &richieste.aperta, FINESTRA)) {
        ombra_finestra(scala_);
        titolo_finestra("Impostazioni");
        interfaccia::finestra_impostazioni(app, richieste);
    }
    ImGui::End();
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

std::unique_ptr<FinestraProgramma> crea_programma(Runner& runner) {
    // Fonts: Karla regular and bold with the symbol fonts merged in.
    ui::prepara_caratteri(runner.scala());
    // The light look whatever the system's theme: ImGui has one style,
    // and it is the light one.
    stile::imposta_tema_chiaro(ImGui::GetStyle(), runner.scala());

    PezziAvvio pezzi;
    pezzi.servizi = servizi_programma(runner.sveglia(), runner.comandi());
    return std::make_unique<FinestraProgramma>(runner, crea_app(std::move(pezzi)));
}

}  // namespace carvesta::interfaccia
