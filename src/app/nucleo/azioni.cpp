/*
 * Carries out what the panels queued during layout. applica_azioni takes over the queue and visits
 * each variant with Esecutore, which changes App itself or calls one of the helpers in the unnamed
 * namespace. Actions name jobs by id, and the id is looked up only when the action runs, because
 * an earlier action of the same queue may have switched the archive. The job editor, the settings
 * and the delete question are only marked as open here; the frame lays them out afterwards.
 */
#include "app/nucleo/azioni.hpp"

#include <cmath>
#include <utility>

#include "app/nucleo/archivi.hpp"
#include "model/nomi.hpp"
#include "model/percorsi.hpp"
#include "model/testo.hpp"
#include "piattaforma/file.hpp"

namespace carvesta {

namespace {

// Below this zoom, centring on a selected job zooms in to ZOOM_SELEZIONE.
constexpr double ZOOM_SOGLIA_SELEZIONE = 14.0;
constexpr double ZOOM_SELEZIONE = 15.0;
// A point this close to the search marker is the marker.
constexpr double TOLLERANZA_SEGNAPOSTO = 1e-9;

constexpr const char* FILTRO_ARCHIVIO = "Archivio lavori (JSON)";

OpzioniDialogo opzioni_archivio(const App& app, std::string titolo) {
    OpzioniDialogo opzioni;
    opzioni.titolo = std::move(titolo);
    opzioni.filtri.push_back(FiltroFile{FILTRO_ARCHIVIO, {"json"}});
    opzioni.cartella_iniziale = cartella_esistente_del_file(app.impostazioni.file_dati);
    return opzioni;
}

// A file name without a "." after its first character gets ".json".
std::string con_estensione_json(std::string percorso) {
    // Only the file name is examined, so a dot in a folder does not count: "dati.v2/lavori"
    // becomes "dati.v2/lavori.json". The search starts at index 1, so ".lavori" becomes
    // ".lavori.json", while "lavori.txt" keeps its own extension.
    const std::string nome = percorsi::nome_file(percorso);
    if (nome.size() < 2 || nome.find('.', 1) == std::string::npos) percorso += ".json";
    return percorso;
}

// The job is selected first, so it stays selected when it has no folder or when the folder cannot
// be opened.
void apri_cartella_lavoro(App& app, std::uint64_t id) {
    app.selezionato = id;
    const Lavoro* lavoro = trova_lavoro(app.archivio, id);
    if (!lavoro) return;
    if (vuoto(lavoro->cartella)) {
        app.imposta_avviso("Il lavoro «" + nome_visualizzato(*lavoro) +
                           "» non ha una cartella associata.\nUsa «Modifica» per impostarla.");
        return;
    }
    const std::string cartella = cartella_lavoro(app.impostazioni.archivio_base, lavoro->cartella);
    if (!app.servizi.apri_cartella) return;
    // The notice carries both the error and, when cartella_da_offrire returns one, the folder that
    // the notice can offer to create.
    if (Esito e = app.servizi.apri_cartella(cartella); !e) app.avviso = Avviso{e.errore(), cartella_da_offrire(cartella)};
}

void sposta_pin(App& app, const azione::SpostaPin& a) {
    // Placement ends whatever becomes of the write below, so the next click on the map does not
    // move the pin again.
    app.posizionamento = posizionamento::Nessuno{};
    // A lock not taken or a re-read that failed leaves the file as the other
    // users made it.
    (void)modifica_archivio(app, [&a](Archivio& archivio) {
        // The job is looked up in the archive handed to the callback, not through a pointer taken
        // earlier from app.archivio: after the re-read it may sit elsewhere in the list or be
        // gone, and then no coordinate changes.
        if (Lavoro* lavoro = trova_lavoro(archivio, a.id)) {
            lavoro->lat = a.lat;
            lavoro->lon = a.lon;
        }
        return true;
    });
}

void nuovo_lavoro_qui(App& app, const azione::NuovoLavoroQui& a) {
    std::string indirizzo;
    // Both coordinates must match. With the marker at latitude 45.5, a point at 45.5000001 is 1e-7
    // away, a hundred times the tolerance, and the new job starts with an empty address.
    if (const auto& s = app.segnaposto;
        s && std::abs(s->lat - a.lat) < TOLLERANZA_SEGNAPOSTO && std::abs(s->lon - a.lon) < TOLLERANZA_SEGNAPOSTO) {
        indirizzo = s->etichetta;
    }
    // Longitude goes before latitude here. Both are doubles, so swapping them would still compile.
    nuovo_lavoro_in(app, a.lon, a.lat, std::move(indirizzo));
}

// The id is stored even when no job has it; such a selection only skips the centring.
void seleziona(App& app, const azione::Seleziona& a) {
    app.selezionato = a.id;
    if (!a.centra) return;
    const Lavoro* lavoro = trova_lavoro(app.archivio, a.id);
    if (!lavoro) return;
    app.memoria_mappa.centra(lavoro->lat, lavoro->lon);
    // The zoom is raised, never lowered: a map at 12 goes to 15, while one at 14 or 17 stays as it
    // is.
    if (app.memoria_mappa.zoom < ZOOM_SOGLIA_SELEZIONE) app.memoria_mappa.zoom = ZOOM_SELEZIONE;
}

void nuovo_archivio(App& app) {
    if (!app.servizi.dialoghi) return;
    OpzioniDialogo opzioni = opzioni_archivio(app, "Dove salvare il nuovo archivio di lavori");
    opzioni.nome_proposto = "Nuovo archivio.json";
    std::optional<std::string> scelto = app.servizi.dialoghi->salva_file(opzioni);
    if (!scelto) return;
    // The extension is added before the lock and the existence test, so that both look at the name
    // the archive will really have.
    const std::string percorso = con_estensione_json(std::move(*scelto));

    // An existing file is opened as it is, never overwritten; under the
    // lock, so that another instance creating it at the same moment is
    // not written over either.
    {
        // The lock lives only inside these braces: it is gone before apri_archivio runs. If it
        // cannot be taken, the function returns with a notice, and nothing is created or opened.
        auto blocco = blocca_archivio(percorso, {.attesa = app.servizi.attesa_blocco});
        if (!blocco) {
            app.imposta_avviso(blocco.errore());
            return;
        }
        if (!piattaforma::esiste(percorso)) {
            Archivio nuovo;
            normalizza_archivio(nuovo);
            if (auto scritto = salva_archivio(percorso, nuovo); !scritto) {
                app.imposta_avviso(scritto.errore());
                return;
            }
        }
    }
    apri_archivio(app, percorso);
    // The settings open for an existing file too, not only for a newly written one.
    app.impostazioni_aperte = true;
}

void scegli_archivio(App& app) {
    if (!app.servizi.dialoghi) return;
    std::optional<std::string> scelto =
        app.servizi.dialoghi->apri_file(opzioni_archivio(app, "Apri un archivio di lavori"));
    if (scelto) apri_archivio(app, *scelto);
}

// Has one overload for each alternative of Azione. A new alternative without an overload stops
// std::visit from compiling, so an action cannot be forgotten here.
struct Esecutore {
    App& app;

