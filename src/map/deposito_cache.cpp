// Entry files of the HTTP cache: format, names, writes and the size bound.

#include "map/deposito_cache.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "model/percorsi.hpp"
#include "piattaforma/file.hpp"

namespace carvesta::cache_http {

namespace {

namespace fs = std::filesystem;

// Magic and format version at the start of every entry file.
constexpr std::string_view MAGIA = "CVHC";
// deserializza refuses any other number, so raising it makes the files already stored read as no
// entry. A change in the order or type of the stored fields needs that.
constexpr std::uint32_t VERSIONE_FORMATO = 1;
// Two hex digits for each of the 32 bytes of a SHA-256 digest.
constexpr std::size_t LUNGHEZZA_NOME = 64;
constexpr std::string_view SUFFISSO_TEMPORANEO = ".tmp";
constexpr auto ETA_TEMPORANEO_ABBANDONATO = std::chrono::hours(1);

// Builds the bytes of an entry. Numbers take 8 bytes, texts are preceded by their length and lists
// by their count, so the reader finds each field without separators.
class Scrittore {
public:
    void intero(std::uint64_t v) {
        // Lowest byte first, whatever the machine's own order: 258 is stored as 2, 1 and six zero
        // bytes.
        for (int i = 0; i < 8; ++i) dati_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void testo(std::string_view t) {
        intero(t.size());
        dati_.append(t);
    }
    void intestazioni(const Intestazioni& elenco) {
        intero(elenco.size());
        for (const auto& i : elenco) {
            testo(i.nome);
            testo(i.valore);
        }
    }
    void grezzo(std::string_view t) { dati_.append(t); }
    std::string&& dati() && { return std::move(dati_); }

private:
    std::string dati_;
};

// Every read checks what is left first, so a damaged length never reaches
// an allocation or a read past the end.
class Lettore {
public:
    explicit Lettore(std::string_view dati) : resto_(dati) {}

    bool ok() const { return ok_; }
    bool finito() const { return ok_ && resto_.empty(); }

