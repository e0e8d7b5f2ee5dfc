// The strict reader and the pretty writer shared by every JSON text.

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "model/json.hpp"

namespace {

using namespace carvesta;
using namespace carvesta::json;

// scrivi_numero appends to the string it is given, so each call starts from an empty one.
std::string numero(double d) {
    std::string s;
    scrivi_numero(s, d);
    return s;
}

std::string stringa(std::string_view t) {
    std::string s;
    scrivi_stringa(s, t);
    return s;
}

// The text is the shortest that reads back as the same double. A whole number keeps ".0" up to
// 1e15, and 1e16 already uses an exponent, written without a plus sign or padding zeros. On the
// small side 0.0001 is plain and 1e-7 is not. Zero keeps its sign, and NaN and the infinities
// become null.
TEST(ScritturaJson, NumeriNellaFormaPiuCorta) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double valore;
        const char* atteso;
    } casi[] = {
        {9.0, "9.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {46.3, "46.3"},
        {8.88, "8.88"},
        {-12.5, "-12.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e16"},
        {1.5e300, "1.5e300"},
        {0.0001, "0.0001"},
        {1e-7, "1e-7"},
        {1.25e-10, "1.25e-10"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e308"},
        {123456789.125, "123456789.125"},
        {std::nan(""), "null"},
        {inf, "null"},
        {-inf, "null"},
    };
    for (const auto& c : casi) EXPECT_EQ(numero(c.valore), c.atteso) << c.atteso;
}

TEST(ScritturaJson, OgniNumeroSiRileggeUguale) {
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 generatore(7);
    for (int i = 0; i < 20000; ++i) {
        double d;
        const std::uint64_t bit = generatore();
        // Copying random bits into the double reaches every exponent, both signs and subnormal
        // numbers, which a uniform distribution over a range would hardly touch.
        std::memcpy(&d, &bit, sizeof d);
        // NaN and infinity are written as null, which does not read back as a number.
        if (!std::isfinite(d)) continue;
        const std::string testo = numero(d);
        auto letto = analizza(testo);
        ASSERT_TRUE(letto.ok()) << testo << ": " << letto.errore();
        // The pointer is null when the value is not held as a number, so this has to be an
        // assertion: the next lines dereference it.
        ASSERT_NE(letto.valore().numero(), nullptr) << testo;
        EXPECT_EQ(*letto.valore().numero(), d) << testo;
        // 0.0 == -0.0 is true in C++, so a lost minus sign would pass the check above.
        EXPECT_EQ(std::signbit(*letto.valore().numero()), std::signbit(d)) << testo;
    }
}

TEST(ScritturaJson, SoloLeSequenzeDiEscapePrevisti) {
    const struct {
        // Has to be a std::string: one case is a single zero byte, where a C string would end at
        // once.
        std::string testo;
        const char* atteso;
    } casi[] = {
        {"semplice", "\"semplice\""},
        {"\"", "\"\\\"\""},
        {"\\", "\"\\\\\""},
        {"a/b", "\"a/b\""},
        {"\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
        {std::string("\0", 1), "\"\\u0000\""},
        {"\x01\x1f", "\"\\u0001\\u001f\""},
        {"\x7f", "\"\x7f\""},
        {"Società €😀", "\"Società €😀\""},
        {"C:\\Lavori\\2026", "\"C:\\\\Lavori\\\\2026\""},
    };
    for (const auto& c : casi) EXPECT_EQ(stringa(c.testo), c.atteso);
}

TEST(ScritturaJson, Impaginazione) {
    // The keys stand in reverse alphabetical order, so a writer that sorted them would fail.
    // Valore(1) is an integer and prints as 1, without the ".0" a double would get.
    Valore v(Valore::Oggetto{
        {"vuoto", Valore(Valore::Array{})},
        {"oggetto_vuoto", Valore(Valore::Oggetto{})},
        {"lista", Valore(Valore::Array{Valore(1), Valore(Valore::Array{Valore(true), Valore()}), Valore("x")})},
        {"annidato", Valore(Valore::Oggetto{{"a", Valore(2.5)}})},
    });
    EXPECT_EQ(scrivi(v),
              "{\n"
              "  \"vuoto\": [],\n"
              "  \"oggetto_vuoto\": {},\n"
              "  \"lista\": [\n"
              "    1,\n"
              "    [\n"
              "      true,\n"
              "      null\n"
              "    ],\n"
              "    \"x\"\n"
              "  ],\n"
              "  \"annidato\": {\n"
              "    \"a\": 2.5\n"
              "  }\n"
              "}");
}

TEST(LetturaJson, ValoriValidi) {
    const struct {
        const char* testo;
        Valore atteso;
    } casi[] = {
        {"\"\\u00e8\\/\\\"\\\\\\b\\f\\n\\r\\t\"", Valore("è/\"\\\b\f\n\r\t")},
        {"\"\\ud83d\\ude00\"", Valore("😀")},
        {"\"\\uD83D\\uDE00x\"", Valore("😀x")},
        {" \t\r\n true \n", Valore(true)},
        {"18446744073709551615", Valore(std::uint64_t{18446744073709551615u})},
        {"-9223372036854775808", Valore(std::int64_t{INT64_MIN})},
        {"1e-400", Valore(0.0)},
        {"-1e-400", Valore(-0.0)},
        {"0e999999999999999", Valore(0.0)},
        {"2.5E+2", Valore(250.0)},
        {"[]", Valore(Valore::Array{})},
        {"{\"b\":1,\"a\":[null]}", Valore(Valore::Oggetto{{"b", Valore(1)}, {"a", Valore(Valore::Array{Valore()})}})},
    };
    for (const auto& c : casi) {
        auto v = analizza(c.testo);
        ASSERT_TRUE(v.ok()) << c.testo << ": " << v.errore();
        EXPECT_EQ(v.valore(), c.atteso) << c.testo;
    }
}

// Thirty digits do not fit in 64 bits, so the value is kept as the nearest double and the lower
// digits are lost; writing it back gives another text. This holds for a free value; leggi_naturale
// refuses an integer that is too large.
TEST(LetturaJson, InteriFuoriDaiSessantaquattroBitDiventanoNumeriComuni) {
    auto v = analizza("123456789012345678901234567890");
    ASSERT_TRUE(v.ok());
    EXPECT_FALSE(v.valore().naturale());
    EXPECT_FALSE(v.valore().intero());
    EXPECT_EQ(*v.valore().numero(), 1.2345678901234568e29);
    EXPECT_EQ(scrivi(v.valore()), "1.2345678901234568e29");
}

TEST(LetturaJson, TestiNonValidiConPosizione) {
    // Exactly the greatest depth must still be read. The last case of the table opens one bracket
    // more and is refused at that bracket.
    const std::string profondo_ok = std::string(PROFONDITA_MASSIMA, '[') + std::string(PROFONDITA_MASSIMA, ']');
    ASSERT_TRUE(analizza(profondo_ok).ok());
    // Many distinct keys, one per line, and then the first of them again.
    std::string ripetuta_tra_molte = "{\n";
    for (int i = 0; i < 20'000; ++i) ripetuta_tra_molte += "\"k" + std::to_string(i) + "\": 0,\n";
    ripetuta_tra_molte += "\"k0\": 1\n}";
    const struct {
        // The cases with raw bytes are malformed UTF-8: C0 AF encodes a slash in more bytes than
        // needed, ED A0 80 a surrogate, F4 90 80 80 lies past U+10FFFF, and E2 82 is cut short.
        // The error points at the first byte of the sequence.
        std::string testo;
        const char* inizio;
        std::size_t riga;
        // Counts characters, not bytes: in "è" x the letter takes two bytes but one column, so the
        // x is at 5. When the text ends too early, the column is one past its last character.
        std::size_t colonna;
    } casi[] = {
        {"", "EOF while parsing a value", 1, 1},
        {"  \n  ", "EOF while parsing a value", 2, 3},
        {"\xEF\xBB\xBF{}", "byte-order mark", 1, 1},
        {"{} x", "trailing characters", 1, 4},
        {"{}\n\n}", "trailing characters", 3, 1},
        {"[1,]", "trailing comma", 1, 3},
        {"{\"a\":1,}", "trailing comma", 1, 7},
        {"[1 2]", "expected `,` or `]`", 1, 4},
        {"{\"a\" 1}", "expected `:`", 1, 6},
        {"{1:2}", "key must be a string", 1, 2},
        {"{\"a\":1,\"a\":2}", "duplicate key `a`", 1, 8},
        {ripetuta_tra_molte, "duplicate key `k0`", 20'002, 1},
        {"[", "EOF while parsing a list", 1, 2},
        {"{\"a\":1", "EOF while parsing an object", 1, 7},
        {"\"abc", "EOF while parsing a string", 1, 5},
        {"\"a\nb\"", "control character", 1, 3},
        {"\"\\x\"", "invalid escape", 1, 2},
        {"\"\\u12g4\"", "invalid escape", 1, 6},
        {"\"\\ud800\"", "unexpected end of hex escape", 1, 8},
        {"\"\\ud800\\u0041\"", "lone leading surrogate", 1, 8},
        {"\"\\udc00\"", "lone trailing surrogate", 1, 2},
        {"\"\xC0\xAF\"", "invalid unicode code point", 1, 2},
        {"\"\xED\xA0\x80\"", "invalid unicode code point", 1, 2},
        {"\"\xF4\x90\x80\x80\"", "invalid unicode code point", 1, 2},
        {"\"\xE2\x82\"", "invalid unicode code point", 1, 2},
        {"\"è\" x", "trailing characters", 1, 5},
        {"[\n  \"città\", x]", "expected value", 2, 12},
        {"01", "trailing characters", 1, 2},
        {"1.x", "invalid number", 1, 3},
        {"1.", "EOF while parsing a value", 1, 3},
        {"-", "EOF while parsing a value", 1, 2},
        {"-a", "invalid number", 1, 2},
        {"1e", "EOF while parsing a value", 1, 3},
        {"+1", "expected value", 1, 1},
        {".5", "expected value", 1, 1},
        {"1e400", "number out of range", 1, 1},
        {"[-1e400]", "number out of range", 1, 2},
        {"nul", "EOF while parsing a value", 1, 4},
        {"nulx", "expected ident", 1, 4},
        {"True", "expected value", 1, 1},
        {"// nota\n{}", "expected value", 1, 1},
        {"'a'", "expected value", 1, 1},
        {"NaN", "expected value", 1, 1},
        {std::string(PROFONDITA_MASSIMA + 1, '['), "recursion limit exceeded", 1, PROFONDITA_MASSIMA + 1},
    };
    for (const auto& c : casi) {
        auto v = analizza(c.testo);
        ASSERT_FALSE(v.ok()) << c.testo;
        // With " column " in front of the number, an expected 2 cannot match an actual 12.
        const std::string fine = " at line " + std::to_string(c.riga) + " column " + std::to_string(c.colonna);
        EXPECT_TRUE(v.errore().starts_with(c.inizio)) << c.testo << " → " << v.errore();
        EXPECT_TRUE(v.errore().ends_with(fine)) << c.testo << " → " << v.errore();
    }
}

TEST(LetturaJson, LaPosizioneStaAncheNellErrore) {
    try {
        Lettore l("[\n  1,\n  x]");
        // Skipping a value still checks it: the bad x inside the array is found although nobody
        // asks for the elements.
        l.salta();
        // Reached only if nothing was thrown; without it a reader that accepted the text would
        // pass silently.
        FAIL();
    } catch (const ErroreJson& e) {
        EXPECT_EQ(e.riga(), 3u);
        EXPECT_EQ(e.colonna(), 3u);
        // The message carries the same position as riga() and colonna(), so callers can show the
        // text without adding it.
        EXPECT_STREQ(e.what(), "expected value at line 3 column 3");
    }
}

// What a record field expecting an id, a colour value or a text says about
// what it found.
TEST(LetturaJson, FormeErrateDiUnCampo) {
    const struct {
        const char* testo;
        // Chooses the reading call in the switch below. The same text can be right for one call
        // and wrong for another, and the message names what that call expected.
        int lettura;  // 0 id, 1 byte, 2 text, 3 float, 4 boolean
        // Numbers are quoted as they were written, 1e3 and not 1000, and 1.0 is refused as an id
        // although it is whole. A fitting kind with an unfitting amount, such as -1 or 256, says
        // "invalid value" instead of "invalid type".
        const char* errore;
    } casi[] = {
        {"-1", 0, "invalid value: integer `-1`, expected u64 at line 1 column 1"},
        {"1.5", 0, "invalid type: floating point `1.5`, expected u64 at line 1 column 1"},
        {"1.0", 0, "invalid type: floating point `1.0`, expected u64 at line 1 column 1"},
        {"1e3", 0, "invalid type: floating point `1e3`, expected u64 at line 1 column 1"},
        {"18446744073709551616", 0, "invalid value: integer `18446744073709551616`, expected u64 at line 1 column 1"},
        {" \"7\"", 0, "invalid type: string, expected u64 at line 1 column 2"},
        {"256", 1, "invalid value: integer `256`, expected u8 at line 1 column 1"},
        {"null", 2, "invalid type: null, expected a string at line 1 column 1"},
        {"12", 2, "invalid type: integer `12`, expected a string at line 1 column 1"},
        {"[]", 2, "invalid type: sequence, expected a string at line 1 column 1"},
        {"{}", 3, "invalid type: map, expected f64 at line 1 column 1"},
        {"true", 3, "invalid type: boolean `true`, expected f64 at line 1 column 1"},
        {"1", 4, "invalid type: integer `1`, expected a boolean at line 1 column 1"},
    };
    for (const auto& c : casi) {
        Lettore l(c.testo);
        try {
            switch (c.lettura) {
            case 0: (void)l.leggi_naturale(); break;
            // The caller passes the greatest accepted value and the type name that the message
            // shows.
            case 1: (void)l.leggi_naturale(255, "u8"); break;
            case 2: (void)l.leggi_stringa(); break;
            case 3: (void)l.leggi_double(); break;
            case 4: (void)l.leggi_booleano(); break;
            }
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.testo;
        } catch (const ErroreJson& e) {
            EXPECT_STREQ(e.what(), c.errore);
        }
    }
}

// A record of two fields read both ways: the program's files may leave
// fields out, a web-service answer must hold them all; both refuse a
// repeated field and a longer array, and only an answer refuses a repeated
// key inside a value it skips.
TEST(LetturaJson, RecordConCampiFacoltativiOObbligatori) {
    const struct {
        const char* testo;
        // When several fields are missing, the first in the declared order is named: {} complains
        // about `a`. The position is that of the closing bracket, column 9 in {"a":"x"}. An
        // unknown key may appear, but not twice, in either mode.
        const char* facoltativi;   // nullptr: read
        const char* obbligatori;   // nullptr: read
    } casi[] = {
        {R"({"a":"x","b":2})", nullptr, nullptr},
        {R"({"b":2,"z":[1,{}],"a":"x"})", nullptr, nullptr},
        {R"(["x",2])", nullptr, nullptr},
        {R"({"a":"x"})", nullptr, "missing field `b` at line 1 column 9"},
        {R"({})", nullptr, "missing field `a` at line 1 column 2"},
        {"{\"b\": 2\n}", nullptr, "missing field `a` at line 2 column 1"},
        {R"(["x"])", nullptr, "invalid length 1, expected struct R with 2 elements at line 1 column 5"},
        {R"([])", nullptr, "invalid length 0, expected struct R with 2 elements at line 1 column 2"},
        {R"(["x",2,3])", "trailing element, expected struct R with 2 elements at line 1 column 8",
         "trailing element, expected struct R with 2 elements at line 1 column 8"},
        {R"({"a":"x","a":"y","b":2})", "duplicate field `a` at line 1 column 10",
         "duplicate field `a` at line 1 column 10"},
        {R"({"z":1,"a":"x","z":2,"b":2})", "duplicate field `z` at line 1 column 16",
         "duplicate field `z` at line 1 column 16"},
        {R"({"a":"x","b":2,"z":{"k":1,"k":2}})", nullptr, "duplicate key `k` at line 1 column 27"},
        {R"({"a":1,"b":2})", "invalid type: integer `1`, expected a string at line 1 column 6",
         "invalid type: integer `1`, expected a string at line 1 column 6"},
        {R"("ab")", "invalid type: string, expected struct R at line 1 column 1",
         "invalid type: string, expected struct R at line 1 column 1"},
    };
    for (const auto& c : casi) {
        for (const Campi modo : {Campi::Facoltativi, Campi::Obbligatori}) {
            const bool obbligatori = modo == Campi::Obbligatori;
            // The checks inside do not all print their input, so the trace adds the text and the
            // mode to each failure.
            SCOPED_TRACE(std::string(c.testo) + (obbligatori ? " obbligatori" : " facoltativi"));
            const char* atteso = obbligatori ? c.obbligatori : c.facoltativi;
            Lettore l(c.testo);
            std::string a;
            double b = 0.0;
            try {
                // The callback receives the field's index in the list given here, "a" being 0 and
                // "b" 1, and must read that field's value from the same reader. Keys outside the
                // list never reach it: for "z":[1,{}] it would try to read a double and throw.
                leggi_record(
                    l, "struct R", {"a", "b"},
                    [&](std::size_t campo) {
                        if (campo == 0) a = l.leggi_stringa();
                        else b = l.leggi_double();
                    },
                    modo);
                // Stays inside the try so that an error raised after the record is compared in the
                // same way.
                l.termina();
                EXPECT_EQ(atteso, nullptr) << "read, expected: " << atteso;
            } catch (const ErroreJson& e) {
                EXPECT_NE(atteso, nullptr) << e.what();
                // A null here was already reported by the check above, together with the message.
                if (atteso) {
                    EXPECT_STREQ(e.what(), atteso);
                }
            }
        }
    }
}

TEST(LetturaJson, IlTestoScrittoSiRileggeUguale) {
    // Already in the writer's own layout, so reading and writing must return the same bytes.
    // Integers keep their kind, -2 not turning into -2.0, and the slash stays without a backslash.
    const char* testo =
        "{\n"
        "  \"a\": [\n"
        "    1,\n"
        "    -2,\n"
        "    18446744073709551615,\n"
        "    0.5,\n"
        "    1e300,\n"
        "    \"x\\u0001/è\"\n"
        "  ],\n"
        "  \"b\": {},\n"
        "  \"c\": null\n"
        "}";
    auto v = analizza(testo);
    ASSERT_TRUE(v.ok()) << v.errore();
    EXPECT_EQ(scrivi(v.valore()), testo);
}

}  // namespace
