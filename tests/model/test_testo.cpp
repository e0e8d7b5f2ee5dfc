// Trimming and splitting by the Unicode White_Space set, full lower-casing in
// the root locale, the repair of invalid UTF-8, and the UTF-8 decoder and
// encoder.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include <unicode/locid.h>

#include "model/testo.hpp"

namespace carvesta {
namespace {

struct CasoTaglio {
    // Also becomes part of the test's name in GoogleTest, so it may hold only ASCII letters,
    // digits and underscores and must be unique within the table.
    const char* nome;
    std::string testo;
    std::string atteso;
};

// GoogleTest finds this function through the namespace of the argument. Without it a failure would
// print the struct as raw bytes.
void PrintTo(const CasoTaglio& c, std::ostream* os) { *os << c.nome; }

class Taglio : public ::testing::TestWithParam<CasoTaglio> {};

TEST_P(Taglio, TogliePerIlSoloWhiteSpace) {
    const auto& c = GetParam();
    EXPECT_EQ(std::string(taglia(c.testo)), c.atteso);
    // Ties the two functions together: a text is blank exactly when trimming leaves nothing, so
    // Unicode spaces count as blank and a broken sequence does not.
    EXPECT_EQ(vuoto(c.testo), c.atteso.empty());
}

// The broken sequences are beginnings of real spaces: \xC2 starts a no-break space (\xC2\xA0) and
// \xE2\x80 starts the typographic ones. Trimming must decode whole characters from both ends,
// since matching single bytes would cut into such text.
INSTANTIATE_TEST_SUITE_P(
    Testo, Taglio,
    ::testing::Values(
        CasoTaglio{"vuoto", "", ""},
        CasoTaglio{"ascii", " \t\n\r\v\f casa \t\n\r\v\f", "casa"},
        CasoTaglio{"nel_nbsp", "\u0085\u00A0casa\u00A0\u0085", "casa"},
        CasoTaglio{"ogham", "\u1680casa\u1680", "casa"},
        CasoTaglio{"spazi_tipografici",
                   "\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A"
                   "casa\u2028\u2029\u202F\u205F\u3000",
                   "casa"},
        CasoTaglio{"solo_spazi_unicode", "\u00A0\u3000 \u2029", ""},
        CasoTaglio{"interni_restano", " via  Roma\u00A01 ", "via  Roma\u00A01"},
        // Look like spaces but are not White_Space: they stay.
        CasoTaglio{"zero_width_space", "\u200Bcasa\u200B", "\u200Bcasa\u200B"},
        CasoTaglio{"bom", "\uFEFFcasa", "\uFEFFcasa"},
        CasoTaglio{"mongolian_vowel_separator", "\u180Ecasa", "\u180Ecasa"},
        // A broken sequence at either end is text, not space.
        CasoTaglio{"byte_non_valido_all_inizio", " \xC3 casa ", "\xC3 casa"},
        CasoTaglio{"byte_non_valido_alla_fine", " casa \xE2\x80 ", "casa \xE2\x80"},
        CasoTaglio{"nbsp_troncato", "\xC2", "\xC2"}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoParole {
    const char* nome;
    std::string testo;
    std::string separatori;
    std::vector<std::string> attese;
};

void PrintTo(const CasoParole& c, std::ostream* os) { *os << c.nome; }

class Parole : public ::testing::TestWithParam<CasoParole> {};

TEST_P(Parole, DiviseDaSpaziESeparatori) {
    const auto& c = GetParam();
    const auto pezzi = dividi_parole(c.testo, c.separatori);
    // The pieces are copied into strings so that they can be compared with the expected list.
    EXPECT_EQ(std::vector<std::string>(pezzi.begin(), pezzi.end()), c.attese);
    // Each piece must be a view into the text passed in, not into a temporary copy, so its start
    // and end have to lie within that buffer. Callers must therefore keep the text alive while
    // they use the pieces.
    for (std::string_view p : pezzi) {
        EXPECT_GE(p.data(), c.testo.data());
        EXPECT_LE(p.data() + p.size(), c.testo.data() + c.testo.size());
    }
}

// White space always separates, and the characters in separatori are added to it. Runs of either
// kind make no empty pieces: ",46.01 ,;8.95;" gives just "46.01" and "8.95". Separators work as
// single ASCII bytes, so the two bytes of "·" passed as separators are ignored and cannot split a
// character in half.
INSTANTIATE_TEST_SUITE_P(
    Testo, Parole,
    ::testing::Values(
        CasoParole{"vuoto", "", "", {}},
        CasoParole{"solo_spazi", " \t\u00A0\u3000 ", "", {}},
        CasoParole{"una", "casa", "", {"casa"}},
        CasoParole{"spazi_ai_bordi_e_in_mezzo", "  via\t\tRoma \n1 ", "", {"via", "Roma", "1"}},
        CasoParole{"spazi_unicode",
                   "a\u0085b\u00A0c\u1680d\u2000e\u200Af\u2028g\u2029h\u202Fi\u205Fj\u3000k\v\fl\rm", "",
                   {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"}},
        CasoParole{"virgole_senza_separatori", "46,01 8,95", "", {"46,01", "8,95"}},
        CasoParole{"virgole_e_punti_e_virgola", ",46.01 ,;8.95;", ",;", {"46.01", "8.95"}},
        // Look like spaces but are not White_Space: they stay inside a piece.
        CasoParole{"zero_width_space", "a\u200Bb \uFEFFc", "", {"a\u200Bb", "\uFEFFc"}},
        // A broken sequence is text, also when it starts like a space.
        CasoParole{"byte_non_validi", "a\xC2 b\xE2\x80 c\xE3\x80", "", {"a\xC2", "b\xE2\x80", "c\xE3\x80"}},
        CasoParole{"separatore_non_ascii_ignorato", "a\u00B7b", "\xC2\xB7", {"a\u00B7b"}}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoMinuscolo {
    const char* nome;
    std::string testo;
    std::string atteso;
};

void PrintTo(const CasoMinuscolo& c, std::ostream* os) { *os << c.nome; }

class Minuscolo : public ::testing::TestWithParam<CasoMinuscolo> {};

// The result can differ in length from the input, so positions in one text do not carry over to
// the other.
TEST_P(Minuscolo, MappaturaCompletaSenzaLocale) {
    const auto& c = GetParam();
    EXPECT_EQ(minuscolo(c.testo), c.atteso);
}

// A capital sigma depends on its neighbours: it becomes "ς" after a letter when no letter follows,
// and "σ" otherwise. Punctuation after it ends the word, and a combining accent is skipped in
// looking for the next letter. A sigma alone or after a space has no letter before it and gives
// "σ". Lower-casing one character at a time would miss this.
INSTANTIATE_TEST_SUITE_P(
    Testo, Minuscolo,
    ::testing::Values(
        CasoMinuscolo{"ascii", "Casa ROSSI 12", "casa rossi 12"},
        CasoMinuscolo{"accenti", "ÈÀÌÒÙ Perché", "èàìòù perché"},
        // Full mapping: one capital becomes two code points.
        CasoMinuscolo{"i_con_punto", "İSTANBUL", "i\u0307stanbul"},
        // Root locale: a dotted capital I stays a dotted small i, never the
        // Turkish dotless one.
        CasoMinuscolo{"i_senza_locale_turco", "DIYARBAKIR", "diyarbakir"},
        CasoMinuscolo{"sigma_finale", "ΟΔΟΣ", "οδος"},
        CasoMinuscolo{"sigma_finale_prima_di_punteggiatura", "ΟΔΟΣ, ΝΟΜΟΣ.", "οδος, νομος."},
        CasoMinuscolo{"sigma_interna", "ΣΟΦΙΑ", "σοφια"},
        CasoMinuscolo{"sigma_isolata", "Σ", "σ"},
        CasoMinuscolo{"sigma_dopo_spazio", "Α Σ", "α σ"},
        CasoMinuscolo{"sigma_dopo_ignorabile", "ΑΣ\u0301", "ας\u0301"},
        CasoMinuscolo{"esszett_maiuscola", "STRAẞE", "straße"},
        CasoMinuscolo{"titlecase_digrafo", "ǅemal", "ǆemal"},
        CasoMinuscolo{"senza_minuscola", "12 – №5 ★", "12 – №5 ★"},
        CasoMinuscolo{"vuoto", "", ""}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(MinuscoloLocale, IndipendenteDallaLocaleDellUtente) {
    // A user with a Turkish or Lithuanian locale gets the same keys.
    const icu::Locale prima = icu::Locale::getDefault();
    // These languages have their own casing rules in ICU: Turkish and Azerbaijani lower "I" to a
    // dotless "ı", and Lithuanian keeps a dot under an accent, so "Ì" would become three code
    // points.
    for (const char* locale : {"tr_TR", "az", "lt"}) {
        UErrorCode stato = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(locale), stato);
        ASSERT_TRUE(U_SUCCESS(stato));
        EXPECT_EQ(minuscolo("İI ΟΔΟΣ"), "i\u0307i οδος") << locale;
        EXPECT_EQ(minuscolo("Ì"), "ì") << locale;
    }
    UErrorCode stato = U_ZERO_ERROR;
    // The default locale belongs to the whole process, so it is put back for the tests that run
    // after this one.
    icu::Locale::setDefault(prima, stato);
}

struct CasoUtf8 {
    const char* nome;
    std::string testo;
    std::string atteso;
};

void PrintTo(const CasoUtf8& c, std::ostream* os) { *os << c.nome; }

class Utf8Valido : public ::testing::TestWithParam<CasoUtf8> {};

// A truncated but well-begun sequence is replaced as a whole: "a\xE2\x82" gives one U+FFFD. Where
// the second byte is already impossible, as in \xED\xA0\x80, each byte gets its own, three in all.
TEST_P(Utf8Valido, SostituisceLeSequenzeNonValide) {
    const auto& c = GetParam();
    EXPECT_EQ(utf8_valido(c.testo), c.atteso);
}

const std::string FFFD = "\uFFFD";

// The text with a NUL is built with an explicit length, because the constructor from a plain
// literal would stop at the NUL and test only "a".
INSTANTIATE_TEST_SUITE_P(
    Testo, Utf8Valido,
    ::testing::Values(
        CasoUtf8{"valido_resta", "Caffè – ΟΔΟΣ 😀", "Caffè – ΟΔΟΣ 😀"},
        CasoUtf8{"nul_resta", std::string("a\0b", 3), std::string("a\0b", 3)},
        CasoUtf8{"latin1", "caff\xE8", "caff" + FFFD},
        CasoUtf8{"continuazione_isolata", "a\x80z", "a" + FFFD + "z"},
        CasoUtf8{"troncato_alla_fine", "a\xE2\x82", "a" + FFFD},
        CasoUtf8{"troncato_in_mezzo", "\xE2\x82z", FFFD + "z"},
        CasoUtf8{"overlong", "\xC0\xAF", FFFD + FFFD},
        CasoUtf8{"surrogato", "\xED\xA0\x80", FFFD + FFFD + FFFD},
        CasoUtf8{"oltre_10ffff", "\xF4\x90\x80\x80", FFFD + FFFD + FFFD + FFFD},
        CasoUtf8{"ff", "\xFF", FFFD}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- Decoding ----------------------------------------------------------------

// The code points of a UTF-8 text.
std::vector<char32_t> caratteri_di(std::string_view testo) {
    std::vector<char32_t> uscita;
    // The loop has no step of its own: decodifica_utf8 moves pos forward, by one byte even on
    // invalid input, and so the loop ends.
    for (std::size_t pos = 0; pos < testo.size();) uscita.push_back(decodifica_utf8(testo, pos));
    return uscita;
}

struct CasoDecodifica {
    const char* nome;
    std::string byte;
    std::vector<char32_t> caratteri;
};

void PrintTo(const CasoDecodifica& caso, std::ostream* os) { *os << caso.nome; }

class DecodificaUtf8 : public ::testing::TestWithParam<CasoDecodifica> {};

TEST_P(DecodificaUtf8, CaratteriEConteggio) {
    const CasoDecodifica& caso = GetParam();
    EXPECT_EQ(caratteri_di(caso.byte), caso.caratteri);
    // The count must treat invalid bytes as the decoder does, one character for each, or lengths
    // and decoded texts would disagree.
    EXPECT_EQ(conta_caratteri(caso.byte), caso.caratteri.size());
}

// The decoder goes on one byte after an error, so the truncated "\xE2\x80" gives two U+FFFD where
// utf8_valido writes one. Literals such as "\xE2" "a\xA6" are split because a hex escape takes
// every hex digit that follows, and the letter "a" would become part of it.
INSTANTIATE_TEST_SUITE_P(
    Utf8, DecodificaUtf8,
    ::testing::Values(
        CasoDecodifica{"Ascii", "ab", {U'a', U'b'}}, CasoDecodifica{"DueByte", "\xC3\xA8", {U'è'}},
        CasoDecodifica{"TreByte", "\xE2\x80\xA6", {U'…'}},
        CasoDecodifica{"QuattroByte", "\xF0\x9F\x8F\xA0", {U'🏠'}},
        CasoDecodifica{"SeguitoIsolato", "\x80" "a", {0xFFFD, U'a'}},
        CasoDecodifica{"Troncato", "\xE2\x80", {0xFFFD, 0xFFFD}},
        CasoDecodifica{"SeguitoMancante", "\xE2" "a\xA6", {0xFFFD, U'a', 0xFFFD}},
        CasoDecodifica{"TroppoLungo", "\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}},
        CasoDecodifica{"Surrogato", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
        CasoDecodifica{"OltreUnicode", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        CasoDecodifica{"ByteF8", "\xF8" "b", {0xFFFD, U'b'}}),
    [](const auto& info) { return std::string(info.param.nome); });

// At the end of the text U+FFFD is returned and pos stays put, so a caller has to stop on the
// position and not on the character.
TEST(DecodificaUtf8Fine, AllaFineNonSiMuove) {
    std::size_t pos = 2;
    EXPECT_EQ(decodifica_utf8("ab", pos), char32_t{0xFFFD});
    EXPECT_EQ(pos, 2u);
    EXPECT_EQ(conta_caratteri(""), 0u);
}

// What the JSON reader relies on: a valid sequence tells its length, an
// invalid one is told apart from a U+FFFD that stands in the text.
struct CasoLettura {
    const char* nome;
    std::string byte;
    bool valido;
    // Bytes taken by the character; 1 for an invalid sequence, so a reader can step over the bad
    // byte and try again.
    std::size_t lunghezza;
    char32_t codice;
};

void PrintTo(const CasoLettura& caso, std::ostream* os) { *os << caso.nome; }

class LeggiUtf8 : public ::testing::TestWithParam<CasoLettura> {};

TEST_P(LeggiUtf8, ValiditaLunghezzaECodice) {
    const CasoLettura& caso = GetParam();
    const CarattereUtf8 c = leggi_utf8(caso.byte, 0);
    EXPECT_EQ(c.valido, caso.valido);
    EXPECT_EQ(c.lunghezza, caso.lunghezza);
    EXPECT_EQ(c.codice, caso.codice);
}

// The rows sit at the edges of each sequence length. \xC1\xBF would encode 0x7F, which fits in one
// byte, so it is refused, while \xC2\x80 is the first valid pair. \xED\x9F\xBF is the last code
// before the surrogates, and \xF5 could only start a value above 0x10FFFF. U+FFFD in the text is
// valid with length 3, an error has length 1.
INSTANTIATE_TEST_SUITE_P(
    Utf8, LeggiUtf8,
    ::testing::Values(CasoLettura{"Ascii", "a", true, 1, U'a'},
                      CasoLettura{"Nul", std::string(1, '\0'), true, 1, 0},
                      CasoLettura{"SostituzioneNelTesto", "\xEF\xBF\xBD", true, 3, 0xFFFD},
                      CasoLettura{"PrimoDueByte", "\xC2\x80", true, 2, 0x80},
                      CasoLettura{"C1TroppoLungo", "\xC1\xBF", false, 1, 0xFFFD},
                      CasoLettura{"PrimoTreByte", "\xE0\xA0\x80", true, 3, 0x800},
                      CasoLettura{"UltimoPrimaDeiSurrogati", "\xED\x9F\xBF", true, 3, 0xD7FF},
                      CasoLettura{"PrimoQuattroByte", "\xF0\x90\x80\x80", true, 4, 0x10000},
                      CasoLettura{"UltimoUnicode", "\xF4\x8F\xBF\xBF", true, 4, 0x10FFFF},
                      CasoLettura{"F5", "\xF5\x80\x80\x80", false, 1, 0xFFFD},
                      CasoLettura{"TroncatoQuattro", "\xF0\x9F\x8F", false, 1, 0xFFFD},
                      CasoLettura{"Seguito", "\xBF", false, 1, 0xFFFD}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- Encoding ----------------------------------------------------------------

TEST(AggiungiUtf8, OgniLunghezzaEValoriNonValidi) {
    // The values lie at the limits between lengths: 0x7FF is the last in two bytes, 0x800 and
    // 0xFFFF the first and last in three, 0x10000 and 0x10FFFF the first and last in four.
    for (char32_t c : {char32_t{0x41}, char32_t{0x7FF}, char32_t{0x800}, char32_t{0xFFFF}, char32_t{0x10000},
                       char32_t{0x10FFFF}}) {
        std::string s;
        aggiungi_utf8(s, c);
        std::size_t pos = 0;
        EXPECT_EQ(decodifica_utf8(s, pos), c);
        // Reaching the end after one decoding shows that a single sequence was written, with no
        // bytes left over.
        EXPECT_EQ(pos, s.size());
    }
    // A surrogate and a value above 0x10FFFF cannot be encoded, and each is written as U+FFFD, the
    // bytes EF BF BD. Using one string for both also shows that the second call appends to the
    // first.
    std::string s;
    aggiungi_utf8(s, 0xD800);
    aggiungi_utf8(s, 0x110000);
    EXPECT_EQ(s, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace carvesta