    std::uint64_t intero() {
        if (!ok_ || resto_.size() < 8) return fallisci();
        std::uint64_t v = 0;
        // The step through unsigned char matters: where char is signed, 0xFF would be negative and
        // set all the higher bits too.
        for (int i = 0; i < 8; ++i) v |= std::uint64_t{static_cast<unsigned char>(resto_[i])} << (8 * i);
        resto_.remove_prefix(8);
        return v;
    }
    std::string testo() {
        const std::uint64_t n = intero();
        // A failure returns an empty value and ok_ stays false, so callers can go on reading and
        // check once at the end.
        if (!ok_ || n > resto_.size()) return fallisci(), std::string();
        std::string t(resto_.substr(0, n));
        resto_.remove_prefix(n);
        return t;
    }
    Intestazioni intestazioni() {
        const std::uint64_t n = intero();
        // Each field takes at least its two lengths.
        if (!ok_ || n > resto_.size() / 16) return fallisci(), Intestazioni();
        Intestazioni elenco;
        // The count is bounded by now: with 40 bytes left at most 2 fields fit, so a count of 3
        // has already failed.
        elenco.reserve(n);
        for (std::uint64_t k = 0; k < n && ok_; ++k) {
            std::string nome = testo();
            elenco.push_back({std::move(nome), testo()});
        }
        return elenco;
    }
    std::string_view prendi(std::size_t n) {
        if (!ok_ || resto_.size() < n) return fallisci(), std::string_view();
        auto t = resto_.substr(0, n);
        resto_.remove_prefix(n);
        return t;
    }

private:
    std::uint64_t fallisci() {
        ok_ = false;
        return 0;
    }
    std::string_view resto_;
    bool ok_ = true;
};

// Times before 1970 are negative; these two casts carry them through the unsigned number and back
// unchanged.
Istante istante(std::uint64_t v) { return Istante(std::chrono::seconds(static_cast<std::int64_t>(v))); }
std::uint64_t numero(Istante i) { return static_cast<std::uint64_t>(i.time_since_epoch().count()); }

bool esadecimale(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

std::string sha256_esadecimale(std::string_view dati) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int lunghezza = 0;
    if (EVP_Digest(dati.data(), dati.size(), digest, &lunghezza, EVP_sha256(), nullptr) != 1) return {};
    static constexpr char cifre[] = "0123456789abcdef";
    std::string r;
    for (unsigned int i = 0; i < lunghezza; ++i) {
        // The high half comes first and a zero is kept, so byte 0x0A gives "0a". The digits must
        // stay lower case, since esadecimale accepts no others when limita_dimensione looks for
        // entry files.
        r.push_back(cifre[digest[i] >> 4]);
        r.push_back(cifre[digest[i] & 0xF]);
    }
    return r;
}

// The order of these calls is the file format; deserializza has to read the fields in the same
// order.
std::string serializza(const VoceCache& v) {
    Scrittore s;
    s.grezzo(MAGIA);
    s.intero(VERSIONE_FORMATO);
    s.testo(v.url);
    s.intero(static_cast<std::uint64_t>(v.stato));
    s.intero(numero(v.richiesta));
    s.intero(numero(v.risposta));
    s.intestazioni(v.intestazioni);
    s.intestazioni(v.richiesta_vary);
    s.testo(v.corpo);
    return std::move(s).dati();
}

std::optional<VoceCache> deserializza(std::string_view dati) {
    Lettore l(dati);
    if (l.prendi(MAGIA.size()) != MAGIA || l.intero() != VERSIONE_FORMATO) return std::nullopt;
    VoceCache v;
    v.url = l.testo();
    v.stato = static_cast<long>(l.intero());
    v.richiesta = istante(l.intero());
    v.risposta = istante(l.intero());
    v.intestazioni = l.intestazioni();
    v.richiesta_vary = l.intestazioni();
    v.corpo = l.testo();
    // Covers every read above at once: it is false when one of them ran short, and also when bytes
    // remain after the body.
    if (!l.finito()) return std::nullopt;
    return v;
}

DepositoCache::DepositoCache(std::string cartella) : cartella_(std::move(cartella)) {}

std::string DepositoCache::percorso_voce(std::string_view url) const {
    return percorsi::unisci(cartella_, sha256_esadecimale(url));
}

std::optional<VoceCache> DepositoCache::leggi(const std::string& url) const {
    auto dati = piattaforma::leggi_file(percorso_voce(url));
    if (!dati) return std::nullopt;
    auto voce = deserializza(dati.valore());
    // The file name holds only a digest, so the URL stored inside is compared as well before the
    // entry is used.
    if (!voce || voce->url != url) return std::nullopt;
    return voce;
}

Esito DepositoCache::scrivi(const VoceCache& voce) const {
    const std::string percorso = percorso_voce(voce.url);
    const std::string temporaneo = sha256_esadecimale(voce.url) + std::string(SUFFISSO_TEMPORANEO);
    const std::string dati = serializza(voce);
    // Tried before the folder is known to exist, so that only a failure for a missing path costs
    // the extra step of creating it.
    auto scritto = piattaforma::scrivi_sostituendo(percorso, temporaneo, dati);
    if (scritto) return {};
    if (!piattaforma::non_esiste(scritto.errore_completo())) return scritto.errore_completo();
    // The first write: the folder is not there yet.
    if (Esito c = piattaforma::crea_cartelle(cartella_); !c) return c;
    scritto = piattaforma::scrivi_sostituendo(percorso, temporaneo, dati);
    if (!scritto) return scritto.errore_completo();
    return {};
}

Esito DepositoCache::rimuovi(const std::string& url) const {
    Esito e = piattaforma::rimuovi_file(percorso_voce(url));
    // The caller wants the entry gone, so a file that is already missing counts as success.
    if (!e && piattaforma::non_esiste(e.errore_completo())) return {};
    return e;
}

// Works in two passes. The first adds up the sizes of entries and temporary files and drops
// abandoned temporary ones; the second removes entries until the total fits. With a bound of 500
// and three entries of 200, the oldest goes and 400 remain.
EsitoLimite limita_dimensione(const std::string& cartella, std::uintmax_t massimo) {
    struct File {
        fs::path percorso;
        fs::file_time_type modifica;
        std::uintmax_t byte;
    };
    EsitoLimite esito;
    std::vector<File> voci;
    std::error_code ec;
    const auto adesso = fs::file_time_type::clock::now();
    // An error, such as a missing folder, ends the loop without throwing, and the second pass
    // works with what was counted so far.
    for (fs::directory_iterator it(cartella, ec), fine; !ec && it != fine; it.increment(ec)) {
        const std::string nome = it->path().filename().string();
        if (nome.size() < LUNGHEZZA_NOME || !esadecimale(std::string_view(nome).substr(0, LUNGHEZZA_NOME))) continue;
        const std::string_view coda = std::string_view(nome).substr(LUNGHEZZA_NOME);
        // Only the start of the tail is compared, so a temporary name may carry more text after
        // the suffix.
        const bool temporaneo = coda.starts_with(SUFFISSO_TEMPORANEO);
        if (!coda.empty() && !temporaneo) continue;
        std::error_code e;
        if (!it->is_regular_file(e)) continue;
        // An error here: gone meanwhile, another instance took it away.
        const auto byte = it->file_size(e);
        if (e) continue;
        const auto modifica = it->last_write_time(e);
        if (e) continue;
        if (temporaneo) {
            // A recent one may belong to a write still under way. One that stays counts towards
            // the total but never joins voci, so the second pass cannot remove it.
            if (adesso - modifica > ETA_TEMPORANEO_ABBANDONATO && fs::remove(it->path(), e)) ++esito.rimossi;
            else esito.byte_rimasti += byte;
            continue;
        }
        voci.push_back({it->path(), modifica, byte});
        esito.byte_rimasti += byte;
    }
    // Ordered by time of writing, oldest first; reading an entry does not renew its place.
    std::sort(voci.begin(), voci.end(), [](const File& a, const File& b) { return a.modifica < b.modifica; });
    for (const auto& v : voci) {
        if (esito.byte_rimasti <= massimo) break;
        std::error_code e;
        fs::remove(v.percorso, e);
        // Removed here or by another instance: either way it no longer counts.
        if (!e) {
            ++esito.rimossi;
            esito.byte_rimasti -= v.byte;
        } else if (e == std::errc::no_such_file_or_directory) {
            // After any other error the bytes stay counted, and the loop goes on to the next
            // oldest entry.
            esito.byte_rimasti -= v.byte;
        }
    }
    return esito;
}

}  // namespace carvesta::cache_http
