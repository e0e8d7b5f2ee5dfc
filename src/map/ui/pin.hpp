#pragma once
// The map pin: a round head on a triangular body whose lower point marks the
// position, with a short symbol or a white dot in the head and a white ring
// when highlighted. The same painter draws the pins on the map, in the job
// editor and in the category editor, so a pin looks the same everywhere.
//
// The pin is painted through `PittorePin`, the handful of shapes it uses, so
// that its geometry can be checked without a window; `PittoreImGui` paints
// into an ImGui draw list.

#include <string_view>

#include <imgui.h>

namespace carvesta {

class PittorePin {
public:
    virtual ~PittorePin() = default;
    virtual void cerchio_pieno(ImVec2 centro, float raggio, ImU32 colore) = 0;
    virtual void cerchio(ImVec2 centro, float raggio, ImU32 colore, float spessore) = 0;
    virtual void triangolo_pieno(ImVec2 a, ImVec2 b, ImVec2 c, ImU32 colore) = 0;
    virtual void triangolo(ImVec2 a, ImVec2 b, ImVec2 c, ImU32 colore, float spessore) = 0;
    // One row in the default proportional font, regular weight, at
    // `dimensione` points, its laid-out rectangle centred on `centro`.
    virtual void testo_centrato(ImVec2 centro, std::string_view testo, float dimensione, ImU32 colore) = 0;
};

class PittoreImGui final : public PittorePin {
public:
    explicit PittoreImGui(ImDrawList* lista) : lista_(lista) {}
    void cerchio_pieno(ImVec2 centro, float raggio, ImU32 colore) override;
    void cerchio(ImVec2 centro, float raggio, ImU32 colore, float spessore) override;
    void triangolo_pieno(ImVec2 a, ImVec2 b, ImVec2 c, ImU32 colore) override;
    void triangolo(ImVec2 a, ImVec2 b, ImVec2 c, ImU32 colore, float spessore) override;
    void testo_centrato(ImVec2 centro, std::string_view testo, float dimensione, ImU32 colore) override;

private:
    ImDrawList* lista_;
};

// The sizes of a pin (tip at the origin's (x, y)).
struct MisurePin {
    float scala;           // 1.25 highlighted, else 1
    float raggio;          // head radius: 11·s with a symbol, 9·s without
    ImVec2 centro;         // head centre, 2.4 radii above the tip
    float dimensione_simbolo;  // 12·s, 10·s or 8·s by the symbol's length
    ImU32 colore_simbolo;  // black on light colours, else white
};
MisurePin misure_pin(float x, float y, ImU32 colore, std::string_view simbolo, bool evidenziato);

// Paints one pin with its tip at (x, y); `colore` is opaque.
void disegna_pin(PittorePin& pittore, float x, float y, ImU32 colore, std::string_view simbolo, bool evidenziato);
void disegna_pin(ImDrawList* lista, float x, float y, ImU32 colore, std::string_view simbolo, bool evidenziato);

}  // namespace carvesta
