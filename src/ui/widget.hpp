#pragma once
// Labels, buttons, check boxes, radio buttons, combo boxes, list entries,
// text fields, the spinner and tooltips built on the text layer (testo_ui.hpp):
// every text of the program goes through them, so sizes, colours, weight
// and letter spacing are set in one place.
//
// Each widget is one ImGui item: it can be followed by ImGui::SameLine,
// ImGui::IsItemHovered or `suggerimento`, and its id comes from its text
// within the current ImGui id scope (ImGui::PushID to tell apart two
// buttons with the same text in one window).
//
// Usage:
//   if (pulsante_primario("Salva").cliccato) ...;
//   ImGui::SameLine();
//   if (pulsante(testo_formattato("Annulla", 11.5f, stile::NERO, false, 1.2f)).cliccato) ...;
//   etichetta_secondaria("Nessuna immagine");
//   riga_fissa(250, [&] { return campo_testo("##nome", voce.nome); });

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <imgui.h>

#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"

namespace carvesta::ui {

// The five states of a widget and their looks.
enum class StatoWidget {
    NonInterattivo,  // labels, separators, frames
    Inattivo,        // interactive widget at rest
    Sopra,           // hovered
    Attivo,          // pressed or dragged
    Aperto,          // an open combo box or menu button
};
struct ColoriWidget {
    ImU32 riempimento;         // widgets that always have a background
    ImU32 riempimento_debole;  // optional backgrounds, such as buttons
    ImU32 bordo;
    float spessore_bordo;
    ImU32 testo;
};
ColoriWidget colori_widget(StatoWidget stato);

// What a widget did in this frame. The rectangle is in screen pixels.
struct Risposta {
    bool cliccato = false;             // primary click, or activation from the keyboard
    bool cliccato_secondario = false;  // secondary click
    bool doppio_clic = false;
    bool sopra = false;                // hovered
    bool premuto = false;              // held down
    bool cambiato = false;             // text fields: the text changed
    bool invio = false;                // text fields: Enter pressed in the field
    bool fuoco_perso = false;          // text fields: the field let go of the keyboard
    ImVec2 min{0.0f, 0.0f};
    ImVec2 max{0.0f, 0.0f};
    ImVec2 dimensione() const { return ImVec2(max.x - min.x, max.y - min.y); }
};

// Label wrapping: rows break at the width left in the current line
// (A_CAPO_DISPONIBILE), at a given width in pixels, or never.
inline constexpr float A_CAPO_DISPONIBILE = -1.0f;

// A label of styled text.
Risposta etichetta(const TestoFormattato& testo, float a_capo = A_CAPO_DISPONIBILE);
// A plain label in the body style (14, near-black, regular, no spacing).
Risposta etichetta(std::string_view testo, float a_capo = A_CAPO_DISPONIBILE);
// A warning label: orange, body size.
Risposta etichetta_attenzione(std::string_view testo);
// A secondary label: 12.5, grey.
inline constexpr float DIMENSIONE_SECONDARIA = 12.5f;
Risposta etichetta_secondaria(std::string_view testo);

struct OpzioniPulsante {
    std::optional<ImU32> riempimento;  // fill in every state (primary buttons)
    std::optional<ImU32> bordo;        // outline in every state
    bool cornice = true;    // false: fill and outline only while hovered or pressed (menu entries)
    bool abilitato = true;  // false: drawn faded, senses nothing
    bool aperto = false;    // the open look (a combo box or menu showing its list)
    float larghezza_minima = 0.0f;  // points; 0 = fit the text
    // Points; none = the standard widget height (a small button gives 0).
    std::optional<float> altezza_minima;
    // Padding in points; none = 12 × 5.
    std::optional<ImVec2> margine;
    bool testo_a_sinistra = false;  // menu entries; else the text is centred
};
// A button: padding 12 × 5, at least the standard widget height, looks by
// state (white at rest, light grey hovered, near-black with white text
// pressed).
Risposta pulsante(const TestoFormattato& testo, const OpzioniPulsante& opzioni = {});
// A button in the button style (13, near-black, regular, no spacing).
Risposta pulsante(std::string_view testo, const OpzioniPulsante& opzioni = {});
// The primary button: 11.5 bold white with spacing 1.2 on near-black.
Risposta pulsante_primario(std::string_view testo, OpzioniPulsante opzioni = {});
// The size in pixels `pulsante` gives that text with those options, for
// rows laid out before their buttons.
ImVec2 dimensione_pulsante(const TestoFormattato& testo, const OpzioniPulsante& opzioni = {});
// A small button: padding 4 × 0, no least height.
OpzioniPulsante pulsante_piccolo();

// A clickable area of `dimensione` pixels at the cursor, drawing nothing.
// `doppio_clic` is reported on the release that completes a double click
// (ImGui itself counts it on the press), together with `cliccato`.
Risposta area_cliccabile(const char* id, ImVec2 dimensione);

// A label that senses clicks (pointer or keyboard).
Risposta etichetta_cliccabile(const TestoFormattato& testo);

// An entry of a list (combo boxes, menus, pickers): a button whose text
// stands on the left, the selected one highlighted in the selection fill,
// the others framed only while hovered or pressed. `larghezza` in points:
// 0 fits the text, A_TUTTA_LARGHEZZA takes the width left in the line.
inline constexpr float A_TUTTA_LARGHEZZA = -1.0f;
OpzioniPulsante opzioni_voce(bool selezionata, float larghezza = A_TUTTA_LARGHEZZA);
Risposta voce_selezionabile(const TestoFormattato& testo, bool selezionata, float larghezza = A_TUTTA_LARGHEZZA);
Risposta voce_selezionabile(std::string_view testo, bool selezionata, float larghezza = A_TUTTA_LARGHEZZA);

// The size in pixels of a check box or radio button with that text.
ImVec2 dimensione_casella(const TestoFormattato& testo);

// A check box bound to `valore`, with its text after the box: a click
// (pointer or keyboard) on either flips `valore` and reports `cliccato` and
// `cambiato`. The box takes the looks by state (the fill, 238 at rest; the
// border, near-black while hovered; the check mark in the foreground
// colour); the text keeps its own colour.
Risposta casella_spunta(const TestoFormattato& testo, bool& valore);
// The same with a text in the button style.
Risposta casella_spunta(std::string_view testo, bool& valore);

// A radio button, drawn chosen when `scelto`, with its text after the
// circle (none for an empty text); the caller changes the choice when it
// reports `cliccato`. Looks as the check box.
Risposta pulsante_radio(const TestoFormattato& testo, bool scelto);
Risposta pulsante_radio(std::string_view testo, bool scelto);

struct OpzioniCombo {
    float larghezza = 0.0f;        // points; 0 = the width left in the line
    float larghezza_lista = 0.0f;  // the list's least width, points; never below the box's
};
// A combo box: a frame showing `mostrato` (cut with "…" when too long) with
// an arrow at its right end, and the list that a click on it opens below,
// with the pop-up margin and the windows' shadow. The frame takes the looks
// by state, the open one while its list shows. Every frame:
//
//   ui::Combo combo("sfondo", nome_sfondo, {210.0f});
//   if (combo) {
//       ... entries; on a choice: combo.chiudi();
//   }
//
// The id is the combo box's within the current ImGui id scope; it shows no
// label of its own.
class Combo {
public:
    Combo(const char* id, const TestoFormattato& mostrato, const OpzioniCombo& opzioni = {});
    Combo(const char* id, std::string_view mostrato, const OpzioniCombo& opzioni = {});
    ~Combo();
    Combo(const Combo&) = delete;
    Combo& operator=(const Combo&) = delete;

