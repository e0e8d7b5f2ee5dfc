#pragma once
// GETs driven together on one thread through the private HTTP disk cache: a
// fresh stored answer comes back without a request, a stale one is
// revalidated with conditional headers, what the network brings is stored by
// the cache rules, and the folder is kept under its size bound. Several of
// these, in one program or in several, may share one folder.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "map/deposito_cache.hpp"
#include "map/regole_cache.hpp"
#include "piattaforma/risultato.hpp"
#include "rete/http.hpp"

namespace carvesta::cache_http {

// The wall clock the cache reckons freshness by; tests set their own.
using Orologio = std::function<Istante()>;
Istante adesso_di_sistema();

struct OpzioniCache {
    std::string cartella;
    Orologio orologio;  // none: the system's
    std::uintmax_t dimensione_massima = DIMENSIONE_MASSIMA_CACHE;
};

class TrasferimentiCache {
public:
    using Id = http::Trasferimenti::Id;

    // The answer as the cache hands it over: a stored or fresh 200, or any
    // other status the server gave; an error when no answer could be had and
    // nothing stored may stand in for one.
    struct Finito {
        Id id;
        Risultato<RispostaRete, http::ErroreHttp> esito;
    };

    // Error statuses are taken as answers whatever `configurazione` says: the
    // cache rules must see them.
    TrasferimentiCache(http::Configurazione configurazione, OpzioniCache opzioni, std::size_t massimo_in_volo);

    // Looks in the store at once; a fresh entry ends with the next `esegui`.
    void aggiungi(Id id, std::string url);

    // As `http::Trasferimenti::esegui`; stored answers make it return at once.
    std::vector<Finito> esegui(std::chrono::milliseconds attesa_max);

    void annulla_tutti();
    // From any thread while the object lives.
    void sveglia() { rete_.sveglia(); }

    std::size_t in_volo() const { return rete_.in_volo(); }
    const DepositoCache& deposito() const { return deposito_; }

private:
    struct InCorso {
        std::string url;
        std::optional<VoceCache> salvata;
        bool condizionale = false;
        Istante inviata;
    };

    Istante adesso() const { return orologio_(); }
    void invia(Id id, std::string url, std::optional<VoceCache> salvata, const Intestazioni& condizionali);
    void concludi(http::Trasferimenti::Finito finito, std::vector<Finito>& consegne);
    void limita_se_dovuto();

    http::Trasferimenti rete_;
    DepositoCache deposito_;
    Orologio orologio_;
    std::uintmax_t dimensione_massima_;
    Intestazioni richiesta_;  // what every request carries, for the stored Vary
    std::unordered_map<Id, InCorso> in_corso_;
    std::vector<Finito> pronti_;
    bool scritto_ = false;  // since the folder's size was last bounded
    std::optional<Istante> ultimo_limite_;
};

}  // namespace carvesta::cache_http
