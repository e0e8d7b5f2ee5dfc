#include "anteprime/pool.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

namespace carvesta {

PoolLavori::PoolLavori(std::size_t thread_massimi) : massimi_(std::max<std::size_t>(thread_massimi, 1)) {}

PoolLavori::~PoolLavori() {
    std::deque<std::function<void()>> scartati;
    {
        std::lock_guard blocco(mutex_);
        fine_ = true;
        scartati.swap(coda_);
    }
    cv_.notify_all();
    // Dropped outside the lock: what a task holds may take a while to let go.
    scartati.clear();
    for (std::thread& t : thread_) t.join();
}

std::size_t PoolLavori::dimensione_predefinita() {
    const unsigned nuclei = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(nuclei / 2, 2, 4);
}

bool PoolLavori::accoda(std::function<void()> compito) {
    std::unique_lock blocco(mutex_);
    coda_.push_back(std::move(compito));
    if (liberi_ < coda_.size() && thread_.size() < massimi_) {
        try {
            thread_.emplace_back([this] { ciclo(); });
        } catch (const std::system_error&) {
            if (thread_.empty()) {
                std::function<void()> perso = std::move(coda_.back());
                coda_.pop_back();
                blocco.unlock();
                return false;
            }
            // The threads already running will take it.
        }
    }
    blocco.unlock();
    cv_.notify_one();
    return true;
}

void PoolLavori::ciclo() {
    std::unique_lock blocco(mutex_);
    for (;;) {
        ++liberi_;
        cv_.wait(blocco, [this] { return fine_ || !coda_.empty(); });
        --liberi_;
        if (fine_) return;
        std::function<void()> compito = std::move(coda_.front());
        coda_.pop_front();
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
}

}  // namespace carvesta
