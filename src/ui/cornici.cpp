// Panels, the program's windows, tooltips and the shadow they share with
// modal dialogs and drop-down lists.

#include "ui/cornici.hpp"

#include <algorithm>

#include <cfloat>
#include <cmath>

#include <imgui.h>

#include "ui/testo_ui.hpp"

namespace carvesta::ui {

namespace {

// The blur is drawn as this many rounded layers growing outwards.
constexpr int OMBRA_STRATI = 8;

// Without NoBringToFrontOnFocus, a click on a panel would raise it above the program's windows.
constexpr ImGuiWindowFlags PANNELLO = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                      ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                      ImGuiWindowFlags_NoSavedSettings |
                                      ImGuiWindowFlags_NoBringToFrontOnFocus |
                                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;

constexpr ImGuiWindowFlags FINESTRA = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                      ImGuiWindowFlags_NoSavedSettings;
// A window as large as its content: it scrolls only when the program's
// window is too low to hold it, so its last rows ("Salva") stay reachable.
constexpr ImGuiWindowFlags AL_CONTENUTO = ImGuiWindowFlags_AlwaysAutoResize;
// Room kept free above and below such a window, in points.
constexpr float MARGINE_VERTICALE = 10.0f;

constexpr float DIMENSIONE_TITOLO = 14.0f;
constexpr float SPAZIATURA_TITOLO = 1.0f;

// Paints the window's title in the headings' style over its title bar.
void titolo_finestra(std::string_view titolo) {
    const Disposizione d =
        disponi(testo_formattato(titolo, DIMENSIONE_TITOLO, stile::NERO, true, SPAZIATURA_TITOLO));
    const ImGuiStyle& s = ImGui::GetStyle();
    const ImVec2 pos = ImGui::GetWindowPos();
    const float barra = ImGui::GetFrameHeight();
    ImDrawList* pittore = ImGui::GetWindowDrawList();
    // After Begin the draw list is clipped to the window's body, which would cut off anything
    // painted on the title bar.
    pittore->PushClipRectFullScreen();
    disegna(pittore, ImVec2(pos.x + s.FramePadding.x, pos.y + (barra - d.dimensione.y) * 0.5f), d);
    pittore->PopClipRect();
}

}  // namespace

// Stacks translucent rounded rectangles, shifted down by the offset, and clips them to four strips
// around the rectangle. The strips do not overlap: the corners belong to the upper and lower ones,
// so no spot is painted twice by the same layer.
void ombra(ImDrawList* pittore, ImVec2 min, ImVec2 max) {
    const float scala = scala_testo();
    const float scarto = stile::OMBRA_SCARTO * scala;
    const float sfocatura = stile::OMBRA_SFOCATURA * scala;
    const int alfa = static_cast<int>(std::lround(static_cast<float>(stile::OMBRA_ALFA) / OMBRA_STRATI));
    // The widest layer grows by half the blur, so strips this deep never cut the shadow short.
    const float fuori = sfocatura + scarto;
    // Above, below, left and right of the rectangle.
    const ImVec4 zone[] = {
        {min.x - fuori, min.y - fuori, max.x + fuori, min.y},
        {min.x - fuori, max.y, max.x + fuori, max.y + fuori},
        {min.x - fuori, min.y, min.x, max.y},
        {max.x, min.y, max.x + fuori, max.y},
    };
    for (const ImVec4& z : zone) {
        // False replaces the current clip rectangle instead of intersecting with it; the shadow
        // lies outside the window and would otherwise vanish.
        pittore->PushClipRect(ImVec2(z.x, z.y), ImVec2(z.z, z.w), false);
        for (int i = 0; i < OMBRA_STRATI; ++i) {
            // The growth shrinks from layer to layer: a blur of 16 pixels gives 8, 7, 6 and so on
            // down to 1. Near the edge more layers overlap, so the shadow is darkest there and
            // fades outwards.
            const float e = sfocatura * 0.5f * (1.0f - static_cast<float>(i) / OMBRA_STRATI);
            pittore->AddRectFilled(ImVec2(min.x - e, min.y + scarto - e), ImVec2(max.x + e, max.y + scarto + e),
                                   IM_COL32(0, 0, 0, alfa), e);
        }
        pittore->PopClipRect();
    }
}

void ombra_finestra() {
    const ImVec2 min = ImGui::GetWindowPos();
    const ImVec2 dim = ImGui::GetWindowSize();
    ombra(ImGui::GetWindowDrawList(), min, ImVec2(min.x + dim.x, min.y + dim.y));
}

Pannello::Pannello(const char* id, const OpzioniPannello& o) {
    const float scala = scala_testo();
    ImGuiWindowFlags flag = PANNELLO;
    ImGui::SetNextWindowPos(o.posizione);
    if (o.altezza_al_contenuto) {
        // Equal least and greatest widths fix the width, leaving only the height free to grow with
        // the content.
        ImGui::SetNextWindowSizeConstraints(o.dimensione, ImVec2(o.dimensione.x, FLT_MAX));
        flag |= ImGuiWindowFlags_AlwaysAutoResize;
    } else {
        ImGui::SetNextWindowSize(o.dimensione);
    }
    // Begin reads these values, so they are pushed before it and popped right after it; left on
    // the stack, they would also shape windows begun inside the body.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(o.margine.x * scala, o.margine.y * scala));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    // ImGui's default least size would enlarge a panel meant to be very low or narrow.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, o.riempimento);
    ImGui::Begin(id, nullptr, flag);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
}

// ImGui wants End after every Begin, whatever Begin returned.
Pannello::~Pannello() { ImGui::End(); }

Finestra::Finestra(const char* id, bool* aperta, const OpzioniFinestra& o) {
    const float scala = scala_testo();
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    // The pivot of one half puts the window's centre, not its corner, on the middle of the work
    // area. The condition applies it only on appearing, so the user can then drag the window.
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x * 0.5f, vp->WorkPos.y + vp->WorkSize.y * 0.5f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    ImGuiWindowFlags flag = FINESTRA;
    if (o.dimensione) {
        ImGui::SetNextWindowSize(ImVec2(o.dimensione->x * scala, o.dimensione->y * scala));
    } else {
        // A work area 700 pixels high at scale 1 leaves 680. The floor of 1 keeps the limit
        // positive when the area is smaller than the two margins.
        const float altezza_massima = std::max(vp->WorkSize.y - 2.0f * MARGINE_VERTICALE * scala, 1.0f);
        ImGui::SetNextWindowSizeConstraints(ImVec2(o.larghezza_minima * scala, 0.0f), ImVec2(FLT_MAX, altezza_massima));
        flag |= AL_CONTENUTO;
    }
    visibile_ = ImGui::Begin(id, aperta, flag);
    if (!visibile_) return;
    // After the program's window shrank, a window placed before keeps its
    // place: brought back inside, so its buttons stay in reach.
    const ImVec2 pos = ImGui::GetWindowPos(), dim = ImGui::GetWindowSize();
    // The furthest top left corner that still keeps the whole window inside: 800 pixels of width
    // and a window of 460 give 340, so one standing at 500 moves to 340.
    const ImVec2 massimo(vp->WorkPos.x + vp->WorkSize.x - dim.x, vp->WorkPos.y + vp->WorkSize.y - dim.y);
    // The outer max wins when the window is larger than the work area, keeping its top left corner
    // in view rather than its bottom right.
    const ImVec2 dentro(std::max(vp->WorkPos.x, std::min(pos.x, massimo.x)), std::max(vp->WorkPos.y, std::min(pos.y, massimo.y)));
    if (dentro.x != pos.x || dentro.y != pos.y) ImGui::SetWindowPos(dentro);
    // Shadow and title read the window's position, so they come after any move.
    ombra_finestra();
    titolo_finestra(o.titolo);
}

// Runs End even when the object tested false, as Begin was called all the same.
Finestra::~Finestra() { ImGui::End(); }

Suggerimento::Suggerimento() {
    const float margine = stile::MARGINE_POPUP * scala_testo();
    // The padding must be in place when the tooltip window begins; popping it at once keeps it
    // from windows begun in the body.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(margine, margine));
    ImGui::BeginTooltip();
    ImGui::PopStyleVar();
    ombra_finestra();
}

Suggerimento::~Suggerimento() { ImGui::EndTooltip(); }

namespace {

constexpr ImGuiWindowFlags MENU =
    ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoSavedSettings;

// Begins the menu's pop-up with the pop-up margin; its shadow once it shows.
template <class Inizio>
bool inizia_menu(Inizio inizio) {
    const float margine = stile::MARGINE_POPUP * scala_testo();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(margine, margine));
    const bool aperto = inizio();
    // Popped whether or not the menu opened, so the style stack stays balanced.
    ImGui::PopStyleVar();
    if (aperto) ombra_finestra();
    return aperto;
}

}  // namespace

Menu::Menu(const char* id) : aperto_(inizia_menu([id] { return ImGui::BeginPopup(id, MENU); })) {}

// The tag selects this constructor, which checks the last item for the secondary click; build the
// object right after that item, before laying out another.
Menu::Menu(const char* id, DellUltimo)
    : aperto_(inizia_menu([id] { return ImGui::BeginPopupContextItem(id, ImGuiPopupFlags_MouseButtonRight); })) {}

// Unlike End, EndPopup may be called only when the matching begin returned true.
Menu::~Menu() {
    if (aperto_) ImGui::EndPopup();
}

void Menu::chiudi() {
    // CloseCurrentPopup acts on the pop-up being laid out, so a menu that is not open must not
    // reach it.
    if (aperto_) ImGui::CloseCurrentPopup();
}

}  // namespace carvesta::ui
