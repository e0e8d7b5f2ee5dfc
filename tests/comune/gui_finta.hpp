#pragma once
// The GUI handle the workers and the core hold, counting the repaints they
// ask for.

#include <atomic>
#include <chrono>

#include "piattaforma/contesto_gui.hpp"

namespace carvesta::prova {

class GuiFinta : public ContestoGui {
public:
    void richiedi_ridisegno() override { ++ridisegni; }
    void richiedi_ridisegno_entro(std::chrono::milliseconds) override { ++ridisegni; }
    std::atomic<int> ridisegni{0};
};

}  // namespace carvesta::prova
