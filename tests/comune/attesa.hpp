#pragma once
// Waiting in tests for what another thread or process does: polls the
// condition until it holds or the time is up.

#include <chrono>
#include <thread>

namespace carvesta::prova {

template <class F>
bool attendi(F condizione, std::chrono::milliseconds entro = std::chrono::seconds(10)) {
    const auto fine = std::chrono::steady_clock::now() + entro;
    while (!condizione()) {
        if (std::chrono::steady_clock::now() > fine) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace carvesta::prova
