#pragma once
// Text helpers shared by every subsystem: Unicode trimming, splitting at
// white space and lower-casing, and the one UTF-8 decoder and encoder of the
// program (the JSON reader, the UI's text layer and its text fields use them).

#include <cstddef>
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

// One code point read from UTF-8.
struct CarattereUtf8 {
    char32_t codice = 0xFFFD;   // U+FFFD when not valid
    std::size_t lunghezza = 1;  // bytes it takes; 1 when not valid
    bool valido = false;
};
// Reads the code point that starts at byte `pos` (below the text's size).
// Only well-formed UTF-8 is valid: a stray continuation byte, a sequence
// cut short, an over-long form, a surrogate or a value above U+10FFFF is
// not, and takes one byte, so a reader that goes on resumes at the next.
CarattereUtf8 leggi_utf8(std::string_view testo, std::size_t pos);

// The code point at `pos`, moving `pos` past it: U+FFFD and one byte for
// what is not valid, U+FFFD without moving at or past the end.
char32_t decodifica_utf8(std::string_view testo, std::size_t& pos);

// The number of code points of a text, each invalid byte counting as one.
std::size_t conta_caratteri(std::string_view testo);

}  // namespace carvesta
