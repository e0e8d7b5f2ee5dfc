// The HTTP(S) client over libcurl: one place that sets up a request's handle,
// one that turns its end into a result, and the three ways of driving it
// (blocking, streamed, many at once).

#include "rete/http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>

#include "piattaforma/ascii.hpp"

namespace carvesta::http {

namespace {

// How often a streamed download looks at its stop flag while it waits.
constexpr int ATTESA_FERMA_MS = 20;

void inizializza_curl() {
    static std::once_flag una_volta;
    std::call_once(una_volta, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl non inizializzabile");
    });
}

struct LiberaHandle {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
using Handle = std::unique_ptr<CURL, LiberaHandle>;

struct LiberaMulti {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
using Multi = std::unique_ptr<CURLM, LiberaMulti>;

struct LiberaElenco {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Elenco = std::unique_ptr<curl_slist, LiberaElenco>;

ErroreHttp errore(TipoErrore tipo, std::string testo, long stato = 0) {
    return ErroreHttp{tipo, std::move(testo), stato};
}

// One request's handle, the texts its options point to, and what its
// callbacks learn while it runs. Never moved once the handle points to it.
struct Trasferimento {
    Handle handle;
    Trasferimenti::Id id = 0;
    std::string url;
    std::string user_agent;
    Elenco intestazioni_richiesta;
    char buffer_errore[CURL_ERROR_SIZE] = {};
    std::uint64_t limite = 0;
    bool errori_come_risposte = false;
    bool solo_200 = false;
    // The body goes to the receiver when there is one, else into the response.
    const Ricevitore* ricevitore = nullptr;
    const Avanzamento* avanzamento = nullptr;
    std::uint64_t ricevuti = 0;
    Risposta risposta;
    std::string riga_stato;  // last status line, without CR LF
    bool testa_finita = false;  // the blank line after the headers came
    bool corpo_iniziato = false;
    bool oltre_limite = false;
    bool stato_errore = false;
    bool rifiutato = false;
    // Thrown by the caller's callbacks; it must not cross libcurl's C frames.
    std::exception_ptr eccezione;
};

long codice_risposta(CURL* h) {
    long codice = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &codice);
    return codice;
}

std::string_view senza_spazi(std::string_view testo) {
    while (!testo.empty() && (testo.front() == ' ' || testo.front() == '\t')) testo.remove_prefix(1);
    while (!testo.empty() && (testo.back() == ' ' || testo.back() == '\t')) testo.remove_suffix(1);
    return testo;
}

std::size_t ricevi_corpo(char* dati, std::size_t, std::size_t n, void* utente) {
    auto& t = *static_cast<Trasferimento*>(utente);
    if (!t.corpo_iniziato) {
        t.corpo_iniziato = true;
        // The body of an error answer is of no use: stop reading it.
        const long codice = codice_risposta(t.handle.get());
        if ((!t.errori_come_risposte && codice >= 400) || (t.solo_200 && codice != 200)) {
            t.stato_errore = true;
            return 0;
        }
    }
    if (n > t.limite - t.ricevuti) {
        t.oltre_limite = true;
        return 0;
    }
    try {
        if (t.ricevitore) {
            if (!(*t.ricevitore)(std::string_view(dati, n))) {
                t.rifiutato = true;
                return 0;
            }
        } else {
            t.risposta.corpo.append(dati, n);
        }
        t.ricevuti += n;
        if (t.avanzamento && *t.avanzamento) {
            curl_off_t annunciati = -1;
            curl_easy_getinfo(t.handle.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &annunciati);
            (*t.avanzamento)(t.ricevuti, annunciati > 0 ? static_cast<std::uint64_t>(annunciati) : 0);
        }
    } catch (...) {
        t.eccezione = std::current_exception();
        return 0;
    }
    return n;
}

std::size_t ricevi_intestazione(char* dati, std::size_t, std::size_t n, void* utente) {
    auto& t = *static_cast<Trasferimento*>(utente);
    std::string_view riga(dati, n);
    while (!riga.empty() && (riga.back() == '\n' || riga.back() == '\r')) riga.remove_suffix(1);
    try {
        auto& intestazioni = t.risposta.intestazioni;
        if (riga.starts_with("HTTP/")) {
            // A new response (after a redirect, a 100 Continue or a proxy's
            // CONNECT answer): only the last one's headers count.
            t.riga_stato.assign(riga);
            intestazioni.clear();
            t.testa_finita = false;
        } else if (riga.empty()) {
            t.testa_finita = true;
        } else if (t.testa_finita) {
            // Trailers of a chunked body: not headers of the response.
        } else if (riga.front() == ' ' || riga.front() == '\t') {
            // An old-style continuation of the previous value.
            if (!intestazioni.empty()) {
                auto& valore = intestazioni.back().valore;
                if (!valore.empty()) valore += ' ';
                valore += senza_spazi(riga);
            }
        } else if (const auto due_punti = riga.find(':'); due_punti != std::string_view::npos) {
            intestazioni.push_back({std::string(riga.substr(0, due_punti)),
                                    std::string(senza_spazi(riga.substr(due_punti + 1)))});
        }
    } catch (...) {
        t.eccezione = std::current_exception();
        return 0;
    }
    return n;
}

// "500 Internal Server Error" out of "HTTP/1.1 500 Internal Server Error";
// just the code when the line is missing or says something else.
std::string testo_stato(long codice, std::string_view riga) {
    std::string atteso = std::to_string(codice);
    if (auto spazio = riga.find(' '); spazio != std::string_view::npos) {
        std::string_view resto = riga.substr(spazio + 1);
        while (!resto.empty() && resto.back() == ' ') resto.remove_suffix(1);
        if (resto.starts_with(atteso)) return "il server ha risposto con lo stato " + std::string(resto);
    }
    return "il server ha risposto con lo stato " + atteso;
}

bool carattere_token(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// A header that cannot smuggle another line into the request.
bool intestazione_inviabile(const Intestazione& i) {
    if (i.nome.empty() || !std::all_of(i.nome.begin(), i.nome.end(), carattere_token)) return false;
    return i.valore.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

Esito aggiungi_intestazioni(Elenco& elenco, const std::vector<Intestazione>& intestazioni) {
    for (const auto& i : intestazioni) {
        if (!intestazione_inviabile(i)) return Esito::fallito("intestazione non valida: " + i.nome);
        // "Name:" alone would tell libcurl to drop a header of its own;
        // "Name;" sends it with an empty value.
        const std::string riga = i.valore.empty() ? i.nome + ";" : i.nome + ": " + i.valore;
        curl_slist* nuovo = curl_slist_append(elenco.get(), riga.c_str());
        if (!nuovo) throw std::bad_alloc();
        (void)elenco.release();
        elenco.reset(nuovo);
    }
    return {};
}

// The handle of one GET with every option the three forms share.
Risultato<std::unique_ptr<Trasferimento>, ErroreHttp> prepara(std::string url, const Configurazione& configurazione,
                                                              const std::vector<Intestazione>& aggiuntive) {
    inizializza_curl();
    auto t = std::make_unique<Trasferimento>();
    t->handle.reset(curl_easy_init());
    if (!t->handle) return errore(TipoErrore::Richiesta, "libcurl non ha creato la richiesta");
    for (const auto* elenco : {&configurazione.intestazioni, &aggiuntive}) {
        if (Esito e = aggiungi_intestazioni(t->intestazioni_richiesta, *elenco); !e)
            return errore(TipoErrore::Richiesta, e.errore());
    }
    CURL* h = t->handle.get();
    t->url = std::move(url);
    t->user_agent = configurazione.user_agent.empty() ? user_agent_predefinito() : configurazione.user_agent;
    t->limite = configurazione.limite_corpo;
    t->errori_come_risposte = configurazione.errori_come_risposte;
    t->solo_200 = configurazione.solo_200;
    const bool sicuro = ascii::inizia_senza_maiuscole(t->url, "https://");

    curl_easy_setopt(h, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // A transfer dropped while its host name is still being looked up does
    // not wait for the lookup: stopping a tile layer or the program stays quick
    // even when the name server does not answer.
    curl_easy_setopt(h, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t->buffer_errore);
    curl_easy_setopt(h, CURLOPT_USERAGENT, t->user_agent.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, t->intestazioni_richiesta.get());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // HTTP/2 over TLS when the server offers it, so that many transfers can
    // share one connection.
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    if (configurazione.max_redirect > 0) {
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, configurazione.max_redirect);
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, sicuro ? "https" : "http,https");
    }
    // Accept whatever compression libcurl can decode; the size limit applies
    // to the decoded body.
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    if (configurazione.limite_connessione.count() > 0)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(configurazione.limite_connessione.count()));
    if (configurazione.limite_totale.count() > 0)
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(configurazione.limite_totale.count()));
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(configurazione.limite_corpo));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!configurazione.file_ca.empty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, configurazione.file_ca.c_str());
        curl_easy_setopt(h, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, ricevi_corpo);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, ricevi_intestazione);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, t.get());
    return t;
}

