#pragma once
// Value-or-message: operations that can fail for the user hand back either
// their result or a ready-to-show text.
//
//   Risultato<Archivio> r = carica_archivio(percorso);
//   if (!r) mostra(r.errore());
//
//   Esito e = salva_archivio(percorso, archivio);
//   if (!e) mostra(e.errore());
//
// Both are [[nodiscard]]: a failure cannot be dropped by accident.

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace carvesta {

// A failure: the text shown to the user and, when it came from the system,
// the errno value behind it (0 otherwise).
struct Errore {
    std::string messaggio;
    int codice = 0;

    bool operator==(const Errore&) const = default;
};

// A value of T, or an error of E (by default a message).
template <class T, class E = Errore>
class [[nodiscard]] Risultato {
public:
    Risultato(T valore) : dato_(std::in_place_index<0>, std::move(valore)) {}
    Risultato(E errore) : dato_(std::in_place_index<1>, std::move(errore)) {}

    bool ok() const { return dato_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& valore() & { return std::get<0>(dato_); }
    const T& valore() const& { return std::get<0>(dato_); }
    T&& valore() && { return std::get<0>(std::move(dato_)); }

    const E& errore_completo() const { return std::get<1>(dato_); }
    // The message of an `Errore`.
    const std::string& errore() const
        requires std::is_same_v<E, Errore>
    {
        return std::get<1>(dato_).messaggio;
    }

private:
    std::variant<T, E> dato_;
};

// Success, or the failure's message: the outcome of an operation with no value.
class [[nodiscard]] Esito {
public:
    Esito() = default;  // success
    Esito(Errore errore) : errore_(std::move(errore)), fallito_(true) {}

    static Esito riuscito() { return {}; }
    static Esito fallito(std::string messaggio, int codice = 0) { return Errore{std::move(messaggio), codice}; }

    bool ok() const { return !fallito_; }
    explicit operator bool() const { return ok(); }

    const std::string& errore() const { return errore_.messaggio; }
    int codice() const { return errore_.codice; }
    const Errore& errore_completo() const { return errore_; }

private:
    Errore errore_;
    bool fallito_ = false;
};

}  // namespace carvesta
