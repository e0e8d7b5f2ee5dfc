#pragma once
// Test helpers for results: the failure's message as an optional, so that
// EXPECT_EQ prints what went wrong instead of a bare "false".

#include <optional>
#include <string>

#include "piattaforma/risultato.hpp"

namespace carvesta::prova {

// None on success, the message on failure.
inline std::optional<std::string> messaggio(const Esito& esito) {
    if (esito) return std::nullopt;
    return esito.errore();
}

// The same for an operation that gives a value.
template <class T>
std::optional<std::string> messaggio(const Risultato<T>& risultato) {
    if (risultato) return std::nullopt;
    return risultato.errore();
}

// A fake's answer written as "none, or the message" turned into a result.
inline Esito esito_da(const std::optional<std::string>& messaggio) {
    if (!messaggio) return {};
    return Esito::fallito(*messaggio);
}

}  // namespace carvesta::prova
