// Registry of the background threads.

#include "piattaforma/compiti.hpp"

#include <algorithm>
#include <cstdint>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace carvesta {

struct Compiti::Stato {
    struct Voce {
        std::uint64_t id;
        std::string nome;
        AllUscita uscita;
        std::thread thread;  // kept only for `Attendi`; the others are detached
        bool finito = false;
    };

    std::mutex mutex;
    std::list<Voce> voci;
    std::uint64_t prossimo = 1;
    bool chiuso = false;
    std::shared_ptr<std::atomic<bool>> arresto = std::make_shared<std::atomic<bool>>(false);
};

Compiti::Compiti() : stato_(std::make_shared<Stato>()) {}

Compiti::~Compiti() { chiudi(); }

bool Compiti::avvia(std::string nome, AllUscita uscita, Corpo corpo) {
    std::vector<std::thread> da_unire;
    std::unique_lock blocco(stato_->mutex);
    if (stato_->chiuso) return false;
    // Waited-for tasks that have already ended are joined here, so a long run
    // does not pile up their threads.
    for (auto it = stato_->voci.begin(); it != stato_->voci.end();) {
        if (it->finito) {
            da_unire.push_back(std::move(it->thread));
            it = stato_->voci.erase(it);
        } else {
            ++it;
        }
    }
    const std::uint64_t id = stato_->prossimo++;
    auto voce = stato_->voci.insert(stato_->voci.end(), Stato::Voce{id, std::move(nome), uscita, {}, false});
    RichiestaArresto richiesta(stato_->arresto);
    try {
        voce->thread = std::thread([stato = stato_, id, richiesta, corpo = std::move(corpo)]() mutable {
            try {
                corpo(richiesta);
            } catch (...) {
                // A task reports through its own channel; an escaped exception
                // must not take the program down with it.
            }
            corpo = nullptr;  // what it holds goes before the task counts as ended
            std::lock_guard fine(stato->mutex);
            auto trovata = std::find_if(stato->voci.begin(), stato->voci.end(),
                                        [id](const Stato::Voce& v) { return v.id == id; });
            if (trovata == stato->voci.end()) return;
            if (trovata->uscita == AllUscita::Attendi) {
                trovata->finito = true;  // joined by the next start or by chiudi()
            } else {
                stato->voci.erase(trovata);
            }
        });
    } catch (const std::system_error&) {
        stato_->voci.erase(voce);
        blocco.unlock();
        for (std::thread& t : da_unire) t.join();
        return false;
    }
    if (uscita == AllUscita::Abbandona) voce->thread.detach();
    blocco.unlock();
    for (std::thread& t : da_unire) t.join();
    return true;
}

std::vector<std::string> Compiti::in_corso() const {
    std::lock_guard blocco(stato_->mutex);
    std::vector<std::string> nomi;
    for (const Stato::Voce& v : stato_->voci)
        if (!v.finito) nomi.push_back(v.nome);
    return nomi;
}

void Compiti::chiudi() {
    std::vector<std::thread> da_unire;
    {
        std::lock_guard blocco(stato_->mutex);
        if (stato_->chiuso) return;
        stato_->chiuso = true;
        stato_->arresto->store(true, std::memory_order_release);
        for (Stato::Voce& v : stato_->voci)
            if (v.uscita == AllUscita::Attendi) da_unire.push_back(std::move(v.thread));
    }
    for (std::thread& t : da_unire)
        if (t.joinable()) t.join();
}

}  // namespace carvesta
