#pragma once
// The frames bodies are laid out in: panels that tile the program window,
// the program's windows with their title and shadow, tooltips, menus, and
// that one shadow, which the modal dialogs (modali.hpp) and the combo boxes'
// lists (widget.hpp) share.
//
// A frame is a scoped object: the constructor begins the ImGui window with
// its place, size, flags and style, the destructor ends it. Every frame,
// for as long as it shows:
//
//   {
//       ui::OpzioniPannello p;
//       p.posizione = ...; p.dimensione = ...;   // pixels, from the viewport
//       p.margine = ImVec2(30.0f, 0.0f);          // points
//       ui::Pannello pannello("##pannello_laterale", p);
//       ... body ...
//   }
//   {
//       ui::OpzioniFinestra o;
//       o.titolo = "Nuovo lavoro";
//       o.larghezza_minima = 460.0f;
//       ui::Finestra finestra("###finestra_lavoro", &aperta, o);
//       if (finestra) ... body ...
//   }
//
// Main thread, inside an ImGui frame.

#include <optional>
#include <string_view>

#include <imgui.h>

#include "ui/stile.hpp"

namespace carvesta::ui {

// The shadow of windows, pop-ups and tooltips around `min`..`max` (pixels),
// painted into `pittore` outside that rectangle only, so it darkens what
// lies behind the window and never the window itself.
void ombra(ImDrawList* pittore, ImVec2 min, ImVec2 max);
// The shadow of the current window, in its own draw list.
void ombra_finestra();

struct OpzioniPannello {
    ImVec2 posizione{0.0f, 0.0f};   // top left, pixels
    ImVec2 dimensione{0.0f, 0.0f};  // pixels
    // The height follows the content instead, never below dimensione.y.
    bool altezza_al_contenuto = false;
    ImVec2 margine{0.0f, 0.0f};     // inner margin, points
    ImU32 riempimento = stile::BIANCO;
};

// A panel: a window without title, border or scroll bar, at the place and
// size given every frame, behind every other window.
class Pannello {
public:
    Pannello(const char* id, const OpzioniPannello& opzioni);
    ~Pannello();
    Pannello(const Pannello&) = delete;
    Pannello& operator=(const Pannello&) = delete;
};

struct OpzioniFinestra {
    // Painted over the title bar in the window headings' style (14, bold,
    // near-black, spacing 1.0); give the window an id of the "###…" form,
    // so ImGui draws no title of its own.
    std::string_view titolo;
    // Without a fixed size the window is as large as its content, at least
    // this wide (points); it scrolls only when the program's window is too
    // low to hold it.
    float larghezza_minima = 0.0f;
    // A fixed size in points; a taller body scrolls.
    std::optional<ImVec2> dimensione;
};

// A window of the program: centred when it appears, a close button that
// clears `*aperta`, neither collapsible nor resizable, with its title and
// shadow. Test the object before laying out the body: it is false while
// ImGui skips the window.
class Finestra {
public:
    Finestra(const char* id, bool* aperta, const OpzioniFinestra& opzioni);
    ~Finestra();
    Finestra(const Finestra&) = delete;
    Finestra& operator=(const Finestra&) = delete;
    explicit operator bool() const { return visibile_; }

private:
    bool visibile_ = false;
};

// A tooltip by the pointer, with the pop-up margin and the windows' shadow;
// the body goes inside. Make one only while what it explains is hovered.
class Suggerimento {
public:
    Suggerimento();
    ~Suggerimento();
    Suggerimento(const Suggerimento&) = delete;
    Suggerimento& operator=(const Suggerimento&) = delete;
};

// A menu with the pop-up margin and the windows' shadow, at the pointer.
// Test it before laying out its entries; an entry chosen closes it with
// `chiudi`.
//
//   ui::pulsante(...);                              // or any item with an id
//   if (ui::MenuContestuale menu("##menu"); menu) { ... }   // opens on a secondary click on it
//
//   ImGui::OpenPopup("##menu_pin");                 // when the caller decides
//   if (ui::Menu menu("##menu_pin"); menu) { ... }
class Menu {
public:
    explicit Menu(const char* id);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;
    explicit operator bool() const { return aperto_; }
    // Closes the menu after this frame.
    void chiudi();

protected:
    struct DellUltimo {};
    Menu(const char* id, DellUltimo);

private:
    bool aperto_ = false;
};

// The context menu of the last item: a secondary click on it opens the menu.
class MenuContestuale : public Menu {
public:
    explicit MenuContestuale(const char* id) : Menu(id, DellUltimo{}) {}
};

}  // namespace carvesta::ui
