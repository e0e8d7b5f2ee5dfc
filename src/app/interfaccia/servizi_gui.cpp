// The wake-up, repaint deadlines and window commands through GLFW, and the
// services of the real program.

#include "app/interfaccia/servizi_gui.hpp"

#include <GLFW/glfw3.h>

#include "aggiornamenti/installazione.hpp"
#include "aggiornamenti/release.hpp"
#include "app/nucleo/apri_cartella.hpp"
#include "piattaforma/dialoghi.hpp"
#include "piattaforma/sistema.hpp"
#include "search/ricerca.hpp"

namespace carvesta::interfaccia {

// Carries repaint requests from other threads to the window's loop and ties the program's services
// to the platform functions. A request is left as a flag or as a deadline under the mutex, then an
// empty GLFW event ends the loop's wait, and the loop collects it with
// prendi_richiesta_immediata() or consuma_scadenze(). The handle has to be made on the loop's own
// thread, whose id it records.
SvegliaGlfw::SvegliaGlfw() : thread_principale_(std::this_thread::get_id()) {}

void SvegliaGlfw::sveglia() {
    // The main thread is awake already when it asks; other threads break its
    // wait. The lock keeps the call from crossing glfwTerminate.
    if (std::this_thread::get_id() == thread_principale_) return;
    std::lock_guard blocco(mutex_);
    if (viva_) glfwPostEmptyEvent();
}

void SvegliaGlfw::richiedi_ridisegno() {
    // Set before the wake-up, so the loop finds the request when its wait ends.
    immediata_.store(true);
    sveglia();
}

void SvegliaGlfw::richiedi_ridisegno_entro(std::chrono::milliseconds entro) {
    if (entro.count() <= 0) {
        richiedi_ridisegno();
        return;
    }
    const auto quando = OrologioGui::now() + entro;
    {
        // The inner block releases the lock before sveglia(), which takes the same mutex.
        std::lock_guard blocco(mutex_);
        // Only the earliest deadline is kept: with one 200 ms away, a request for 500 ms changes
        // nothing, while one for 50 ms replaces it.
        if (scadenza_ && *scadenza_ <= quando) return;
        scadenza_ = quando;
    }
    sveglia();
}

bool SvegliaGlfw::prendi_richiesta_immediata() {
    // Reads and clears in one step, so a request arriving at the same moment is not wiped unseen.
    return immediata_.exchange(false);
}

std::optional<OrologioGui::time_point> SvegliaGlfw::scadenza() const {
    std::lock_guard blocco(mutex_);
    return scadenza_;
}

bool SvegliaGlfw::consuma_scadenze(OrologioGui::time_point adesso) {
    std::lock_guard blocco(mutex_);
    if (scadenza_ && *scadenza_ <= adesso) {
        scadenza_.reset();
        return true;
    }
    return false;
}

void SvegliaGlfw::spegni() {
    // Waits for a post under way in another thread; once this returns, sveglia() posts no more
    // events.
    std::lock_guard blocco(mutex_);
    viva_ = false;
}

void ComandiGlfw::imposta_titolo(const std::string& titolo) {
    titolo_ = titolo;
    if (finestra_) glfwSetWindowTitle(finestra_, titolo.c_str());
}

void ComandiGlfw::chiudi() {
    // Only marks the window: the loop ends at its next check, and esegui() then calls
    // app.chiusura().
    if (finestra_) glfwSetWindowShouldClose(finestra_, GLFW_TRUE);
}

std::optional<std::string> DialoghiNativi::apri_file(const OpzioniDialogo& opzioni) {
    return piattaforma::scegli_file_da_aprire(opzioni);
}

std::optional<std::string> DialoghiNativi::salva_file(const OpzioniDialogo& opzioni) {
    return piattaforma::scegli_file_da_salvare(opzioni);
}

std::optional<std::string> DialoghiNativi::scegli_cartella(const OpzioniDialogo& opzioni) {
    return piattaforma::scegli_cartella(opzioni);
}

Servizi servizi_programma(std::shared_ptr<SvegliaGlfw> sveglia, ComandiGlfw& comandi) {
    Servizi s;
    s.gui = std::move(sveglia);
    s.finestra = std::make_shared<FinestraGlfw>(comandi);
    s.dialoghi = std::make_shared<DialoghiNativi>();
    s.apri_cartella = [](const std::string& cartella) { return apri_cartella(cartella); };
    // The new version starts with the arguments this one was given.
    s.avvia_processo = [](const std::string& eseguibile) {
        return piattaforma::avvia_processo(eseguibile, piattaforma::argomenti_programma());
    };
    s.apri_indirizzo = [](const std::string& indirizzo) { return piattaforma::apri_nel_browser(indirizzo); };
    // Text, sender and handle are taken by value and moved on, so nothing refers back to the
    // caller's variables.
    s.cerca_indirizzo = [](std::string testo, CanaleRicerca::Mittente tx, ManigliaGui gui) {
        cerca_indirizzo(std::move(testo), std::move(tx), std::move(gui));
    };
    s.cerca_aggiornamento = [](std::string repo, CanaleAggiornamento::Mittente tx, ManigliaGui gui) {
        cerca_aggiornamento(std::move(repo), std::move(tx), std::move(gui));
    };
    s.installa_aggiornamento = [](InfoRelease info, ContatoreByte ricevuti, CanaleAggiornamento::Mittente tx,
                                  ManigliaGui gui, const RichiestaArresto& arresto) {
        installa_aggiornamento(std::move(info), std::move(ricevuti), std::move(tx), std::move(gui), arresto);
    };
    return s;
}

}  // namespace carvesta::interfaccia