// The result of a transfer that libcurl ended with `esito`.
Risultato<Risposta, ErroreHttp> concludi(Trasferimento& t, CURLcode esito) {
    if (t.eccezione) std::rethrow_exception(t.eccezione);
    const long codice = codice_risposta(t.handle.get());
    if (t.stato_errore || (codice >= 400 && !t.errori_come_risposte))
        return errore(TipoErrore::Stato, testo_stato(codice, t.riga_stato), codice);
    if (t.oltre_limite || esito == CURLE_FILESIZE_EXCEEDED)
        return errore(TipoErrore::Corpo, "risposta oltre il limite di " + std::to_string(t.limite) + " byte");
    if (t.rifiutato) return errore(TipoErrore::Interrotto, "trasferimento interrotto");
    if (esito != CURLE_OK) {
        std::string testo = t.buffer_errore[0] ? std::string(t.buffer_errore) : curl_easy_strerror(esito);
        // A time limit always counts as a failed request, also when it struck
        // while the body was arriving.
        const bool nel_corpo = t.corpo_iniziato && esito != CURLE_OPERATION_TIMEDOUT;
        return errore(nel_corpo ? TipoErrore::Corpo : TipoErrore::Richiesta, std::move(testo));
    }
    if (t.solo_200 && codice != 200) return errore(TipoErrore::Stato, testo_stato(codice, t.riga_stato), codice);
    t.risposta.stato = codice;
    return std::move(t.risposta);
}

