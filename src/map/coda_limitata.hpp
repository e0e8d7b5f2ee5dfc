#pragma once
// A queue of fixed capacity between the UI thread and a tile thread: neither
// side ever waits on it. A full queue refuses the value and leaves it with
// the sender, which offers it again later.

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace carvesta {

template <class T>
class CodaLimitata {
public:
    explicit CodaLimitata(std::size_t capacita) : capacita_(capacita) {}
    CodaLimitata(const CodaLimitata&) = delete;
    CodaLimitata& operator=(const CodaLimitata&) = delete;

    // Moves the value in when there is room; false, and the value untouched, when full.
    bool prova_invia(T& valore) {
        std::lock_guard blocco(mutex_);
        if (coda_.size() >= capacita_) return false;
        coda_.push_back(std::move(valore));
        return true;
    }

    // The oldest value; none when empty.
    std::optional<T> prova_ricevi() {
        std::lock_guard blocco(mutex_);
        if (coda_.empty()) return std::nullopt;
        T valore = std::move(coda_.front());
        coda_.pop_front();
        return valore;
    }

    std::size_t capacita() const { return capacita_; }

private:
    const std::size_t capacita_;
    std::mutex mutex_;
    std::deque<T> coda_;
};

}  // namespace carvesta
