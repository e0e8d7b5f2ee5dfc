// Trimming and splitting by the Unicode White_Space set, full lower-casing in
// the root locale, and the repair of invalid UTF-8.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unicode/locid.h>

#include "model/testo.hpp"

namespace carvesta {
namespace {

struct CasoTaglio {
    const char* nome;
    std::string testo;
    std::string atteso;
};

void PrintTo(const CasoTaglio& c, std::ostream* os) { *os << c.nome; }

class Taglio : public ::testing::TestWithParam<CasoTaglio> {};

TEST_P(Taglio, TogliePerIlSoloWhiteSpace) {
    const auto& c = GetParam();
    EXPECT_EQ(std::string(taglia(c.testo)), c.atteso);
    EXPECT_EQ(vuoto(c.testo), c.atteso.empty());
}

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
    EXPECT_EQ(std::vector<std::string>(pezzi.begin(), pezzi.end()), c.attese);
    for (std::string_view p : pezzi) {
        EXPECT_GE(p.data(), c.testo.data());
        EXPECT_LE(p.data() + p.size(), c.testo.data() + c.testo.size());
    }
}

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

TEST_P(Minuscolo, MappaturaCompletaSenzaLocale) {
    const auto& c = GetParam();
    EXPECT_EQ(minuscolo(c.testo), c.atteso);
}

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
    for (const char* locale : {"tr_TR", "az", "lt"}) {
        UErrorCode stato = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(locale), stato);
        ASSERT_TRUE(U_SUCCESS(stato));
        EXPECT_EQ(minuscolo("İI ΟΔΟΣ"), "i\u0307i οδος") << locale;
        EXPECT_EQ(minuscolo("Ì"), "ì") << locale;
    }
    UErrorCode stato = U_ZERO_ERROR;
    icu::Locale::setDefault(prima, stato);
}

struct CasoUtf8 {
    const char* nome;
    std::string testo;
    std::string atteso;
};

void PrintTo(const CasoUtf8& c, std::ostream* os) { *os << c.nome; }

class Utf8Valido : public ::testing::TestWithParam<CasoUtf8> {};

TEST_P(Utf8Valido, SostituisceLeSequenzeNonValide) {
    const auto& c = GetParam();
    EXPECT_EQ(utf8_valido(c.testo), c.atteso);
}

const std::string FFFD = "\uFFFD";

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

}  // namespace
}  // namespace carvesta
