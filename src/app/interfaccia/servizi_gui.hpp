#pragma once
// What the window offers the rest of the program through GLFW: the wake-up
// that workers call from any thread, repaint deadlines, and the window
// commands (title, close) for the main thread; and the services of the real
// program that the core is given (`servizi_programma`).
//
// The runner owns one `SvegliaGlfw` (shared: workers keep copies of the
// handle) and calls `spegni()` before GLFW goes away; after that a wake-up
// from a late worker does nothing.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/nucleo/servizi.hpp"
#include "piattaforma/contesto_gui.hpp"

struct GLFWwindow;

namespace carvesta::interfaccia {

using OrologioGui = std::chrono::steady_clock;

class SvegliaGlfw final : public ContestoGui {
public:
    SvegliaGlfw();

    // Any thread: a frame as soon as possible.
    void richiedi_ridisegno() override;
    // Any thread: a frame no later than `entro` from now (the earliest of
    // all pending requests wins).
    void richiedi_ridisegno_entro(std::chrono::milliseconds entro) override;

    // Runner side (main thread).
    // Takes the "as soon as possible" request.
    bool prendi_richiesta_immediata();
    // The earliest pending deadline, if any.
    std::optional<OrologioGui::time_point> scadenza() const;
    // Forgets the deadlines that have passed at `adesso`; true when one had.
    bool consuma_scadenze(OrologioGui::time_point adesso);
    // From now on no call reaches GLFW.
    void spegni();

private:
    void sveglia();

    mutable std::mutex mutex_;
    bool viva_ = true;
    std::atomic<bool> immediata_{false};
    std::optional<OrologioGui::time_point> scadenza_;
    std::thread::id thread_principale_;
};

// Title and close on the one window; main thread only.
class ComandiGlfw {
public:
    explicit ComandiGlfw(GLFWwindow* finestra) : finestra_(finestra) {}
    void imposta_titolo(const std::string& titolo);
    void chiudi();
    // The title last sent (for tests of the real window).
    const std::string& ultimo_titolo() const { return titolo_; }
    // Forgets the window (it is being destroyed).
    void scollega() { finestra_ = nullptr; }

private:
    GLFWwindow* finestra_;
    std::string titolo_;
};

// The core's window commands on the runner's window.
class FinestraGlfw final : public ComandiFinestra {
public:
    explicit FinestraGlfw(ComandiGlfw& comandi) : comandi_(comandi) {}
    void imposta_titolo(const std::string& titolo) override { comandi_.imposta_titolo(titolo); }
    void chiudi() override { comandi_.chiudi(); }

private:
    ComandiGlfw& comandi_;
};

// The core's file dialogs on the system's native ones.
class DialoghiNativi final : public DialoghiFile {
public:
    std::optional<std::string> apri_file(const OpzioniDialogo& opzioni) override;
    std::optional<std::string> salva_file(const OpzioniDialogo& opzioni) override;
    std::optional<std::string> scegli_cartella(const OpzioniDialogo& opzioni) override;
};

// The services of the real program: the wake-up and the window commands of
// the runner, native dialogs, the file manager, process start, detached
// worker threads and the address search.
Servizi servizi_programma(std::shared_ptr<SvegliaGlfw> sveglia, ComandiGlfw& comandi);

}  // namespace carvesta::interfaccia
