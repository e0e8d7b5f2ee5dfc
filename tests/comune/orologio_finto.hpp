#pragma once
// A monotonic clock that moves only when the test moves it.

#include <chrono>

#include "app/nucleo/servizi.hpp"

namespace carvesta::prova {

class OrologioFinto : public Orologio {
public:
    Istante adesso() const override { return t; }
    Istante t{std::chrono::seconds(1000)};
};

}  // namespace carvesta::prova
