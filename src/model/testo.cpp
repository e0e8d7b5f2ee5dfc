// Unicode trimming, splitting, lower-casing, UTF-8 repair, decoding and encoding.

#include "model/testo.hpp"

#include "piattaforma/ascii.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace carvesta {

namespace {

// ICU's UTF-8 macros give a negative code point for ill-formed bytes. The lower bound keeps those
// from counting as white space, so trimming stops at them and splitting does not cut there.
bool spazio(UChar32 c) { return c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE); }

const std::uint8_t* byte(std::string_view testo) {
    return reinterpret_cast<const std::uint8_t*>(testo.data());
}

bool solo_ascii(std::string_view testo) {
    // Read as unsigned: where plain char is signed, a byte from 0x80 up would be negative and pass
    // for ASCII.
    for (unsigned char c : testo)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

std::string_view taglia(std::string_view testo) {
    const auto* s = byte(testo);
    const auto lunghezza = static_cast<std::int32_t>(testo.size());

    std::int32_t inizio = 0;
    while (inizio < lunghezza) {
        std::int32_t dopo = inizio;
        UChar32 c;
        // The start moves on only after the character just read proves to be white space, so it
        // ends up on the first one to keep.
        U8_NEXT(s, dopo, lunghezza, c);
        if (!spazio(c)) break;
        inizio = dopo;
    }
    std::int32_t fine = lunghezza;
    while (fine > inizio) {
        std::int32_t prima = fine;
        UChar32 c;
        // Bounding the backward read by `inizio` keeps it out of what was already trimmed. A text
        // of white space alone leaves `inizio` at the end, skips this loop and gives an empty
        // view.
        U8_PREV(s, inizio, prima, c);
        if (!spazio(c)) break;
        fine = prima;
    }
    return testo.substr(static_cast<std::size_t>(inizio), static_cast<std::size_t>(fine - inizio));
}

bool vuoto(std::string_view testo) { return taglia(testo).empty(); }

std::vector<std::string_view> dividi_parole(std::string_view testo, std::string_view separatori) {
    const auto* s = byte(testo);
    const auto lunghezza = static_cast<std::int32_t>(testo.size());
    std::vector<std::string_view> pezzi;
    std::int32_t inizio = 0;
    std::int32_t i = 0;
    while (i < lunghezza) {
        const std::int32_t qui = i;
        UChar32 c;
        U8_NEXT(s, i, lunghezza, c);
        // The ASCII test must come before the cast to char: U+012C cut to one byte would be 0x2C
        // and match a comma.
        const bool separa = spazio(c) || (c >= 0 && c < 0x80 && separatori.find(static_cast<char>(c)) !=
                                                                     std::string_view::npos);
        if (!separa) continue;
        // With "a, b" and "," as separator, the comma closes "a"; the space at 2 finds `inizio`
        // already at 2 and adds nothing.
        if (qui > inizio)
            pezzi.push_back(testo.substr(static_cast<std::size_t>(inizio), static_cast<std::size_t>(qui - inizio)));
        inizio = i;
    }
    // No separator closes the last piece, so it is added here.
    if (lunghezza > inizio) pezzi.push_back(testo.substr(static_cast<std::size_t>(inizio)));
    return pezzi;
}

std::string minuscolo(std::string_view testo) {
    // For pure ASCII the root mapping only changes A-Z, so the round trip through UTF-16 can be
    // skipped.
    if (solo_ascii(testo)) {
        return ascii::minuscolo(testo);
    }
    // The conversion turns ill-formed bytes into U+FFFD, so this path does not hand them back
    // unchanged. The byte length may also change.
    auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(testo.data(), static_cast<std::int32_t>(testo.size())));
    unicode.toLower(icu::Locale::getRoot());
    std::string risultato;
    unicode.toUTF8String(risultato);
    return risultato;
}

