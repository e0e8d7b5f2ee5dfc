// Labels, buttons, check boxes, radio buttons, combo boxes, text fields and
// tooltips drawn with the text layer.

#include "ui/widget.hpp"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <unordered_map>

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "model/testo.hpp"
#include "ui/cornici.hpp"
#include "ui/glifi.hpp"

namespace carvesta::ui {

namespace {

constexpr float ALTEZZA_RIGA_FISSA = 22.0f;
// Tooltips wrap their rows at this width, in points.
constexpr float LARGHEZZA_SUGGERIMENTO = 600.0f;

ImU32 con_alfa(ImU32 colore, float fattore) {
    const unsigned alfa = (colore >> IM_COL32_A_SHIFT) & 0xFF;
    const unsigned nuovo = static_cast<unsigned>(std::clamp(alfa * fattore, 0.0f, 255.0f) + 0.5f);
    return (colore & ~IM_COL32_A_MASK) | (nuovo << IM_COL32_A_SHIFT);
}

Risposta rettangolo_ultimo() {
    Risposta r;
    r.min = ImGui::GetItemRectMin();
    r.max = ImGui::GetItemRectMax();
    return r;
}

// The id of a fixed-size area: from the current id scope, told apart by
// its order when the same scope holds several in one frame.
ImGuiID id_riga_fissa(ImGuiWindow* finestra) {
    static ImGuiContext* contesto = nullptr;
    static int fotogramma = -1;
    static std::unordered_map<ImGuiID, int> contati;
    ImGuiContext& g = *GImGui;
    if (contesto != &g || fotogramma != g.FrameCount) {
        contesto = &g;
        fotogramma = g.FrameCount;
        contati.clear();
    }
    const ImGuiID base = finestra->GetID("##riga_fissa");
    const int n = contati[base]++;
    return n == 0 ? base : ImHashData(&n, sizeof n, base);
}

// The id of a widget named by its text; an empty text would hash to the
// window's own id, so it takes `se_vuoto`.
ImGuiID id_da_testo(ImGuiWindow* finestra, std::string_view testo, const char* se_vuoto) {
    return testo.empty() ? finestra->GetID(se_vuoto) : finestra->GetID(testo.data(), testo.data() + testo.size());
}

TestoFormattato testo_pulsante(std::string_view testo) {
    return testo_formattato(testo, stile::TESTO_PULSANTE, stile::NERO, false, 0.0f);
}

// Takes the room of an item `dim` pixels large at the cursor, whose text,
// `altezza_testo` pixels tall, stands in its vertical middle (so the texts
// of a row of items line up); its rectangle.
ImRect occupa(ImGuiWindow* finestra, ImVec2 dim, float altezza_testo) {
    const ImVec2 pos = finestra->DC.CursorPos;
    ImGui::ItemSize(dim, (dim.y - altezza_testo) * 0.5f);
    return ImRect(pos, ImVec2(pos.x + dim.x, pos.y + dim.y));
}

Risposta risposta_in(const ImRect& bb) {
    Risposta r;
    r.min = bb.Min;
    r.max = bb.Max;
    return r;
}

StatoWidget stato_di(bool aperto, bool premuto, bool sopra) {
    if (aperto) return StatoWidget::Aperto;
    if (premuto) return StatoWidget::Attivo;
    if (sopra) return StatoWidget::Sopra;
    return StatoWidget::Inattivo;
}

enum class Forma { Quadrata, Tonda };

// A box or circle before a text, one item as tall as the standard widget
// and clickable over its whole width: the looks by state on the box, the
// check mark or the dot in the foreground colour while `segno` is set. With
// `inverti` a click flips `segno` before it is drawn.
Risposta casella(const TestoFormattato& testo, const char* id_vuoto, Forma forma, bool& segno, bool inverti) {
    ImGuiWindow* finestra = ImGui::GetCurrentWindow();
    if (finestra->SkipItems) return {};
    const ImGuiStyle& s = ImGui::GetStyle();
    const float scala = scala_testo();
    const ImGuiID id = id_da_testo(finestra, testo.testo, id_vuoto);
    const float lato = stile::LATO_CASELLA * scala;
    const bool con_testo = !testo.testo.empty();
    const Disposizione d = disponi(testo);
    const ImVec2 dim = dimensione_casella(testo);
    const ImRect bb = occupa(finestra, dim, d.dimensione.y);
    const ImVec2 pos = bb.Min;

    Risposta r = risposta_in(bb);
    if (!ImGui::ItemAdd(bb, id)) return r;
    r.cliccato = ImGui::ButtonBehavior(bb, id, &r.sopra, &r.premuto);
    if (r.cliccato && inverti) {
        segno = !segno;
        r.cambiato = true;
        ImGui::MarkItemEdited(id);
    }

    const ColoriWidget colori = colori_widget(stato_di(false, r.premuto, r.sopra));
    const float alto = std::floor(pos.y + (dim.y - lato) * 0.5f);
    const ImRect scatola(ImVec2(pos.x, alto), ImVec2(pos.x + lato, alto + lato));
    const float bordo = colori.spessore_bordo * scala;
    ImDrawList* pittore = finestra->DrawList;
    if (forma == Forma::Quadrata) {
        pittore->AddRectFilled(scatola.Min, scatola.Max, colori.riempimento);
        pittore->AddRect(scatola.Min, scatola.Max, colori.bordo, 0.0f, 0, bordo);
        if (segno) {
            const float margine = std::max(1.0f, std::floor(lato / 6.0f));
            ImGui::RenderCheckMark(pittore, ImVec2(scatola.Min.x + margine, scatola.Min.y + margine), colori.testo,
                                   lato - 2.0f * margine);
        }
    } else {
        const ImVec2 centro = scatola.GetCenter();
        const float raggio = lato * 0.5f;
        pittore->AddCircleFilled(centro, raggio, colori.riempimento, 24);
        pittore->AddCircle(centro, raggio - bordo * 0.5f, colori.bordo, 24, bordo);
        if (segno) pittore->AddCircleFilled(centro, raggio - std::max(1.0f, std::floor(lato / 4.0f)), colori.testo, 24);
    }
    ImGui::RenderNavHighlight(bb, id);
    if (con_testo)
        disegna(pittore, ImVec2(scatola.Max.x + s.ItemInnerSpacing.x, pos.y + (dim.y - d.dimensione.y) * 0.5f), d);
    return r;
}

// What a text field's callback needs: the characters typed this frame that
// it inserts itself, the character limit and the length of the text before
// this frame's edits.
struct DatiCampo {
    std::string da_inserire;
    std::size_t massimo = 0;
    std::size_t prima = 0;
    bool taglia_spazi = false;
};

bool in_uso_privato(unsigned c) { return c >= PRIMO_SOSTITUTO && c <= ULTIMO_SOSTITUTO; }

// ImGui drops typed characters of the private-use block, where the
// stand-ins live, so a typed 🔥 would be lost. When this frame's typing
// holds one, the field takes all of this frame's typed characters off
// ImGui's queue, in their order, and inserts them itself.
void prendi_caratteri_digitati(DatiCampo& dati) {
    ImVector<ImWchar>& coda = ImGui::GetIO().InputQueueCharacters;
    bool serve = false;
    for (ImWchar c : coda) serve = serve || in_uso_privato(c);
    if (!serve) return;
    for (ImWchar c : coda)
        if (c >= 0x20 && c != 0x7F) aggiungi_utf8(dati.da_inserire, static_cast<char32_t>(c));
    coda.resize(0);
}

// Inserts the characters taken from ImGui's queue in place of the
// selection, then keeps the field within its limit by dropping what was
// just inserted (the characters before the cursor) beyond it. A text
// already longer than the limit is never cut: it only may not grow.
int richiamo_campo(ImGuiInputTextCallbackData* dati) {
    if (dati->EventFlag != ImGuiInputTextFlags_CallbackEdit && dati->EventFlag != ImGuiInputTextFlags_CallbackAlways)
        return 0;
    auto* campo = static_cast<DatiCampo*>(dati->UserData);
    if (!campo) return 0;
    bool modificato = dati->EventFlag == ImGuiInputTextFlags_CallbackEdit;
    if (!campo->da_inserire.empty()) {
        modificato = true;
        if (dati->SelectionStart != dati->SelectionEnd) {
            const int da = std::min(dati->SelectionStart, dati->SelectionEnd);
            dati->DeleteChars(da, std::abs(dati->SelectionEnd - dati->SelectionStart));
            dati->CursorPos = da;
        }
        dati->InsertChars(dati->CursorPos, campo->da_inserire.data(),
                          campo->da_inserire.data() + campo->da_inserire.size());
        campo->da_inserire.clear();
    }
    if (campo->taglia_spazi && modificato) {
        const std::string_view tutto(dati->Buf, static_cast<std::size_t>(dati->BufTextLen));
        const std::string_view tenuto = taglia(tutto);
        const int inizio = static_cast<int>(tenuto.data() - tutto.data());
        const int fine = inizio + static_cast<int>(tenuto.size());
        if (fine < dati->BufTextLen) dati->DeleteChars(fine, dati->BufTextLen - fine);
        if (inizio > 0) dati->DeleteChars(0, inizio);
    }
    if (campo->massimo == 0) return 0;
    const std::size_t n = conta_caratteri(std::string_view(dati->Buf, static_cast<std::size_t>(dati->BufTextLen)));
    const std::size_t consentiti = std::max(campo->massimo, campo->prima);
    if (n <= consentiti) return 0;
    std::size_t da_togliere = n - consentiti;
    const int fine = dati->CursorPos;
    int inizio = fine;
    while (da_togliere > 0 && inizio > 0) {
        --inizio;
        while (inizio > 0 && (static_cast<unsigned char>(dati->Buf[inizio]) & 0xC0) == 0x80) --inizio;
        --da_togliere;
    }
    if (fine > inizio) dati->DeleteChars(inizio, fine - inizio);
    return 0;
}

}  // namespace

ColoriWidget colori_widget(StatoWidget stato) {
    switch (stato) {
    case StatoWidget::NonInterattivo:
        return {stile::BIANCO, stile::BIANCO, stile::GRIGIO_BORDO, 1.0f, stile::NERO};
    case StatoWidget::Inattivo:
        return {stile::RIEMPIMENTO_INATTIVO, stile::BIANCO, stile::GRIGIO_BORDO, 1.0f, stile::NERO};
    case StatoWidget::Sopra:
        return {stile::RIEMPIMENTO_SOPRA, stile::RIEMPIMENTO_SOPRA, stile::NERO, 1.0f, stile::NERO};
    case StatoWidget::Attivo:
        return {stile::NERO, stile::NERO, stile::NERO, 1.0f, stile::BIANCO};
    case StatoWidget::Aperto:
        return {stile::RIEMPIMENTO_SOPRA, stile::RIEMPIMENTO_SOPRA, stile::NERO, 1.0f, stile::NERO};
    }
    return {stile::BIANCO, stile::BIANCO, stile::GRIGIO_BORDO, 1.0f, stile::NERO};
}

Risposta etichetta(const TestoFormattato& testo, float a_capo) {
    ImGuiWindow* finestra = ImGui::GetCurrentWindow();
    if (finestra->SkipItems) return {};
    float larghezza = a_capo;
    if (larghezza <= 0.0f) {
        // The width left in the line; none left (a window still finding its
        // size) means no wrapping rather than one glyph per row.
        larghezza = ImGui::GetContentRegionAvail().x;
        if (larghezza <= 0.0f) larghezza = SENZA_A_CAPO;
    }
    const Disposizione d = disponi(testo, larghezza);
    ImVec2 pos = finestra->DC.CursorPos;
    pos.y += finestra->DC.CurrLineTextBaseOffset;
    const ImRect bb(pos, ImVec2(pos.x + d.dimensione.x, pos.y + d.dimensione.y));
    ImGui::ItemSize(d.dimensione, 0.0f);
    Risposta r;
    r.min = bb.Min;
    r.max = bb.Max;
    if (!ImGui::ItemAdd(bb, 0)) return r;
    disegna(finestra->DrawList, pos, d);
    r.sopra = ImGui::IsItemHovered();
    return r;
}

Risposta etichetta(std::string_view testo, float a_capo) {
    return etichetta(testo_formattato(testo, stile::TESTO_CORPO, stile::NERO, false, 0.0f), a_capo);
}

Risposta etichetta_attenzione(std::string_view testo) {
    return etichetta(testo_formattato(testo, stile::TESTO_CORPO, stile::ARANCIO, false, 0.0f));
}

Risposta etichetta_secondaria(std::string_view testo) {
    return etichetta(testo_formattato(testo, DIMENSIONE_SECONDARIA, stile::GRIGIO_DIDASCALIA, false, 0.0f));
}

ImVec2 dimensione_pulsante(const TestoFormattato& testo, const OpzioniPulsante& opzioni) {
    const float scala = scala_testo();
    const ImVec2 testo_dim = misura(testo);
    const ImVec2 m = opzioni.margine.value_or(ImVec2(stile::PADDING_PULSANTE_X, stile::PADDING_PULSANTE_Y));
    const float altezza = opzioni.altezza_minima.value_or(stile::ALTEZZA_WIDGET);
    return ImVec2(std::max(testo_dim.x + 2.0f * m.x * scala, opzioni.larghezza_minima * scala),
                  std::max(testo_dim.y + 2.0f * m.y * scala, altezza * scala));
}

OpzioniPulsante pulsante_piccolo() {
    OpzioniPulsante o;
    o.margine = ImVec2(4.0f, 0.0f);
    o.altezza_minima = 0.0f;
    return o;
}

Risposta pulsante(const TestoFormattato& testo, const OpzioniPulsante& opzioni) {
    ImGuiWindow* finestra = ImGui::GetCurrentWindow();
    if (finestra->SkipItems) return {};
    const float scala = scala_testo();
    const ImGuiID id = id_da_testo(finestra, testo.testo, "##pulsante_vuoto");

    const Disposizione d = disponi(testo);
    const ImVec2 dim = dimensione_pulsante(testo, opzioni);
    const ImRect bb = occupa(finestra, dim, d.dimensione.y);

    Risposta r = risposta_in(bb);
    if (!opzioni.abilitato) ImGui::BeginDisabled();
    const bool visibile = ImGui::ItemAdd(bb, id);
    if (visibile && opzioni.abilitato) {
        r.cliccato = ImGui::ButtonBehavior(bb, id, &r.sopra, &r.premuto);
        if (r.sopra) {
            const ImGuiIO& io = ImGui::GetIO();
            r.doppio_clic = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
            r.cliccato_secondario = ImGui::IsMouseReleased(ImGuiMouseButton_Right) &&
                                    bb.Contains(io.MouseClickedPos[ImGuiMouseButton_Right]);
        }
    }
    if (visibile) {
        const StatoWidget stato = stato_di(opzioni.aperto, r.premuto, r.sopra);
        const ColoriWidget colori = colori_widget(stato);
        const bool cornice = opzioni.cornice || opzioni.riempimento || opzioni.bordo || stato != StatoWidget::Inattivo;
        const float alfa = opzioni.abilitato ? 1.0f : ImGui::GetStyle().DisabledAlpha;
        ImDrawList* pittore = finestra->DrawList;
        if (cornice) {
            pittore->AddRectFilled(bb.Min, bb.Max, con_alfa(opzioni.riempimento.value_or(colori.riempimento_debole), alfa));
            pittore->AddRect(bb.Min, bb.Max, con_alfa(opzioni.bordo.value_or(colori.bordo), alfa), 0.0f, 0,
                             colori.spessore_bordo * scala);
        }
        ImGui::RenderNavHighlight(bb, id);
        // Pressed, the text turns white on the state's near-black fill; a
        // fill of the button's own keeps its text.
        const ImU32 colore_testo = stato == StatoWidget::Attivo && !opzioni.riempimento ? stile::BIANCO : testo.colore;
        const float x_testo = opzioni.testo_a_sinistra
                                  ? bb.Min.x + opzioni.margine.value_or(ImVec2(stile::PADDING_PULSANTE_X, 0.0f)).x * scala
                                  : bb.Min.x + (dim.x - d.dimensione.x) * 0.5f;
        disegna(pittore, ImVec2(x_testo, bb.Min.y + (dim.y - d.dimensione.y) * 0.5f), d, con_alfa(colore_testo, alfa));
    }
    if (!opzioni.abilitato) ImGui::EndDisabled();
    return r;
}

Risposta pulsante(std::string_view testo, const OpzioniPulsante& opzioni) {
    return pulsante(testo_pulsante(testo), opzioni);
}

Risposta pulsante_primario(std::string_view testo, OpzioniPulsante opzioni) {
    opzioni.riempimento = stile::NERO;
    opzioni.bordo = stile::NERO;
    return pulsante(testo_formattato(testo, 11.5f, stile::BIANCO, true, 1.2f), opzioni);
}

Risposta casella_spunta(const TestoFormattato& testo, bool& valore) {
    return casella(testo, "##casella_vuota", Forma::Quadrata, valore, true);
}

Risposta casella_spunta(std::string_view testo, bool& valore) { return casella_spunta(testo_pulsante(testo), valore); }

Risposta pulsante_radio(const TestoFormattato& testo, bool scelto) {
    return casella(testo, "##radio_vuoto", Forma::Tonda, scelto, false);
}

Risposta pulsante_radio(std::string_view testo, bool scelto) { return pulsante_radio(testo_pulsante(testo), scelto); }

Combo::Combo(const char* id, const TestoFormattato& mostrato, const OpzioniCombo& opzioni) {
    ImGuiWindow* finestra = ImGui::GetCurrentWindow();
    if (finestra->SkipItems) return;
    ImGuiContext& g = *GImGui;
    const ImGuiStyle& s = g.Style;
    const float scala = scala_testo();
    const ImGuiID id_combo = finestra->GetID(id);
    const ImGuiID id_lista = ImHashStr("##lista", 0, id_combo);

    const float larghezza =
        opzioni.larghezza > 0.0f ? opzioni.larghezza * scala : std::max(1.0f, ImGui::GetContentRegionAvail().x);
    // The arrow stands in a square as tall as a frame at the right end.
    const float freccia = ImGui::GetFrameHeight();
    const Disposizione d = disponi_troncato(mostrato, std::max(1.0f, larghezza - s.FramePadding.x - freccia));
    const ImVec2 dim(larghezza, std::max(stile::ALTEZZA_WIDGET * scala, d.dimensione.y + 2.0f * s.FramePadding.y));
    const ImRect bb = occupa(finestra, dim, d.dimensione.y);
    risposta_ = risposta_in(bb);
    if (!ImGui::ItemAdd(bb, id_combo)) return;

    risposta_.cliccato = ImGui::ButtonBehavior(bb, id_combo, &risposta_.sopra, &risposta_.premuto);
    bool aperta = ImGui::IsPopupOpen(id_lista, ImGuiPopupFlags_None);
    if ((risposta_.cliccato || g.NavActivateId == id_combo) && !aperta) {
        ImGui::OpenPopupEx(id_lista, ImGuiPopupFlags_None);
        aperta = true;
    }

    const StatoWidget stato = stato_di(aperta, risposta_.premuto, risposta_.sopra);
    const ColoriWidget colori = colori_widget(stato);
    ImDrawList* pittore = finestra->DrawList;
    pittore->AddRectFilled(bb.Min, bb.Max, colori.riempimento);
    pittore->AddRect(bb.Min, bb.Max, colori.bordo, 0.0f, 0, colori.spessore_bordo * scala);
    ImGui::RenderNavHighlight(bb, id_combo);
    // Pressed, the text turns white on the near-black fill, as on a button.
    const ImU32 colore_testo = stato == StatoWidget::Attivo ? stile::BIANCO : mostrato.colore;
    disegna(pittore, ImVec2(bb.Min.x + s.FramePadding.x, bb.Min.y + (dim.y - d.dimensione.y) * 0.5f), d, colore_testo);
    // Without a text the arrow stands in the middle of the box.
    const float x_freccia = mostrato.testo.empty() ? bb.Min.x + (dim.x - g.FontSize) * 0.5f
                                                   : bb.Max.x - freccia + s.FramePadding.y;
    ImGui::RenderArrow(pittore, ImVec2(x_freccia, bb.Min.y + (dim.y - g.FontSize) * 0.5f), colori.testo, ImGuiDir_Down,
                       1.0f);
    if (!aperta) return;

    // The list below the box, at least as wide, as tall as its entries
    // (scrolling only where the window ends), with the pop-up margin: ImGui
    // gives a combo's list the frame padding across and the window padding
    // down, so both stand at the margin while it begins.
    const float margine = stile::MARGINE_POPUP * scala;
    ImGui::SetNextWindowSizeConstraints(ImVec2(std::max(opzioni.larghezza_lista * scala, dim.x), 0.0f),
                                        ImVec2(FLT_MAX, FLT_MAX));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(margine, s.FramePadding.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(s.WindowPadding.x, margine));
    aperta_ = ImGui::BeginComboPopup(id_lista, bb, ImGuiComboFlags_None);
    ImGui::PopStyleVar(2);
    if (aperta_) ombra_finestra();
}

Combo::Combo(const char* id, std::string_view mostrato, const OpzioniCombo& opzioni)
    : Combo(id, testo_pulsante(mostrato), opzioni) {}

Combo::~Combo() {
    if (aperta_) ImGui::EndCombo();
}

void Combo::chiudi() {
    if (aperta_) ImGui::CloseCurrentPopup();
}

Risposta area_cliccabile(const char* id, ImVec2 dimensione) {
    ImGuiWindow* finestra = ImGui::GetCurrentWindow();
    if (finestra->SkipItems) return {};
    const ImGuiID iid = finestra->GetID(id);
    const ImVec2 dim(std::max(1.0f, dimensione.x), std::max(1.0f, dimensione.y));
    const ImVec2 pos = finestra->DC.CursorPos;
    const ImRect bb(pos, ImVec2(pos.x + dim.x, pos.y + dim.y));
    ImGui::ItemSize(dim);
    Risposta r = risposta_in(bb);
    if (!ImGui::ItemAdd(bb, iid)) return r;
    r.cliccato = ImGui::ButtonBehavior(bb, iid, &r.sopra, &r.premuto);
    const ImGuiIO& io = ImGui::GetIO();
    // ImGui counts the clicks on the press and keeps the count until the
    // next press: the release of this frame completes a double click when
    // it ends the second press of one.
    r.doppio_clic = r.cliccato && io.MouseReleased[ImGuiMouseButton_Left] &&
                    io.MouseClickedLastCount[ImGuiMouseButton_Left] == 2;
    r.cliccato_secondario = r.sopra && ImGui::IsMouseReleased(ImGuiMouseButton_Right) &&
                            bb.Contains(io.MouseClickedPos[ImGuiMouseButton_Right]);
    return r;
}

Risposta etichetta_cliccabile(const TestoFormattato& testo) {
    ImGuiWindow* finestra = ImGui::GetCurrentWindow();
    if (finestra->SkipItems) return {};
    const ImGuiID id = id_da_testo(finestra, testo.testo, "##etichetta_vuota");
    const Disposizione d = disponi(testo);
    ImVec2 pos = finestra->DC.CursorPos;
    pos.y += finestra->DC.CurrLineTextBaseOffset;
    const ImRect bb(pos, ImVec2(pos.x + d.dimensione.x, pos.y + d.dimensione.y));
    ImGui::ItemSize(d.dimensione, 0.0f);
    Risposta r = risposta_in(bb);
    if (!ImGui::ItemAdd(bb, id)) return r;
    r.cliccato = ImGui::ButtonBehavior(bb, id, &r.sopra, &r.premuto);
    ImGui::RenderNavHighlight(bb, id);
    disegna(finestra->DrawList, pos, d);
    return r;
}

OpzioniPulsante opzioni_voce(bool selezionata, float larghezza) {
    OpzioniPulsante o;
    o.cornice = false;
    o.testo_a_sinistra = true;
    o.margine = ImVec2(stile::MARGINE_POPUP, 3.0f);
    o.altezza_minima = 0.0f;
    if (selezionata) {
        o.riempimento = stile::SELEZIONE;
        o.bordo = stile::SELEZIONE;
    }
    if (larghezza > 0.0f)
        o.larghezza_minima = larghezza;
    else if (larghezza < 0.0f)
        o.larghezza_minima = ImGui::GetContentRegionAvail().x / scala_testo();
    return o;
}

Risposta voce_selezionabile(const TestoFormattato& testo, bool selezionata, float larghezza) {
    return pulsante(testo, opzioni_voce(selezionata, larghezza));
}

Risposta voce_selezionabile(std::string_view testo, bool selezionata, float larghezza) {
    return voce_selezionabile(testo_pulsante(testo), selezionata, larghezza);
}

ImVec2 dimensione_casella(const TestoFormattato& testo) {
    const ImGuiStyle& s = ImGui::GetStyle();
    const float scala = scala_testo();
    const ImVec2 d = misura(testo);
    const float lato = stile::LATO_CASELLA * scala;
    return ImVec2(lato + (testo.testo.empty() ? 0.0f : s.ItemInnerSpacing.x + d.x),
                  std::max(stile::ALTEZZA_WIDGET * scala, d.y));
}

float altezza_campo(std::optional<ImVec2> margine) {
    const float y = margine ? margine->y * scala_testo() : ImGui::GetStyle().FramePadding.y;
    return ImGui::GetFontSize() + 2.0f * y;
}

namespace {

// The context and frame of the last spinner drawn.
struct UltimoSpinner {
    ImGuiContext* contesto = nullptr;
    int fotogramma = -1;
};
UltimoSpinner& ultimo_spinner() {
    static UltimoSpinner u;
    return u;
}

}  // namespace

void spinner(float dimensione) {
    ImGuiWindow* finestra = ImGui::GetCurrentWindow();
    if (finestra->SkipItems) return;
    const float scala = scala_testo();
    const float lato = (dimensione > 0.0f ? dimensione : DIMENSIONE_SPINNER) * scala;
    const ImVec2 pos = finestra->DC.CursorPos;
    const ImRect bb(pos, ImVec2(pos.x + lato, pos.y + lato));
    ImGui::ItemSize(bb);
    ultimo_spinner() = {GImGui, GImGui->FrameCount};
    if (!ImGui::ItemAdd(bb, 0)) return;
    const float spessore = 2.5f * scala;
    const float raggio = lato * 0.5f - spessore;
    const float inizio = static_cast<float>(ImGui::GetTime()) * 2.0f * IM_PI;
    ImDrawList* pittore = finestra->DrawList;
    pittore->PathArcTo(bb.GetCenter(), raggio, inizio, inizio + 1.5f * IM_PI, 24);
    pittore->PathStroke(stile::NERO, 0, spessore);
}

bool animazione_in_corso() {
    const UltimoSpinner& u = ultimo_spinner();
    return GImGui && u.contesto == GImGui && u.fotogramma == GImGui->FrameCount;
}

Risposta riga_fissa(float larghezza, const std::function<Risposta()>& widget) {
    ImGuiWindow* finestra = ImGui::GetCurrentWindow();
    const float scala = scala_testo();
    const ImVec2 dim(larghezza * scala, ALTEZZA_RIGA_FISSA * scala);
    const ImGuiID id = id_riga_fissa(finestra);

    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    const bool aperta = ImGui::BeginChild(id, dim, false,
                                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                              ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NavFlattened);
    ImGui::PopStyleVar();
    Risposta r;
    if (aperta) {
        // A field as tall as the area and as wide as it.
        const ImGuiStyle& s = ImGui::GetStyle();
        const float margine_y = std::max(0.0f, (dim.y - ImGui::GetFontSize()) * 0.5f);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(s.FramePadding.x, margine_y));
        ImGui::PushItemWidth(-FLT_MIN);
        r = widget();
        ImGui::PopItemWidth();
        ImGui::PopStyleVar();
    }
    ImGui::EndChild();
    return r;
}

