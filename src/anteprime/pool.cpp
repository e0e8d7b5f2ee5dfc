#include "anteprime/pool.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace carvesta {

using Orologio = std::chrono::steady_clock;

// Shared with the threads, which may outlive the pool.
struct PoolCompiti::Stato {
    Stato(std::weak_ptr<Compiti> r, std::string n, std::size_t m, CrescitaPool c)
        : registro(std::move(r)), nome(std::move(n)), massimi(std::max<std::size_t>(m, 1)),
          limite(std::max(c.thread_limite, massimi)), soglia(c.dopo) {}

    const std::weak_ptr<Compiti> registro;  // not owned: a stuck thread must not keep it alive
    const std::string nome;
    const std::size_t massimi;
    const std::size_t limite;
    const Orologio::duration soglia;

    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::function<void()>> coda;  // the newest at the back
    std::list<Orologio::time_point> inizi;   // when each running task started
    std::size_t fissi = 0;            // threads of the pool's size, running or waiting
    std::size_t fissi_liberi = 0;     // ... of them waiting for a task
    std::size_t riserve = 0;          // threads beyond the size
    std::size_t riserve_libere = 0;   // ... waiting for a task to be stuck, or starting
    std::size_t riserve_occupate = 0;
    bool fine = false;

    std::size_t bloccati(Orologio::time_point ora) const {
        return static_cast<std::size_t>(
            std::count_if(inizi.begin(), inizi.end(), [&](auto t) { return ora - t >= soglia; }));
    }
    // A thread beyond the size takes a task only while more tasks are stuck
    // than such threads are busy, and no thread of the size is free.
    bool riserva_prende(Orologio::time_point ora) const {
        return !coda.empty() && fissi_liberi == 0 && bloccati(ora) > riserve_occupate;
    }
    // When the next running task becomes stuck; none when none will.
    std::optional<Orologio::time_point> prossimo_blocco(Orologio::time_point ora) const {
        std::optional<Orologio::time_point> prossimo;
        for (auto t : inizi)
            if (ora - t < soglia && (!prossimo || t + soglia < *prossimo)) prossimo = t + soglia;
        return prossimo;
    }
    // A waiting spare thread watches the queue while every thread is busy.
    bool serve_riserva() const {
        return !coda.empty() && fissi_liberi == 0 && riserve_libere == 0 && fissi + riserve < limite;
    }
};

PoolCompiti::PoolCompiti(std::shared_ptr<Compiti> registro, std::string nome, std::size_t thread_massimi,
                         CrescitaPool crescita)
    : registro_(registro ? std::move(registro) : std::make_shared<Compiti>()),
      stato_(std::make_shared<Stato>(registro_, std::move(nome), thread_massimi, crescita)) {}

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

std::size_t PoolCompiti::thread_massimi() const { return stato_->massimi; }

std::size_t PoolCompiti::dimensione_predefinita() {
    const unsigned nuclei = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(nuclei / 2, 2, 4);
}

// Called with the lock free; the thread has been counted already and is
// uncounted again when it cannot be started.
bool PoolCompiti::avvia_thread(const std::shared_ptr<Stato>& stato, Ruolo ruolo) {
    std::shared_ptr<Compiti> registro = stato->registro.lock();
    const bool avviato =
        registro && registro->avvia(stato->nome, AllUscita::Abbandona,
                                    [stato, ruolo](const RichiestaArresto& a) { ciclo(stato, ruolo, a); });
    if (!avviato) {
        std::lock_guard blocco(stato->mutex);
        if (ruolo == Ruolo::Fisso) {
            --stato->fissi;
        } else {
            --stato->riserve;
            --stato->riserve_libere;
        }
    }
    return avviato;
}

bool PoolCompiti::accoda(std::function<void()> compito) {
    std::unique_lock blocco(stato_->mutex);
    stato_->coda.push_back(std::move(compito));
    std::optional<Ruolo> nuovo;
    if (stato_->fissi_liberi < stato_->coda.size() && stato_->fissi < stato_->massimi) {
        ++stato_->fissi;
        nuovo = Ruolo::Fisso;
    } else if (stato_->serve_riserva()) {
        ++stato_->riserve;
        ++stato_->riserve_libere;  // from now on: a second one is not needed
        nuovo = Ruolo::Riserva;
    }
    if (nuovo) {
        blocco.unlock();
        const bool avviato = avvia_thread(stato_, *nuovo);
        blocco.lock();
        if (!avviato && stato_->fissi == 0) {
            // Nobody will ever take it. (With threads running, they will.)
            std::function<void()> perso = std::move(stato_->coda.back());
            stato_->coda.pop_back();
            blocco.unlock();
            return false;
        }
    }
    blocco.unlock();
    stato_->cv.notify_all();
    return true;
}

void PoolCompiti::ciclo(const std::shared_ptr<Stato>& stato, Ruolo ruolo, const RichiestaArresto& arresto) {
    const bool riserva = ruolo == Ruolo::Riserva;
    std::unique_lock blocco(stato->mutex);
    for (;;) {
        if (riserva) {
            // Counted as waiting by whoever started it or by the end of its last task.
            for (;;) {
                const auto ora = Orologio::now();
                if (stato->fine || stato->coda.empty() || stato->riserva_prende(ora)) break;
                if (auto quando = stato->prossimo_blocco(ora))
                    stato->cv.wait_until(blocco, *quando);
                else
                    stato->cv.wait(blocco);
            }
            --stato->riserve_libere;
        } else {
            ++stato->fissi_liberi;
            stato->cv.wait(blocco, [&] { return stato->fine || !stato->coda.empty(); });
            --stato->fissi_liberi;
        }
        if (stato->fine || arresto.richiesta() || stato->coda.empty()) break;

        std::function<void()> compito = std::move(stato->coda.back());
        stato->coda.pop_back();
        const auto inizio = stato->inizi.insert(stato->inizi.end(), Orologio::now());
        if (riserva) ++stato->riserve_occupate;
        const bool altra_riserva = stato->serve_riserva();
        if (altra_riserva) {
            ++stato->riserve;
            ++stato->riserve_libere;
        }
        blocco.unlock();
        stato->cv.notify_all();
        if (altra_riserva) (void)avvia_thread(stato, Ruolo::Riserva);
        try {
            compito();
        } catch (...) {
            // A task reports through its own channel; an escaped exception
            // must not take the program down with it.
        }
        compito = nullptr;
        blocco.lock();
        stato->inizi.erase(inizio);
        if (riserva) {
            --stato->riserve_occupate;
            ++stato->riserve_libere;
        }
        stato->cv.notify_all();
    }
    --(riserva ? stato->riserve : stato->fissi);
    blocco.unlock();
    stato->cv.notify_all();
}

}  // namespace carvesta
