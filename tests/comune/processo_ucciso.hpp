#pragma once
// A program killed halfway through a write: the body runs in a child
// process that may write files of at most `limite` bytes, and the system
// kills it (SIGXFSZ) at its first write beyond. No core file is left.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace carvesta::prova {

// True when the child ran the body and was killed by that signal.
template <class F>
bool ucciso_durante_la_scrittura(rlim_t limite, F corpo) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        const rlimit niente{0, 0};
        ::setrlimit(RLIMIT_CORE, &niente);
        const rlimit massimo{limite, limite};
        ::setrlimit(RLIMIT_FSIZE, &massimo);
        std::signal(SIGXFSZ, SIG_DFL);
        corpo();
        ::_exit(0);
    }
    int stato = 0;
    if (::waitpid(pid, &stato, 0) != pid) return false;
    return WIFSIGNALED(stato) && WTERMSIG(stato) == SIGXFSZ;
}

}  // namespace carvesta::prova