std::string utf8_valido(std::string_view testo) {
    const auto* s = byte(testo);
    const auto lunghezza = static_cast<std::int32_t>(testo.size());
    std::string risultato;
    risultato.reserve(testo.size());
    std::int32_t i = 0;
    while (i < lunghezza) {
        const std::int32_t inizio = i;
        UChar32 c;
        U8_NEXT(s, i, lunghezza, c);
        // One U+FFFD stands for all the bytes the macro consumed: a cut-short E2 82 gives one
        // here, while conta_caratteri counts two.
        if (c < 0)
            risultato += "\xEF\xBF\xBD";
        else
            risultato.append(testo.substr(static_cast<std::size_t>(inizio),
                                          static_cast<std::size_t>(i - inizio)));
    }
    return risultato;
}

void aggiungi_utf8(std::string& uscita, char32_t c) {
    // Replaced before the length is chosen, so the branches below only see values that may be
    // encoded.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        uscita.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        uscita.push_back(static_cast<char>(0xC0 | (c >> 6)));
        uscita.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        uscita.push_back(static_cast<char>(0xE0 | (c >> 12)));
        uscita.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        uscita.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        uscita.push_back(static_cast<char>(0xF0 | (c >> 18)));
        uscita.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        uscita.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        uscita.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

CarattereUtf8 leggi_utf8(std::string_view testo, std::size_t pos) {
    const auto byte = [&](std::size_t i) -> unsigned {
        // Zero past the end lies outside 80..BF, so a sequence cut short fails the range tests
        // without a length check of its own.
        return i < testo.size() ? static_cast<unsigned char>(testo[i]) : 0u;
    };
    const unsigned primo = byte(pos);
    // The size test tells a real NUL byte, which is valid, from the zero that stands for the end.
    if (pos < testo.size() && primo < 0x80) return {primo, 1, true};
    // The length, the bits the first byte carries, and the range of the
    // second byte that rules out over-long forms, surrogates and values
    // above U+10FFFF.
    std::size_t lunghezza;
    char32_t codice;
    unsigned minimo = 0x80, massimo = 0xBF;
    if (primo >= 0xC2 && primo <= 0xDF) {
        lunghezza = 2;
        codice = primo & 0x1F;
    } else if (primo >= 0xE0 && primo <= 0xEF) {
        lunghezza = 3;
        codice = primo & 0x0F;
        // E0 9F would still encode a value below 0x800, and ED A0 would start the surrogates at
        // 0xD800.
        if (primo == 0xE0) minimo = 0xA0;
        else if (primo == 0xED) massimo = 0x9F;
    } else if (primo >= 0xF0 && primo <= 0xF4) {
        lunghezza = 4;
        codice = primo & 0x07;
        // F0 90 starts at 0x10000 and F4 8F ends at 0x10FFFF.
        if (primo == 0xF0) minimo = 0x90;
        else if (primo == 0xF4) massimo = 0x8F;
    } else {
        return {};
    }
    const unsigned secondo = byte(pos + 1);
    if (secondo < minimo || secondo > massimo) return {};
    for (std::size_t i = 1; i < lunghezza; ++i) {
        const unsigned seguito = byte(pos + i);
        if (seguito < 0x80 || seguito > 0xBF) return {};
        // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codice = (codice << 6) | (seguito & 0x3F);
    }
    return {codice, lunghezza, true};
}

char32_t decodifica_utf8(std::string_view testo, std::size_t& pos) {
    // `pos` stays put here, so a loop must test for the end itself and not wait for it to move.
    if (pos >= testo.size()) return 0xFFFD;
    const CarattereUtf8 c = leggi_utf8(testo, pos);
    pos += c.lunghezza;
    return c.codice;
}

std::size_t conta_caratteri(std::string_view testo) {
    std::size_t n = 0;
    // The length is at least 1 even for invalid bytes, so the loop always ends.
    for (std::size_t pos = 0; pos < testo.size(); ++n) pos += leggi_utf8(testo, pos).lunghezza;
    return n;
}

}  // namespace carvesta