    // The list is open and its entries go here.
    explicit operator bool() const { return aperta_; }
    // The frame's own response (hover, clicks, rectangle).
    const Risposta& risposta() const { return risposta_; }
    // Closes the list after this frame; call it from inside the list.
    void chiudi();

private:
    Risposta risposta_;
    bool aperta_ = false;
};

// Adds `widget` in an area of exactly `larghezza` × 22 points (a text field
// fills it) and returns the widget's response.
Risposta riga_fissa(float larghezza, const std::function<Risposta()>& widget);

struct OpzioniCampo {
    std::string_view suggerimento;   // hint shown while the field is empty
    std::size_t massimo_caratteri = 0;  // 0 = no limit; counted in characters, not bytes
    float larghezza = 0.0f;          // points; 0 = the width left in the line
    bool multiriga = false;
    float altezza = 0.0f;            // points, multi-line fields; 0 = four rows
    bool solo_lettura = false;
    std::optional<ImVec2> margine;   // inner margin in points; none = the style's
    // Leading and trailing white space goes at every change, while typing
    // too, before the character limit counts.
    bool taglia_spazi = false;
};
// A text field bound to `testo`, which keeps every character as typed
// (symbols above U+FFFF included); changes are written at once.
Risposta campo_testo(const char* id, std::string& testo, const OpzioniCampo& opzioni = {});

// The height in pixels of a single-line field with that inner margin
// (points; none = the style's).
float altezza_campo(std::optional<ImVec2> margine = std::nullopt);

// The toolkit's spinner: an arc turning once a second, `dimensione` points
// across (0: the default). While one is drawn, `animazione_in_corso` says
// frames must go on.
inline constexpr float DIMENSIONE_SPINNER = 18.0f;
void spinner(float dimensione = 0.0f);
// A spinner was drawn in the last frame laid out.
bool animazione_in_corso();

// A tooltip with `testo` while the last item is hovered (a tooltip frame of
// cornici.hpp: pop-up margin and shadow).
void suggerimento(std::string_view testo);

// An empty space of `punti` points below the last item, on top of the usual
// spacing between items.
void spazio(float punti);

// Makes the current window's content at least `punti` points wide from the
// current position; a window as wide as its content grows to it.
void larghezza_minima(float punti);

}  // namespace carvesta::ui
