// Decimal text to double with the overflow rule of the program's readers, and back.

#include "model/numeri.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace carvesta {

namespace {

bool cifra(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> numero_decimale(std::string_view p) {
    std::size_t i = 0;
    const std::size_t n = p.size();
    bool negativo = false;
    if (i < n && (p[i] == '+' || p[i] == '-')) negativo = p[i++] == '-';
    // from_chars takes no "+", and its "-" is handled here for both signs.
    const std::size_t inizio = i;

    // When from_chars finds the number out of range, the decimal order of
    // its first significant digit tells too large from too small.
    std::size_t cifre = 0;
    long long ordine = 0;
    bool significativa = false;
    for (; i < n && cifra(p[i]); ++i, ++cifre) {
        if (p[i] != '0') significativa = true;
        if (significativa) ++ordine;
    }
    if (i < n && p[i] == '.') {
        for (++i; i < n && cifra(p[i]); ++i, ++cifre) {
            if (significativa) continue;
            if (p[i] != '0') significativa = true;
            else --ordine;
        }
    }
    if (cifre == 0) return std::nullopt;
    if (i < n && (p[i] == 'e' || p[i] == 'E')) {
        ++i;
        bool esponente_negativo = false;
        if (i < n && (p[i] == '+' || p[i] == '-')) esponente_negativo = p[i++] == '-';
        if (i == n || !cifra(p[i])) return std::nullopt;
        long long esponente = 0;
        for (; i < n && cifra(p[i]); ++i)
            if (esponente < 1'000'000'000) esponente = esponente * 10 + (p[i] - '0');
        ordine += esponente_negativo ? -esponente : esponente;
    }
    if (i != n) return std::nullopt;

    double valore = 0.0;
    const auto [fine, errore] = std::from_chars(p.data() + inizio, p.data() + n, valore);
    if (errore == std::errc::result_out_of_range) {
        valore = (significativa && ordine > 0) ? HUGE_VAL : 0.0;
    } else if (errore != std::errc{} || fine != p.data() + n) {
        return std::nullopt;
    }
    return negativo ? -valore : valore;
}

std::string con_decimali(double valore, int decimali) {
    if (!std::isfinite(valore)) return {};
    char buffer[400];  // the widest finite double in fixed notation fits
    const auto [fine, errore] =
        std::to_chars(buffer, buffer + sizeof buffer, valore, std::chars_format::fixed, decimali);
    if (errore != std::errc{}) return {};
    return std::string(buffer, fine);
}

}  // namespace carvesta
