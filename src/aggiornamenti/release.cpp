/*
 * Asks a repository's API for its latest release and decides whether it is newer than the running
 * program. controlla_release builds the API address from the repository's web address, refuses it
 * unless it uses https or names this computer, fetches the release, parses the JSON strictly and
 * passes the record to esito_release for the verdict. The address rule and the HTTP settings
 * defined here also serve the installer. Problems with input or server come back as error values,
 * and cerca_aggiornamento also turns exceptions into one, so that its channel receives an answer.
 */
#include "aggiornamenti/release.hpp"

#include <algorithm>
#include <charconv>
#include <exception>
#include <initializer_list>
#include <utility>

#include "model/json.hpp"
#include "model/testo.hpp"
#include "model/versione.hpp"
#include "piattaforma/ascii.hpp"

namespace carvesta {

namespace {

constexpr std::string_view SEPARATORE_SCHEMA = "://";

// Hosts a plain http address may name: this computer only.
bool host_locale(std::string_view autorita) {
    if (autorita.find('@') != std::string_view::npos) return false;  // user@host
    std::string_view host = autorita;
    std::string_view porta;
    // An IPv6 host contains colons itself, so the port is sought only after the bracket:
    // "[::1]:8080" splits into "[::1]" and ":8080".
    if (host.starts_with('[')) {
        const std::size_t chiusa = host.find(']');
        if (chiusa == std::string_view::npos) return false;
        porta = host.substr(chiusa + 1);
        host = host.substr(0, chiusa + 1);
    } else if (const std::size_t due_punti = host.find(':'); due_punti != std::string_view::npos) {
        porta = host.substr(due_punti);
        host = host.substr(0, due_punti);
    }
    // Whatever follows the host must be a colon with nothing but digits after it; an unbracketed
    // "::1" fails here because its second colon lands in the port.
    if (!porta.empty() && (!porta.starts_with(':') ||
                           porta.find_first_not_of("0123456789", 1) != std::string_view::npos))
        return false;
    // The whole name is compared, so "localhost.example.org" is not taken for this computer.
    const std::string nome = ascii::minuscolo(host);
    return nome == "127.0.0.1" || nome == "localhost" || nome == "[::1]";
}

// The status of an answer, or 0 when no answer came.
long stato_di(const Risultato<http::Risposta, http::ErroreHttp>& esito) {
    // An HTTP status can arrive as a normal answer or as an error of kind Stato; merging them lets
    // the caller test one number.
    if (esito.ok()) return esito.valore().stato;
    return esito.errore_completo().tipo == http::TipoErrore::Stato ? esito.errore_completo().stato : 0;
}

// A plain decimal number within 64 bits, else 0.
std::uint64_t parte_numerica(std::string_view parte) {
    std::uint64_t valore = 0;
    if (parte.empty() || parte.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    // A value over 64 bits makes from_chars report an error, so 18446744073709551616 counts as 0
    // rather than as a wrapped number.
    const auto [fine, errore] = std::from_chars(parte.data(), parte.data() + parte.size(), valore);
    if (errore != std::errc{} || fine != parte.data() + parte.size()) return 0;
    return valore;
}

// A record of the API's answer: json::leggi_record, with every field required.
template <class LeggiCampo>
void leggi_record_completo(json::Lettore& lettore, std::string_view nome,
                           std::initializer_list<std::string_view> campi, LeggiCampo&& leggi_campo) {
    // The kind must be peeked at before reading, because the lettore has moved past the record by
    // the time an error is worded.
    const bool come_array = lettore.guarda() == json::Tipo::Array;
    std::uint64_t letti = 0;
    std::size_t quanti = 0;
    json::leggi_record(lettore, nome, campi, [&](std::size_t k) {
        // One bit per field index, which limits a record to 64 fields. The mask serves to name the
        // missing field; completeness is judged by the count alone, which relies on an index being
        // reported no more than once.
        letti |= std::uint64_t{1} << k;
        ++quanti;
        leggi_campo(k);
    });
    if (quanti == campi.size()) return;
    // Points one position back, at the last character read, and stays at 0 if nothing was read.
    const std::size_t fine = lettore.posizione() > 0 ? lettore.posizione() - 1 : 0;
    if (come_array)
        lettore.errore_a(fine, "invalid length " + std::to_string(quanti) + ", expected " + std::string(nome) +
                                   " with " + std::to_string(campi.size()) + " elements");
    // Walks the fields in declared order, so the first one missing in that order is the one named,
    // wherever the others stood in the text.
    std::size_t k = 0;
    for (std::string_view campo : campi) {
        if (!(letti & (std::uint64_t{1} << k++)))
            lettore.errore_a(fine, "missing field `" + std::string(campo) + "`");
    }
}

ApiAsset leggi_asset(json::Lettore& l) {
    ApiAsset a;
    // The index k is the position in this list, not in the JSON text, so the list and the branches
    // below must change together.
    leggi_record_completo(l, "struct ApiAsset", {"name", "browser_download_url", "size"}, [&](std::size_t k) {
        if (k == 0) a.name = l.leggi_stringa();
        else if (k == 1) a.browser_download_url = l.leggi_stringa();
        else a.size = l.leggi_naturale();
    });
    return a;
}

// The result points into the given vector and is valid only as long as that is unchanged. Names
// are compared without case and the first match wins.
const ApiAsset* trova_asset(const std::vector<ApiAsset>& assets, std::string_view nome) {
    const auto it = std::find_if(assets.begin(), assets.end(),
                                 [&](const ApiAsset& a) { return ascii::uguali_senza_maiuscole(a.name, nome); });
    return it == assets.end() ? nullptr : &*it;
}

}  // namespace

bool indirizzo_ammesso(std::string_view indirizzo) {
    if (ascii::inizia_senza_maiuscole(indirizzo, "https://")) return true;
    if (!ascii::inizia_senza_maiuscole(indirizzo, "http://")) return false;
    std::string_view resto = indirizzo.substr(7);
    return host_locale(resto.substr(0, resto.find_first_of("/?#")));
}

http::Configurazione agente_aggiornamenti(std::string_view indirizzo, std::chrono::milliseconds limite,
                                          std::size_t limite_corpo,
                                          const ConfigurazioneAggiornamenti& configurazione) {
    http::Configurazione agente;
    agente.user_agent = USER_AGENT;
    agente.limite_totale = limite;
    agente.limite_corpo = limite_corpo;
    agente.file_ca = configurazione.file_ca;
    // Plain http is accepted only for this computer, and a redirect could lead to a host that
    // indirizzo_ammesso never saw, so none is followed.
    if (!ascii::inizia_senza_maiuscole(indirizzo, "https://")) agente.max_redirect = 0;
    return agente;
}

Risultato<std::string> base_api(std::string_view repo) {
    std::string_view testo = taglia(repo);
    while (testo.ends_with('/')) testo.remove_suffix(1);
    while (testo.ends_with(".git")) testo.remove_suffix(4);

    const std::size_t separatore = testo.find(SEPARATORE_SCHEMA);
    if (separatore == std::string_view::npos) return Errore{MESSAGGIO_URL_NON_VALIDO};
    const std::string_view schema = testo.substr(0, separatore);
    const std::string_view resto = testo.substr(separatore + SEPARATORE_SCHEMA.size());

    // Empty pieces count: a port or a path prefix stays part of the host.
    const std::size_t ultima = resto.rfind('/');
    // A slash at index 0 must be turned away here, since ultima - 1 below would wrap and search
    // the whole text again.
    if (ultima == std::string_view::npos || ultima == 0) return Errore{MESSAGGIO_URL_INCOMPLETO};
    const std::size_t penultima = resto.rfind('/', ultima - 1);
    if (penultima == std::string_view::npos) return Errore{MESSAGGIO_URL_INCOMPLETO};

    const std::string_view host = resto.substr(0, penultima);
    const std::string_view utente = resto.substr(penultima + 1, ultima - penultima - 1);
    const std::string_view nome = resto.substr(ultima + 1);
    std::string base;
    base.append(schema).append(SEPARATORE_SCHEMA).append(host).append("/api/v1/repos/");
    base.append(utente).append("/").append(nome);
    return base;
}

// Removes every leading v or V, so "v1.2" gives "1.2"; a tag made of nothing else gives an empty
// text.
std::string_view senza_v(std::string_view tag) {
    const std::size_t inizio = tag.find_first_not_of("vV");
    return inizio == std::string_view::npos ? std::string_view() : tag.substr(inizio);
}

std::vector<std::uint64_t> analizza_versione(std::string_view versione) {
    std::string_view testo = senza_v(taglia(versione));
    // Drops a pre-release or build suffix, so "v1.4.0-rc1" reads as 1, 4, 0 and ranks equal to the
    // finished 1.4.0.
    testo = testo.substr(0, testo.find_first_of("-+"));
    std::vector<std::uint64_t> parti;
    for (;;) {
        const std::size_t punto = testo.find('.');
        // At least one part is always added; an empty text gives a single 0, and a part that is
        // not a number counts as 0.
        parti.push_back(parte_numerica(testo.substr(0, punto)));
        if (punto == std::string_view::npos) return parti;
        testo.remove_prefix(punto + 1);
    }
}

bool piu_recente(std::string_view versione, std::string_view rispetto_a) {
    std::vector<std::uint64_t> a = analizza_versione(versione);
    std::vector<std::uint64_t> b = analizza_versione(rispetto_a);
    const std::size_t n = std::max(a.size(), b.size());
    // Without the padding, 1.2.0 would count as newer than 1.2, because the longer vector wins
    // when the shared parts are equal.
    a.resize(n, 0);
    b.resize(n, 0);
    // Vectors compare part by part as numbers, so 1.10 is newer than 1.9, which a text comparison
    // would get wrong.
    return a > b;
}

bool versione_piu_recente(std::string_view versione) { return piu_recente(versione, VERSIONE); }

Risultato<ApiRelease> leggi_api_release(std::string_view testo) {
    try {
        json::Lettore l(testo);
        ApiRelease r;
        leggi_record_completo(l, "struct ApiRelease", {"tag_name", "body", "html_url", "assets"},
                              [&](std::size_t k) {
                                  if (k == 0) {
                                      r.tag_name = l.leggi_stringa();
                                  } else if (k == 1) {
                                      r.body = l.leggi_stringa();
                                  } else if (k == 2) {
                                      r.html_url = l.leggi_stringa();
                                  } else {
                                      r.assets.clear();
                                      l.entra_array("a sequence");
                                      while (l.elemento()) r.assets.push_back(leggi_asset(l));
                                  }
                              });
        // Checks the end of the text once the record is read, still inside the try block, so a
        // complaint from it becomes an error value like the others.
        l.termina();
        return r;
    } catch (const json::ErroreJson& e) {
        return Errore{e.what()};
    }
}

Risultato<EsitoControllo> esito_release(const ApiRelease& release) {
    const ApiAsset* programma = trova_asset(release.assets, ASSET_PROGRAMMA);
    // Checked before the version, so a release without the program file is an error even when it
    // is not newer.
    if (!programma)
        return Errore{"La release " + release.tag_name + " non contiene «" + std::string(ASSET_PROGRAMMA) + "»"};
    const ApiAsset* sha256 = trova_asset(release.assets, ASSET_SHA256);

    const std::string versione(senza_v(release.tag_name));
    // An equal or older version ends here as up to date, with the tag shown without its leading v.
    if (!versione_piu_recente(versione)) return EsitoControllo{esito_controllo::Aggiornato{versione}};
    InfoRelease info;
    info.versione = versione;
    info.note_release = release.body;
    info.url_pagina = release.html_url;
    info.url_download = programma->browser_download_url;
    // A missing checksum file is no error at this stage: the release is still reported, but with
    // url_sha256 empty installabile says no.
    if (sha256) info.url_sha256 = sha256->browser_download_url;
    info.dimensione = programma->size;
    return EsitoControllo{esito_controllo::Disponibile{std::move(info)}};
}

Risultato<EsitoControllo> controlla_release(std::string_view repo, const ConfigurazioneAggiornamenti& configurazione) {
    Risultato<std::string> base = base_api(repo);
    if (!base) return base.errore_completo();
    // Stands before the first request, so an address that is not allowed is never contacted.
    if (!indirizzo_ammesso(base.valore())) return Errore{MESSAGGIO_URL_NON_HTTPS};

    const auto chiedi = [&](const std::string& indirizzo) {
        return http::get(indirizzo, {},
                         agente_aggiornamenti(indirizzo, configurazione.limite_controllo, LIMITE_RISPOSTA_RELEASE,
                                              configurazione));
    };
    const Risultato<http::Risposta, http::ErroreHttp> risposta = chiedi(base.valore() + "/releases/latest");
    if (!risposta.ok() && risposta.errore_completo().tipo == http::TipoErrore::Richiesta)
        return Errore{"Server aggiornamenti non raggiungibile: " + risposta.errore_completo().testo};
    if (!risposta.ok() && risposta.errore_completo().tipo == http::TipoErrore::Corpo) return Errore{risposta.errore_completo().testo};

    // Request and body failures have returned above, so from here the status alone decides.
    const long stato = stato_di(risposta);
    if (stato == 401 || stato == 403) return Errore{MESSAGGIO_NON_PUBBLICO};
    if (stato == 404) {
        // No release yet, or no such repository: the repository itself tells.
        const Risultato<http::Risposta, http::ErroreHttp> repository = chiedi(base.valore());
        // A repository that answers 200 exists and simply has no release, which is a normal
        // outcome; any other answer is reported as not found.
        if (repository.ok() && repository.valore().stato == 200)
            return EsitoControllo{esito_controllo::NessunaRelease{}};
        return Errore{MESSAGGIO_NON_TROVATO};
    }
    if (stato != 200) return Errore{"Il server ha risposto con errore " + std::to_string(stato)};

    const std::string& corpo = risposta.valore().corpo;
    // Checked before parsing, so that text shown later, such as the release notes, is known to be
    // valid UTF-8.
    if (utf8_valido(corpo) != corpo) return Errore{"la risposta del server non è testo UTF-8"};
    Risultato<ApiRelease> release = leggi_api_release(corpo);
    if (!release) return Errore{"Risposta non valida: " + release.errore()};
    return esito_release(release.valore());
}

void cerca_aggiornamento(std::string repo, CanaleAggiornamento::Mittente mittente, ManigliaGui gui,
                         ConfigurazioneAggiornamenti configurazione) {
    // The lambda catches what controlla_release throws, so the send below is reached with either a
    // verdict or an error text.
    Risultato<EsitoControllo> esito = [&]() -> Risultato<EsitoControllo> {
        try {
            return controlla_release(repo, configurazione);
        } catch (const std::exception& e) {
            // The worker always answers, also when the system fails it.
            return Errore{"Server aggiornamenti non raggiungibile: " + std::string(e.what())};
        }
    }();
    (void)mittente.invia(FineControllo{std::move(esito)});
    // The handle may be empty, in which case the message is sent without asking for a repaint.
    if (gui) gui->richiedi_ridisegno();
}

}  // namespace carvesta
