/*
 * Turns a position, a colour and a short symbol into the measures of a map pin, then paints it as
 * a stack of shapes. misure_pin only computes; disegna_pin calls it first and sends the shapes to
 * a PittorePin from back to front, so the order of the calls decides what covers what. The
 * ImDrawList overload wraps the list in a PittoreImGui for one call, so both overloads share the
 * same geometry.
 */
#include "map/ui/pin.hpp"

#include "model/testo.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"

namespace carvesta {

namespace {

constexpr ImU32 OMBRA = stile::rgb(0, 0, 0, 70);
constexpr ImU32 CONTORNO = stile::rgb(0, 0, 0, 160);
constexpr float SPESSORE_CONTORNO = 1.5f;

}  // namespace

void PittoreImGui::cerchio_pieno(ImVec2 centro, float raggio, ImU32 colore) {
    lista_->AddCircleFilled(centro, raggio, colore);
}
void PittoreImGui::cerchio(ImVec2 centro, float raggio, ImU32 colore, float spessore) {
    // The 0 lets ImGui pick the number of segments from the radius.
    lista_->AddCircle(centro, raggio, colore, 0, spessore);
}
void PittoreImGui::triangolo_pieno(ImVec2 a, ImVec2 b, ImVec2 c, ImU32 colore) {
    lista_->AddTriangleFilled(a, b, c, colore);
}
void PittoreImGui::triangolo(ImVec2 a, ImVec2 b, ImVec2 c, ImU32 colore, float spessore) {
    lista_->AddTriangle(a, b, c, colore, spessore);
}
void PittoreImGui::testo_centrato(ImVec2 centro, std::string_view testo, float dimensione, ImU32 colore) {
    // Laid out before drawing, because centring needs the finished size: a 20 by 12 text centred
    // on (100, 50) starts at (90, 44).
    const ui::Disposizione d = ui::disponi(ui::testo_formattato(testo, dimensione, colore, false, 0.0f));
    ui::disegna(lista_, ImVec2(centro.x - d.dimensione.x * 0.5f, centro.y - d.dimensione.y * 0.5f), d);
}

MisurePin misure_pin(float x, float y, ImU32 colore, std::string_view simbolo, bool evidenziato) {
    MisurePin m{};
    m.scala = evidenziato ? 1.25f : 1.0f;
    m.raggio = (simbolo.empty() ? 9.0f : 11.0f) * m.scala;
    // A highlighted pin with a symbol has radius 11 · 1.25 = 13.75, so its head centre lies 33
    // pixels above the tip.
    m.centro = ImVec2(x, y - 2.4f * m.raggio);
    const std::size_t n = conta_caratteri(simbolo);
    m.dimensione_simbolo = (n <= 1 ? 12.0f : n == 2 ? 10.0f : 8.0f) * m.scala;
    const float r = static_cast<float>((colore >> IM_COL32_R_SHIFT) & 0xFF);
    const float g = static_cast<float>((colore >> IM_COL32_G_SHIFT) & 0xFF);
    const float b = static_cast<float>((colore >> IM_COL32_B_SHIFT) & 0xFF);
    // The weights add up to 1, so the result stays within 0 to 255. Pure yellow gives about 226
    // and a black symbol, pure red about 76 and a white one.
    const float luminanza = 0.299f * r + 0.587f * g + 0.114f * b;
    m.colore_simbolo = luminanza > 170.0f ? stile::rgb(0, 0, 0) : stile::rgb(255, 255, 255);
    return m;
}

void disegna_pin(PittorePin& p, float x, float y, ImU32 colore, std::string_view simbolo, bool evidenziato) {
    const MisurePin m = misure_pin(x, y, colore, simbolo, evidenziato);
    const float r = m.raggio;
    const ImVec2 punta(x, y);
    // The shoulders sit almost on the head's circle: 0.78 r sideways and 0.62 r below its centre,
    // about 0.996 r away. Changing these factors or the 2.4 in misure_pin alone would detach body
    // and head.
    const ImVec2 spalla_destra(x + 0.78f * r, y - 1.78f * r);
    const ImVec2 spalla_sinistra(x - 0.78f * r, y - 1.78f * r);

    p.cerchio_pieno(ImVec2(x, y + 1.0f), 3.0f * m.scala, OMBRA);
    p.triangolo_pieno(punta, spalla_destra, spalla_sinistra, colore);
    p.triangolo(punta, spalla_destra, spalla_sinistra, CONTORNO, SPESSORE_CONTORNO);
    p.cerchio_pieno(m.centro, r, colore);
    p.cerchio(m.centro, r, CONTORNO, SPESSORE_CONTORNO);
    // Covers the head's outline between the shoulders and the body's near
    // them: head and body read as one shape with one outline.
    p.triangolo_pieno(ImVec2(x, y - 2.0f), ImVec2(x + 0.78f * r - 0.8f, y - 1.78f * r - 0.8f),
                      ImVec2(x - 0.78f * r + 0.8f, y - 1.78f * r - 0.8f), colore);
    if (!simbolo.empty())
        p.testo_centrato(m.centro, simbolo, m.dimensione_simbolo, m.colore_simbolo);
    else
        p.cerchio_pieno(m.centro, 0.38f * r, stile::BIANCO);
    // Two pixels thick at r + 3, the ring covers r + 2 to r + 4 and stays clear of the head's
    // outline, which ends at r + 0.75.
    if (evidenziato) p.cerchio(m.centro, r + 3.0f, stile::BIANCO, 2.0f);
}

void disegna_pin(ImDrawList* lista, float x, float y, ImU32 colore, std::string_view simbolo, bool evidenziato) {
    PittoreImGui pittore(lista);
    disegna_pin(pittore, x, y, colore, simbolo, evidenziato);
}

}  // namespace carvesta
