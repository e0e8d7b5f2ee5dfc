// The address-search worker: typed coordinates, the request to the search
// service, its answer and the cleaning of its labels.

#include "search/ricerca.hpp"

#include <charconv>
#include <exception>
#include <string>
#include <system_error>

#include "model/json.hpp"
#include "model/numeri.hpp"
#include "model/testo.hpp"
#include "rete/http.hpp"

namespace carvesta {

namespace {

// Reading the service's answer: three records of required fields, each an
// object or an array of its values.

struct Attrs {
    // Raw text as the service sent it; markup is removed only when leggi_risposta builds the
    // result.
    std::string label;
    double lat = 0.0;
    double lon = 0.0;
};

constexpr auto OBBLIGATORI = json::Campi::Obbligatori;

Attrs leggi_attrs(json::Lettore& l) {
    Attrs a;
    json::leggi_record(
        l, "struct Attrs", {"label", "lat", "lon"},
        [&](std::size_t campo) {
            // The index is the position in the name list above, so the list and these branches
            // must change together.
            if (campo == 0) a.label = l.leggi_stringa();
            else if (campo == 1) a.lat = l.leggi_double();
            else a.lon = l.leggi_double();
        },
        OBBLIGATORI);
    return a;
}

Attrs leggi_voce(json::Lettore& l) {
    Attrs a;
    json::leggi_record(l, "struct Voce", {"attrs"}, [&](std::size_t) { a = leggi_attrs(l); }, OBBLIGATORI);
    return a;
}

std::vector<RisultatoRicerca> leggi_risposta(json::Lettore& l) {
    std::vector<RisultatoRicerca> risultati;
    json::leggi_record(
        l, "struct Risposta", {"results"},
        [&](std::size_t) {
            l.entra_array("a sequence");
            while (l.elemento()) {
                // Each element wraps its fields in an "attrs" object, which leggi_voce unwraps.
                Attrs a = leggi_voce(l);
                risultati.push_back({pulisci_etichetta(a.label), a.lat, a.lon});
            }
        },
        OBBLIGATORI);
    l.termina();
    return risultati;
}

}  // namespace

std::vector<std::string_view> parole_ricerca(std::string_view testo) { return dividi_parole(testo, ",;"); }

// Takes exactly two pieces, latitude first. Nullopt means "not coordinates", and esegui_ricerca
// then searches for the text as an address: "95, 7" ends there because 95 is no latitude.
std::optional<RisultatoRicerca> coordinate_digitate(std::string_view testo) {
    const auto pezzi = parole_ricerca(testo);
    if (pezzi.size() != 2) return std::nullopt;
    const auto lat = numero_decimale(pezzi[0]);
    if (!lat) return std::nullopt;
    const auto lon = numero_decimale(pezzi[1]);
    if (!lon) return std::nullopt;
    if (!entro(*lat, -90.0, 90.0) || !entro(*lon, -180.0, 180.0)) return std::nullopt;
    // Only the label is cut to five decimals; the result keeps the numbers as parsed.
    return RisultatoRicerca{con_decimali(*lat, 5) + ", " + con_decimali(*lon, 5), *lat, *lon};
}

// Two passes: the first replaces each tag with a space, the second joins the remaining words with
// single spaces. "<b>Bern</b> 3000" becomes " Bern  3000", then "Bern 3000". A '<' that is never
// closed drops the rest of the label.
std::string pulisci_etichetta(std::string_view etichetta) {
    std::string senza_tag;
    senza_tag.reserve(etichetta.size());
    bool nel_tag = false;
    for (char c : etichetta) {
        if (c == '<') {
            nel_tag = true;
        } else if (c == '>') {
            // Without this space "Bern<br>3000" would run together as "Bern3000".
            senza_tag += ' ';
            nel_tag = false;
        } else if (!nel_tag) {
            senza_tag += c;
        }
    }
    std::string risultato;
    for (std::string_view pezzo : dividi_parole(senza_tag)) {
        if (!risultato.empty()) risultato += ' ';
        risultato += pezzo;
    }
    return risultato;
}

// Only JSON errors become a result here; other exceptions, such as a failed allocation, go up to
// cerca_indirizzo.
EsitoRicerca leggi_risposta_ricerca(std::string_view corpo) {
    try {
        json::Lettore lettore(corpo);
        return leggi_risposta(lettore);
    } catch (const json::ErroreJson& e) {
        return Errore{std::string("Risposta non valida: ") + e.what()};
    }
}

EsitoRicerca esegui_ricerca(std::string_view testo, const ConfigurazioneRicerca& configurazione) {
    // Typed coordinates are their own single result, and no request is made.
    if (auto coordinate = coordinate_digitate(testo))
        return std::vector<RisultatoRicerca>{std::move(*coordinate)};

    // Trailing slashes are dropped from the view alone; the configuration keeps its text.
    std::string_view base = configurazione.indirizzo_base;
    while (base.ends_with('/')) base.remove_suffix(1);

    http::Configurazione client;
    client.limite_totale = configurazione.limite_totale;
    client.limite_corpo = LIMITE_RISPOSTA_RICERCA;
    client.file_ca = configurazione.file_ca;

    // Values stay unencoded here because http::get percent-encodes them; encoding them twice would
    // change the search.
    const std::vector<http::Parametro> parametri = {
        {"searchText", std::string(testo)},
        {"type", "locations"},
        {"origins", "address,gg25,zipcode,gazetteer"},
        {"limit", "10"},
        {"sr", "4326"},
    };
    auto esito = http::get(std::string(base) + std::string(PERCORSO_RICERCA), parametri, client);
    if (!esito) {
        const auto& e = esito.errore_completo();
        // A body that broke off or passed the size limit is worded like malformed JSON; an error
        // status, a timeout or a failed connection counts as a failed search.
        const char* prefisso =
            e.tipo == http::TipoErrore::Corpo ? "Risposta non valida: " : "Ricerca non riuscita: ";
        return Errore{prefisso + e.testo};
    }
    return leggi_risposta_ricerca(esito.valore().corpo);
}

void cerca_indirizzo(std::string testo, CanaleRicerca::Mittente mittente, ManigliaGui gui,
                     ConfigurazioneRicerca configurazione) {
    // The worker always answers, also when the system fails it.
    EsitoRicerca esito = [&]() -> EsitoRicerca {
        // http::get can throw, for instance when libcurl cannot be initialised.
        try {
            return esegui_ricerca(testo, configurazione);
        } catch (const std::exception& e) {
            return Errore{std::string("Ricerca non riuscita: ") + e.what()};
        }
    }();
    (void)mittente.invia(std::move(esito));
    // Asked for only after the result is sent, so that the redraw can find it.
    if (gui) gui->richiedi_ridisegno();
}

}  // namespace carvesta
