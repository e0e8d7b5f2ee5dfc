#pragma once
// Small blocking HTTP(S) client over libcurl, shared by the address search,
// the tile layers and the self-update.
//
// Server certificates are always verified: against the system store, or
// against the CA file of the configuration (used by tests with their own
// self-signed server). Proxies come from the standard environment variables
// (http_proxy, https_proxy, no_proxy), as libcurl reads them by default.
// Every call makes its own handle, so calls from several threads at once are
// safe.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "piattaforma/risultato.hpp"

namespace carvesta::http {

inline constexpr std::size_t LIMITE_CORPO_PREDEFINITO = 10 * 1024 * 1024;

struct Configurazione {
    // Empty: the client's own default (`user_agent_predefinito()`).
    std::string user_agent;
    // Time to set up the connection (TCP and TLS); zero: libcurl's default.
    std::chrono::milliseconds limite_connessione{10'000};
    // Time for the whole request, body included; zero: no limit.
    std::chrono::milliseconds limite_totale{0};
    // Largest body accepted, in bytes (after any content decoding).
    std::size_t limite_corpo = LIMITE_CORPO_PREDEFINITO;
    // PEM file of the certificates to trust instead of the system store.
    // Verification itself is never turned off.
    std::string file_ca;
    // Redirects followed; an https request is never redirected to http.
    long max_redirect = 5;
};

struct Parametro {
    std::string chiave;
    std::string valore;
};

struct Risposta {
    long stato = 0;
    std::string corpo;
};

enum class TipoErrore {
    // No usable answer: no connection, TLS failure, time limit, transport
    // error before the body.
    Richiesta,
    // The server answered with 4xx or 5xx.
    Stato,
    // The answer started but its body could not be read whole: over the size
    // limit, or the connection broke while reading it.
    Corpo,
};

struct ErroreHttp {
    TipoErrore tipo = TipoErrore::Richiesta;
    std::string testo;  // ready to show inside a message
    long stato = 0;     // for `Stato`
};

// "libcurl/<version>": the user agent sent when the configuration names none.
std::string user_agent_predefinito();

// Percent-encodes one query key or value (everything but A-Z a-z 0-9 - . _ ~).
std::string codifica(std::string_view testo);

// The address with the parameters appended, in their order, keys and values
// percent-encoded.
std::string indirizzo_con_parametri(std::string_view indirizzo,
                                    const std::vector<Parametro>& parametri);

// One GET. A 4xx or 5xx status is an error of type `Stato`.
Risultato<Risposta, ErroreHttp> get(std::string_view indirizzo, const std::vector<Parametro>& parametri,
                                    const Configurazione& configurazione);

}  // namespace carvesta::http
