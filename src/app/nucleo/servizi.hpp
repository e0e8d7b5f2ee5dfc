#pragma once
// What the application core needs from outside, as small injected pieces, so
// that it runs without a window, a network or real dialogs: the program fills
// them with the real ones, tests with fakes.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "aggiornamenti/stato.hpp"
#include "piattaforma/compiti.hpp"
#include "piattaforma/contesto_gui.hpp"
#include "piattaforma/opzioni_dialogo.hpp"
#include "piattaforma/risultato.hpp"
#include "search/ricerca.hpp"

namespace carvesta {

// Window commands of the GUI runner.
class ComandiFinestra {
public:
    virtual ~ComandiFinestra() = default;
    virtual void imposta_titolo(const std::string& titolo) = 0;
    // Ends the frame loop; the runner then calls the exit hook.
    virtual void chiudi() = 0;
};

using piattaforma::FiltroFile;
using piattaforma::OpzioniDialogo;

// The native file dialogs; modal: each call returns when the user closes it,
// with the chosen path or none when cancelled.
class DialoghiFile {
public:
    virtual ~DialoghiFile() = default;
    virtual std::optional<std::string> apri_file(const OpzioniDialogo& opzioni) = 0;
    virtual std::optional<std::string> salva_file(const OpzioniDialogo& opzioni) = 0;
    virtual std::optional<std::string> scegli_cartella(const OpzioniDialogo& opzioni) = 0;
};

// The monotonic clock.
class Orologio {
public:
    using Istante = std::chrono::steady_clock::time_point;
    virtual ~Orologio() = default;
    virtual Istante adesso() const = 0;
};

class OrologioDiSistema final : public Orologio {
public:
    Istante adesso() const override { return std::chrono::steady_clock::now(); }
};

// Opens a folder in the file explorer: nothing, or the text to show.
using FunzioneApriCartella = std::function<Esito(const std::string& cartella)>;

// Opens a web page in the browser: nothing, or the system's error text.
using FunzioneApriIndirizzo = std::function<Esito(const std::string& indirizzo)>;

// Starts a program with no arguments, not waited for: nothing, or the system's error text.
using FunzioneAvviaProcesso = std::function<Esito(const std::string& eseguibile)>;

// Runs a worker that nobody waits for at exit, under a name. Tests run it
// inline or keep it for later.
using FunzioneAvviaCompito = std::function<void(std::string nome, std::function<void()> compito)>;

// Worker bodies the launchers start (each sends exactly one message, then
// asks the GUI for a repaint).
using FunzioneRicerca =
    std::function<void(std::string testo, CanaleRicerca::Mittente tx, ManigliaGui gui)>;
using FunzioneControlloAggiornamenti =
    std::function<void(std::string repo, CanaleAggiornamento::Mittente tx, ManigliaGui gui)>;
// The download-and-install worker also looks at the stop request of the
// program's end.
using FunzioneInstallazioneAggiornamento =
    std::function<void(InfoRelease info, ContatoreByte ricevuti, CanaleAggiornamento::Mittente tx, ManigliaGui gui,
                       const RichiestaArresto& arresto)>;

struct Servizi {
    ManigliaGui gui;                            // repaint requests; cloned into workers
    std::shared_ptr<ComandiFinestra> finestra;  // title and close
    std::shared_ptr<DialoghiFile> dialoghi;
    FunzioneApriCartella apri_cartella;
    FunzioneAvviaProcesso avvia_processo;
    FunzioneApriIndirizzo apri_indirizzo;
    std::shared_ptr<const Orologio> orologio = std::make_shared<OrologioDiSistema>();
    // Every background thread of the program is started through this
    // registry; destroying the last handle (with the App, at exit) stops and
    // waits for what must end cleanly and leaves the rest.
    std::shared_ptr<Compiti> compiti = std::make_shared<Compiti>();
    // Empty: a thread of `compiti`.
    FunzioneAvviaCompito avvia_compito;
    FunzioneRicerca cerca_indirizzo;
    FunzioneControlloAggiornamenti cerca_aggiornamento;
    FunzioneInstallazioneAggiornamento installa_aggiornamento;
    // How long a save waits for another instance to release the archive's
    // save lock before it gives up and tells the user (the window waits
    // with it, so it stays short).
    std::chrono::milliseconds attesa_blocco{3000};
};

// Starts a worker the program does not wait for: through `avvia_compito`
// when set, else on a thread of the registry.
void avvia_compito(const Servizi& servizi, std::string nome, std::function<void()> compito);

// Starts a worker the program asks to stop and waits for at its end: through
// `avvia_compito` when set (the worker then sees a stop request that never
// comes), else on a thread of the registry. False when it could not start.
bool avvia_compito_atteso(const Servizi& servizi, std::string nome,
                          std::function<void(const RichiestaArresto&)> compito);

}  // namespace carvesta
