// Stand-ins for characters ImGui cannot hold and the atlas character set.

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "model/testo.hpp"
#include "ui/glifi.hpp"

namespace carvesta::ui {
namespace {

// The code points of a UTF-8 text.
std::vector<char32_t> caratteri_di(std::string_view testo) {
    std::vector<char32_t> uscita;
    for (std::size_t pos = 0; pos < testo.size();) uscita.push_back(decodifica_utf8(testo, pos));
    return uscita;
}

// What an ImGui text field does with its buffer: UTF-8 into 16-bit
// characters and back.
std::string per_campo_di_testo(const std::string& testo) {
    std::vector<ImWchar> caratteri(testo.size() + 1);
    ImTextStrFromUtf8(caratteri.data(), static_cast<int>(caratteri.size()), testo.c_str(), nullptr);
    std::string uscita(testo.size() * 3 + 1, '\0');
    const int scritti = ImTextStrToUtf8(uscita.data(), static_cast<int>(uscita.size()), caratteri.data(), nullptr);
    uscita.resize(static_cast<std::size_t>(scritti));
    return uscita;
}

bool contiene(const std::vector<ImWchar>& intervalli, char32_t c) {
    for (std::size_t i = 0; i + 1 < intervalli.size(); i += 2)
        if (c >= intervalli[i] && c <= intervalli[i + 1]) return true;
    return false;
}

class ContestoImGui : public ::testing::Test {
protected:
    void SetUp() override { ImGui::CreateContext(); }
    void TearDown() override { ImGui::DestroyContext(); }
};

TEST(Sostituti, ISimboliDelProgrammaHannoIPrimiInOrdine) {
    const auto& dati = sostituti();
    ASSERT_GE(dati.size(), std::size(SIMBOLI_ASTRALI));
    for (std::size_t i = 0; i < std::size(SIMBOLI_ASTRALI); ++i) {
        EXPECT_EQ(dati[i].originale, SIMBOLI_ASTRALI[i]);
        EXPECT_EQ(dati[i].codice, static_cast<ImWchar>(PRIMO_SOSTITUTO + i));
        EXPECT_EQ(a_schermo(SIMBOLI_ASTRALI[i]), dati[i].codice);
    }
}

struct CasoCarattere {
    const char* nome;
    char32_t c;
    bool sostituito;  // ImGui gets a stand-in, not the character itself
};

void PrintTo(const CasoCarattere& caso, std::ostream* os) { *os << caso.nome; }

class CaratteriSingoli : public ::testing::TestWithParam<CasoCarattere> {};

TEST_P(CaratteriSingoli, AndataERitornoSenzaPerdite) {
    const CasoCarattere& caso = GetParam();
    const ImWchar schermo = a_schermo(caso.c);
    EXPECT_EQ(da_schermo(schermo), caso.c);
    if (caso.sostituito) {
        EXPECT_GE(schermo, PRIMO_SOSTITUTO);
        EXPECT_LE(schermo, ULTIMO_SOSTITUTO);
        EXPECT_NE(static_cast<char32_t>(schermo), caso.c);
        // The same character keeps its stand-in.
        EXPECT_EQ(a_schermo(caso.c), schermo);
    } else {
        EXPECT_EQ(static_cast<char32_t>(schermo), caso.c);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Caratteri, CaratteriSingoli,
    ::testing::Values(CasoCarattere{"Ascii", U'a', false}, CasoCarattere{"Accentata", U'è', false},
                      CasoCarattere{"Lineetta", U'–', false}, CasoCarattere{"Attenzione", U'⚠', false},
                      CasoCarattere{"Casa", U'🏠', true}, CasoCarattere{"Cestino", U'🗑', true},
                      CasoCarattere{"AstraleNuovo", U'🐟', true}, CasoCarattere{"PianoSupplementare", 0x2A6D6, true},
                      CasoCarattere{"UsoPrivatoPrimo", PRIMO_SOSTITUTO, true},
                      CasoCarattere{"UsoPrivatoUltimo", ULTIMO_SOSTITUTO, true},
                      CasoCarattere{"UsoPrivatoIntermedio", 0xE005, true}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Sostituti, UnCarattereDiUsoPrivatoNonSiConfondeConLoStessoValoreDiSostituto) {
    // U+E000 is the stand-in of 🆕: typed by itself it must come back as
    // U+E000, and 🆕 as 🆕.
    const ImWchar per_privato = a_schermo(PRIMO_SOSTITUTO);
    const ImWchar per_nuovo = a_schermo(U'🆕');
    EXPECT_NE(per_privato, per_nuovo);
    EXPECT_EQ(da_schermo(per_privato), PRIMO_SOSTITUTO);
    EXPECT_EQ(da_schermo(per_nuovo), U'🆕');
}

TEST(Sostituti, ValoriFuoriDaUnicodeDiventanoCarattereDiSostituzione) {
    EXPECT_EQ(a_schermo(char32_t{0x110000}), 0xFFFD);
    EXPECT_EQ(a_schermo(char32_t{0xD800}), 0xFFFD);
}

struct CasoTesto {
    const char* nome;
    std::string testo;
    std::string ritorno;  // what comes back: the text itself, invalid bytes as U+FFFD
};

void PrintTo(const CasoTesto& caso, std::ostream* os) { *os << caso.nome; }

class TestiInAndataERitorno : public ::testing::TestWithParam<CasoTesto> {};

TEST_P(TestiInAndataERitorno, IlCampoDiTestoRestituisceCioCheFuScritto) {
    const CasoTesto& caso = GetParam();
    const std::string schermo = a_schermo(caso.testo);
    for (char32_t c : caratteri_di(schermo)) EXPECT_LE(c, 0xFFFFu) << "carattere oltre 16 bit verso ImGui";
    // Through ImGui's 16-bit buffer and back out.
    EXPECT_EQ(per_campo_di_testo(schermo), schermo);
    EXPECT_EQ(da_schermo(per_campo_di_testo(schermo)), caso.ritorno);
}

INSTANTIATE_TEST_SUITE_P(
    Testi, TestiInAndataERitorno,
    ::testing::Values(CasoTesto{"Vuoto", "", ""}, CasoTesto{"Semplice", "Città – sì…", "Città – sì…"},
                      CasoTesto{"Casa", "Casa 🏠 Rossi", "Casa 🏠 Rossi"},
                      CasoTesto{"SoloSimboli", "🏠🏢🏭🔧", "🏠🏢🏭🔧"},
                      CasoTesto{"UsoPrivato", "a\xEE\x80\x80" "b", "a\xEE\x80\x80" "b"},  // U+E000
                      CasoTesto{"AstraleEPrivato", "\xF0\x9F\x90\x9F\xEF\xA3\xBF", "\xF0\x9F\x90\x9F\xEF\xA3\xBF"},
                      CasoTesto{"ByteNonValidi", "x\xFF" "y\xC3", "x\xEF\xBF\xBDy\xEF\xBF\xBD"},
                      CasoTesto{"FormaTroppoLunga", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Sostituti, IlTestoDaImGuiSenzaSostitutiRestaTaleEQuale) {
    // A character above 16 bits never comes from ImGui; if it does, it
    // passes through unchanged.
    EXPECT_EQ(da_schermo(std::string_view("🐟 e ⚠")), "🐟 e ⚠");
}

TEST(Atlante, InsiemeDiBaseEGenerazione) {
    const auto& base = intervalli_atlante();
    ASSERT_FALSE(base.empty());
    EXPECT_EQ(base.back(), 0);
    for (char32_t c : {U'A', U'à', U'È', U'ł', U'–', U'…', U'·', U'→', U'⚠', U'✔', U'✖', U'⟳', U'⬆', U'●',
                       U'★', U'☀', U'⚡', U'❗', U'©', U'°', U'€', char32_t{0xFFFD}})
        EXPECT_TRUE(contiene(base, c)) << std::hex << static_cast<unsigned>(c);
    // Stand-ins are drawn from glyphs of their own, not from the fonts.
    EXPECT_FALSE(contiene(base, PRIMO_SOSTITUTO));
    EXPECT_FALSE(contiene(base, U'\n'));

    const auto prima = generazione();
    EXPECT_FALSE(contiene(intervalli_atlante(), U'Ж'));
    a_schermo(U'Ж');
    EXPECT_GT(generazione(), prima);
    EXPECT_TRUE(contiene(intervalli_atlante(), U'Ж'));
    // A character already held changes nothing.
    const auto dopo = generazione();
    a_schermo(std::string_view("Ж a è"));
    EXPECT_EQ(generazione(), dopo);
    // A new stand-in does.
    a_schermo(U'🦔');
    EXPECT_GT(generazione(), dopo);
}

TEST_F(ContestoImGui, IlCarattereDigitatoArrivaAImGuiComeSostituto) {
    inoltra_carattere(U'a');
    inoltra_carattere(U'🏠');
    inoltra_carattere(0);
    const ImGuiIO& io = ImGui::GetIO();
    ASSERT_EQ(io.InputQueueCharacters.Size, 2);
    EXPECT_EQ(io.InputQueueCharacters[0], U'a');
    EXPECT_EQ(io.InputQueueCharacters[1], a_schermo(U'🏠'));
    EXPECT_EQ(da_schermo(io.InputQueueCharacters[1]), U'🏠');
}

TEST_F(ContestoImGui, GliAppuntiRicevonoIlTestoOriginaleEDannoISostituti) {
    ImGuiIO& io = ImGui::GetIO();
    const auto leggi = io.GetClipboardTextFn;
    ASSERT_NE(leggi, nullptr);
    collega_appunti();
    collega_appunti();  // a second call changes nothing

    // Copying from a field: the clipboard gets the user's own characters.
    ImGui::SetClipboardText(a_schermo(std::string_view("Casa 🏠 \xEE\x80\x85")).c_str());
    EXPECT_STREQ(leggi(io.ClipboardUserData), "Casa 🏠 \xEE\x80\x85");
    // Pasting into a field: ImGui gets the stand-ins.
    EXPECT_EQ(std::string(ImGui::GetClipboardText()), a_schermo(std::string_view("Casa 🏠 \xEE\x80\x85")));
}

}  // namespace
}  // namespace carvesta::ui
