#include "app/nucleo/servizi.hpp"

#include <thread>

namespace carvesta {

void avvia_thread_staccato(std::function<void()> compito) {
    std::thread(std::move(compito)).detach();
}

}  // namespace carvesta
