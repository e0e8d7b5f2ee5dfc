#pragma once
// HTTP(S) client over libcurl, shared by the address search, the tile layers
// and the self-update: one blocking GET with the body in memory (`get`), one
// blocking GET that streams the body to the caller (`scarica`), and a set of
// GETs driven together on one thread (`Trasferimenti`).
//
// The three forms make their requests alike: server certificates are always
// verified, against the system store or against the CA file of the
// configuration (used by tests with their own self-signed server); only http
// and https are spoken, and an https request is never redirected to http;
// proxies come from the standard environment variables (http_proxy,
// https_proxy, no_proxy), as libcurl reads them by default. A 4xx or 5xx
// status is an error of type `Stato` unless the configuration takes it as a
// response; every other status, 304 included, is a response. `get` and
// `scarica` make a handle of their own per call, so calls from several
// threads at once are safe.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "piattaforma/risultato.hpp"

namespace carvesta::http {

inline constexpr std::size_t LIMITE_CORPO_PREDEFINITO = 10 * 1024 * 1024;

// One header line: a name and its value without the surrounding blanks.
struct Intestazione {
    std::string nome;
    std::string valore;

    bool operator==(const Intestazione&) const = default;
};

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
    // A 4xx or 5xx answer is a response with its body, like any other.
    bool errori_come_risposte = false;
    // Only the body of a 200 answer is read: any other status ends the call
    // with an error of type `Stato` before a byte reaches the receiver (a
    // download that must be the whole file, not a partial or other answer).
    bool solo_200 = false;
    // Sent with every request made with this configuration. A name must be
    // an HTTP token and a value must hold no line break, or the request fails
    // before anything is sent.
    std::vector<Intestazione> intestazioni;
};

struct Parametro {
    std::string chiave;
    std::string valore;
};

struct Risposta {
    long stato = 0;
    // Empty for a body streamed by `scarica`.
    std::string corpo;
    // The headers of the final response (after any redirect), in their order.
    std::vector<Intestazione> intestazioni;
};

enum class TipoErrore {
    // No usable answer: no connection, TLS failure, time limit, transport
    // error before the body, a request header that cannot be sent.
    Richiesta,
    // The server answered with 4xx or 5xx.
    Stato,
    // The answer started but its body could not be read whole: over the size
    // limit, or the connection broke while reading it.
    Corpo,
    // The caller stopped the transfer: its receiver refused a piece, or its
    // stop flag was set.
    Interrotto,
};

struct ErroreHttp {
    TipoErrore tipo = TipoErrore::Richiesta;
    std::string testo;  // ready to show inside a message
    long stato = 0;     // for `Stato`
};

// The value of the header with this name, compared without regard to ASCII
// case; several lines of one name are joined by ", " as HTTP reads them.
std::optional<std::string> intestazione(const Risposta& risposta, std::string_view nome);

// "libcurl/<version>": the user agent sent when the configuration names none.
std::string user_agent_predefinito();

// Percent-encodes one query key or value (everything but A-Z a-z 0-9 - . _ ~).
std::string codifica(std::string_view testo);

// The address with the parameters appended, in their order, keys and values
// percent-encoded.
std::string indirizzo_con_parametri(std::string_view indirizzo,
                                    const std::vector<Parametro>& parametri);

// One GET, the body kept in the response.
Risultato<Risposta, ErroreHttp> get(std::string_view indirizzo, const std::vector<Parametro>& parametri,
                                    const Configurazione& configurazione);

// Takes the body piece by piece as it arrives; false stops the transfer.
using Ricevitore = std::function<bool(std::string_view pezzo)>;
// Bytes handed to the receiver so far, and the length the server announced
// (0 when it announced none).
using Avanzamento = std::function<void(std::uint64_t ricevuti, std::uint64_t annunciati)>;

// One GET whose body goes to `ricevitore` instead of memory; the response
// carries the status and the headers. A body over `limite_corpo` is an error
// of type `Corpo` and the receiver is given no byte past the limit; the body
// of an error status is given to it only when the configuration takes error
// statuses as responses. An exception thrown by the receiver or by the
// progress report ends the transfer and reaches the caller. Setting `ferma`
// (from any thread) ends the transfer within a few tens of milliseconds with
// an error of type `Interrotto`.
Risultato<Risposta, ErroreHttp> scarica(std::string_view indirizzo, const Configurazione& configurazione,
                                        const Ricevitore& ricevitore, const Avanzamento& avanzamento = {},
                                        const std::atomic<bool>* ferma = nullptr);

// GETs driven together on the calling thread over shared connections (HTTP/2
// streams on one connection where the server offers it), at most
// `massimo_in_volo` (at least one) at a time; the rest wait their turn in the
// order added. Used from one thread only, except `sveglia`. Destruction drops
// every transfer at once, also those whose server does not answer.
class Trasferimenti {
public:
    // The caller's name for one transfer; the caller keeps them distinct.
    using Id = std::uint64_t;

    struct Finito {
        Id id;
        Risultato<Risposta, ErroreHttp> esito;
    };

    explicit Trasferimenti(Configurazione configurazione, std::size_t massimo_in_volo = 6);
    ~Trasferimenti();
    Trasferimenti(const Trasferimenti&) = delete;
    Trasferimenti& operator=(const Trasferimenti&) = delete;

    // Adds a GET with these headers besides the configuration's own.
    void aggiungi(Id id, std::string indirizzo, std::vector<Intestazione> intestazioni = {});

    // Moves the transfers on and returns those that ended, waiting at most
    // `attesa_max` for one to end: it returns as soon as at least one did, or
    // when `sveglia` is called.
    std::vector<Finito> esegui(std::chrono::milliseconds attesa_max);

    // Drops the transfers with this id, running or waiting; no result of
    // theirs comes back. False when there was none.
    bool annulla(Id id);
    void annulla_tutti();

    // From any thread while the object lives: makes a waiting `esegui`
    // return at once (or the next one, when none is waiting).
    void sveglia();

    std::size_t in_volo() const;
    std::size_t in_attesa() const;

private:
    struct Dati;
    std::unique_ptr<Dati> dati_;
};

}  // namespace carvesta::http
