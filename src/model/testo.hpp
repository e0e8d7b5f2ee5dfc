#pragma once
// Text helpers shared by every subsystem: Unicode trimming and lower-casing.

#include <string>
#include <string_view>

namespace carvesta {

// Removes the Unicode White_Space characters at both ends.
std::string_view taglia(std::string_view testo);

// Empty after trimming.
bool vuoto(std::string_view testo);

// Full default lower-case mapping of the whole text (root locale): "İ" gives
// "i̇", a capital sigma ending a word gives "ς".
std::string minuscolo(std::string_view testo);

// Replaces every byte sequence that is not valid UTF-8 by U+FFFD.
std::string utf8_valido(std::string_view testo);

// Appends the code point as UTF-8; a surrogate or a value above U+10FFFF
// is appended as U+FFFD.
void aggiungi_utf8(std::string& uscita, char32_t c);

}  // namespace carvesta
