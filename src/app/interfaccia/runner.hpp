#pragma once
// The window and its frame loop: GLFW 3.3, OpenGL 3 and Dear ImGui.
//
// Frames are drawn only when needed: after input (and a few more so hover
// and pop-ups settle), when any thread asks through the wake-up handle,
// when a requested deadline passes, and while the application says
// something moves on screen.
//
// Usage:
//   Runner runner(opzioni);
//   if (!runner.apri()) return 1;
//   { auto app = ...build with runner.sveglia(), runner.comandi()...;
//     runner.esegui(*app); }      // returns when the window closed, after app.chiusura()
//   // the Runner's destructor tears down ImGui and GLFW.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/interfaccia/servizi_gui.hpp"

struct GLFWwindow;
struct GLFWcursor;
struct ImGuiIO;

namespace carvesta::interfaccia {

// An RGBA image, rows top first; empty (0 × 0) for no icon.
struct Icona {
    int larghezza = 0;
    int altezza = 0;
    std::vector<unsigned char> rgba;
    bool vuota() const { return larghezza <= 0 || altezza <= 0 || rgba.empty(); }
};

struct OpzioniFinestra {
    std::string titolo;
    int larghezza = 1280;
    int altezza = 820;
    int larghezza_minima = 800;
    int altezza_minima = 500;
    Icona icona;
};

// What the runner hands the application with each frame.
struct InputFotogramma {
    // Presses counted by the key callback since the previous frame: a press
    // and release within one poll are not lost.
    int pressioni_esc = 0;
    int pressioni_invio = 0;
    // The window's content scale (1 on an ordinary screen).
    float scala = 1.0f;
};

class AppFinestra {
public:
    virtual ~AppFinestra() = default;
    // Lays out one frame between ImGui::NewFrame and ImGui::Render.
    virtual void fotogramma(const InputFotogramma& input) = 0;
    // Once, when the window closes.
    virtual void chiusura() = 0;
    // True while something moves (a gliding map, a spinner): frames go on.
    virtual bool in_movimento() const { return false; }
};

class Runner {
public:
    explicit Runner(OpzioniFinestra opzioni);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Opens the window, its OpenGL context and ImGui with its backends.
    // False when no window can be made.
    bool apri();

    const std::shared_ptr<SvegliaGlfw>& sveglia() const { return sveglia_; }
    ComandiGlfw& comandi() { return *comandi_; }
    GLFWwindow* finestra() const { return finestra_; }
    float scala() const { return scala_; }
    // Whether the window got an icon, and its size in pixels.
    bool icona_impostata() const { return icona_impostata_; }
    int larghezza_icona() const { return larghezza_icona_; }
    int altezza_icona() const { return altezza_icona_; }
    // Frames drawn so far.
    int fotogrammi() const { return numero_; }

    // Called after each frame is drawn, before it is shown, with the number
    // of the frame (from 1). Tests read the pixels and close the window here.
    using DopoFotogramma = std::function<void(Runner&, int)>;

    // Runs frames until the window is closed, then calls app.chiusura().
    void esegui(AppFinestra& app, const DopoFotogramma& dopo = {});

    // Frames one after another without waiting for input (tests).
    void imposta_senza_attesa(bool valore) { senza_attesa_ = valore; }

    // For tests that script the program frame by frame.
    //
    //   runner.esegui_fotogrammi(*programma, 3);
    //   runner.esegui_finche(*programma, [&] { return ...; }, 20, cattura);
    //   glfwSetWindowShouldClose(runner.finestra(), GLFW_TRUE);
    //   runner.esegui(*programma);   // the exit path: app.chiusura()
    //
    // Draws `quanti` frames, taking the pending input without waiting for
    // more; `dopo` as in `esegui`. False when the window was asked to close
    // (no frame is drawn then).
    bool esegui_fotogrammi(AppFinestra& app, int quanti, const DopoFotogramma& dopo = {});
    // Draws frames until `fatto()` holds after one of them, at most
    // `massimo`. True when it held.
    bool esegui_finche(AppFinestra& app, const std::function<bool()>& fatto, int massimo,
                       const DopoFotogramma& dopo = {});
    // Called in every frame after the platform backend has read the input
    // and before ImGui::NewFrame: a test puts the pointer and the buttons
    // where it wants them. Empty: the real input alone.
    using RitoccoInput = std::function<void(ImGuiIO&)>;
    void imposta_ritocco_input(RitoccoInput ritocco) { ritocco_ = std::move(ritocco); }
    // A key event as GLFW would deliver it (GLFW key code; press or
    // release), through the same path as a real one.
    void simula_tasto(int tasto, bool premuto);

    // The pixels of the frame just drawn, RGBA, top row first.
    std::vector<unsigned char> leggi_pixel(int& larghezza, int& altezza) const;

private:
    static void cb_tasto(GLFWwindow* f, int tasto, int scancode, int azione, int mod);
    static void cb_carattere(GLFWwindow* f, unsigned int c);
    static void cb_pulsante(GLFWwindow* f, int pulsante, int azione, int mod);
    static void cb_rotella(GLFWwindow* f, double dx, double dy);
    static void cb_cursore(GLFWwindow* f, double x, double y);
    static void cb_entra(GLFWwindow* f, int entrato);
    static void cb_fuoco(GLFWwindow* f, int fuoco);
    static void cb_ridisegna(GLFWwindow* f);
    static void cb_dimensione(GLFWwindow* f, int l, int a);
    static void cb_scala(GLFWwindow* f, float sx, float sy);
    static Runner* di(GLFWwindow* f);

    void disegna(AppFinestra& app, const DopoFotogramma& dopo, int numero);
    // Shows the cursor the frame asked for (ImGui's, or the crosshair).
    void aggiorna_cursore();

    OpzioniFinestra opzioni_;
    GLFWwindow* finestra_ = nullptr;
    bool glfw_pronto_ = false;
    bool imgui_pronto_ = false;
    bool icona_impostata_ = false;
    int larghezza_icona_ = 0;
    int altezza_icona_ = 0;
    int numero_ = 0;
    RitoccoInput ritocco_;
    bool senza_attesa_ = false;
    float scala_ = 1.0f;
    bool input_ = false;
    int esc_ = 0;
    int invio_ = 0;
    std::shared_ptr<SvegliaGlfw> sveglia_;
    std::unique_ptr<ComandiGlfw> comandi_;
    // GLFW's standard cursors, made once; null where GLFW has none.
    std::array<GLFWcursor*, 7> cursori_{};
    int cursore_mostrato_ = -2;
};

}  // namespace carvesta::interfaccia
