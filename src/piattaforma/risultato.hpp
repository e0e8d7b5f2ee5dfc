#pragma once
// Value-or-message: operations that can fail for the user hand back either
// their result or a ready-to-show text.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace carvesta {

// A failure carries only the text shown to the user.
struct Errore {
    std::string messaggio;
};

template <class T>
class Risultato {
public:
    Risultato(T valore) : dato_(std::move(valore)) {}
    Risultato(Errore errore) : dato_(std::move(errore)) {}

    bool ok() const { return dato_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& valore() & { return std::get<0>(dato_); }
    const T& valore() const& { return std::get<0>(dato_); }
    T&& valore() && { return std::get<0>(std::move(dato_)); }

    const std::string& errore() const { return std::get<1>(dato_).messaggio; }

private:
    std::variant<T, Errore> dato_;
};

// Nothing on success, the message on failure.
using EsitoOperazione = std::optional<std::string>;

}  // namespace carvesta
