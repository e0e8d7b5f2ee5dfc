// Freshness, age, validation and storage rules of the private HTTP cache.

#include "map/regole_cache.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "piattaforma/ascii.hpp"

namespace carvesta::cache_http {

namespace {

using std::chrono::seconds;

// Larger delta-seconds values are taken as this.
constexpr std::int64_t DELTA_MASSIMO = std::int64_t{1} << 31;
// Upper bound for the lifetime guessed from Last-Modified: a tenth of the document's age reaches
// it once the document is ten days old.
constexpr seconds EURISTICA_MASSIMA = std::chrono::hours(24);

bool uguale(std::string_view a, std::string_view b) { return ascii::uguali_senza_maiuscole(a, b); }

std::string_view senza_spazi(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

// The members of a list field over all its lines, blanks trimmed, empty
// members dropped; commas inside quoted strings do not split.
std::vector<std::string_view> membri(const Intestazioni& intestazioni, std::string_view nome) {
    // The members are views into the header values, so they hold only while `intestazioni` lives
    // unchanged.
    std::vector<std::string_view> elenco;
    for (const auto& i : intestazioni) {
        if (!uguale(i.nome, nome)) continue;
        const std::string_view v = i.valore;
        std::size_t inizio = 0;
        bool tra_virgolette = false;
        // Runs one step past the last character, so the end of the line closes the final member
        // just as a comma does. The value `a, "b,c"` gives two members, `a` and `"b,c"`, the
        // quotes still on.
        for (std::size_t k = 0; k <= v.size(); ++k) {
            if (k < v.size()) {
                // Inside quotes a backslash takes the next character with it, so an escaped quote
                // does not end the string and expose its commas.
                if (v[k] == '\\' && tra_virgolette) {
                    ++k;
                    continue;
                }
                if (v[k] == '"') tra_virgolette = !tra_virgolette;
                if (v[k] != ',' || tra_virgolette) continue;
            }
            const auto m = senza_spazi(v.substr(inizio, k - inizio));
            if (!m.empty()) elenco.push_back(m);
            inizio = k + 1;
        }
    }
    return elenco;
}

// A non-negative whole number of seconds; none when it is anything else.
std::optional<std::int64_t> delta_secondi(std::string_view t) {
    if (t.empty()) return std::nullopt;
    std::int64_t valore = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        // Capped at every digit, not at the end: the value never exceeds 2^31 before it is
        // multiplied by ten, so a digit string of any length cannot overflow. "99999999999" gives
        // 2147483648.
        valore = std::min(DELTA_MASSIMO, valore * 10 + (c - '0'));
    }
    return valore;
}

// Text without both quotes comes back as it is, so `max-age="60"` and `max-age=60` read the same.
std::string senza_virgolette(std::string_view t) {
    if (t.size() < 2 || t.front() != '"' || t.back() != '"') return std::string(t);
    std::string r;
    for (std::size_t k = 1; k + 1 < t.size(); ++k) {
        // A backslash right before the closing quote has nothing to escape and is kept as a
        // character.
        if (t[k] == '\\' && k + 2 < t.size()) ++k;
        r.push_back(t[k]);
    }
    return r;
}

struct Direttive {
    bool no_store = false;
    bool no_cache = false;
    bool must_revalidate = false;
    bool max_age_presente = false;
    std::optional<std::int64_t> max_age;  // none with max_age_presente: not a number
};

Direttive direttive(const Intestazioni& intestazioni) {
    Direttive d;
    for (std::string_view m : membri(intestazioni, "Cache-Control")) {
        const auto uguale_pos = m.find('=');
        // Without an equals sign the position is npos, and substr then takes the whole member as
        // the name.
        const std::string_view nome = senza_spazi(m.substr(0, uguale_pos));
        const std::string argomento =
            uguale_pos == std::string_view::npos ? std::string() : senza_virgolette(senza_spazi(m.substr(uguale_pos + 1)));
        if (uguale(nome, "no-store")) d.no_store = true;
        else if (uguale(nome, "no-cache")) d.no_cache = true;  // with field names too: the whole answer
        else if (uguale(nome, "must-revalidate")) d.must_revalidate = true;
        else if (uguale(nome, "max-age") && !d.max_age_presente) {
            // The first occurrence counts.
            d.max_age_presente = true;
            // An unreadable first value is not made good by a later one: "max-age=x, max-age=60"
            // leaves `max_age` empty, which durata_freschezza turns into zero seconds.
            d.max_age = delta_secondi(argomento);
        }
    }
    return d;
}

// When Date is missing or unreadable the arrival time stands in, which makes the apparent age in
// eta zero.
Istante data_della_risposta(const VoceCache& v) {
    if (auto testo = valore(v.intestazioni, "Date"))
        if (auto d = leggi_data_http(*testo, v.risposta)) return *d;
    return v.risposta;
}

// The opaque part of an entity tag, weak or not.
std::string_view etichetta(std::string_view etag) {
    // Makes the comparison a weak one: `W/"a"` and `"a"` give the same text. The quotes stay on
    // both sides.
    etag = senza_spazi(etag);
    if (etag.size() >= 2 && etag[0] == 'W' && etag[1] == '/') etag.remove_prefix(2);
    return etag;
}

bool vary_tutto(const Intestazioni& intestazioni) {
    const auto nomi = membri(intestazioni, "Vary");
    return std::any_of(nomi.begin(), nomi.end(), [](std::string_view n) { return n == "*"; });
}

// The values of a field over all its lines, as one comparable text.
std::string valori_uniti(const Intestazioni& intestazioni, std::string_view nome) {
    // How the values were split over lines and spaced no longer matters: "a, b" on one line equals
    // "a" and "b" on two. Order and letter case still count, and a missing field equals an empty
    // one.
    std::string r;
    for (std::string_view m : membri(intestazioni, nome)) {
        if (!r.empty()) r += ',';
        r += m;
    }
    return r;
}

// Compares the request fields kept by campi_vary with those of the new request. An entry without
// Vary matches every request.
bool vary_corrisponde(const VoceCache& v, const Intestazioni& richiesta) {
    for (std::string_view nome : membri(v.intestazioni, "Vary"))
        if (valori_uniti(v.richiesta_vary, nome) != valori_uniti(richiesta, nome)) return false;
    return true;
}

// Fields that belong to one connection and are never stored or merged.
bool di_connessione(const Intestazioni& intestazioni, std::string_view nome) {
    static constexpr std::array<std::string_view, 9> sempre = {
        "Connection", "Keep-Alive", "Proxy-Connection", "TE", "Transfer-Encoding", "Upgrade",
        "Proxy-Authenticate", "Proxy-Authentication-Info", "Proxy-Authorization"};
    for (std::string_view s : sempre)
        if (uguale(s, nome)) return true;
    // Connection can name further fields for this one hop; "Connection: X-Uno" makes X-Uno a
    // connection field too.
    for (std::string_view n : membri(intestazioni, "Connection"))
        if (uguale(n, nome)) return true;
    return false;
}

Intestazioni da_conservare(const Intestazioni& intestazioni) {
    Intestazioni r;
    for (const auto& i : intestazioni)
        if (!di_connessione(intestazioni, i.nome)) r.push_back(i);
    return r;
}

// A recipient without a Date keeps the time the answer arrived as its Date.
void assicura_data(Intestazioni& intestazioni, Istante arrivata) {
    if (!valore(intestazioni, "Date")) intestazioni.push_back({"Date", scrivi_data_http(arrivata)});
}

// The fields of a 304 replace the stored ones of the same name; the stored
// body's own length and coding stay.
Intestazioni unisci(const Intestazioni& salvate, const Intestazioni& nuove) {
    auto esclusa = [&](const std::string& nome) {
        return di_connessione(nuove, nome) || uguale(nome, "Content-Length") || uguale(nome, "Content-Encoding");
    };
    // A field is replaced as a whole: if the 304 carries one line of a name, all stored lines of
    // that name go, and then the new one is added. Excluded fields of the 304 neither replace nor
    // add anything.
    Intestazioni r;
    for (const auto& s : salvate) {
        const bool sostituita = !esclusa(s.nome) && std::any_of(nuove.begin(), nuove.end(), [&](const auto& n) {
            return uguale(n.nome, s.nome);
        });
        if (!sostituita) r.push_back(s);
    }
    for (const auto& n : nuove)
        if (!esclusa(n.nome)) r.push_back(n);
    return r;
}

// Also applied to an entry merged with a 304, whose new fields may forbid keeping what was allowed
// before.
bool memorizzabile(const RispostaRete& r) {
    return r.stato == 200 && !direttive(r.intestazioni).no_store && !vary_tutto(r.intestazioni);
}

// A field named by Vary but absent from the request leaves no line here; vary_corrisponde then
// reads it as empty and matches later requests that lack it too.
Intestazioni campi_vary(const Intestazioni& risposta, const Intestazioni& richiesta) {
    Intestazioni r;
    const auto nomi = membri(risposta, "Vary");
    for (const auto& i : richiesta)
        if (std::any_of(nomi.begin(), nomi.end(), [&](std::string_view n) { return uguale(n, i.nome); }))
            r.push_back(i);
    return r;
}

RispostaRete come_risposta(const VoceCache& v) { return {v.stato, v.intestazioni, v.corpo}; }

}  // namespace

// The first line of that name counts. None means the field is absent, while a present but blank
// field gives an empty view; the view points into `intestazioni`.
std::optional<std::string_view> valore(const Intestazioni& intestazioni, std::string_view nome) {
    for (const auto& i : intestazioni)
        if (uguale(i.nome, nome)) return senza_spazi(i.valore);
    return std::nullopt;
}

// The first source present decides, even when unreadable: max-age, then Expires, then
// Last-Modified. A broken Expires therefore never falls through to the guess.
seconds durata_freschezza(const VoceCache& v) {
    const Direttive d = direttive(v.intestazioni);
    // A max-age that is not a number leaves the answer stale.
    if (d.max_age_presente) return seconds(d.max_age.value_or(0));
    const Istante data = data_della_risposta(v);
    if (auto scadenza = valore(v.intestazioni, "Expires")) {
        // An Expires that is no date ("0" among them) has already passed.
        const auto quando = leggi_data_http(*scadenza, v.risposta);
        if (!quando) return seconds(0);
        // Both times come from the server when it sent a Date, so a local clock that is off does
        // not change the lifetime.
        return std::max(seconds(0), *quando - data);
    }
    if (auto modifica = valore(v.intestazioni, "Last-Modified")) {
        // Last-Modified five days before the Date gives twelve hours. One that is not earlier than
        // the Date gives no lifetime.
        if (auto quando = leggi_data_http(*modifica, v.risposta); quando && *quando < data)
            return std::min(EURISTICA_MASSIMA, (data - *quando) / 10);
    }
    return seconds(0);
}

// Example in seconds: Date 100, request sent at 103, answer at 105, Age 10, now 165. The apparent
// age is 5 and the declared one 10 + 2 = 12; the larger, 12, plus 60 in the cache gives 72.
seconds eta(const VoceCache& v, Istante adesso) {
    seconds eta_dichiarata(0);
    if (auto membri_age = membri(v.intestazioni, "Age"); !membri_age.empty())
        eta_dichiarata = seconds(delta_secondi(membri_age.front()).value_or(0));
    const seconds apparente = std::max(seconds(0), v.risposta - data_della_risposta(v));
    const seconds ritardo = std::max(seconds(0), v.risposta - v.richiesta);
    const seconds iniziale = std::max(apparente, eta_dichiarata + ritardo);
    // A clock set back counts as no time passed, so the entry never gets younger than on arrival.
    const seconds residenza = std::max(seconds(0), adesso - v.risposta);
    return iniziale + residenza;
}

Decisione decidi(const VoceCache* salvata, const Intestazioni& richiesta, Istante adesso) {
    if (salvata == nullptr || salvata->stato != 200 || vary_tutto(salvata->intestazioni) ||
        !vary_corrisponde(*salvata, richiesta))
        return {};
    const Direttive d = direttive(salvata->intestazioni);
    // The comparison is strict: an entry exactly as old as its lifetime is stale, so a lifetime of
    // zero is never served without asking. With no-cache even a fresh entry is revalidated.
    if (!d.no_cache && durata_freschezza(*salvata) > eta(*salvata, adesso)) return {Uso::Servi, {}};
    Decisione decisione{Uso::Rivalida, {}};
    if (auto etag = valore(salvata->intestazioni, "ETag"))
        decisione.condizionali.push_back({"If-None-Match", std::string(*etag)});
    // A date that cannot be read is not sent back. With neither validator the decision is still
    // Rivalida, only without conditions.
    if (auto modifica = valore(salvata->intestazioni, "Last-Modified"); modifica && leggi_data_http(*modifica, adesso))
        decisione.condizionali.push_back({"If-Modified-Since", std::string(*modifica)});
    return decisione;
}

bool servibile_scaduta(const VoceCache& v) {
    const Direttive d = direttive(v.intestazioni);
    return v.stato == 200 && !d.no_cache && !d.must_revalidate && !vary_tutto(v.intestazioni);
}

// Sorts the answer into what to deliver, what to store and whether to drop the stored entry.
// `salvata` may be null and is never changed; updates are made on a copy.
DopoRisposta dopo_risposta(const std::string& url, const VoceCache* salvata, const Intestazioni& richiesta,
                           RispostaRete risposta, Istante inviata, Istante arrivata) {
    DopoRisposta esito;
    if (risposta.stato == 304) {
        // The 304 refreshes the stored answer it validates: with an entity
        // tag, the one with the same tag; without one, the one stored.
        const auto tag = valore(risposta.intestazioni, "ETag");
        const auto tag_salvato = salvata ? valore(salvata->intestazioni, "ETag") : std::nullopt;
        if (salvata == nullptr || salvata->stato != 200 ||
            (tag && (!tag_salvato || etichetta(*tag) != etichetta(*tag_salvato)))) {
            // A 304 that matches no stored answer has no body to give, so `consegna` stays empty
            // and a mismatched entry is dropped.
            esito.rimuovi = salvata != nullptr;
            return esito;
        }
        VoceCache aggiornata = *salvata;
        aggiornata.intestazioni = unisci(salvata->intestazioni, risposta.intestazioni);
        if (!valore(risposta.intestazioni, "Date")) {
            // Without a Date of its own the 304 is dated by its arrival.
            std::erase_if(aggiornata.intestazioni, [](const auto& i) { return uguale(i.nome, "Date"); });
            // With the old Date kept, eta would count all the time since the first download as
            // apparent age, and the entry would stay stale after validation.
            assicura_data(aggiornata.intestazioni, arrivata);
        }
        // The merged fields may carry a different Vary, so the request fields to compare later are
        // picked again.
        aggiornata.richiesta_vary = campi_vary(aggiornata.intestazioni, richiesta);
        aggiornata.richiesta = inviata;
        aggiornata.risposta = arrivata;
        esito.consegna = come_risposta(aggiornata);
        // The answer is delivered even if the merged fields now forbid storing it; then the old
        // entry goes.
        if (memorizzabile(*esito.consegna)) esito.da_salvare = std::move(aggiornata);
        else esito.rimuovi = true;
        return esito;
    }
    // A server error is hidden behind the stored answer: a 503 is delivered as the stored 200, and
    // the entry stays as it was, neither refreshed nor removed.
    if (risposta.stato >= 500 && risposta.stato <= 599 && salvata != nullptr && servibile_scaduta(*salvata)) {
        esito.consegna = come_risposta(*salvata);
        return esito;
    }
    if (risposta.stato == 200) {
        if (memorizzabile(risposta)) {
            // The body is copied because `risposta` itself is moved into `consegna` below.
            VoceCache nuova{url,     200,      da_conservare(risposta.intestazioni), risposta.corpo,
                            inviata, arrivata, campi_vary(risposta.intestazioni, richiesta)};
            assicura_data(nuova.intestazioni, arrivata);
            esito.da_salvare = std::move(nuova);
        } else {
            // The new answer supersedes the stored one even though it may not be kept itself.
            esito.rimuovi = salvata != nullptr;
        }
    }
    // Other statuses, such as 404, pass through unchanged and leave the stored entry alone.
    esito.consegna = std::move(risposta);
    return esito;
}

}  // namespace carvesta::cache_http