    void operator()(const azione::ApriCartella& a) { apri_cartella_lavoro(app, a.id); }
    void operator()(const azione::Modifica& a) {
        if (const Lavoro* lavoro = trova_lavoro(app.archivio, a.id)) {
            // The editor works on a copy, so the archive does not change while the user types. The
            // last flag is false for an existing job and true in nuovo_lavoro_in. An id that is
            // gone opens nothing.
            app.form = FormLavoro{*lavoro, std::nullopt, false};
        }
    }
    // Deletes nothing: the stored id makes the frame show the question, and gestisci_eliminazione
    // acts on the answer.
    void operator()(const azione::ChiediEliminazione& a) { app.da_eliminare = a.id; }
    void operator()(const azione::IniziaSpostamento& a) { app.posizionamento = posizionamento::Spostamento{a.id}; }
    void operator()(const azione::SpostaPin& a) { sposta_pin(app, a); }
    void operator()(const azione::NuovoLavoroQui& a) { nuovo_lavoro_qui(app, a); }
    void operator()(const azione::Seleziona& a) { seleziona(app, a); }
    void operator()(const azione::ZoomAvanti&) { app.memoria_mappa.imposta_zoom(app.memoria_mappa.zoom + 1.0); }
    void operator()(const azione::ZoomIndietro&) { app.memoria_mappa.imposta_zoom(app.memoria_mappa.zoom - 1.0); }
    void operator()(const azione::VistaIntera&) {
        app.memoria_mappa.centra(LAT_REGIONE, LON_REGIONE);
        app.memoria_mappa.zoom = ZOOM_REGIONE;
    }
    void operator()(const azione::ApriArchivio& a) { apri_archivio(app, a.percorso); }
    void operator()(const azione::NuovoArchivio&) { nuovo_archivio(app); }
    void operator()(const azione::ScegliArchivio&) { scegli_archivio(app); }
};

}  // namespace

void applica_azioni(App& app, CodaAzioni& coda) {
    // The actions run from a local vector, so the caller's queue is already empty while they run.
    // The clear() is needed because a moved-from vector is valid but its contents are unspecified.
    CodaAzioni da_fare = std::move(coda);
    coda.clear();
    for (const Azione& a : da_fare) std::visit(Esecutore{app}, a);
}

void nuovo_lavoro_in(App& app, double lon, double lat, std::string indirizzo) {
    app.posizionamento = posizionamento::Nessuno{};
    Lavoro lavoro;
    lavoro.indirizzo = std::move(indirizzo);
    // The archive always has categories; should it have none, 0 matches none
    // and the job takes the first category the archive gets.
    lavoro.categoria = app.archivio.categorie.empty() ? 0 : app.archivio.categorie.front().id;
    lavoro.lat = lat;
    lavoro.lon = lon;
    // The job exists only in the editor at this point; it has not been added to the archive.
    app.form = FormLavoro{std::move(lavoro), std::nullopt, true};
}

// The pointer refers to an element of archivio.lavori: do not keep it across a change to that list
// or a reload.
Lavoro* trova_lavoro(Archivio& archivio, std::uint64_t id) {
    for (Lavoro& l : archivio.lavori) {
        if (l.id == id) return &l;
    }
    return nullptr;
}

const Lavoro* trova_lavoro(const Archivio& archivio, std::uint64_t id) {
    for (const Lavoro& l : archivio.lavori) {
        if (l.id == id) return &l;
    }
    return nullptr;
}

std::optional<std::string> cartella_da_offrire(const std::string& cartella) {
    if (percorso_windows_straniero(cartella)) return std::nullopt;
    // A folder that exists but failed to open is not offered, since creating it would not help.
    if (vuoto(cartella) || piattaforma::esiste(cartella)) return std::nullopt;
    return cartella;
}

}  // namespace carvesta
