/*
 * Builds the application state from the settings on disk and the pieces the window supplies.
 * crea_app drives the rest: it migrates and reads the settings, makes sure the current archive is
 * listed, creates layers and previews, then loads the archive. Problems with the settings or the
 * archive do not stop it: defaults or the initial empty archive stand in, and a notice carries the
 * message.
 */
#include "app/nucleo/avvio.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "anteprime/anteprime.hpp"
#include "app/nucleo/archivi.hpp"
#include "app/nucleo/lanciatori.hpp"
#include "model/cartelle.hpp"
#include "model/percorsi.hpp"
#include "piattaforma/file.hpp"

namespace carvesta {

namespace {

constexpr double ZOOM_FUORI_LIMITI = 16.0;

}  // namespace

void pulisci_residui_aggiornamento(const std::optional<std::string>& eseguibile) {
    if (!eseguibile) return;
    (void)piattaforma::rimuovi_file(*eseguibile + ".old");
    (void)piattaforma::rimuovi_file(*eseguibile + ".new");
}

ImpostazioniLette leggi_impostazioni() {
    const std::string file = percorsi::unisci(cartella_impostazioni(), FILE_IMPOSTAZIONI);
    std::string motivo;
    auto letto = piattaforma::leggi_file(file);
    if (letto) {
        auto impostazioni = impostazioni_da_json(letto.valore());
        if (impostazioni) return {std::move(impostazioni).valore(), std::nullopt};
        motivo = "il file non è valido";
    } else if (piattaforma::non_esiste(letto.errore_completo())) {
        // A missing file is the normal first start, so it yields defaults with no notice and
        // nothing to set aside.
        return {impostazioni_predefinite(), std::nullopt};
    } else {
        motivo = "il file non si può leggere: " + letto.errore();
    }

    const auto conservato = conserva_file_non_valido(file);
    std::string avviso = "Le impostazioni salvate non si possono usare (" + motivo + ")";
    if (conservato)
        avviso += ". Il file è stato conservato come " + conservato.valore() +
                  "; il programma riparte dalle impostazioni predefinite.";
    else
        avviso += " e non è stato possibile conservarle (" + conservato.errore() +
                  "): il programma riparte dalle impostazioni predefinite, che alla prossima scrittura "
                  "sostituiranno " + file + ".";
    return {impostazioni_predefinite(), std::move(avviso)};
}

void assicura_archivio_in_elenco(Impostazioni& imp) {
    const bool presente = std::any_of(imp.archivi.begin(), imp.archivi.end(),
                                      [&](const VoceArchivio& v) { return v.percorso == imp.file_dati; });
    if (presente) return;
    // The entry carries the current base folder because apri_archivio takes archivio_base from the
    // entry when the user switches back to this archive.
    imp.archivi.insert(imp.archivi.begin(),
                       VoceArchivio{nome_da_percorso(imp.file_dati), imp.file_dati, imp.archivio_base});
}

MemoriaMappa vista_iniziale(const Impostazioni& imp) {
    MemoriaMappa memoria;
    memoria.centra(imp.ultima_lat, imp.ultima_lon);
    if (!memoria.imposta_zoom(imp.ultimo_zoom)) memoria.zoom = ZOOM_FUORI_LIMITI;
    return memoria;
}

std::unique_ptr<App> crea_app(PezziAvvio pezzi) {
    // Settings folder and migration, then the settings as they are now.
    migra_impostazioni();
    ImpostazioniLette lette = leggi_impostazioni();
    Impostazioni& impostazioni = lette.impostazioni;
    assicura_archivio_in_elenco(impostazioni);

    LivelliTile livelli{};
    // Has to run before the services are moved into the state below, since it reads them from
    // `pezzi`.
    if (pezzi.crea_livelli) livelli = pezzi.crea_livelli(pezzi.servizi.gui, pezzi.servizi.compiti);

    auto app = std::make_unique<App>();
    app->servizi = std::move(pezzi.servizi);
    // Counting from now makes the first period of the archive-file check begin at start-up.
    app->ultimo_controllo_file = app->servizi.orologio->adesso();

    // Taken from the state because `pezzi.servizi` has already been moved from.
    const std::shared_ptr<Compiti>& compiti = app->servizi.compiti;
    app->cache_anteprime = pezzi.crea_anteprime ? pezzi.crea_anteprime(compiti) : nullptr;
    // Covers both a missing factory and one that returns null, so cache_anteprime is set in either
    // case.
    if (!app->cache_anteprime)
        app->cache_anteprime =
            std::make_shared<Anteprime>(CaricatoreAnteprima{}, FabbricaTexture{}, ChiavePercorso{}, 0, compiti);

    app->impostazioni = std::move(impostazioni);
    app->livelli = std::move(livelli);
    app->memoria_mappa = vista_iniziale(app->impostazioni);

    if (app->impostazioni.controlla_aggiornamenti && app->servizi.cerca_aggiornamento)
        avvia_controllo_aggiornamenti(*app, false);

    // The result can be ignored: on failure the notice is set and the archive keeps its predefined
    // categories and no jobs.
    ricarica_archivio(*app);
    // Told once, with whatever the archive's load had to say after it.
    if (lette.avviso) {
        // imposta_avviso replaces the notice, so an archive error must be joined to the settings
        // message first. With both, the user reads the settings text, a blank line, then the
        // archive's message.
        if (app->avviso) *lette.avviso += "\n\n" + app->avviso->messaggio;
        app->imposta_avviso(std::move(*lette.avviso));
    }

    // A text of blanks is a base folder the user typed: only an empty one
    // opens the settings.
    if (app->impostazioni.archivio_base.empty()) app->impostazioni_aperte = true;
    return app;
}

}  // namespace carvesta
