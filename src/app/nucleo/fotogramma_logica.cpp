/*
 * Runs one frame over the state held in App. Results from workers are polled without waiting and
 * applied first, so the panels are laid out on current data. The panels then fill a queue that is
 * applied once they are done, and each window whose state is set writes a request record that its
 * handler applies at once. Because the state is tested after the queue has run, a window opened by
 * an action appears in the same frame.
 */
#include "app/nucleo/fotogramma_logica.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "aggiornamenti/dialogo.hpp"
#include "anteprime/anteprime.hpp"
#include "app/nucleo/archivi.hpp"
#include "model/nomi.hpp"
#include "model/percorsi.hpp"
#include "model/testo.hpp"
#include "model/versione.hpp"

namespace carvesta {

namespace {

constexpr double ZOOM_RISULTATO = 16.0;
constexpr std::string_view SEPARATORE_TITOLO = "  \u00b7  ";

void centra_su(App& app, double lat, double lon) {
    app.memoria_mappa.centra(lat, lon);
    app.memoria_mappa.imposta_zoom(ZOOM_RISULTATO);
}

// Puts the first place found into the open editor. Only the coordinates are taken; the address the
// user typed stays as it is.
void esito_per_editor(App& app, const std::vector<RisultatoRicerca>& luoghi,
                      std::optional<std::uint64_t> generazione) {
    // The editor the search was for has been closed or replaced by another
    // one: the places are dropped.
    if (!app.form) return;
    // If the search started from editor 7 and editor 8 is open now, the result is dropped. A
    // search without a generation is accepted by whichever editor is open.
    if (generazione && *generazione != app.form->generazione) return;
    if (luoghi.empty()) {
        app.form->errore = "Indirizzo non trovato.";
        return;
    }
    const RisultatoRicerca& primo = luoghi.front();
    app.form->lavoro.lat = primo.lat;
    app.form->lavoro.lon = primo.lon;
    app.form->errore.reset();
    centra_su(app, primo.lat, primo.lon);
}

// The map rests on the place and the marker stands there.
void mostra_luogo(App& app, const RisultatoRicerca& luogo) {
    centra_su(app, luogo.lat, luogo.lon);
    app.segnaposto = Segnaposto{luogo.etichetta, luogo.lat, luogo.lon};
}

// A single place is shown at once. Several wait in app.risultati for scegli_risultato, and the
// marker does not move until then. With none, the earlier list and marker stay.
void esito_per_ricerca(App& app, std::vector<RisultatoRicerca> luoghi) {
    if (luoghi.empty()) {
        app.imposta_avviso("Nessun risultato trovato.");
    } else if (luoghi.size() == 1) {
        mostra_luogo(app, luoghi.front());
        app.risultati.clear();
    } else {
        app.risultati = std::move(luoghi);
    }
}

}  // namespace

void scegli_risultato(App& app, std::optional<std::size_t> indice) {
    // With three results, index 3 is out of range and, like no index at all, only empties the
    // list.
    if (indice && *indice < app.risultati.size()) {
        const RisultatoRicerca luogo = app.risultati[*indice];
        mostra_luogo(app, luogo);
    }
    app.risultati.clear();
}

std::string componi_titolo(const Impostazioni& impostazioni) {
    std::string_view titolo = taglia(impostazioni.titolo);
    // A title that is empty once trimmed falls back to the program's name, so the window title
    // never starts with the separator.
    if (titolo.empty()) titolo = NOME_PROGRAMMA;
    std::string testo(titolo);
    testo += SEPARATORE_TITOLO;
    if (impostazioni.archivi.size() >= 2) {
        testo += nome_archivio_corrente(impostazioni);
        testo += SEPARATORE_TITOLO;
    }
    testo += 'v';
    testo += VERSIONE;
    return testo;
}

bool aggiorna_titolo(App& app) {
    std::string titolo = componi_titolo(app.impostazioni);
    // titolo_finestra is empty until the first title is built, so the first call always goes
    // through. Without a window the title is still remembered and the result is still true.
    if (app.titolo_finestra && *app.titolo_finestra == titolo) return false;
    if (app.servizi.finestra) app.servizi.finestra->imposta_titolo(titolo);
    app.titolo_finestra = std::move(titolo);
    return true;
}

void ricevi_esito_ricerca(App& app) {
    if (!app.rx_ricerca) return;
    std::optional<EsitoRicerca> esito = app.rx_ricerca->rx.prova_ricevere();
    // Nothing yet, or a worker that ended without sending: the receiver stays
    // until the next search replaces it.
    if (!esito) return;
    // The origin is copied out before the reset, which destroys the record that holds it. The
    // reset comes before the result is used, so a failed search is also over and not polled again.
    const bool dal_form = app.rx_ricerca->dal_form;
    const std::optional<std::uint64_t> generazione = app.rx_ricerca->generazione_form;
    app.rx_ricerca.reset();

    // There are two levels: the optional told whether anything arrived, and the value inside it
    // tells whether the search succeeded.
    if (!*esito) {
        app.imposta_avviso(esito->errore());
        return;
    }
    auto& luoghi = esito->valore();
    if (dal_form)
        esito_per_editor(app, luoghi, generazione);
    else
        esito_per_ricerca(app, std::move(luoghi));
}

void ricevi_anteprime_pronte(App& app) {
    if (app.cache_anteprime) ricevi_anteprime(*app.cache_anteprime);
}

void applica_messaggio_aggiornamento(App& app, MessaggioAggiornamento messaggio) {
    namespace sa = stato_aggiornamento;
    // Read before anything is assigned: the pointer looks into app.aggiornamento, and who started
    // the check is lost once the state is replaced. In any other state the check counts as
    // automatic.
    const auto* in_controllo = std::get_if<sa::InControllo>(&app.aggiornamento);
    const bool manuale = in_controllo && in_controllo->manuale;

    if (auto* fine = std::get_if<FineControllo>(&messaggio)) {
        if (!fine->esito.ok()) {
            // Only a check the user started reports its error.
            if (manuale)
                app.aggiornamento = sa::Errore{fine->esito.errore()};
            else
                app.aggiornamento = sa::Inattivo{};
            return;
        }
        std::visit(
            [&](auto& esito) {
                using T = std::decay_t<decltype(esito)>;
                if constexpr (std::is_same_v<T, esito_controllo::Disponibile>) {
                    app.aggiornamento = sa::Disponibile{std::move(esito.info)};
                    // A new release opens the dialog for an automatic check too. The other
                    // outcomes are shown only for a manual one; an automatic check goes quietly
                    // back to idle.
                    app.dialogo_aggiornamento = true;
                } else if constexpr (std::is_same_v<T, esito_controllo::Aggiornato>) {
                    if (manuale)
                        app.aggiornamento = sa::Aggiornato{std::move(esito.versione)};
                    else
                        app.aggiornamento = sa::Inattivo{};
                } else {
                    if (manuale)
                        app.aggiornamento = sa::NessunaRelease{};
                    else
                        app.aggiornamento = sa::Inattivo{};
                }
            },
            fine->esito.valore());
        return;
    }

    // What is not a FineControllo is taken to be a FineInstallazione; std::get throws for any
    // other alternative, so a new message type needs its own branch above.
    auto& installazione = std::get<FineInstallazione>(messaggio);
    if (installazione.esito.ok()) {
        app.aggiornamento = sa::Installato{std::move(installazione.esito.valore())};
    } else {
        app.aggiornamento = sa::Errore{installazione.esito.errore()};
        // A failure brings the dialog back even if the user closed it during the download. A
        // success leaves it as it is.
        app.dialogo_aggiornamento = true;
    }
}

void ricevi_messaggio_aggiornamento(App& app) {
    if (!app.rx_aggiornamento) return;
    std::optional<MessaggioAggiornamento> messaggio = app.rx_aggiornamento->prova_ricevere();
    if (!messaggio) return;
    // A worker sends one message, so the receiver is dropped once it has arrived; the next worker
    // brings its own channel.
    app.rx_aggiornamento.reset();
    applica_messaggio_aggiornamento(app, std::move(*messaggio));
}

void controlla_file_archivio(App& app) {
    const Orologio::Istante adesso = app.servizi.orologio->adesso();
    if (adesso - app.ultimo_controllo_file > PERIODO_CONTROLLO_FILE) {
        // The period restarts even while the editor is open. The reload is then skipped, so that
        // the archive does not change under the job being edited, and a later look finds the
        // difference.
        app.ultimo_controllo_file = adesso;
        if (!app.form) {
            const std::string& file = app.impostazioni.file_dati;
            // A vanished file gives no identity, which also differs from the stored one; the test
            // on ora below then rules out the reload.
            if (piattaforma::identita_file(file) != app.mtime_archivio) {
                // A file that has vanished or cannot be examined keeps the
                // jobs in memory.
                const std::optional<piattaforma::IdentitaFile> ora = piattaforma::identita_file(file);
                // A file left invalid by someone else is reported once; it is
                // tried again when its version changes.
                if (ora && ora != app.mtime_ricarica_fallita) {
                    // ora was read before the reload. If the file changes again while a reload is
                    // failing, its identity no longer equals the one remembered, and the next look
                    // tries it again.
                    if (ricarica_archivio(app))
                        app.mtime_ricarica_fallita.reset();
                    else
                        app.mtime_ricarica_fallita = ora;
                }
            }
        }
    }
    if (app.servizi.gui) app.servizi.gui->richiedi_ridisegno_entro(SVEGLIA_CONTROLLO_FILE);
}

void gestisci_esc(App& app, int pressioni) {
    if (pressioni <= 0) return;
    app.posizionamento = posizionamento::Nessuno{};
    app.risultati.clear();
}

bool invio_chiude_avviso(const App& app, int pressioni_invio) {
    // The notices are compared by value. One raised and first shown in frame 10 can be closed by
    // Enter from frame 11 on; if another replaces it in between, the new one has to be shown
    // first.
    return pressioni_invio > 0 && app.avviso && app.avviso_mostrato == app.avviso;
}

void gestisci_aggiornamento(App& app, const RichiesteAggiornamento& richieste) {
    namespace sa = stato_aggiornamento;
    if (richieste.scarica && app.servizi.installa_aggiornamento) {
        auto [tx, rx] = CanaleAggiornamento::crea();
        // Shared between the worker, which receives it for its progress, and the Scaricamento
        // state, which the dialog displays. Shared ownership keeps it alive for whichever of the
        // two lasts longer.
        auto ricevuti = std::make_shared<std::atomic<std::uint64_t>>(0);
        const bool avviato = avvia_compito_atteso(
            app.servizi, "installazione aggiornamento",
            [installa = app.servizi.installa_aggiornamento, info = *richieste.scarica, ricevuti, tx = std::move(tx),
             gui = app.servizi.gui](const RichiestaArresto& arresto) {
                installa(info, ricevuti, tx, gui, arresto);
            });
        if (avviato) {
            // State and receiver are set together and only once the worker has started, so a
            // download on display has a channel to report its end.
            app.aggiornamento = sa::Scaricamento{*richieste.scarica, std::move(ricevuti)};
            app.rx_aggiornamento = std::move(rx);
        } else {
            // No worker will ever answer: waiting for one would show the bar for good.
            app.aggiornamento = sa::Errore{"Impossibile avviare il download dell'aggiornamento."};
        }
    }
    if (richieste.riavvia) {
        // The view is stored first, because a successful start closes the window right after.
        salva_vista(app);
        // A missing service is turned into a failed result, so it reaches the same error message
        // as a program that would not start.
        const Esito avvio = app.servizi.avvia_processo ? app.servizi.avvia_processo(*richieste.riavvia)
                                                       : Esito::fallito("avvio di programmi non disponibile");
        if (avvio) {
            if (app.servizi.finestra) app.servizi.finestra->chiudi();
        } else {
            app.aggiornamento = sa::Errore{"Impossibile avviare la nuova versione: " + avvio.errore()};
        }
    }
    if (richieste.apri_pagina && app.servizi.apri_indirizzo) {
        // A page that does not open raises the general notice and leaves the update status alone,
        // so the dialog still shows the release.
        if (Esito e = app.servizi.apri_indirizzo(*richieste.apri_pagina); !e)
            app.imposta_avviso("Impossibile aprire la pagina " + *richieste.apri_pagina + ": " + e.errore());
    }
    if (richieste.chiudi) {
        app.dialogo_aggiornamento = false;
        // Only an error is cleared. Closing the dialog during a download hides it, while the
        // worker goes on and its message is still received.
        if (std::holds_alternative<sa::Errore>(app.aggiornamento)) app.aggiornamento = sa::Inattivo{};
    }
    // The bar moves without input.
    if (app.dialogo_aggiornamento && std::holds_alternative<sa::Scaricamento>(app.aggiornamento) && app.servizi.gui)
        app.servizi.gui->richiedi_ridisegno_entro(RIDISEGNO_SCARICAMENTO);
}

void esegui_fotogramma(App& app, CorpiFotogramma& corpi, const TastiFotogramma& tasti) {
    ricevi_esito_ricerca(app);
    ricevi_anteprime_pronte(app);
    app.controllo_cartelle.ricevi(app.servizi);
    app.controllo_file.ricevi(app.servizi);
    aggiorna_titolo(app);
    ricevi_messaggio_aggiornamento(app);
    controlla_file_archivio(app);
    gestisci_esc(app, tasti.esc);

    // The queue lives for this frame only. The side panel's actions come before the map's and run
    // in that order, after both panels have finished reading the jobs.
    CodaAzioni coda;
    corpi.pannello_ricerca(app);
    corpi.pannello_laterale(coda, app);
    corpi.pannello_mappa(coda, app);
    applica_azioni(app, coda);

    if (app.form) {
        RichiesteEditor richieste;
        // An input for the body, unlike the rest of the record, which the body fills in: it tells
        // the window that its address search is still running.
        richieste.cerca_in_corso = app.ricerca_dal_form_in_corso();
        corpi.finestra_lavoro(app, richieste);
        gestisci_editor(app, richieste);
    }

    // Tested after the queue and the editor, so settings opened by nuovo_archivio show in this
    // frame.
    if (app.impostazioni_aperte) {
        RichiesteImpostazioni richieste;
        corpi.finestra_impostazioni(app, richieste);
        gestisci_impostazioni(app, richieste);
    }

    if (app.da_eliminare) {
        // Looked up again in each frame, since a reload may have removed the job while the
        // question was open. The name is copied, so the window holds no pointer into the archive.
        const Lavoro* lavoro = trova_lavoro(app.archivio, *app.da_eliminare);
        const std::string nome = lavoro ? nome_visualizzato(*lavoro) : std::string();
        SceltaEliminazione scelta = SceltaEliminazione::Nessuna;
        corpi.finestra_elimina(nome, scelta);
        gestisci_eliminazione(app, scelta);
    }

    // The notice as laid out in this frame: Enter in the next frame closes
    // it only when it is still the same one.
    std::optional<Avviso> mostrato;
    if (app.avviso) {
        // Worked out before avviso_mostrato is updated below, while it still holds the previous
        // frame's notice.
        const bool invio = invio_chiude_avviso(app, tasti.invio);
        // A copy, because gestisci_avviso may clear or replace app.avviso, while what was really
        // laid out must still be recorded.
        mostrato = *app.avviso;
        RichiesteAvviso richieste;
        corpi.finestra_avviso(*mostrato, richieste);
        gestisci_avviso(app, richieste, invio);
    }
    // Becomes empty when no notice was laid out. One raised by the update dialog below is not
    // recorded yet, so Enter cannot close it before it has been seen.
    app.avviso_mostrato = std::move(mostrato);

    if (app.dialogo_aggiornamento) {
        RichiesteAggiornamento richieste;
        corpi.finestra_aggiornamento(app.aggiornamento, richieste);
        gestisci_aggiornamento(app, richieste);
    }
}

}  // namespace carvesta
