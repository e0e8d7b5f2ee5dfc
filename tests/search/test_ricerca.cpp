// Address search: typed coordinates, label cleaning, and the worker against a
// fake search service on 127.0.0.1.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/ricerca.hpp"
#include "server_prova.hpp"

namespace carvesta {
namespace {

TEST(Etichette, TagTolteESpaziUniti) {
    struct Caso {
        std::string grezza;
        std::string pulita;
    };
    const std::vector<Caso> casi = {
        {"<b>Via Roma 1</b> 1000 Paese", "Via Roma 1 1000 Paese"},
        {"Prima>Dopo", "Prima Dopo"},
        {"Prima > Dopo", "Prima Dopo"},
        {"Inizio <i mai chiuso", "Inizio"},
        {"<b></b><i></i>", ""},
        {"  \t Tanti \u00a0\u2003 spazi\n ", "Tanti spazi"},
        {"Virgole, e; punti", "Virgole, e; punti"},
        {"", ""},
    };
    for (const auto& c : casi) EXPECT_EQ(pulisci_etichetta(c.grezza), c.pulita) << c.grezza;
}

}  // namespace
}  // namespace carvesta