Multi nuovo_multi() {
    inizializza_curl();
    Multi m(curl_multi_init());
    if (!m) throw std::runtime_error("libcurl non ha creato il gruppo di trasferimenti");
    curl_multi_setopt(m.get(), CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
    return m;
}

}  // namespace

std::optional<std::string> intestazione(const Risposta& risposta, std::string_view nome) {
    std::optional<std::string> valore;
    for (const auto& i : risposta.intestazioni) {
        if (!ascii::uguali_senza_maiuscole(i.nome, nome)) continue;
        if (valore) *valore += ", ";
        else valore.emplace();
        *valore += i.valore;
    }
    return valore;
}

std::string user_agent_predefinito() {
    return std::string("libcurl/") + curl_version_info(CURLVERSION_NOW)->version;
}

std::string codifica(std::string_view testo) {
    if (testo.empty()) return {};  // a length of 0 would make libcurl call strlen
    if (testo.size() > static_cast<std::size_t>(INT_MAX)) throw std::length_error("testo troppo lungo");
    inizializza_curl();
    char* codificato = curl_easy_escape(nullptr, testo.data(), static_cast<int>(testo.size()));
    if (!codificato) throw std::bad_alloc();
    std::string risultato(codificato);
    curl_free(codificato);
    return risultato;
}

std::string indirizzo_con_parametri(std::string_view indirizzo,
                                    const std::vector<Parametro>& parametri) {
    std::string risultato(indirizzo);
    char separatore = risultato.find('?') == std::string::npos ? '?' : '&';
    for (const auto& p : parametri) {
        risultato += separatore;
        risultato += codifica(p.chiave);
        risultato += '=';
        risultato += codifica(p.valore);
        separatore = '&';
    }
    return risultato;
}

