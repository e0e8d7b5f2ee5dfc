// The pin painter's shapes, recorded instead of drawn.

#include "map/ui/pin.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/stile.hpp"

namespace carvesta {
namespace {

// Filled by position in the painter below, so the order of the fields matters. What a shape does
// not have stays at zero or empty.
struct Forma {
    std::string tipo;
    std::vector<ImVec2> punti;
    float raggio = 0;
    ImU32 colore = 0;
    float spessore = 0;
    std::string testo;
    float dimensione = 0;
};

class PittoreRegistra : public PittorePin {
public:
    // Kept in painting order, with later shapes lying over earlier ones. The tests find shapes by
    // index, so this order is part of what they check.
    std::vector<Forma> forme;
    void cerchio_pieno(ImVec2 c, float r, ImU32 col) override { forme.push_back({"cerchio_pieno", {c}, r, col}); }
    void cerchio(ImVec2 c, float r, ImU32 col, float s) override { forme.push_back({"cerchio", {c}, r, col, s}); }
    void triangolo_pieno(ImVec2 a, ImVec2 b, ImVec2 c, ImU32 col) override {
        forme.push_back({"triangolo_pieno", {a, b, c}, 0, col});
    }
    void triangolo(ImVec2 a, ImVec2 b, ImVec2 c, ImU32 col, float s) override {
        forme.push_back({"triangolo", {a, b, c}, 0, col, s});
    }
    void testo_centrato(ImVec2 c, std::string_view t, float d, ImU32 col) override {
        // The symbol is copied into a string, since the view may not outlive the call.
        forme.push_back({"testo", {c}, 0, col, 0, std::string(t), d});
    }
    std::vector<std::string> tipi() const {
        std::vector<std::string> t;
        for (const Forma& f : forme) t.push_back(f.tipo);
        return t;
    }
};

constexpr ImU32 ROSSO = stile::rgb(207, 46, 46);

TEST(Pin, MisureDellaTestaConESenzaSimbolo) {
    struct Caso {
        const char* simbolo;
        bool evidenziato;
        float raggio;
        float sopra_la_punta;  // head centre above the tip
        float anello;          // radius of the ring, 0: none
    };
    // The radius is 9 without a symbol and 11 with one, times 1.25 when highlighted: 11 * 1.25 =
    // 13.75. The head centre lies 2.4 radii above the tip, 13.75 * 2.4 = 33, and the ring is 3 px
    // wider than the head, 16.75.
    const Caso casi[] = {
        {"", false, 9.0f, 21.6f, 0.0f},
        {"", true, 11.25f, 27.0f, 14.25f},
        {"A", false, 11.0f, 26.4f, 0.0f},
        {"A", true, 13.75f, 33.0f, 16.75f},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.simbolo) + (c.evidenziato ? " evidenziato" : ""));
        PittoreRegistra p;
        disegna_pin(p, 100.0f, 200.0f, ROSSO, c.simbolo, c.evidenziato);
        // Shadow, body and body outline come first, so the head is the fourth shape. Its type is
        // asserted before the measures are read.
        const Forma& testa = p.forme[3];
        ASSERT_EQ(testa.tipo, "cerchio_pieno");
        EXPECT_FLOAT_EQ(testa.raggio, c.raggio);
        EXPECT_FLOAT_EQ(testa.punti[0].x, 100.0f);
        // Screen y grows downwards, so the centre above the tip has the smaller value.
        EXPECT_NEAR(200.0f - testa.punti[0].y, c.sopra_la_punta, 1e-4);
        const Forma& ultima = p.forme.back();
        if (c.anello > 0) {
            EXPECT_EQ(ultima.tipo, "cerchio");
            EXPECT_FLOAT_EQ(ultima.raggio, c.anello);
            EXPECT_FLOAT_EQ(ultima.spessore, 2.0f);
            EXPECT_EQ(ultima.colore, stile::rgb(255, 255, 255));
        }
        if (c.simbolo[0] == '\0') {
            // Without a symbol a dot takes its place. It is the last shape, or the last but one
            // when the ring follows it.
            const Forma& punto = p.forme[c.anello > 0 ? p.forme.size() - 2 : p.forme.size() - 1];
            EXPECT_EQ(punto.tipo, "cerchio_pieno");
            EXPECT_NEAR(punto.raggio, 0.38f * c.raggio, 1e-5);  // 3.42 and 4.275
        }
    }
}

