// Decimal text to double and the range test shared by the readers of typed
// coordinates and of the program's files.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model/numeri.hpp"

namespace carvesta {
namespace {

// Each row pairs a text with the double it must give, or with nullopt where the reader must refuse
// it. Too large a magnitude gives a signed infinity and too small a one gives zero, so out of
// range stays distinct from not a number. In "0.0001e309" the first significant digit stands at
// 10^-4, so the order is 309 - 4 = 305 and the value is finite; "1000e306" has order 306 + 3 =
// 309, above the 308 a double reaches, and gives infinity.
TEST(NumeriDecimali, FormeAccettateERifiutate) {
    struct Caso {
        std::string testo;
        std::optional<double> atteso;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Caso> casi = {
        {"46.01", 46.01},
        {"-90", -90.0},
        {"+4.65e1", 46.5},
        {".5", 0.5},
        {"46.", 46.0},
        {"1E-2", 0.01},
        {"0.000", 0.0},
        {"007", 7.0},
        // Out of range: the order of the first significant digit decides.
        {"1e999", inf},
        {"-1e999", -inf},
        {"0.0001e309", 1e305},
        {"1000e306", inf},
        {"0.01e310", 1e308},
        {"0.01e311", inf},
        {"1e-999", 0.0},
        {"0e999", 0.0},
        // Not numbers.
        {"", std::nullopt},
        {"+", std::nullopt},
        {".", std::nullopt},
        {"-.e1", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"e5", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1,5", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"inf", std::nullopt},
        {"NaN", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        const auto letto = numero_decimale(c.testo);
        // A mismatch here ends the whole test, because the lines below dereference both optionals.
        ASSERT_EQ(letto.has_value(), c.atteso.has_value());
        if (!letto) continue;
        // The comparison is exact: the reader must return the same double that the compiler makes
        // of the literal.
        EXPECT_EQ(*letto, *c.atteso);
        // 0.0 == -0.0 holds, so the sign needs its own check.
        EXPECT_EQ(std::signbit(*letto), std::signbit(*c.atteso));
    }
    EXPECT_TRUE(std::signbit(*numero_decimale("-1e-999")));
    EXPECT_TRUE(std::signbit(*numero_decimale("-0")));
}

TEST(NumeriDecimali, EntroIlimitiInclusi) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        double valore;
        bool atteso;
    };
    // Both limits belong to the range. NaN must be refused even though it is neither below the
    // lower limit nor above the upper one.
    const std::vector<Caso> casi = {
        {-90.0, true}, {90.0, true}, {0.0, true}, {-0.0, true}, {90.0000001, false}, {-90.5, false},
        {inf, false},  {-inf, false}, {nan, false},
    };
    for (const auto& c : casi) EXPECT_EQ(entro(c.valore, -90.0, 90.0), c.atteso) << c.valore;
}

}  // namespace
}  // namespace carvesta

namespace carvesta {
namespace {

// The number of decimals is fixed, with zeros filled in (-0.5 with 2 gives "-0.50"), while NaN and
// infinity give an empty text. 46.1234567 with 5 decimals drops the final 67 and rounds up to
// "46.12346".
TEST(ConDecimali, PuntoDecimaleArrotondamentoESegno) {
    struct Caso {
        double valore;
        int decimali;
        const char* atteso;
    };
    const Caso casi[] = {
        {46.1234567, 5, "46.12346"}, {8.9876543, 5, "8.98765"},  {46.1234567, 6, "46.123457"},
        {8.9876543, 6, "8.987654"},  {-0.5, 2, "-0.50"},         {1234567.0, 1, "1234567.0"},
        {0.0, 5, "0.00000"},         {std::numeric_limits<double>::quiet_NaN(), 5, ""},
        {std::numeric_limits<double>::infinity(), 5, ""},
    };
    for (const Caso& c : casi) EXPECT_EQ(con_decimali(c.valore, c.decimali), c.atteso) << c.valore;
}

}  // namespace
}  // namespace carvesta
