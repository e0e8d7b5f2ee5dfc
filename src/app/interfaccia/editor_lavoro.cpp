// The job editor's body: the form grid bound to the form's job, its red
// line, "Salva" and "Annulla".

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <imgui.h>

#include "anteprime/anteprime.hpp"
#include "anteprime/percorso_immagine.hpp"
#include "app/interfaccia/pannelli.hpp"
#include "map/ui/pin.hpp"
#include "map/ui/regole_livello.hpp"
#include "model/percorsi.hpp"
#include "model/testo.hpp"
#include "ui/campo_simbolo.hpp"
#include "ui/righe.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"
#include "ui/widget.hpp"

namespace carvesta::interfaccia {

namespace {

#ifdef _WIN32
constexpr const char* AIUTO_APRI = "Apri in Esplora risorse";
#else
constexpr const char* AIUTO_APRI = "Apri nel file manager";
#endif

// Spacings and areas are in points and take the text scale where they are used; the results are
// pixels.
constexpr float SPAZIO_COLONNE = 10.0f;
constexpr float SPAZIO_RIGHE = 8.0f;
constexpr ImU32 ROSSO_ERRORE = stile::rgb(200, 40, 40);
constexpr ImU32 VERDE_CARTELLA = stile::rgb(40, 140, 70);
constexpr ImU32 ARANCIO_CARTELLA = stile::rgb(200, 120, 0);
const ImVec2 AREA_PIN{34.0f, 40.0f};
constexpr float PUNTA_PIN = 2.0f;  // the pin's tip above the area's bottom
constexpr float SPAZIO_ASPETTO = 6.0f;
// The preview fits this box and is never enlarged.
constexpr float ANTEPRIMA_LARGA = 200.0f;
constexpr float ANTEPRIMA_ALTA = 150.0f;

// editor_lavoro picks these by index, so a label inserted in the middle shifts the ones after it.
// The widest one sets the width of the left column.
constexpr const char* ETICHETTE[] = {"N\u00b0 commessa", "Nome lavoro *", "Cliente", "Indirizzo", "Cartella",
                                     "Categoria",         "PIN",           "Note",    "Anteprima", "Posizione"};

// The same format measures the column and draws the labels. If the two differed, long labels could
// run into the controls.
ui::TestoFormattato etichetta_griglia(std::string_view testo) {
    return ui::testo_formattato(testo, 10.5f, stile::GRIGIO_DIDASCALIA, false, 1.2f);
}

ui::TestoFormattato testo_pulsante(std::string_view testo) {
    return ui::testo_formattato(testo, 11.5f, stile::NERO, false, 1.2f);
}

// A field of the grid: desired width in points, an optional hint.
ui::Risposta campo(const char* id, std::string& testo, float larghezza, std::string_view aiuto = {}) {
    ui::OpzioniCampo o;
    o.larghezza = larghezza;
    o.suggerimento = aiuto;
    return ui::campo_testo(id, testo, o);
}

// The grid: each row's label in the left column, its controls grouped in
// the right one; the label stands level with the first line of controls.
class Griglia {
public:
    // Measures the labels before any row is drawn, so all the controls share one left edge. The
    // cursor's position at this moment is the grid's origin.
    Griglia() {
        for (const char* e : ETICHETTE) colonna_ = std::max(colonna_, ui::misura(etichetta_griglia(e)).x);
        inizio_ = ImGui::GetCursorScreenPos();
        y_ = inizio_.y;
    }
    // finisci has already added the space for a next row, so it is taken off again: with the last
    // row ending at 100 and scale 1, `y_` is 108 and the cursor goes back to 100. The empty item
    // then makes ImGui count the grid's height and add its own spacing, which moving the cursor
    // alone would not do.
    ~Griglia() {
        // Below the last row, with the usual spacing.
        ImGui::SetCursorScreenPos(ImVec2(inizio_.x, y_ - SPAZIO_RIGHE * ui::scala_testo()));
        ImGui::Dummy(ImVec2(0.0f, 0.0f));
    }

