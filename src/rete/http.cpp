#include "rete/http.hpp"

#include <curl/curl.h>

#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace carvesta::http {

namespace {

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

// What the callbacks learn during one transfer.
struct Trasferimento {
    CURL* handle = nullptr;
    std::size_t limite = 0;
    std::string corpo;
    std::string riga_stato;  // last status line, without CR LF
    bool corpo_iniziato = false;
    bool oltre_limite = false;
    bool stato_errore = false;
};

long codice_risposta(CURL* h) {
    long codice = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &codice);
    return codice;
}

std::size_t ricevi_corpo(char* dati, std::size_t, std::size_t n, void* utente) {
    auto& t = *static_cast<Trasferimento*>(utente);
    if (!t.corpo_iniziato) {
        t.corpo_iniziato = true;
        // The body of an error answer is of no use: stop reading it.
        if (codice_risposta(t.handle) >= 400) {
            t.stato_errore = true;
            return 0;
        }
    }
    if (n > t.limite - t.corpo.size()) {
        t.oltre_limite = true;
        return 0;
    }
    t.corpo.append(dati, n);
    return n;
}

std::size_t ricevi_intestazione(char* dati, std::size_t, std::size_t n, void* utente) {
    auto& t = *static_cast<Trasferimento*>(utente);
    std::string_view riga(dati, n);
    if (riga.starts_with("HTTP/")) {
        while (!riga.empty() && (riga.back() == '\n' || riga.back() == '\r')) riga.remove_suffix(1);
        t.riga_stato.assign(riga);
    }
    return n;
}

bool inizia_senza_maiuscole(std::string_view testo, std::string_view prefisso) {
    if (testo.size() < prefisso.size()) return false;
    for (std::size_t i = 0; i < prefisso.size(); ++i) {
        char c = testo[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefisso[i]) return false;
    }
    return true;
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

ErroreHttp errore(TipoErrore tipo, std::string testo, long stato = 0) {
    return ErroreHttp{tipo, std::move(testo), stato};
}

}  // namespace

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
    inizializza_curl();
    Handle handle(curl_easy_init());
    if (!handle) return {errore(TipoErrore::Richiesta, "libcurl non ha creato la richiesta")};
    CURL* h = handle.get();

    const std::string url = indirizzo_con_parametri(indirizzo, parametri);
    const std::string user_agent =
        configurazione.user_agent.empty() ? user_agent_predefinito() : configurazione.user_agent;
    const bool sicuro = inizia_senza_maiuscole(url, "https://");

    Trasferimento t;
    t.handle = h;
    t.limite = configurazione.limite_corpo;
    char buffer_errore[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, buffer_errore);
    curl_easy_setopt(h, CURLOPT_USERAGENT, user_agent.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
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
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(configurazione.limite_corpo));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!configurazione.file_ca.empty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, configurazione.file_ca.c_str());
        curl_easy_setopt(h, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, ricevi_corpo);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, ricevi_intestazione);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);

    const CURLcode esito = curl_easy_perform(h);
    const long codice = codice_risposta(h);

    if (t.stato_errore || codice >= 400)
        return {errore(TipoErrore::Stato, testo_stato(codice, t.riga_stato), codice)};
    if (t.oltre_limite || esito == CURLE_FILESIZE_EXCEEDED)
        return {errore(TipoErrore::Corpo, "risposta oltre il limite di " +
                                              std::to_string(configurazione.limite_corpo) + " byte")};
    if (esito != CURLE_OK) {
        std::string testo = buffer_errore[0] ? std::string(buffer_errore) : curl_easy_strerror(esito);
        // A time limit always counts as a failed request, also when it struck
        // while the body was arriving.
        const bool nel_corpo = t.corpo_iniziato && esito != CURLE_OPERATION_TIMEDOUT;
        return {errore(nel_corpo ? TipoErrore::Corpo : TipoErrore::Richiesta, std::move(testo))};
    }
    return {Risposta{codice, std::move(t.corpo)}};
}

}  // namespace carvesta::http
