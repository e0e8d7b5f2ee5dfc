#include "anteprime/pool.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace carvesta {

// Shared with the threads, which may outlive the pool.
struct PoolCompiti::Stato {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::function<void()>> coda;
    std::size_t thread = 0;  // running, busy or waiting
    std::size_t liberi = 0;  // waiting for a task
    bool fine = false;
};

PoolCompiti::PoolCompiti(std::shared_ptr<Compiti> registro, std::string nome, std::size_t thread_massimi)
    : massimi_(std::max<std::size_t>(thread_massimi, 1)),
      registro_(registro ? std::move(registro) : std::make_shared<Compiti>()),
      nome_(std::move(nome)),
      stato_(std::make_shared<Stato>()) {}

PoolCompiti::~PoolCompiti() {
    std::deque<std::function<void()>> scartati;
    {
        std::lock_guard blocco(stato_->mutex);
        stato_->fine = true;
        scartati.swap(stato_->coda);
    }
    stato_->cv.notify_all();
    // Dropped outside the lock: what a task holds may take a while to let go.
    scartati.clear();
}

std::size_t PoolCompiti::dimensione_predefinita() {
    const unsigned nuclei = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(nuclei / 2, 2, 4);
}

bool PoolCompiti::accoda(std::function<void()> compito) {
    std::unique_lock blocco(stato_->mutex);
    stato_->coda.push_back(std::move(compito));
    if (stato_->liberi < stato_->coda.size() && stato_->thread < massimi_) {
        ++stato_->thread;
        blocco.unlock();
        const bool avviato = registro_->avvia(nome_, AllUscita::Abbandona,
                                              [stato = stato_](const RichiestaArresto& a) { ciclo(stato, a); });
        blocco.lock();
        if (!avviato) {
            --stato_->thread;
            if (stato_->thread == 0) {
                std::function<void()> perso = std::move(stato_->coda.back());
                stato_->coda.pop_back();
                blocco.unlock();
                return false;
            }
            // The threads already running will take it.
        }
    }
    blocco.unlock();
    stato_->cv.notify_one();
    return true;
}

void PoolCompiti::ciclo(const std::shared_ptr<Stato>& stato, const RichiestaArresto& arresto) {
    std::unique_lock blocco(stato->mutex);
    for (;;) {
        ++stato->liberi;
        stato->cv.wait(blocco, [&] { return stato->fine || !stato->coda.empty(); });
        --stato->liberi;
        if (stato->fine || arresto.richiesta()) break;
        std::function<void()> compito = std::move(stato->coda.front());
        stato->coda.pop_front();
        blocco.unlock();
        try {
            compito();
        } catch (...) {
            // A task reports through its own channel; an escaped exception
            // must not take the program down with it.
        }
        compito = nullptr;
        blocco.lock();
    }
    --stato->thread;
}

}  // namespace carvesta
