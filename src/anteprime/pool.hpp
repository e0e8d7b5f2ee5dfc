#pragma once
// A small pool of worker threads running queued tasks, the most recent
// first: the preview asked for last is the one under the pointer.
//
// Up to `thread_massimi` threads run tasks as they arrive. A task that runs
// for longer than `crescita.dopo` (a loader stuck on a share that does not
// answer) no longer counts against that size: one more thread may take the
// next task, up to `crescita.thread_limite` threads in all, so the others do
// not wait for ever. The threads beyond the size leave when the queue is
// empty. Threads are started through the program's task registry.
// Destroying the pool drops the tasks not yet started and does not wait for
// the running ones: they finish on their own.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "piattaforma/compiti.hpp"

namespace carvesta {

// How far the pool grows past its size, and after how long a running task
// counts as stuck.
struct CrescitaPool {
    std::size_t thread_limite = 8;
    std::chrono::milliseconds dopo = std::chrono::seconds(3);
};

class PoolCompiti {
public:
    // `nome` names the threads in the registry.
    PoolCompiti(std::shared_ptr<Compiti> registro, std::string nome, std::size_t thread_massimi,
                CrescitaPool crescita = {});
    ~PoolCompiti();
    PoolCompiti(const PoolCompiti&) = delete;
    PoolCompiti& operator=(const PoolCompiti&) = delete;

    // False when no thread runs and none could be started: the task is dropped.
    bool accoda(std::function<void()> compito);

    std::size_t thread_massimi() const;

    // Between 2 and 4, from the machine's cores.
    static std::size_t dimensione_predefinita();

private:
    struct Stato;
    enum class Ruolo { Fisso, Riserva };
    static bool avvia_thread(const std::shared_ptr<Stato>& stato, Ruolo ruolo);
    static void ciclo(const std::shared_ptr<Stato>& stato, Ruolo ruolo, const RichiestaArresto& arresto);

    std::shared_ptr<Compiti> registro_;
    std::shared_ptr<Stato> stato_;
};

}  // namespace carvesta
