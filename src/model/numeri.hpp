#pragma once
// Number rules shared by the readers of typed and stored values and by the
// coordinates the program shows: decimal text to double and back, and the
// range test of coordinates and zoom levels.

#include <optional>
#include <string>
#include <string_view>

namespace carvesta {

// The double nearest to a decimal number written as an optional sign, digits
// with an optional decimal point (at least one digit in all: "46." and ".5"
// are numbers) and an optional exponent. Nothing else is a number: no blanks,
// "inf", "nan" or hexadecimal. A number too large for a double reads as an
// infinity of its sign, one too small as a zero of its sign.
std::optional<double> numero_decimale(std::string_view testo);

// The number with exactly `decimali` digits after a point, rounded, with a
// minus sign when negative and no thousands separators, whatever the locale
// ("46.12346"). Empty for a value that is not finite.
std::string con_decimali(double valore, int decimali);

// A number within [minimo, massimo], both bounds included; a value that is
// not a number never is, nor an infinity when the bounds are finite.
constexpr bool entro(double valore, double minimo, double massimo) {
    return valore >= minimo && valore <= massimo;
}

}  // namespace carvesta
