#pragma once
// The window commands the core is given, recording the titles sent and
// counting the close requests.

#include <string>
#include <vector>

#include "app/nucleo/servizi.hpp"

namespace carvesta::prova {

class FinestraFinta : public ComandiFinestra {
public:
    void imposta_titolo(const std::string& t) override { titoli.push_back(t); }
    void chiudi() override { ++chiusure; }
    std::vector<std::string> titoli;
    int chiusure = 0;
};

}  // namespace carvesta::prova
