/*
 * Moves archives between disk and the application state, and decides which jobs are shown. Loads
 * take the file's version before reading and store it in mtime_archivio on success; writes store
 * the version the save returns. Comparing that value with the file on disk is how prepara_modifica
 * notices another instance's save. modifica_archivio joins the lock, prepara_modifica, the change
 * and scrivi_archivio in that order. Failures reach the user through the notice, except at exit,
 * where they go to standard error.
 */
#include "app/nucleo/archivi.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "anteprime/anteprime.hpp"
#include "model/percorsi.hpp"
#include "model/testo.hpp"
#include "model/versione.hpp"
#include "piattaforma/processo.hpp"

namespace carvesta {

namespace {

constexpr double GRADI_IN_RADIANTI = 0.017453292519943295;
constexpr double SPAN_MINIMO = 0.004;
constexpr double ZOOM_ADATTATO_MIN = 8.0;
constexpr double ZOOM_ADATTATO_MAX = 16.0;

// Centres the map on the jobs at a zoom that shows them all; with no job
// (or no usable coordinate) the view stays.
void adatta_vista(App& app) {
    const auto& lavori = app.archivio.lavori;
    if (lavori.empty()) return;
    double min_lat = 90.0, max_lat = -90.0;
    double min_lon = 180.0, max_lon = -180.0;
    bool lat_trovata = false, lon_trovata = false;
    for (const Lavoro& l : lavori) {
        // Each coordinate is judged on its own, so a job with only a latitude still widens the
        // latitude range. The NaN test comes first because one NaN must not take part in the
        // minimum and maximum.
        if (!std::isnan(l.lat)) {
            min_lat = std::min(min_lat, l.lat);
            max_lat = std::max(max_lat, l.lat);
            lat_trovata = true;
        }
        if (!std::isnan(l.lon)) {
            min_lon = std::min(min_lon, l.lon);
            max_lon = std::max(max_lon, l.lon);
            lon_trovata = true;
        }
    }
    if (!lat_trovata || !lon_trovata) return;

    const double lat = (max_lat + min_lat) * 0.5;
    const double lon = (max_lon + min_lon) * 0.5;
    const double d_lat = max_lat - min_lat;
    // A degree of longitude shrinks with the cosine of the latitude, so the spread is scaled
    // before it is compared with the one in latitude: at 60° a spread of 2° counts as 1°.
    const double d_lon = std::cos(lat * GRADI_IN_RADIANTI) * (max_lon - min_lon);
    const double span = std::isnan(d_lon) ? d_lat : std::max(d_lat, d_lon);
    // The floor keeps a single job, whose span is 0, from dividing by zero. It gives log2(360 /
    // 0.004) + 0.6, about 17.1, which the clamp lowers to 16; a span of 1° gives about 9.1.
    const double s = span > SPAN_MINIMO ? span : SPAN_MINIMO;
    const double zoom = std::clamp(std::log2(360.0 / s) + 0.6, ZOOM_ADATTATO_MIN, ZOOM_ADATTATO_MAX);

    app.memoria_mappa.centra(lat, lon);
    app.memoria_mappa.imposta_zoom(zoom);
}

bool percorso_in_elenco(const Impostazioni& imp, const std::string& percorso) {
    return std::any_of(imp.archivi.begin(), imp.archivi.end(),
                       [&](const VoceArchivio& v) { return v.percorso == percorso; });
}

}  // namespace

void apri_archivio(App& app, const std::string& percorso) {
    const std::string testo = utf8_valido(percorso);
    Impostazioni& imp = app.impostazioni;
    if (testo == imp.file_dati) return;

    // One read serves as the check and as the archive switched to, so a
    // failure leaves the switch undone rather than half done. The version is
    // taken first: a change landing during the read is noticed later.
    const auto versione = piattaforma::identita_file(testo);
    Risultato<Archivio> letto = carica_archivio(testo);
    if (!letto) {
        app.imposta_avviso(letto.errore());
        return;
    }

    // Runs while file_dati and archivio_base still belong to the archive being left; further down
    // both are overwritten with the values of the new one.
    imposta_cartella_base(imp);
    if (!percorso_in_elenco(imp, testo)) {
        imp.archivi.push_back(VoceArchivio{nome_da_percorso(testo), testo, std::string()});
    }
    imp.file_dati = testo;
    // The base folder follows the archive's entry in the list. An entry just added above has an
    // empty one, so a newly opened archive starts without a base folder.
    for (const VoceArchivio& v : imp.archivi) {
        if (v.percorso == testo) {
            imp.archivio_base = v.cartella_base;
            break;
        }
    }

    // These hold ids, working copies or a placement that belong to the old archive. Kept, an id
    // could match an unrelated job or category in the new one.
    app.categorie_nascoste.clear();
    app.selezionato.reset();
    app.form.reset();
    app.da_eliminare.reset();
    app.categorie_in_modifica.reset();
    app.posizionamento = posizionamento::Nessuno{};
    if (app.cache_anteprime) svuota_anteprime(*app.cache_anteprime);

    app.archivio = std::move(letto).valore();
    app.mtime_archivio = versione;

    // The view is fitted first so that the saved one is the new one. The same write also stores
    // the new file_dati, list entry and base folder, since salva_vista writes the whole settings
    // record.
    adatta_vista(app);
    salva_vista(app);
}

// Unlike apri_archivio, this leaves selection, editor and hidden categories alone. The version is
// read before the content: a save landing between the two leaves an older version stored, and the
// next comparison sees a difference.
bool ricarica_archivio(App& app) {
    const std::string& file = app.impostazioni.file_dati;
    const auto versione = piattaforma::identita_file(file);
    Risultato<Archivio> letto = carica_archivio(file);
    if (!letto) {
        app.imposta_avviso(letto.errore());
        return false;
    }
    app.archivio = std::move(letto).valore();
    app.mtime_archivio = versione;
    return true;
}

std::optional<std::string> cartella_esistente_del_file(const std::string& percorso) {
    if (percorso_windows_straniero(percorso)) return std::nullopt;
    std::string genitore = percorsi::genitore(percorso);
    if (genitore.empty() || !piattaforma::e_cartella(genitore)) return std::nullopt;
    return genitore;
}

// A hidden category excludes the job whatever the filter says. Otherwise the filter, compared in
// lower case, has to occur inside at least one of the six fields; it is not split into words.
bool lavoro_visibile(const App& app, const Lavoro& lavoro) {
    if (app.categorie_nascoste.contains(lavoro.categoria)) return false;
    if (app.filtro.empty()) return true;
    const std::string filtro = minuscolo(app.filtro);
    for (const std::string* campo : {&lavoro.numero, &lavoro.nome, &lavoro.cliente, &lavoro.indirizzo,
                                     &lavoro.note, &lavoro.cartella}) {
        if (minuscolo(*campo).find(filtro) != std::string::npos) return true;
    }
    return false;
}

namespace {

Esito scrivi_vista(App& app) {
    const auto [lat, lon] = app.memoria_mappa.centro();
    app.impostazioni.ultima_lat = lat;
    app.impostazioni.ultima_lon = lon;
    app.impostazioni.ultimo_zoom = app.memoria_mappa.zoom;
    return salva_impostazioni(app.impostazioni);
}

}  // namespace

void salva_vista(App& app) {
    if (Esito e = scrivi_vista(app); !e) app.imposta_avviso(e.errore());
}

void salva_vista_in_uscita(App& app) {
    if (Esito e = scrivi_vista(app); !e)
        piattaforma::scrivi_su_stderr(std::string(NOME_PROGRAMMA) + ": impostazioni non salvate all'uscita: " +
                                      e.errore());
}

// Two absent versions compare equal, so a file that was missing and still is counts as unchanged.
// A reload replaces the whole archive, so references to jobs taken before this call must not be
// used after it.
bool prepara_modifica(App& app) {
    const auto versione = piattaforma::identita_file(app.impostazioni.file_dati);
    if (versione == app.mtime_archivio) return true;
    // Gone since it was loaded: writing the jobs in memory back is what keeps them.
    if (!versione) return true;
    return ricarica_archivio(app);
}

bool scrivi_archivio(App& app) {
    auto scritto = salva_archivio(app.impostazioni.file_dati, app.archivio);
    if (!scritto) {
        app.imposta_avviso(scritto.errore());
        return false;
    }
    // Storing the version of our own save keeps the next prepara_modifica from taking it for
    // another instance's change.
    app.mtime_archivio = scritto.valore();
    return true;
}

// The lock lives in a local variable, so each return releases it, after the write where there is
// one. `cambia` must find its job in the archive it is given, which may have just been re-read. It
// must also decline before altering anything, because a false return undoes nothing.
EsitoModifica modifica_archivio(App& app, const std::function<bool(Archivio&)>& cambia) {
    // While the lock is held no other instance writes the file, so the
    // re-read sees the last save and nobody's change is written over.
    auto blocco = blocca_archivio(app.impostazioni.file_dati, {.attesa = app.servizi.attesa_blocco});
    if (!blocco) {
        app.imposta_avviso(blocco.errore());
        return EsitoModifica::NonFatta;
    }
    if (!prepara_modifica(app)) return EsitoModifica::NonFatta;
    if (!cambia(app.archivio)) return EsitoModifica::Rinunciata;
    return scrivi_archivio(app) ? EsitoModifica::Scritta : EsitoModifica::NonScritta;
}

bool scrivi_archivio_in(App& app, const std::string& percorso) {
    auto blocco = blocca_archivio(percorso, {.attesa = app.servizi.attesa_blocco});
    if (!blocco) {
        app.imposta_avviso(blocco.errore());
        return false;
    }
    auto scritto = salva_archivio(percorso, app.archivio);
    if (!scritto) {
        app.imposta_avviso(scritto.errore());
        return false;
    }
    // From here the stored version describes `percorso`, while file_dati is not touched; later
    // checks compare it with file_dati's file, so the two must name the same archive.
    app.mtime_archivio = scritto.valore();
    return true;
}

}  // namespace carvesta
