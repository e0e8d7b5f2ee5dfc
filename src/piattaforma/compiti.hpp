#pragma once
// The one place that starts background work: every thread the program runs
// besides the window's is started here, under a name, so that it is known
// what runs and what must happen to it when the program ends.
//
// At exit some work is simply left behind (an address search, a release
// check, a preview loader: nothing is lost if they never finish, and one
// stuck on a share that hangs must not keep the window on screen), while
// other work is asked to stop and waited for (the tile threads, which hold
// network handles; the installer, which must finish or roll back).

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace carvesta {

// What happens to a task when the program ends.
enum class AllUscita {
    Abbandona,  // nobody waits for it
    Attendi,    // asked to stop, then waited for
};

// What a running task sees of the stop request. Tasks that run for long
// look at it between steps and return early once it is set.
class RichiestaArresto {
public:
    RichiestaArresto() = default;
    bool richiesta() const { return flag_ && flag_->load(std::memory_order_acquire); }
    // The flag itself, for calls that watch one (null: never set).
    const std::atomic<bool>* segnale() const { return flag_.get(); }

private:
    friend class Compiti;
    explicit RichiestaArresto(std::shared_ptr<const std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    std::shared_ptr<const std::atomic<bool>> flag_;
};

class Compiti {
public:
    using Corpo = std::function<void(const RichiestaArresto&)>;

    Compiti();
    // The same as `chiudi()`.
    ~Compiti();
    Compiti(const Compiti&) = delete;
    Compiti& operator=(const Compiti&) = delete;

    // Runs `corpo` on a thread of its own. False, and nothing runs, when the
    // registry is closed or no thread could be started. An exception that
    // escapes the body ends the task and nothing else.
    bool avvia(std::string nome, AllUscita uscita, Corpo corpo);

    // The names of the tasks running now, in the order they were started.
    std::vector<std::string> in_corso() const;

    // Sets the stop request, refuses new tasks and waits for the running
    // tasks marked `Attendi`; the others go on by themselves. Later calls do
    // nothing.
    void chiudi();

private:
    struct Stato;
    std::shared_ptr<Stato> stato_;
};

}  // namespace carvesta
