#pragma once
// Text helpers shared by every subsystem: Unicode trimming, splitting at
// white space and lower-casing.

#include <string>
#include <string_view>
#include <vector>

namespace carvesta {

// Removes the Unicode White_Space characters at both ends.
std::string_view taglia(std::string_view testo);

// Empty after trimming.
bool vuoto(std::string_view testo);

// The pieces between runs of Unicode White_Space characters and of the ASCII
// characters in `separatori`, in order, empty ones dropped; views into
// `testo`. Bytes that are not valid UTF-8 never separate.
std::vector<std::string_view> dividi_parole(std::string_view testo, std::string_view separatori = {});

// Full default lower-case mapping of the whole text (root locale): "İ" gives
// "i̇", a capital sigma ending a word gives "ς".
std::string minuscolo(std::string_view testo);

// Replaces every byte sequence that is not valid UTF-8 by U+FFFD.
std::string utf8_valido(std::string_view testo);

// Appends the code point as UTF-8; a surrogate or a value above U+10FFFF
// is appended as U+FFFD.
void aggiungi_utf8(std::string& uscita, char32_t c);

}  // namespace carvesta
