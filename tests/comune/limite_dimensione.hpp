#pragma once
// A full disk for a test: while this lives the process may write files of
// at most `limite` bytes, and a write beyond fails with EFBIG (the signal
// that would end the process is ignored meanwhile).

#include <sys/resource.h>

#include <csignal>

namespace carvesta::prova {

class LimiteDimensione {
public:
    explicit LimiteDimensione(rlim_t limite) {
        getrlimit(RLIMIT_FSIZE, &prima_);
        segnale_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit nuovo = prima_;
        nuovo.rlim_cur = limite;
        ok_ = setrlimit(RLIMIT_FSIZE, &nuovo) == 0;
    }
    ~LimiteDimensione() {
        setrlimit(RLIMIT_FSIZE, &prima_);
        std::signal(SIGXFSZ, segnale_);
    }
    LimiteDimensione(const LimiteDimensione&) = delete;
    LimiteDimensione& operator=(const LimiteDimensione&) = delete;
    bool ok() const { return ok_; }

private:
    rlimit prima_{};
    void (*segnale_)(int) = SIG_DFL;
    bool ok_ = false;
};

}  // namespace carvesta::prova
