// Rows of items centred in one height, and lists that lay out only the rows
// in sight.

#include "ui/righe.hpp"

#include <algorithm>
#include <cmath>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/testo_ui.hpp"

namespace carvesta::ui {

namespace {

// The cursor at `pos` as at the start of a fresh line, without growing the
// window's content the way ImGui::SetCursorScreenPos does.
void cursore_a(ImVec2 pos) {
    ImGuiWindow* finestra = ImGui::GetCurrentWindow();
    finestra->DC.CursorPos = pos;
    finestra->DC.CurrLineSize = ImVec2(0.0f, 0.0f);
    finestra->DC.CurrLineTextBaseOffset = 0.0f;
}

}  // namespace

Riga::Riga(float altezza, bool a_capo, float larghezza) : altezza_(altezza), a_capo_(a_capo) {
    ImGuiWindow* finestra = ImGui::GetCurrentWindow();
    inizio_x_ = finestra->DC.CursorPos.x;
    fine_x_ = inizio_x_ + std::max(0.0f, larghezza > 0.0f ? larghezza : ImGui::GetContentRegionAvail().x);
    y_ = finestra->DC.CursorPos.y;
    sinistra_ = inizio_x_;
    destra_ = fine_x_;
}

Riga::~Riga() {
    ImGuiWindow* finestra = ImGui::GetCurrentWindow();
    const float fondo = y_ + altezza_;
    finestra->DC.CursorMaxPos.y = std::max(finestra->DC.CursorMaxPos.y, fondo);
    cursore_a(ImVec2(inizio_x_, std::floor(fondo + ImGui::GetStyle().ItemSpacing.y)));
}

void Riga::metti(float x, float altezza_elemento) {
    cursore_a(ImVec2(std::floor(x), std::floor(y_ + (altezza_ - altezza_elemento) * 0.5f)));
}

void Riga::prossimo(ImVec2 dimensione, float spazio) {
    const float distanza = primo_sinistra_ ? 0.0f : ImGui::GetStyle().ItemSpacing.x + spazio * scala_testo();
    float x = sinistra_ + distanza;
    if (a_capo_ && !primo_sinistra_ && x + dimensione.x > fine_x_) {
        nuova_riga();
        x = sinistra_;
    }
    metti(x, dimensione.y);
    sinistra_ = std::floor(x) + dimensione.x;
    primo_sinistra_ = false;
}

void Riga::da_destra(ImVec2 dimensione, float spazio) {
    const float distanza = primo_destra_ ? 0.0f : ImGui::GetStyle().ItemSpacing.x + spazio * scala_testo();
    const float x = destra_ - distanza - dimensione.x;
    metti(x, dimensione.y);
    destra_ = std::floor(x);
    primo_destra_ = false;
}

Risposta Riga::pulsante(const TestoFormattato& testo, const OpzioniPulsante& opzioni, float spazio) {
    prossimo(dimensione_pulsante(testo, opzioni), spazio);
    return ui::pulsante(testo, opzioni);
}

Risposta Riga::campo(const char* id, std::string& testo, const OpzioniCampo& opzioni, float spazio) {
    prossimo(ImVec2(opzioni.larghezza * scala_testo(), altezza_campo(opzioni.margine)), spazio);
    return campo_testo(id, testo, opzioni);
}

void Riga::spinner(float spazio) {
    const float lato = DIMENSIONE_SPINNER * scala_testo();
    prossimo(ImVec2(lato, lato), spazio);
    ui::spinner();
}

void Riga::nuova_riga() {
    y_ = std::floor(y_ + altezza_ + ImGui::GetStyle().ItemSpacing.y);
    sinistra_ = inizio_x_;
    destra_ = fine_x_;
    primo_sinistra_ = primo_destra_ = true;
}

ElencoRitagliato::ElencoRitagliato(const std::vector<float>& passi) {
    ImGuiWindow* finestra = ImGui::GetCurrentWindow();
    origine_ = finestra->DC.CursorPos;
    spaziatura_ = ImGui::GetStyle().ItemSpacing.y;
    inizi_.reserve(passi.size() + 1);
    float y = 0.0f;
    inizi_.push_back(y);
    for (float passo : passi) {
        y += passo;
        inizi_.push_back(y);
    }
    // The rows that reach into the window's visible part.
    const float alto = finestra->ClipRect.Min.y - origine_.y;
    const float basso = finestra->ClipRect.Max.y - origine_.y;
    const auto inizio = inizi_.begin();
    const auto ultimo = inizi_.end() - 1;
    // First row whose end lies below the top; first row starting at or
    // below the bottom.
    primo_ = static_cast<std::size_t>(std::upper_bound(inizio + 1, ultimo + 1, alto) - (inizio + 1));
    fine_ = static_cast<std::size_t>(std::lower_bound(inizio, ultimo, basso) - inizio);
    fine_ = std::max(fine_, primo_);
}

ElencoRitagliato::~ElencoRitagliato() {
    ImGuiWindow* finestra = ImGui::GetCurrentWindow();
    // As though every row had been laid out: the content ends where the last
    // row's room ends, the cursor one item spacing below.
    const float fine = origine_.y + inizi_.back();
    if (inizi_.size() > 1)
        finestra->DC.CursorMaxPos.y = std::max(finestra->DC.CursorMaxPos.y, fine - spaziatura_);
    cursore_a(ImVec2(origine_.x, fine));
}

void ElencoRitagliato::vai(std::size_t i) {
    cursore_a(ImVec2(origine_.x, origine_.y + inizi_[std::min(i, inizi_.size() - 1)]));
}

}  // namespace carvesta::ui
