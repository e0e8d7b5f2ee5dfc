#pragma once
// ASCII letter case, for the rules that fold only A-Z (drive letters, URL
// schemes, file extensions); Unicode case lives in model/testo.hpp.

#include <string>
#include <string_view>

namespace carvesta::ascii {

constexpr char minuscola(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char maiuscola(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string minuscolo(std::string_view testo) {
    std::string r(testo);
    for (char& c : r) c = minuscola(c);
    return r;
}

// Equal when folded to lower case.
constexpr bool uguali_senza_maiuscole(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (minuscola(a[i]) != minuscola(b[i])) return false;
    return true;
}

constexpr bool inizia_senza_maiuscole(std::string_view testo, std::string_view prefisso) {
    return testo.size() >= prefisso.size() && uguali_senza_maiuscole(testo.substr(0, prefisso.size()), prefisso);
}

constexpr bool finisce_senza_maiuscole(std::string_view testo, std::string_view suffisso) {
    return testo.size() >= suffisso.size() &&
           uguali_senza_maiuscole(testo.substr(testo.size() - suffisso.size()), suffisso);
}

}  // namespace carvesta::ascii
