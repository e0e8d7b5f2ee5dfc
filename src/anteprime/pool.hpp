#pragma once
// A small fixed pool of worker threads running queued tasks in order.
// Threads start as tasks arrive, up to the pool's size. Destroying the pool
// drops the tasks not yet started, then waits for the running ones.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace carvesta {

class PoolLavori {
public:
    explicit PoolLavori(std::size_t thread_massimi);
    ~PoolLavori();
    PoolLavori(const PoolLavori&) = delete;
    PoolLavori& operator=(const PoolLavori&) = delete;

    // False when no thread runs and none could be started: the task is dropped.
    bool accoda(std::function<void()> compito);

    std::size_t thread_massimi() const { return massimi_; }

    // Between 2 and 4, from the machine's cores.
    static std::size_t dimensione_predefinita();

private:
    void ciclo();

    const std::size_t massimi_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> coda_;
    std::vector<std::thread> thread_;
    std::size_t liberi_ = 0;  // threads waiting for a task
    bool fine_ = false;
};

}  // namespace carvesta
