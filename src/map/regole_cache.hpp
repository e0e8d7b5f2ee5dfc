#pragma once
// The rules of a private HTTP cache, without the network and without the
// disk: whether a stored answer can be served as it is, must be revalidated
// or is of no use; which conditional headers a revalidation sends; what a
// new answer (a full one or a 304) leaves in the store and hands back.
//
// Only successful (200) answers to GET requests are stored. Freshness comes
// from max-age (s-maxage belongs to shared caches and is ignored), else from
// Expires minus Date, else from a tenth of the time since Last-Modified, at
// most a day; ages count the Age header and the time the answer took.
//
// The network side uses it so:
//   Decisione d = decidi(salvata, intestazioni_richiesta, adesso);
//   Servi: hand back the stored body. Otherwise send the request (with
//   d.condizionali for Rivalida) and pass the answer, or on no answer at all
//   the stored entry when `servibile_scaduta`, through `dopo_risposta`.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "map/data_http.hpp"

namespace carvesta::cache_http {

struct Intestazione {
    std::string nome;
    std::string valore;

    bool operator==(const Intestazione&) const = default;
};
// In the order received; a name may repeat.
using Intestazioni = std::vector<Intestazione>;

// The value of the first field of that name (names compared without case).
std::optional<std::string_view> valore(const Intestazioni& intestazioni, std::string_view nome);

struct VoceCache {
    std::string url;
    long stato = 200;
    Intestazioni intestazioni;    // of the answer, as stored
    std::string corpo;
    Istante richiesta;            // when the request that brought it went out
    Istante risposta;             // when its answer arrived
    Intestazioni richiesta_vary;  // the request's fields that its Vary names

    bool operator==(const VoceCache&) const = default;
};

struct RispostaRete {
    long stato = 0;
    Intestazioni intestazioni;
    std::string corpo;

    bool operator==(const RispostaRete&) const = default;
};

// How long the stored answer is fresh, and how old it is now.
std::chrono::seconds durata_freschezza(const VoceCache& voce);
std::chrono::seconds eta(const VoceCache& voce, Istante adesso);

enum class Uso {
    Servi,     // fresh: serve the stored body without asking
    Rivalida,  // ask, with the conditional headers; the stored entry still counts
    Scarica,   // ask afresh: nothing stored for this request
};

struct Decisione {
    Uso uso = Uso::Scarica;
    Intestazioni condizionali;  // If-None-Match and If-Modified-Since, for Rivalida

    bool operator==(const Decisione&) const = default;
};

// `richiesta`: the fields the request will carry (for the stored Vary).
Decisione decidi(const VoceCache* salvata, const Intestazioni& richiesta, Istante adesso);

// The stored answer may stand in for one that could not be had (no answer,
// or a server error to a revalidation): it allows serving it stale.
bool servibile_scaduta(const VoceCache& voce);

struct DopoRisposta {
    // What the caller gets: the answer, or for a 304 the stored body with the
    // refreshed fields and status 200. None when the 304 matches no stored
    // answer: the request is to be sent again without conditional headers.
    std::optional<RispostaRete> consegna;
    std::optional<VoceCache> da_salvare;  // written over the stored entry
    bool rimuovi = false;                 // the stored entry is to go

    bool operator==(const DopoRisposta&) const = default;
};

// The answer that arrived at `arrivata` to the request sent at `inviata` with
// the fields `richiesta` (conditional ones aside); `salvata` is the stored
// entry the decision was made on, if any.
DopoRisposta dopo_risposta(const std::string& url, const VoceCache* salvata, const Intestazioni& richiesta,
                           RispostaRete risposta, Istante inviata, Istante arrivata);

}  // namespace carvesta::cache_http