TEST(Pin, FormeInOrdineConUnSoloContorno) {
    PittoreRegistra p;
    disegna_pin(p, 10.0f, 50.0f, ROSSO, "A", false);
    // In order: shadow, body, body outline, head, head outline, joint, symbol. The joint must
    // follow both outlines, because it paints over them where body and head meet and leaves a
    // single contour.
    EXPECT_EQ(p.tipi(), (std::vector<std::string>{"cerchio_pieno", "triangolo_pieno", "triangolo", "cerchio_pieno",
                                                  "cerchio", "triangolo_pieno", "testo"}));
    // Shadow 1 px below the tip, radius 3, black at alpha 70.
    EXPECT_FLOAT_EQ(p.forme[0].punti[0].y, 51.0f);
    EXPECT_FLOAT_EQ(p.forme[0].raggio, 3.0f);
    EXPECT_EQ(p.forme[0].colore, stile::rgb(0, 0, 0, 70));
    // The body through the tip and the shoulders, outlined like the head.
    const Forma& corpo = p.forme[2];
    // With a radius of 11 the shoulder lies at x = 10 + 8.58 = 18.58 and y = 50 - 19.58 = 30.42.
    EXPECT_FLOAT_EQ(corpo.punti[1].x, 10.0f + 0.78f * 11.0f);
    EXPECT_FLOAT_EQ(corpo.punti[1].y, 50.0f - 1.78f * 11.0f);
    EXPECT_FLOAT_EQ(corpo.spessore, 1.5f);
    EXPECT_EQ(corpo.colore, stile::rgb(0, 0, 0, 160));
    EXPECT_EQ(p.forme[4].colore, stile::rgb(0, 0, 0, 160));
    // The joint in the pin colour, with no outline of its own.
    EXPECT_EQ(p.forme[5].colore, ROSSO);
    // The joint starts 2 px above the tip at y = 50, which leaves the outline at the point
    // visible.
    EXPECT_FLOAT_EQ(p.forme[5].punti[0].y, 48.0f);
}

TEST(Pin, SimboloDimensioneEColore) {
    struct Caso {
        const char* simbolo;
        bool evidenziato;
        ImU32 colore;
        float dimensione;
        ImU32 colore_simbolo;
    };
    const ImU32 nero = stile::rgb(0, 0, 0), bianco = stile::rgb(255, 255, 255);
    // Sizes are 12, 10 and 8 for one, two and three characters, times 1.25 when highlighted; four
    // characters keep the size of three, 8 * 1.25 = 10. The star shows that characters are counted
    // and not bytes: three bytes would give 8. The symbol turns black only when the pin's
    // brightness L is above 170, so exactly 170 stays white.
    const Caso casi[] = {
        {"A", false, ROSSO, 12.0f, bianco},                      // L = 94.1
        {"C4", false, stile::rgb(255, 220, 0), 10.0f, nero},     // L = 205.4
        {"ABC", false, stile::rgb(170, 170, 170), 8.0f, bianco},  // L = 170: not above
        {"A", true, ROSSO, 15.0f, bianco},
        {"C4", true, ROSSO, 12.5f, bianco},
        {"ABCD", true, ROSSO, 10.0f, bianco},
        {"\xE2\x98\x85", false, ROSSO, 12.0f, bianco},  // one character, three bytes
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.simbolo);
        PittoreRegistra p;
        disegna_pin(p, 0.0f, 0.0f, c.colore, c.simbolo, c.evidenziato);
        const Forma* testo = nullptr;
        // Points into the recorded shapes, which no longer change once the pin is painted.
        for (const Forma& f : p.forme)
            if (f.tipo == "testo") testo = &f;
        ASSERT_NE(testo, nullptr);
        EXPECT_EQ(testo->testo, c.simbolo) << "painted in full";
        EXPECT_FLOAT_EQ(testo->dimensione, c.dimensione);
        EXPECT_EQ(testo->colore, c.colore_simbolo);
    }
}

}  // namespace
}  // namespace carvesta