Risultato<Risposta, ErroreHttp> get(std::string_view indirizzo, const std::vector<Parametro>& parametri,
                                    const Configurazione& configurazione) {
    auto preparato = prepara(indirizzo_con_parametri(indirizzo, parametri), configurazione, {});
    if (!preparato) return preparato.errore_completo();
    Trasferimento& t = *preparato.valore();
    return concludi(t, curl_easy_perform(t.handle.get()));
}

Risultato<Risposta, ErroreHttp> scarica(std::string_view indirizzo, const Configurazione& configurazione,
                                        const Ricevitore& ricevitore, const Avanzamento& avanzamento,
                                        const std::atomic<bool>* ferma) {
    auto preparato = prepara(std::string(indirizzo), configurazione, {});
    if (!preparato) return preparato.errore_completo();
    Trasferimento& t = *preparato.valore();
    t.ricevitore = &ricevitore;
    t.avanzamento = &avanzamento;

    // Driven through a multi handle of its own so that the stop flag is seen
    // between short waits, also while the server sends nothing.
    Multi multi = nuovo_multi();
    CURL* h = t.handle.get();
    if (const CURLMcode c = curl_multi_add_handle(multi.get(), h); c != CURLM_OK)
        return errore(TipoErrore::Richiesta, curl_multi_strerror(c));
    struct Stacca {
        CURLM* m;
        CURL* h;
        ~Stacca() { curl_multi_remove_handle(m, h); }
    } stacca{multi.get(), h};

    for (;;) {
        if (ferma && ferma->load()) return errore(TipoErrore::Interrotto, "trasferimento annullato");
        int in_corso = 0;
        if (const CURLMcode c = curl_multi_perform(multi.get(), &in_corso); c != CURLM_OK)
            return errore(TipoErrore::Richiesta, curl_multi_strerror(c));
        int resto = 0;
        while (CURLMsg* messaggio = curl_multi_info_read(multi.get(), &resto)) {
            if (messaggio->msg == CURLMSG_DONE) return concludi(t, messaggio->data.result);
        }
        curl_multi_poll(multi.get(), nullptr, 0, ATTESA_FERMA_MS, nullptr);
    }
}

// ---------------------------------------------------------------- Trasferimenti

struct Trasferimenti::Dati {
    struct InAttesa {
        Id id;
        std::string indirizzo;
        std::vector<Intestazione> intestazioni;
    };

    Configurazione configurazione;
    std::size_t massimo;
    Multi multi;
    std::vector<std::unique_ptr<Trasferimento>> in_volo;
    std::deque<InAttesa> in_attesa;
    std::atomic<bool> svegliato{false};

    Dati(Configurazione c, std::size_t m)
        : configurazione(std::move(c)), massimo(std::max<std::size_t>(m, 1)), multi(nuovo_multi()) {}

    // The handles leave the multi handle before either is cleaned up.
    ~Dati() { stacca_tutti(); }

    void stacca(Trasferimento& t) { curl_multi_remove_handle(multi.get(), t.handle.get()); }

    void stacca_tutti() {
        for (auto& t : in_volo) stacca(*t);
        in_volo.clear();
    }

    // Starts waiting transfers while there is room; one that cannot start
    // ends at once with its error.
    void avvia(std::vector<Finito>& finiti) {
        while (in_volo.size() < massimo && !in_attesa.empty()) {
            InAttesa prossimo = std::move(in_attesa.front());
            in_attesa.pop_front();
            auto preparato = prepara(std::move(prossimo.indirizzo), configurazione, prossimo.intestazioni);
            if (!preparato) {
                finiti.push_back({prossimo.id, preparato.errore_completo()});
                continue;
            }
            auto t = std::move(preparato.valore());
            t->id = prossimo.id;
            // Over TLS, wait for a connection that is being set up rather
            // than open another one, in case it can carry several streams:
            // the handshake tells. Over plain HTTP only the first answer
            // would, and a slow one would hold every other transfer.
            if (ascii::inizia_senza_maiuscole(t->url, "https://"))
                curl_easy_setopt(t->handle.get(), CURLOPT_PIPEWAIT, 1L);
            if (const CURLMcode c = curl_multi_add_handle(multi.get(), t->handle.get()); c != CURLM_OK) {
                finiti.push_back({prossimo.id, errore(TipoErrore::Richiesta, curl_multi_strerror(c))});
                continue;
            }
            in_volo.push_back(std::move(t));
        }
    }