Risposta campo_testo(const char* id, std::string& testo, const OpzioniCampo& opzioni) {
    ImGuiWindow* finestra = ImGui::GetCurrentWindow();
    if (finestra->SkipItems) return {};
    const float scala = scala_testo();

    // ImGui sees the translated text; the caller's text is written only
    // when the user really changed it, so what was stored stays byte for
    // byte as it was.
    const std::string originale = a_schermo(testo);
    std::string schermo = originale;
    DatiCampo dati;
    dati.massimo = opzioni.massimo_caratteri;
    dati.prima = conta_caratteri(originale);
    dati.taglia_spazi = opzioni.taglia_spazi;
    const bool attivo = ImGui::GetActiveID() == finestra->GetID(id);
    if (!opzioni.solo_lettura && attivo) prendi_caratteri_digitati(dati);

    ImGuiInputTextFlags flag = ImGuiInputTextFlags_CallbackEdit | ImGuiInputTextFlags_CallbackAlways |
                               ImGuiInputTextFlags_EnterReturnsTrue;
    if (opzioni.solo_lettura) flag |= ImGuiInputTextFlags_ReadOnly;
    const float larghezza = opzioni.larghezza > 0.0f ? opzioni.larghezza * scala : -FLT_MIN;
    if (opzioni.margine)
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(opzioni.margine->x * scala, opzioni.margine->y * scala));

    Risposta r;
    if (opzioni.multiriga) {
        const ImGuiStyle& s = ImGui::GetStyle();
        const float altezza = opzioni.altezza > 0.0f ? opzioni.altezza * scala
                                                     : ImGui::GetTextLineHeight() * 4.0f + s.FramePadding.y * 2.0f;
        // Its frame is a child window, drawn before the field learns of this
        // frame's click: the outline follows the focus from the frame before.
        if (attivo) ImGui::PushStyleColor(ImGuiCol_Border, stile::TRATTO_SELEZIONE);
        r.invio = ImGui::InputTextMultiline(id, &schermo, ImVec2(larghezza, altezza), flag, richiamo_campo, &dati);
        if (attivo) ImGui::PopStyleColor();
        if (schermo.empty() && !opzioni.suggerimento.empty() && !ImGui::IsItemActive()) {
            const std::string suggerito = a_schermo(opzioni.suggerimento);
            const ImVec2 min = ImGui::GetItemRectMin();
            finestra->DrawList->AddText(ImVec2(min.x + s.FramePadding.x, min.y + s.FramePadding.y),
                                        ImGui::GetColorU32(ImGuiCol_TextDisabled), suggerito.c_str());
        }
    } else {
        ImGui::SetNextItemWidth(larghezza);
        if (opzioni.suggerimento.empty()) {
            r.invio = ImGui::InputText(id, &schermo, flag, richiamo_campo, &dati);
        } else {
            const std::string suggerito = a_schermo(opzioni.suggerimento);
            r.invio = ImGui::InputTextWithHint(id, suggerito.c_str(), &schermo, flag, richiamo_campo, &dati);
        }
        // The focused field is outlined in the selection stroke, over the
        // frame's own border.
        if (ImGui::IsItemActive())
            finestra->DrawList->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), stile::TRATTO_SELEZIONE, 0.0f,
                                        0, stile::SPESSORE_TRATTO_SELEZIONE * scala);
    }
    if (opzioni.margine) ImGui::PopStyleVar();
    if (schermo != originale) {
        testo = da_schermo(schermo);
        r.cambiato = true;
    }
    const Risposta rett = rettangolo_ultimo();
    r.min = rett.min;
    r.max = rett.max;
    r.sopra = ImGui::IsItemHovered();
    r.cliccato = ImGui::IsItemClicked(ImGuiMouseButton_Left);
    r.fuoco_perso = ImGui::IsItemDeactivated();
    return r;
}

void suggerimento(std::string_view testo) {
    if (!ImGui::IsItemHovered()) return;
    Suggerimento s;
    etichetta(testo, LARGHEZZA_SUGGERIMENTO * scala_testo());
}

void spazio(float punti) {
    ImGuiWindow* finestra = ImGui::GetCurrentWindow();
    if (finestra->SkipItems || punti <= 0.0f) return;
    finestra->DC.CursorPos.y += punti * scala_testo();
    finestra->DC.CursorMaxPos.y =
        std::max(finestra->DC.CursorMaxPos.y, finestra->DC.CursorPos.y - ImGui::GetStyle().ItemSpacing.y);
}

void larghezza_minima(float punti) {
    ImGuiWindow* finestra = ImGui::GetCurrentWindow();
    if (finestra->SkipItems) return;
    finestra->DC.CursorMaxPos.x =
        std::max(finestra->DC.CursorMaxPos.x, finestra->DC.CursorPos.x + punti * scala_testo());
}

}  // namespace carvesta::ui