    // Starts a row with this label (none for an empty one), centred on the
    // first line of controls, `prima_riga` pixels tall (0: a widget's).
    void inizia(const char* etichetta, float prima_riga = 0.0f) {
        const float scala = ui::scala_testo();
        // Starts from the row's top, so a row without a label does not inherit the bottom of the
        // label before it.
        fondo_etichetta_ = y_;
        if (etichetta) {
            const ui::TestoFormattato t = etichetta_griglia(etichetta);
            const float riga = prima_riga > 0.0f ? prima_riga : stile::ALTEZZA_WIDGET * scala;
            const float alto = std::floor((riga - ui::misura(t).y) * 0.5f);
            ImGui::SetCursorScreenPos(ImVec2(inizio_.x, y_ + std::max(0.0f, alto)));
            fondo_etichetta_ = ui::etichetta(t, ui::SENZA_A_CAPO).max.y;
        }
        ImGui::SetCursorScreenPos(ImVec2(inizio_.x + colonna_ + SPAZIO_COLONNE * scala, y_));
        // The group keeps later lines of controls in the right column and gives finisci one
        // rectangle for all of them. Each call needs its finisci before the next row starts.
        ImGui::BeginGroup();
    }
    void finisci() {
        ImGui::EndGroup();
        // After EndGroup the last item is the whole group. The row ends at the lower of controls
        // and label, and rounding down keeps the next one on a whole pixel: a bottom of 52.4 gives
        // 60 at scale 1.
        const float fondo = std::max(ImGui::GetItemRectMax().y, fondo_etichetta_);
        y_ = std::floor(fondo + SPAZIO_RIGHE * ui::scala_testo());
    }

private:
    float colonna_ = 0.0f;
    ImVec2 inizio_;
    float y_ = 0.0f;
    float fondo_etichetta_ = 0.0f;
};

// A grid row holding a field and what follows it, each item centred on
// the row.
class RigaCampo {
public:
    // The row's height must be known before its first item, so a sample button is measured along
    // with the field. The constructor draws the field, and what is called through `->` comes after
    // it.
    RigaCampo(const char* id, std::string& testo, float larghezza, std::string_view aiuto = {})
        : riga_(std::max(ui::altezza_campo(), ui::dimensione_pulsante(testo_pulsante("A")).y)) {
        ui::OpzioniCampo o;
        o.larghezza = larghezza;
        o.suggerimento = aiuto;
        riga_.campo(id, testo, o);
    }
    ui::Riga* operator->() { return &riga_; }

private:
    ui::Riga riga_;
};

void riga_indirizzo(Lavoro& lavoro, RichiesteEditor& richieste) {
    RigaCampo riga("##indirizzo", lavoro.indirizzo, 250.0f);
    if (richieste.cerca_in_corso) {
        // One search at a time: no second "Trova" until it answers.
        riga->spinner();
        return;
    }
    // The field has already been drawn, so the request carries the text as typed up to this frame.
    if (riga->pulsante(testo_pulsante("Trova")).cliccato) richieste.da_cercare = lavoro.indirizzo;
    ui::suggerimento("Posiziona il PIN su questo indirizzo");
}

void riga_cartella(Lavoro& lavoro, RichiesteEditor& richieste) {
    RigaCampo riga("##cartella", lavoro.cartella, 220.0f, "relativa all'archivio o assoluta");
    if (riga->pulsante(testo_pulsante("Sfoglia\u2026")).cliccato) richieste.scegli_cartella = true;
    if (riga->pulsante(testo_pulsante("Apri")).cliccato) richieste.apri_in_esplora = true;
    ui::suggerimento(AIUTO_APRI);
}

// "✔ path" in green when the folder is there, else "⚠ path" in orange,
// also while the first answer has not come.
void riga_cartella_risolta(const Lavoro& lavoro, const DatiEditor& dati) {
    const std::string percorso = cartella_lavoro(dati.base, lavoro.cartella);
    // The check is optional: without the callback the answer stays empty, and an empty answer is
    // shown like a folder that is not there.
    const std::optional<bool> esiste = dati.cartella_esiste ? dati.cartella_esiste(percorso) : std::nullopt;
    const bool c_e = esiste.value_or(false);
    const std::string testo = std::string(c_e ? "\u2714 " : "\u26A0 ") + percorso;
    ui::etichetta(ui::testo_formattato(testo, stile::TESTO_PICCOLO, c_e ? VERDE_CARTELLA : ARANCIO_CARTELLA, false,
                                       0.0f));
}

void riga_categoria(Lavoro& lavoro, const Archivio& categorie) {
    // Null when no category has the job's id. The combo then shows an empty text, and the job
    // keeps its id until the user picks an entry.
    const Categoria* mostrata = categorie.categoria(lavoro.categoria);
    const auto testo_di = [](const Categoria& c) {
        return ui::testo_formattato(c.nome, stile::TESTO_PULSANTE, stile::rgb(c.colore), false, 0.0f);
    };
    ui::OpzioniCombo o;
    o.larghezza = 200.0f;
    ui::Combo combo("categoria", mostrata ? testo_di(*mostrata) : ui::testo_formattato("", 13.0f, stile::NERO, false, 0.0f),
                    o);
    if (!combo) return;
    int n = 0;
    for (const Categoria& c : categorie.categorie) {
        // Ids come from the position, so two categories with the same name remain separate
        // entries.
        ImGui::PushID(n++);
        if (ui::voce_selezionabile(testo_di(c), c.id == lavoro.categoria).cliccato) {
            lavoro.categoria = c.id;
            // The loop goes on after a choice; leaving it here would skip the PopID below.
            combo.chiudi();
        }
        ImGui::PopID();
    }
}

ImVec4 in_float(const Rgb& c) { return ImVec4(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f); }

// The inverse of in_float: 120 becomes 0.4706 and comes back as 120. Clamping first keeps the
// rounded number between 0 and 255, so the cast to a byte cannot wrap.
Rgb da_float(const float c[3]) {
    Rgb r;
    for (int i = 0; i < 3; ++i) r[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
    return r;
}

// The own colour and own symbol rows beside the pin preview.
void righe_aspetto(Lavoro& lavoro, const Categoria* categoria) {
    // The tighter line spacing must last until the group is closed, then be popped, or it would
    // spread to the rest of the form.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing,
                        ImVec2(ImGui::GetStyle().ItemSpacing.x, SPAZIO_ASPETTO * ui::scala_testo()));
    // Without the group the second line would return to the left edge, under the pin, instead of
    // staying beside it.
    ImGui::BeginGroup();

    // The tick mirrors whether the job has its own colour. Ticking starts from the category's
    // colour, or from a grey when the category is not found; unticking discards the own colour, so
    // a later tick starts afresh.
    bool colore = lavoro.colore.has_value();
    if (ui::casella_spunta("Colore proprio", colore).cambiato) {
        if (colore)
            lavoro.colore = categoria ? categoria->colore : Rgb{120, 120, 120};
        else
            lavoro.colore.reset();
    }
    // Tested after the box has been handled, so the swatch appears or goes in the same frame as
    // the click.
    if (lavoro.colore) {
        ImGui::SameLine();
        const ImVec4 c = in_float(*lavoro.colore);
        float valori[3] = {c.x, c.y, c.z};
        if (ImGui::ColorEdit3("##colore_proprio", valori,
                              ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel | ImGuiColorEditFlags_NoAlpha))
            lavoro.colore = da_float(valori);
    }

    // Works as the colour does. Emptying the symbol's field does not untick the box: the job still
    // has a symbol of its own, an empty one.
    bool simbolo = lavoro.simbolo.has_value();
    if (ui::casella_spunta("Simbolo proprio", simbolo).cambiato) {
        if (simbolo)
            lavoro.simbolo = categoria ? categoria->simbolo : std::string();
        else
            lavoro.simbolo.reset();
    }
    if (lavoro.simbolo) {
        ImGui::SameLine();
        ui::campo_simbolo(*lavoro.simbolo, "simbolo_lavoro");
    }
    ui::spazio(12.0f);

    ImGui::EndGroup();
    ImGui::PopStyleVar();
}

void riga_pin(Lavoro& lavoro, const Archivio& categorie) {
    const float scala = ui::scala_testo();
    // An area that only senses hovering; the pin goes in once the rows
    // beside it have changed the job.
    ImGui::Dummy(ImVec2(AREA_PIN.x * scala, AREA_PIN.y * scala));
    // Read straight after the dummy, since the rows beside it replace the last item.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImGui::SameLine();
    righe_aspetto(lavoro, categorie.categoria(lavoro.categoria));
    // Computed after the rows, so the pin shows this frame's choices. At scale 1, an area from
    // (10, 100) to (44, 140) puts the tip at (27, 138).
    const AspettoPin aspetto = aspetto_pin(lavoro, categorie);
    disegna_pin(ImGui::GetWindowDrawList(), std::floor((min.x + max.x) * 0.5f), max.y - PUNTA_PIN * scala,
                stile::rgb(aspetto.colore), aspetto.simbolo, false);
}

void anteprima(const Lavoro& lavoro, const DatiEditor& dati) {
    const std::optional<std::string> percorso = percorso_immagine(dati.base, lavoro);
    // With no image path or no preview store nothing is drawn, not even the "Nessuna immagine"
    // text.
    if (!percorso || !dati.anteprime) return;
    // Called at every frame, so the spinner gives way to the picture or the text once the state
    // changes. A finished preview without a texture ends in the last branch.
    const StatoAnteprima& stato = richiedi_anteprima(*dati.anteprime, *percorso, dati.gui);
    if (std::holds_alternative<InCaricamento>(stato)) {
        ui::spinner();
    } else if (const auto* pronta = std::get_if<Pronta>(&stato); pronta && pronta->texture) {
        const float l = static_cast<float>(pronta->texture->larghezza());
        const float a = static_cast<float>(pronta->texture->altezza());
        // The smallest ratio wins: an 800 by 300 image gets min(1, 0.25, 0.5) and is shown at 200
        // by 75 points. The floor of 1 on each side prevents a division by zero. The text scale
        // comes after the fit, so the box grows with the interface.
        const float fattore = std::min({1.0f, ANTEPRIMA_LARGA / std::max(l, 1.0f), ANTEPRIMA_ALTA / std::max(a, 1.0f)});
        const float scala = ui::scala_testo();
        ImGui::Image(reinterpret_cast<ImTextureID>(pronta->texture->maniglia()),
                     ImVec2(l * fattore * scala, a * fattore * scala));
    } else {
        ui::etichetta_secondaria("Nessuna immagine");
    }
}

void riga_anteprima(Lavoro& lavoro, const DatiEditor& dati, RichiesteEditor& richieste) {
    {
        // The inner block ends the row before the preview goes below it. The preview then reads
        // the path as just typed or cleared.
        RigaCampo riga("##immagine", lavoro.immagine, 220.0f, "vuoto = anteprima.jpg nella cartella");
        if (riga->pulsante(testo_pulsante("Scegli\u2026")).cliccato) richieste.scegli_immagine = true;
        // The test is on the text as typed: one space shows the button.
        if (!lavoro.immagine.empty()) {
            ImGui::PushID("immagine");
            if (riga->pulsante(testo_pulsante("\u2716"), ui::pulsante_piccolo()).cliccato) lavoro.immagine.clear();
            ui::suggerimento("Togli immagine");
            ImGui::PopID();
        }
    }
    anteprima(lavoro, dati);
}

// The order of the rows matters beyond looks: the category is chosen before the pin's row looks it
// up, so the pin follows a new choice at once.
void editor_lavoro(Lavoro& lavoro, const DatiEditor& dati, RichiesteEditor& richieste) {
    Griglia g;
    g.inizia(ETICHETTE[0]);
    campo("##numero", lavoro.numero, 140.0f);
    g.finisci();
    g.inizia(ETICHETTE[1]);
    campo("##nome", lavoro.nome, 320.0f);
    g.finisci();
    g.inizia(ETICHETTE[2]);
    campo("##cliente", lavoro.cliente, 320.0f);
    g.finisci();
    g.inizia(ETICHETTE[3]);
    riga_indirizzo(lavoro, richieste);
    g.finisci();
    g.inizia(ETICHETTE[4]);
    riga_cartella(lavoro, richieste);
    g.finisci();
    // Tested after the folder's field, so this row comes and goes as the user types. It has no
    // label but keeps to the right column, under the field.
    if (!vuoto(lavoro.cartella)) {
        g.inizia(nullptr);
        riga_cartella_risolta(lavoro, dati);
        g.finisci();
    }
    g.inizia(ETICHETTE[5]);
    riga_categoria(lavoro, dati.categorie);
    g.finisci();
    g.inizia(ETICHETTE[6]);
    riga_pin(lavoro, dati.categorie);
    g.finisci();
    g.inizia(ETICHETTE[7]);
    {
        ui::OpzioniCampo o;
        o.larghezza = 320.0f;
        o.multiriga = true;
        // Three lines of text plus the padding above and below, in pixels, divided by the scale
        // because the field's options are in points. At scale 2, lines of 32 and padding of 8 make
        // 112 pixels, hence 56 points.
        o.altezza = (3.0f * ImGui::GetTextLineHeight() + 2.0f * ImGui::GetStyle().FramePadding.y) / ui::scala_testo();
        ui::campo_testo("##note", lavoro.note, o);
    }
    g.finisci();
    g.inizia(ETICHETTE[8]);
    riga_anteprima(lavoro, dati, richieste);
    g.finisci();
    char posizione[96];
    // The coordinates are shown but cannot be edited here. Five decimals are about a metre of
    // latitude: 45.123456 reads 45.12346.
    std::snprintf(posizione, sizeof posizione, "%.5f, %.5f", lavoro.lat, lavoro.lon);
    // The line is lower than a widget, so its own height is passed; otherwise the label would be
    // centred too low.
    g.inizia(ETICHETTE[9], ui::altezza_riga(ui::DIMENSIONE_SECONDARIA));
    ui::etichetta_secondaria(posizione);
    g.finisci();
}

}  // namespace

// The fields write into the form's job as the user types, before "Salva". Both buttons only set a
// flag, and nothing is validated or stored here; the red line repeats whatever error the form
// already holds.
void finestra_lavoro(FormLavoro& form, const DatiEditor& dati, RichiesteEditor& richieste) {
    editor_lavoro(form.lavoro, dati, richieste);
    if (form.errore) ui::etichetta(ui::testo_formattato(*form.errore, stile::TESTO_CORPO, ROSSO_ERRORE, false, 0.0f));
    ImGui::Separator();
    if (ui::pulsante_primario("Salva").cliccato) richieste.salva = true;
    ImGui::SameLine();
    if (ui::pulsante(testo_pulsante("Annulla")).cliccato) richieste.annulla = true;
}

}  // namespace carvesta::interfaccia
