// A job's display name, its sort key and the two orderings of job lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/nomi.hpp"

namespace carvesta {
namespace {

// Number and name are both strings, so swapping them compiles; the number comes first. The id
// matters only to some tests and is otherwise 0.
Lavoro lavoro(std::string numero, std::string nome, std::uint64_t id = 0) {
    Lavoro l;
    l.id = id;
    l.numero = std::move(numero);
    l.nome = std::move(nome);
    return l;
}

struct CasoNome {
    // Becomes the last part of the test's name in gtest, which needs it unique within the suite
    // and made of letters, digits and underscores.
    const char* caso;
    std::string numero;
    std::string nome;
    std::string atteso;
};

// gtest finds this through the namespace of its argument, so it has to stay beside the struct.
// Failures then show the case name instead of the raw bytes.
void PrintTo(const CasoNome& c, std::ostream* os) { *os << c.caso; }

class NomeVisualizzato : public ::testing::TestWithParam<CasoNome> {};

// The number is trimmed, and if anything is left it is joined to the name with a spaced en dash: "
// 12 " gives "12 – Casa Rossi". No-break and ideographic spaces count as blank too. The name is
// never trimmed, and an empty one leaves the dash at the end.
TEST_P(NomeVisualizzato, NumeroTagliatoNomeComeScritto) {
    const auto& c = GetParam();
    EXPECT_EQ(nome_visualizzato(lavoro(c.numero, c.nome)), c.atteso);
}

INSTANTIATE_TEST_SUITE_P(
    Nomi, NomeVisualizzato,
    ::testing::Values(
        CasoNome{"numero_con_spazi", " 12 ", "Casa Rossi", "12 \u2013 Casa Rossi"},
        CasoNome{"numero_vuoto", "", "Casa Rossi", "Casa Rossi"},
        CasoNome{"numero_di_soli_spazi", "   ", "Casa Rossi", "Casa Rossi"},
        CasoNome{"numero_di_spazi_unicode", "\u00A0\t\u3000", "Casa Rossi", "Casa Rossi"},
        CasoNome{"nome_vuoto", "A7", "", "A7 \u2013 "},
        CasoNome{"nome_non_tagliato", "", " Casa ", " Casa "},
        CasoNome{"nome_non_tagliato_con_numero", "3", "  Casa\t", "3 \u2013   Casa\t"},
        CasoNome{"spazi_interni_del_numero", " 2024 / 7 ", "Scuola", "2024 / 7 \u2013 Scuola"},
        CasoNome{"entrambi_vuoti", "", "", ""}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST(ChiaveOrdinamento, NomeVisualizzatoInMinuscolo) {
    EXPECT_EQ(chiave_ordinamento(lavoro(" A7 ", "Casa ROSSI")), "a7 \u2013 casa rossi");
    EXPECT_EQ(chiave_ordinamento(lavoro("", "ΟΔΟΣ")), "οδος");
    EXPECT_EQ(chiave_ordinamento(lavoro("İ1", "x")), "i\u03071 \u2013 x");
}

// Names in the order the sorted list must show them, given in another order.
struct CasoOrdine {
    const char* caso;
    std::vector<std::pair<std::string, std::string>> ingresso;  // numero, nome
    std::vector<std::string> atteso;                            // display names
};

void PrintTo(const CasoOrdine& c, std::ostream* os) { *os << c.caso; }

class OrdinaLavori : public ::testing::TestWithParam<CasoOrdine> {};

TEST_P(OrdinaLavori, PerByteDellaChiaveStabile) {
    const auto& c = GetParam();
    std::vector<Lavoro> archivio;
    for (const auto& [numero, nome] : c.ingresso) archivio.push_back(lavoro(numero, nome));
    std::vector<const Lavoro*> lista;
    // Pointers are taken in a second loop, once the archive is complete, because push_back may
    // move the elements and leave earlier pointers dangling.
    for (const Lavoro& l : archivio) lista.push_back(&l);
    ordina_lavori(lista);
    std::vector<std::string> nomi;
    // Display names keep their capitals, which the key drops, so jobs with equal keys can still be
    // told apart in the result.
    for (const Lavoro* l : lista) nomi.push_back(nome_visualizzato(*l));
    EXPECT_EQ(nomi, c.atteso);
}

// Keys are compared as text and not as numbers: "10" precedes "9" because the byte 1 is smaller
// than 9, and a leading space precedes digits and letters.
INSTANTIATE_TEST_SUITE_P(
    Nomi, OrdinaLavori,
    ::testing::Values(
        CasoOrdine{"numeri_per_byte", {{"9", "A"}, {"10", "A"}}, {"10 \u2013 A", "9 \u2013 A"}},
        CasoOrdine{"prefisso_prima", {{"", "casa 2"}, {"", "casa"}}, {"casa", "casa 2"}},
        CasoOrdine{"senza_maiuscole", {{"", "Zeta"}, {"", "alfa"}}, {"alfa", "Zeta"}},
        // "È" is C3 88, lower-cased C3 A8: after every ASCII letter, even "z".
        CasoOrdine{"accentata_dopo_ascii", {{"", "Èrba"}, {"", "zeta"}, {"", "Alfa"}},
                   {"Alfa", "zeta", "Èrba"}},
        CasoOrdine{"spazio_iniziale_prima", {{"", "1 casa"}, {"", "alfa"}, {"", " zeta"}},
                   {" zeta", "1 casa", "alfa"}},
        // Equal keys keep the archive order, whichever case comes first.
        CasoOrdine{"stesse_chiavi_ordine_archivio",
                   {{"", "casa"}, {"", "CASA"}, {"", "Casa"}, {"", "alfa"}},
                   {"alfa", "casa", "CASA", "Casa"}},
        CasoOrdine{"stesse_chiavi_ordine_archivio_inverso",
                   {{"", "Casa"}, {"", "CASA"}, {"", "casa"}},
                   {"Casa", "CASA", "casa"}},
        // The number counts through the display name: "2 – b" against "a".
        CasoOrdine{"numero_davanti_al_nome", {{"", "a"}, {"2", "b"}}, {"2 \u2013 b", "a"}},
        CasoOrdine{"un_solo_lavoro", {{"", "x"}}, {"x"}},
        CasoOrdine{"lista_vuota", {}, {}}),
    [](const auto& info) { return std::string(info.param.caso); });

// A comparison used for sorting must be false for equal elements in both directions. The two jobs
// share the key "casa" and differ in id, so the id must not decide either.
TEST(ConfrontaLavori, OrdineStrettoSenzaSpareggio) {
    const Lavoro a = lavoro("", "Casa", 1);
    const Lavoro b = lavoro("", "casa", 2);
    EXPECT_FALSE(confronta_lavori(a, b));
    EXPECT_FALSE(confronta_lavori(b, a));
    EXPECT_FALSE(confronta_lavori(a, a));
    const Lavoro c = lavoro("", "Èrba");
    EXPECT_TRUE(confronta_lavori(a, c));
    EXPECT_FALSE(confronta_lavori(c, a));
}

struct CasoMappa {
    const char* caso;
    std::vector<std::uint64_t> ingresso;  // ids in archive order
    // Being optional keeps "nothing selected" apart from id 0, which is an ordinary id that can be
    // selected.
    std::optional<std::uint64_t> selezionato;
    std::vector<std::size_t> atteso;      // positions of the input
};

void PrintTo(const CasoMappa& c, std::ostream* os) { *os << c.caso; }

class SelezionatoUltimo : public ::testing::TestWithParam<CasoMappa> {};

// Jobs with the selected id go to the end and both groups keep their order. For ids 7, 5, 8, 5, 9
// with 5 selected, positions 0, 2, 4 stay in front and 1, 3 follow. An id found nowhere changes
// nothing.
TEST_P(SelezionatoUltimo, SoloIlSelezionatoSiSposta) {
    const auto& c = GetParam();
    // Names in reverse order of the ids: the ordering must not look at them.
    std::vector<Lavoro> archivio;
    for (std::size_t i = 0; i < c.ingresso.size(); ++i)
        archivio.push_back(lavoro("", std::string(1, static_cast<char>('Z' - i)), c.ingresso[i]));
    std::vector<const Lavoro*> lista;
    for (const Lavoro& l : archivio) lista.push_back(&l);
    ordina_selezionato_ultimo(lista, c.selezionato);
    std::vector<std::size_t> posizioni;
    // The list points into the archive's contiguous storage, so the difference is the job's
    // original position. Comparing ids instead could not tell the two jobs with id 5 apart.
    for (const Lavoro* l : lista) posizioni.push_back(static_cast<std::size_t>(l - archivio.data()));
    EXPECT_EQ(posizioni, c.atteso);
}

INSTANTIATE_TEST_SUITE_P(
    Nomi, SelezionatoUltimo,
    ::testing::Values(
        CasoMappa{"b_selezionato", {1, 2, 3, 4}, 2, {0, 2, 3, 1}},
        CasoMappa{"nessuna_selezione", {1, 2, 3, 4}, std::nullopt, {0, 1, 2, 3}},
        CasoMappa{"id_assente", {1, 2, 3, 4}, 9, {0, 1, 2, 3}},
        CasoMappa{"ultimo_gia_in_fondo", {1, 2, 3, 4}, 4, {0, 1, 2, 3}},
        CasoMappa{"due_con_lo_stesso_id", {7, 5, 8, 5, 9}, 5, {0, 2, 4, 1, 3}},
        CasoMappa{"id_zero", {0, 1}, 0, {1, 0}},
        CasoMappa{"lista_vuota", {}, 1, {}}),
    [](const auto& info) { return std::string(info.param.caso); });

}  // namespace
}  // namespace carvesta
