// The network side of the HTTP tile cache: decisions before a request, the
// store after the answer.

#include "map/trasferimenti_cache.hpp"

#include <utility>

namespace carvesta::cache_http {

namespace {

// Puts the cache rules around a set of network transfers. `aggiungi` either queues a fresh stored
// answer in `pronti_` or sends a request through `invia`, which records it in `in_corso_`.
// `esegui` hands out the queue, lets `concludi` match each finished transfer with its record,
// store and deliver it, and then bounds the folder.
http::Configurazione con_errori_come_risposte(http::Configurazione c) {
    c.errori_come_risposte = true;
    return c;
}

RispostaRete dalla_rete(http::Risposta r) {
    RispostaRete risposta{r.stato, {}, std::move(r.corpo)};
    risposta.intestazioni.reserve(r.intestazioni.size());
    for (auto& i : r.intestazioni) risposta.intestazioni.push_back({std::move(i.nome), std::move(i.valore)});
    return risposta;
}

std::vector<http::Intestazione> per_la_rete(const Intestazioni& intestazioni) {
    std::vector<http::Intestazione> r;
    for (const auto& i : intestazioni) r.push_back({i.nome, i.valore});
    return r;
}

RispostaRete salvata(const VoceCache& v) { return {v.stato, v.intestazioni, v.corpo}; }

}  // namespace

Istante adesso_di_sistema() { return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()); }

// `configurazione` is copied into `rete_`, not moved, because `richiesta_` reads its user agent
// afterwards.
TrasferimentiCache::TrasferimentiCache(http::Configurazione configurazione, OpzioniCache opzioni,
                                       std::size_t massimo_in_volo)
    : rete_(con_errori_come_risposte(configurazione), massimo_in_volo),
      deposito_(std::move(opzioni.cartella)),
      orologio_(opzioni.orologio ? std::move(opzioni.orologio) : Orologio(adesso_di_sistema)),
      dimensione_massima_(opzioni.dimensione_massima),
      richiesta_{{"User-Agent", configurazione.user_agent.empty() ? http::user_agent_predefinito()
                                                                  : configurazione.user_agent}} {}

void TrasferimentiCache::aggiungi(Id id, std::string url) {
    std::optional<VoceCache> voce = deposito_.leggi(url);
    Decisione d = decidi(voce ? &*voce : nullptr, richiesta_, adesso());
    if (d.uso == Uso::Servi) {
        pronti_.push_back({id, salvata(*voce)});
        return;
    }
    // Without this, `concludi` could serve or refresh an entry that was judged of no use for this
    // request.
    if (d.uso == Uso::Scarica) voce.reset();
    invia(id, std::move(url), std::move(voce), d.condizionali);
}

void TrasferimentiCache::invia(Id id, std::string url, std::optional<VoceCache> voce,
                               const Intestazioni& condizionali) {
    // Sent before it is recorded, because the record takes the url by move. Its `condizionale`
    // flag follows from the headers really sent.
    rete_.aggiungi(id, url, per_la_rete(condizionali));
    in_corso_[id] = InCorso{std::move(url), std::move(voce), !condizionali.empty(), adesso()};
}

std::vector<TrasferimentiCache::Finito> TrasferimentiCache::esegui(std::chrono::milliseconds attesa_max) {
    // Taking the queue out leaves it empty, so a ready answer is handed over once.
    std::vector<Finito> consegne = std::exchange(pronti_, {});
    for (auto& finito : rete_.esegui(consegne.empty() ? attesa_max : std::chrono::milliseconds(0)))
        concludi(std::move(finito), consegne);
    limita_se_dovuto();
    return consegne;
}

void TrasferimentiCache::concludi(http::Trasferimenti::Finito finito, std::vector<Finito>& consegne) {
    const auto it = in_corso_.find(finito.id);
    if (it == in_corso_.end()) return;
    // Moved out and erased first, since the repeat below may enter a new record under the same id.
    InCorso richiesta = std::move(it->second);
    in_corso_.erase(it);
    const VoceCache* voce = richiesta.salvata ? &*richiesta.salvata : nullptr;

    if (!finito.esito) {
        // No answer at all: a stale entry may stand in, where it allows it.
        if (voce && servibile_scaduta(*voce)) consegne.push_back({finito.id, salvata(*voce)});
        else consegne.push_back({finito.id, finito.esito.errore_completo()});
        return;
    }
    RispostaRete risposta = dalla_rete(std::move(finito.esito).valore());
    // Read now: `risposta` is moved away in the next call, and the last branch still needs the
    // status.
    const long stato = risposta.stato;
    DopoRisposta dopo = dopo_risposta(richiesta.url, voce, richiesta_, std::move(risposta), richiesta.inviata, adesso());
    // The store is an aid: a tile that cannot be written is still shown.
    if (dopo.da_salvare) {
        // A failed write leaves the flag alone, so it does not bring on a size check.
        if (deposito_.scrivi(*dopo.da_salvare)) scritto_ = true;
    } else if (dopo.rimuovi) {
        (void)deposito_.rimuovi(richiesta.url);
    }
    if (dopo.consegna) {
        consegne.push_back({finito.id, std::move(*dopo.consegna)});
    } else if (richiesta.condizionale) {
        // The 304 validated nothing we hold: ask once more, unconditionally.
        invia(finito.id, std::move(richiesta.url), std::nullopt, {});
    } else {
        // There are no conditional headers to drop, so asking again would send the same request;
        // the bare status ends it. A repeat that again yields nothing lands here too, being
        // unconditional, so it cannot loop.
        consegne.push_back({finito.id, RispostaRete{stato, {}, {}}});
    }
}

void TrasferimentiCache::limita_se_dovuto() {
    // The flag stays set while the interval runs, so a later `esegui` does the bounding; the first
    // write finds no earlier time and is bounded at once.
    if (!scritto_) return;
    const Istante ora = adesso();
    // A clock set back counts as time gone by, or the bound would wait for it.
    if (ultimo_limite_ && ora >= *ultimo_limite_ && ora - *ultimo_limite_ < INTERVALLO_LIMITE) return;
    ultimo_limite_.emplace(ora);
    scritto_ = false;
    (void)limita_dimensione(deposito_.cartella(), dimensione_massima_);
}

// The dropped ids get no `Finito`. `scritto_` survives, so a size check still due is done by a
// later `esegui`.
void TrasferimentiCache::annulla_tutti() {
    rete_.annulla_tutti();
    in_corso_.clear();
    pronti_.clear();
}

}  // namespace carvesta::cache_http