    void raccogli(std::vector<Finito>& finiti) {
        int resto = 0;
        while (CURLMsg* messaggio = curl_multi_info_read(multi.get(), &resto)) {
            if (messaggio->msg != CURLMSG_DONE) continue;
            CURL* h = messaggio->easy_handle;
            const CURLcode esito = messaggio->data.result;  // the message dies with the removal
            auto it = std::find_if(in_volo.begin(), in_volo.end(),
                                   [&](const auto& t) { return t->handle.get() == h; });
            if (it == in_volo.end()) continue;
            std::unique_ptr<Trasferimento> t = std::move(*it);
            in_volo.erase(it);
            stacca(*t);
            finiti.push_back({t->id, concludi(*t, esito)});
        }
    }

    // A failure of the multi handle itself ends every running transfer.
    void fallisci_tutti(CURLMcode c, std::vector<Finito>& finiti) {
        for (auto& t : in_volo) {
            stacca(*t);
            finiti.push_back({t->id, errore(TipoErrore::Richiesta, curl_multi_strerror(c))});
        }
        in_volo.clear();
    }
};

Trasferimenti::Trasferimenti(Configurazione configurazione, std::size_t massimo_in_volo)
    : dati_(std::make_unique<Dati>(std::move(configurazione), massimo_in_volo)) {}

Trasferimenti::~Trasferimenti() = default;

void Trasferimenti::aggiungi(Id id, std::string indirizzo, std::vector<Intestazione> intestazioni) {
    dati_->in_attesa.push_back({id, std::move(indirizzo), std::move(intestazioni)});
}

std::vector<Trasferimenti::Finito> Trasferimenti::esegui(std::chrono::milliseconds attesa_max) {
    Dati& d = *dati_;
    const auto scadenza = std::chrono::steady_clock::now() + attesa_max;
    std::vector<Finito> finiti;
    for (;;) {
        d.avvia(finiti);
        int in_corso = 0;
        if (const CURLMcode c = curl_multi_perform(d.multi.get(), &in_corso); c != CURLM_OK)
            d.fallisci_tutti(c, finiti);
        d.raccogli(finiti);
        if (!finiti.empty() || d.svegliato.exchange(false)) return finiti;
        const auto resto =
            std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - std::chrono::steady_clock::now());
        if (resto.count() <= 0) return finiti;
        curl_multi_poll(d.multi.get(), nullptr, 0, static_cast<int>(std::min<std::int64_t>(resto.count(), INT_MAX)),
                        nullptr);
    }
}

bool Trasferimenti::annulla(Id id) {
    Dati& d = *dati_;
    bool trovato = false;
    for (auto it = d.in_volo.begin(); it != d.in_volo.end();) {
        if ((*it)->id != id) {
            ++it;
            continue;
        }
        d.stacca(**it);
        it = d.in_volo.erase(it);
        trovato = true;
    }
    const auto prima = d.in_attesa.size();
    std::erase_if(d.in_attesa, [&](const Dati::InAttesa& a) { return a.id == id; });
    return trovato || d.in_attesa.size() != prima;
}

void Trasferimenti::annulla_tutti() {
    dati_->stacca_tutti();
    dati_->in_attesa.clear();
}

void Trasferimenti::sveglia() {
    dati_->svegliato = true;
    curl_multi_wakeup(dati_->multi.get());
}

std::size_t Trasferimenti::in_volo() const { return dati_->in_volo.size(); }
std::size_t Trasferimenti::in_attesa() const { return dati_->in_attesa.size(); }

}  // namespace carvesta::http
