#pragma once
// Address search: typed coordinates or the geodata search service.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "piattaforma/canale.hpp"
#include "piattaforma/contesto_gui.hpp"
#include "piattaforma/risultato.hpp"

namespace carvesta {

struct RisultatoRicerca {
    std::string etichetta;
    double lat = 0.0;
    double lon = 0.0;

    bool operator==(const RisultatoRicerca&) const = default;
};

// The worker's one message: the places found (possibly none) or an error text.
using EsitoRicerca = Risultato<std::vector<RisultatoRicerca>>;

using CanaleRicerca = Canale<EsitoRicerca>;

// Host of the geodata search service.
inline constexpr std::string_view SERVIZIO_RICERCA = "https://api3.geo.admin.ch";
inline constexpr std::string_view PERCORSO_RICERCA = "/rest/services/api/SearchServer";
// Largest answer read from the service.
inline constexpr std::size_t LIMITE_RISPOSTA_RICERCA = 10 * 1024 * 1024;

// Where and how the worker asks. The program always uses the defaults; tests
// point it at a server of their own.
struct ConfigurazioneRicerca {
    std::string indirizzo_base{SERVIZIO_RICERCA};
    // The whole search, answer included, so "Trova" never spins for good.
    std::chrono::milliseconds limite_totale{30'000};
    // Certificates to trust instead of the system store (tests only).
    std::string file_ca;
};

// The pieces of a query: cut at spaces, commas, semicolons and every Unicode
// white-space character; empty pieces dropped. Views into `testo`.
std::vector<std::string_view> parole_ricerca(std::string_view testo);

// Two numbers typed as latitude and longitude (|lat| <= 90, |lon| <= 180),
// labelled "lat, lon" with five decimals each; nothing for any other text.
std::optional<RisultatoRicerca> coordinate_digitate(std::string_view testo);

// A label of the service without its tags ("<" to ">", each ">" becoming a
// space) and with every run of white space made one space, none at the ends.
std::string pulisci_etichetta(std::string_view etichetta);

// Maps the service's answer; the error text carries the reader's position.
// Every place in the answer's order, labels cleaned.
EsitoRicerca leggi_risposta_ricerca(std::string_view corpo);

// The whole search, on the calling thread: typed coordinates without any
// request, otherwise one request to the service.
EsitoRicerca esegui_ricerca(std::string_view testo, const ConfigurazioneRicerca& configurazione);

// Body of the search worker thread: sends exactly one message (ignored when
// the receiver is gone) and then asks the GUI for a repaint.
void cerca_indirizzo(std::string testo, CanaleRicerca::Mittente mittente, ManigliaGui gui,
                     ConfigurazioneRicerca configurazione = {});

}  // namespace carvesta
