/*
 * Turns the requests the windows collected in one frame into changes of the App state, the
 * settings and the archive. Edits of jobs and categories run as a lambda inside modifica_archivio,
 * and the EsitoModifica it returns decides whether the editing state is dropped or stays for
 * another try. Moving the archive goes through scrivi_archivio_in instead, and the settings follow
 * only after that write succeeds. Failures reach the user through the form's red line or the
 * notice.
 */
#include "app/nucleo/gestori.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "anteprime/anteprime.hpp"
#include "anteprime/percorso_immagine.hpp"
#include "app/nucleo/archivi.hpp"
#include "app/nucleo/lanciatori.hpp"
#include "model/percorsi.hpp"
#include "model/testo.hpp"
#include "piattaforma/file.hpp"

namespace carvesta {

namespace {

// A foreign Windows path is ruled out before the disk is asked about it.
bool cartella_qui(const std::string& percorso) {
    return !percorso_windows_straniero(percorso) && piattaforma::e_cartella(percorso);
}

// Drops the cached preview of the job, so the new image is loaded.
void invalida_anteprima_lavoro(App& app, const std::string& base, const Lavoro& lavoro) {
    if (!app.cache_anteprime) return;
    if (auto percorso = percorso_immagine(base, lavoro)) invalida_anteprima(*app.cache_anteprime, *percorso);
}

// --- job editor ---

void scegli_cartella_form(App& app, const std::string& base) {
    if (!app.servizi.dialoghi) return;
    Lavoro& lavoro = app.form->lavoro;
    const std::string cartella = cartella_lavoro(base, lavoro.cartella);

    OpzioniDialogo opzioni;
    opzioni.titolo = "Scegli la cartella del lavoro";
    // The dialog starts in the job's folder when it exists here, otherwise in the base; with
    // neither, no starting folder is set.
    if (cartella_qui(cartella)) {
        opzioni.cartella_iniziale = cartella;
    } else if (!base.empty()) {
        opzioni.cartella_iniziale = base;
    }
    const auto scelta = app.servizi.dialoghi->scegli_cartella(opzioni);
    if (!scelta) return;

    const std::string scelta_testo = utf8_valido(*scelta);
    lavoro.cartella = percorso_relativo(base, scelta_testo);
    // Only a blank name is filled in, so a typed one survives: choosing /lavori/tetto for an
    // unnamed job names it "tetto".
    if (vuoto(lavoro.nome)) {
        // A drive root has no last component: the name stays.
        std::string ultimo = percorsi::nome_file(scelta_testo);
        if (!ultimo.empty()) lavoro.nome = std::move(ultimo);
    }
}

void scegli_immagine_form(App& app, const std::string& base) {
    if (!app.servizi.dialoghi) return;
    Lavoro& lavoro = app.form->lavoro;
    const std::string cartella = cartella_lavoro(base, lavoro.cartella);
    // Tests the field itself, not the resolved path: with a blank folder the dialog gets no
    // starting folder and the image keeps its path as chosen.
    const bool con_cartella = !vuoto(lavoro.cartella);

    OpzioniDialogo opzioni;
    opzioni.titolo = "Immagine di anteprima";
    opzioni.filtri = {FiltroFile{"Immagini", {"jpg", "jpeg", "png", "webp", "bmp", "gif"}}};
    if (con_cartella && cartella_qui(cartella)) opzioni.cartella_iniziale = cartella;
    const auto scelta = app.servizi.dialoghi->apri_file(opzioni);
    if (!scelta) return;

    const std::string scelta_testo = utf8_valido(*scelta);
    // Inside the job folder the image is kept relative to it.
    lavoro.immagine = con_cartella ? percorso_relativo(cartella, scelta_testo) : scelta_testo;
    // Has to follow the assignment: the path to drop is worked out from the job, which before it
    // still names the previous image.
    invalida_anteprima_lavoro(app, base, lavoro);
}

void apri_cartella_form(App& app, const std::string& base) {
    if (!app.servizi.apri_cartella) return;
    const std::string cartella = cartella_lavoro(base, app.form->lavoro.cartella);
    if (Esito e = app.servizi.apri_cartella(cartella); !e) app.form->errore = e.errore();
}

// Works on copies until the archive is written, so every early return leaves the form as the user
// filled it. Only after that is the form taken down and the saved job selected.
void salva_form(App& app, const std::string& base) {
    FormLavoro& form = *app.form;
    if (vuoto(form.lavoro.nome)) {
        form.errore = "Inserisci il nome del lavoro.";
        return;
    }
    // The id of a new job is chosen after the re-read, under the lock, so no
    // other instance can give it to a job of its own meanwhile.
    std::optional<std::uint64_t> salvato;
    const EsitoModifica esito = modifica_archivio(app, [&](Archivio& archivio) {
        std::uint64_t id = form.lavoro.id;
        if (form.nuovo) {
            const auto prossimo = prossimo_id(archivio);
            if (!prossimo) {
                form.errore = MESSAGGIO_ID_ESAURITI;
                return false;
            }
            id = *prossimo;
        }
        // Copied, not moved, because the form must still be whole if the write does not happen.
        Lavoro lavoro = form.lavoro;
        lavoro.id = id;
        if (form.nuovo) {
            archivio.lavori.push_back(std::move(lavoro));
        } else if (Lavoro* esistente = trova_lavoro(archivio, id)) {
            *esistente = std::move(lavoro);
        } else {
            // Removed by another user meanwhile: it comes back with its id.
            archivio.lavori.push_back(std::move(lavoro));
        }
        // Set only on the path that returns true; the dereferences after the early return below
        // rely on it.
        salvato = id;
        return true;
    });
    // The lock was not taken, the file could not be re-read or no id is
    // left: nothing was written, and the editor keeps what the user typed
    // (the notice or the red line tells why).
    if (esito == EsitoModifica::NonFatta || esito == EsitoModifica::Rinunciata) return;

    // The reference `form` must not be used once the reset has run, so the steps below read from
    // `preso`.
    FormLavoro preso = std::move(*app.form);
    app.form.reset();
    preso.lavoro.id = *salvato;
    invalida_anteprima_lavoro(app, base, preso.lavoro);
    app.selezionato = *salvato;
    if (preso.nuovo) app.segnaposto.reset();
}

// --- notice ---

void crea_e_apri(App& app, const std::string& cartella) {
    // Where a backslash is an ordinary character, C:\Lavori would otherwise become a local folder
    // with that literal name.
    if (percorso_windows_straniero(cartella)) {
        app.imposta_avviso("Impossibile creare la cartella: " + cartella +
                           " è un percorso di Windows, non raggiungibile da questo computer");
        return;
    }
    if (Esito e = piattaforma::crea_cartelle(cartella); !e) {
        app.imposta_avviso("Impossibile creare la cartella: " + e.errore());
        return;
    }
    if (!app.servizi.apri_cartella) return;
    if (Esito e = app.servizi.apri_cartella(cartella); !e) app.imposta_avviso(e.errore());
}

}  // namespace

void gestisci_editor(App& app, const RichiesteEditor& richieste) {
    if (!app.form) return;
    const std::string base = app.impostazioni.archivio_base;

    // The pickers write into the form before the save below, so a folder chosen in the same frame
    // is stored with the job.
    if (richieste.scegli_cartella) scegli_cartella_form(app, base);
    if (richieste.scegli_immagine) scegli_immagine_form(app, base);
    if (richieste.apri_in_esplora) apri_cartella_form(app, base);
    // The search belongs to this editor: a later or another one never gets its places.
    if (richieste.da_cercare) avvia_ricerca(app, *richieste.da_cercare, true);

    // Saving wins over closing: if both arrive in one frame and the save fails, the editor stays
    // open.
    if (richieste.salva) {
        salva_form(app, base);
    } else if (richieste.annulla || !richieste.aperta) {
        app.form.reset();
    }
}

void gestisci_impostazioni(App& app, RichiesteImpostazioni& richieste) {
    // First, while the archive in use is still the one whose categories the
    // section showed.
    gestisci_categorie(app, richieste.categorie);
    if (richieste.controlla_ora) avvia_controllo_aggiornamenti(app, true);

    // The action is moved out and its slot emptied, so the same record cannot run it twice.
    if (richieste.azione) {
        CodaAzioni coda;
        coda.push_back(std::move(*richieste.azione));
        richieste.azione.reset();
        applica_azioni(app, coda);
    }

    if (richieste.sposta_in) sposta_archivio(app, *richieste.sposta_in);

    // Either flag closes the section, and category edits not saved by then are dropped with the
    // working copy.
    if (!richieste.aperta || !app.impostazioni_aperte) {
        app.impostazioni_aperte = false;
        app.categorie_in_modifica.reset();
        salva_vista(app);
    }
}

void sposta_archivio(App& app, const std::string& percorso) {
    const std::string nuovo = utf8_valido(percorso);
    if (!scrivi_archivio_in(app, nuovo)) return;

    Impostazioni& imp = app.impostazioni;
    // The entry is found by the old path, so this loop must run before file_dati changes. Only the
    // first match is updated.
    for (VoceArchivio& voce : imp.archivi) {
        if (voce.percorso == imp.file_dati) {
            voce.percorso = nuovo;
            break;
        }
    }
    imp.file_dati = nuovo;
    salva_vista(app);
}

// The delete position is read after the swap: with rows A, B, C and both requests on row 2, the
// swap gives A, C, B and the delete removes B.
void applica_righe_categorie(std::vector<Categoria>& copia, const RichiesteCategorie& richieste) {
    if (richieste.sposta_su) {
        const std::size_t i = *richieste.sposta_su;
        // Row 0 has nothing above it, and its unsigned i - 1 would wrap around.
        if (i > 0 && i < copia.size()) std::swap(copia[i], copia[i - 1]);
    }
    if (richieste.elimina) {
        const std::size_t i = *richieste.elimina;
        if (i < copia.size() && copia.size() > 1) copia.erase(copia.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

std::optional<Categoria> nuova_categoria(const std::vector<Categoria>& copia,
                                         const std::vector<Categoria>& salvate) {
    // Saved ids count too, so a category deleted only in the working copy keeps its id reserved:
    // 1, 2 in the copy and 1, 2, 5 saved give 6, not 3.
    std::uint64_t massimo = 0;
    for (const auto* elenco : {&copia, &salvate}) {
        for (const Categoria& c : *elenco) massimo = std::max(massimo, c.id);
    }
    // Adding one to the highest value would wrap to 0.
    if (massimo == std::numeric_limits<std::uint64_t>::max()) return std::nullopt;
    return Categoria{massimo + 1, "Nuova categoria", Rgb{120, 120, 120}, std::string()};
}

void gestisci_categorie(App& app, const RichiesteCategorie& richieste) {
    if (!app.categorie_in_modifica) return;
    if (richieste.salva) {
        // Keep the working copy when the lock is not taken or the file
        // cannot be re-read: nothing is written over what others saved, and
        // the edits can be saved later.
        const EsitoModifica esito = modifica_archivio(app, [&](Archivio& archivio) {
            // A clone, so the working copy is still there if the save fails.
            archivio.categorie = clona_categorie(*app.categorie_in_modifica);
            normalizza_archivio(archivio);
            return true;
        });
        if (esito == EsitoModifica::NonFatta) return;

        const auto& categorie = app.archivio.categorie;
        // Forgets hidden ids that no longer belong to a category, judged by the archive after the
        // save rather than by the working copy.
        std::erase_if(app.categorie_nascoste, [&](std::uint64_t id) {
            return std::none_of(categorie.begin(), categorie.end(),
                                [&](const Categoria& c) { return c.id == id; });
        });
        app.categorie_in_modifica.reset();
    } else if (richieste.annulla) {
        app.categorie_in_modifica.reset();
    }
}

void gestisci_eliminazione(App& app, SceltaEliminazione scelta) {
    if (!app.da_eliminare || scelta == SceltaEliminazione::Nessuna) return;
    const std::uint64_t id = *app.da_eliminare;
    // Cleared before the removal is tried, so the question closes even if that fails and the user
    // has to ask again.
    app.da_eliminare.reset();
    if (scelta == SceltaEliminazione::Tieni) return;

    const EsitoModifica esito = modifica_archivio(app, [id](Archivio& archivio) {
        // Finding no such job is still a success: one already removed elsewhere simply stays
        // removed.
        std::erase_if(archivio.lavori, [id](const Lavoro& l) { return l.id == id; });
        return true;
    });
    if (esito == EsitoModifica::NonFatta) return;
    if (app.selezionato == id) app.selezionato.reset();
}

void gestisci_avviso(App& app, const RichiesteAvviso& richieste, bool invio) {
    if (!app.avviso) return;
    if (richieste.crea_cartella) {
        // The folder is copied and the old notice cleared first, because crea_e_apri may set a new
        // notice that a later reset would wipe out.
        const std::string cartella = *richieste.crea_cartella;
        app.avviso.reset();
        crea_e_apri(app, cartella);
    } else if (richieste.ok || invio) {
        app.avviso.reset();
    }
}

}  // namespace carvesta
