#pragma once
// One-way, unbounded channel between a worker thread and the main thread.
// A send never blocks; the receiver polls without blocking and can tell
// "nothing yet" from "every sender is gone without sending".

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace carvesta {

template <class T>
class Canale {
    struct Stato {
        std::mutex mutex;
        std::deque<T> coda;
        int mittenti = 0;
        bool ricevitore_vivo = true;
    };

public:
    class Mittente {
    public:
        Mittente() = default;
        explicit Mittente(std::shared_ptr<Stato> s) : stato_(std::move(s)) { aggancia(); }
        Mittente(const Mittente& altro) : stato_(altro.stato_) { aggancia(); }
        Mittente(Mittente&& altro) noexcept : stato_(std::move(altro.stato_)) {}
        Mittente& operator=(Mittente altro) noexcept {
            std::swap(stato_, altro.stato_);
            return *this;
        }
        ~Mittente() { sgancia(); }

        // False when the receiver has been dropped: the message is lost.
        bool invia(T valore) const {
            if (!stato_) return false;
            std::lock_guard blocco(stato_->mutex);
            if (!stato_->ricevitore_vivo) return false;
            stato_->coda.push_back(std::move(valore));
            return true;
        }

    private:
        void aggancia() {
            if (!stato_) return;
            std::lock_guard blocco(stato_->mutex);
            ++stato_->mittenti;
        }
        void sgancia() {
            if (!stato_) return;
            std::lock_guard blocco(stato_->mutex);
            --stato_->mittenti;
        }
        std::shared_ptr<Stato> stato_;
    };

    class Ricevitore {
    public:
        Ricevitore() = default;
        explicit Ricevitore(std::shared_ptr<Stato> s) : stato_(std::move(s)) {}
        Ricevitore(const Ricevitore&) = delete;
        Ricevitore& operator=(const Ricevitore&) = delete;
        Ricevitore(Ricevitore&& altro) noexcept : stato_(std::move(altro.stato_)) {}
        Ricevitore& operator=(Ricevitore&& altro) noexcept {
            if (this != &altro) {
                chiudi();
                stato_ = std::move(altro.stato_);
            }
            return *this;
        }
        ~Ricevitore() { chiudi(); }

        // A message, or none when the queue is empty; `chiuso()` then tells
        // whether one can still come.
        std::optional<T> prova_ricevere() {
            if (!stato_) return std::nullopt;
            std::lock_guard blocco(stato_->mutex);
            if (stato_->coda.empty()) return std::nullopt;
            T valore = std::move(stato_->coda.front());
            stato_->coda.pop_front();
            return valore;
        }

        // Empty and no sender left: nothing will ever arrive.
        bool chiuso() const {
            if (!stato_) return true;
            std::lock_guard blocco(stato_->mutex);
            return stato_->coda.empty() && stato_->mittenti == 0;
        }

    private:
        void chiudi() {
            if (!stato_) return;
            std::lock_guard blocco(stato_->mutex);
            stato_->ricevitore_vivo = false;
            stato_->coda.clear();
        }
        std::shared_ptr<Stato> stato_;
    };

    static std::pair<Mittente, Ricevitore> crea() {
        auto stato = std::make_shared<Stato>();
        return {Mittente(stato), Ricevitore(stato)};
    }
};

}  // namespace carvesta
