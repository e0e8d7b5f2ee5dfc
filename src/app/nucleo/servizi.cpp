#include "app/nucleo/servizi.hpp"

#include <utility>

namespace carvesta {

void avvia_compito(const Servizi& servizi, std::string nome, std::function<void()> compito) {
    if (servizi.avvia_compito) {
        servizi.avvia_compito(std::move(nome), std::move(compito));
        return;
    }
    if (!servizi.compiti) return;
    // A worker that cannot start (no thread left, or the program is closing)
    // sends nothing, like one that ends without an answer.
    (void)servizi.compiti->avvia(std::move(nome), AllUscita::Abbandona,
                                 [compito = std::move(compito)](const RichiestaArresto&) { compito(); });
}

bool avvia_compito_atteso(const Servizi& servizi, std::string nome,
                          std::function<void(const RichiestaArresto&)> compito) {
    if (servizi.avvia_compito) {
        servizi.avvia_compito(std::move(nome), [compito = std::move(compito)] { compito(RichiestaArresto{}); });
        return true;
    }
    if (!servizi.compiti) return false;
    return servizi.compiti->avvia(std::move(nome), AllUscita::Attendi, std::move(compito));
}

}  // namespace carvesta
