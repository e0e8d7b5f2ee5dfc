// The hover card's preview size and the map menu's texts.

#include "map/ui/scheda_pin.hpp"

#include <gtest/gtest.h>

namespace carvesta {
namespace {

// The preview shrinks to fit 320 by 240 with its proportions kept, and is not enlarged when
// smaller.
TEST(SchedaPin, AnteprimaRidottaIn320Per240) {
    struct Caso {
        float l, a, attesa_l, attesa_a;
    };
    // The tighter side sets the scale: 100x360 shrinks by 240/360 to 66.67x240, 640x100 by 320/640
    // to 320x50. A zero width gives 0x0.
    const Caso casi[] = {
        {360, 270, 320, 240}, {200, 100, 200, 100}, {100, 360, 66.6667f, 240}, {640, 100, 320, 50}, {0, 10, 0, 0},
    };
    for (const Caso& c : casi) {
        const ImVec2 d = dimensione_in_scheda(c.l, c.a);
        EXPECT_NEAR(d.x, c.attesa_l, 1e-3) << c.l << "x" << c.a;
        EXPECT_NEAR(d.y, c.attesa_a, 1e-3) << c.l << "x" << c.a;
    }
}

TEST(MenuMappa, TestiDelleCoordinate) {
    // The menu shows five decimals, the copied text six, both rounded.
    EXPECT_EQ(coordinate_menu(46.1234567, 8.9876543), "46.12346, 8.98765");
    EXPECT_EQ(coordinate_da_copiare(46.1234567, 8.9876543), "46.123457, 8.987654");
    EXPECT_EQ(coordinate_menu(-0.000001, -179.999999), "-0.00000, -180.00000");
}

}  // namespace
}  // namespace carvesta
