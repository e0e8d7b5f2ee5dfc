#pragma once
// A small fixed pool of worker threads running queued tasks in order.
// Threads are started through the program's task registry as tasks arrive,
// up to the pool's size. Destroying the pool drops the tasks not yet
// started and does not wait for the running ones: they finish on their own
// (a preview of an image on a share that hangs must not hold the program).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "piattaforma/compiti.hpp"

namespace carvesta {

class PoolCompiti {
public:
    // `nome` names the threads in the registry.
    PoolCompiti(std::shared_ptr<Compiti> registro, std::string nome, std::size_t thread_massimi);
    ~PoolCompiti();
    PoolCompiti(const PoolCompiti&) = delete;
    PoolCompiti& operator=(const PoolCompiti&) = delete;

    // False when no thread runs and none could be started: the task is dropped.
    bool accoda(std::function<void()> compito);

    std::size_t thread_massimi() const { return massimi_; }

    // Between 2 and 4, from the machine's cores.
    static std::size_t dimensione_predefinita();

private:
    struct Stato;
    static void ciclo(const std::shared_ptr<Stato>& stato, const RichiestaArresto& arresto);

    const std::size_t massimi_;
    std::shared_ptr<Compiti> registro_;
    std::string nome_;
    std::shared_ptr<Stato> stato_;
};

}  // namespace carvesta
