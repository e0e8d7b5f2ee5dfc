// The window and its frame loop: GLFW callbacks, drawing on demand, and the
// hooks window tests script frames through.

#include "app/interfaccia/runner.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <GL/gl.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "ui/cursori.hpp"
#include "ui/glifi.hpp"
#include "ui/testo_ui.hpp"

namespace carvesta::interfaccia {

namespace {

// Frames drawn after the last input, so hover and pop-up state settles.
constexpr int FOTOGRAMMI_DOPO_INPUT = 3;
// Pace of frames while something moves.
constexpr auto PASSO_ANIMAZIONE = std::chrono::milliseconds(16);
// While a text field has the keyboard its cursor blinks.
constexpr auto PASSO_CURSORE = std::chrono::milliseconds(500);

// Runs the window from creation to teardown: apri() builds GLFW, the window and ImGui in that
// order, esegui() sleeps until there is a reason to draw, and the destructor takes things down.
// The callbacks find the Runner through the window's user pointer and set input_; GLFW calls them
// during its poll and wait calls, so the loop looks at input_ right after those. disegna() makes
// one frame of the application, both for the loop and for the scripted calls, and hands over the
// Esc and Enter presses counted since the last one.
void errore_glfw(int, const char*) {
    // Nothing is printed or logged.
}

}  // namespace

// comandi_ starts without a window so that comandi() has an object to return before apri(). apri()
// replaces that object, so a reference to it should be taken afterwards.
Runner::Runner(OpzioniFinestra opzioni)
    : opzioni_(std::move(opzioni)), sveglia_(std::make_shared<SvegliaGlfw>()),
      comandi_(std::make_unique<ComandiGlfw>(nullptr)) {}

Runner::~Runner() {
    // The flags and null checks follow how far apri() got. The ImGui backends go first, while the
    // context and the window they use still exist, and glfwTerminate() comes last.
    if (imgui_pronto_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
        ImGui::DestroyContext();
    }
    // Late workers may still hold the wake-up handle: it stops reaching GLFW
    // before GLFW goes.
    sveglia_->spegni();
    comandi_->scollega();
    for (GLFWcursor* c : cursori_)
        if (c) glfwDestroyCursor(c);
    if (finestra_) glfwDestroyWindow(finestra_);
    if (glfw_pronto_) glfwTerminate();
}

// apri() stores the Runner's address in the window, so the object must stay where it is for as
// long as the window lives.
Runner* Runner::di(GLFWwindow* f) {
    return static_cast<Runner*>(glfwGetWindowUserPointer(f));
}

void Runner::cb_tasto(GLFWwindow* f, int tasto, int scancode, int azione, int mod) {
    Runner* r = di(f);
    if (r) {
        r->input_ = true;
        // A held key sends GLFW_REPEAT, which is not counted, so one long press counts once. Both
        // Enter keys share a count.
        if (azione == GLFW_PRESS) {
            if (tasto == GLFW_KEY_ESCAPE) ++r->esc_;
            if (tasto == GLFW_KEY_ENTER || tasto == GLFW_KEY_KP_ENTER) ++r->invio_;
        }
    }
    ImGui_ImplGlfw_KeyCallback(f, tasto, scancode, azione, mod);
}

void Runner::cb_carattere(GLFWwindow* f, unsigned int c) {
    if (Runner* r = di(f)) r->input_ = true;
    // Characters beyond 16 bits go through the text layer, which maps them
    // into glyphs the 16-bit atlas can hold.
    ui::inoltra_carattere(c);
}

void Runner::cb_pulsante(GLFWwindow* f, int pulsante, int azione, int mod) {
    if (Runner* r = di(f)) r->input_ = true;
    ImGui_ImplGlfw_MouseButtonCallback(f, pulsante, azione, mod);
}

void Runner::cb_rotella(GLFWwindow* f, double dx, double dy) {
    if (Runner* r = di(f)) r->input_ = true;
    ImGui_ImplGlfw_ScrollCallback(f, dx, dy);
}

void Runner::cb_cursore(GLFWwindow* f, double, double) {
    // ImGui reads the pointer itself at each frame; the move only asks for one.
    if (Runner* r = di(f)) r->input_ = true;
}

void Runner::cb_entra(GLFWwindow* f, int entrato) {
    if (Runner* r = di(f)) r->input_ = true;
    ImGui_ImplGlfw_CursorEnterCallback(f, entrato);
}

void Runner::cb_fuoco(GLFWwindow* f, int fuoco) {
    if (Runner* r = di(f)) r->input_ = true;
    ImGui_ImplGlfw_WindowFocusCallback(f, fuoco);
}

// GLFW calls this when the window's content has to be drawn again, for example after it was
// uncovered. Counting it as input brings a frame although nothing in the application changed.
void Runner::cb_ridisegna(GLFWwindow* f) {
    if (Runner* r = di(f)) r->input_ = true;
}

void Runner::cb_dimensione(GLFWwindow* f, int, int) {
    if (Runner* r = di(f)) r->input_ = true;
}

void Runner::cb_scala(GLFWwindow* f, float sx, float) {
    if (Runner* r = di(f)) {
        r->input_ = true;
        // Only stored here: the glyph atlas takes up the new scale at the start of the next
        // disegna().
        r->scala_ = sx > 0.0f ? sx : 1.0f;
    }
}

bool Runner::apri() {
    // Set before glfwInit() so that errors during initialisation reach it too.
    glfwSetErrorCallback(errore_glfw);
    if (!glfwInit()) return false;
    glfw_pronto_ = true;

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    finestra_ = glfwCreateWindow(opzioni_.larghezza, opzioni_.altezza, opzioni_.titolo.c_str(),
                                 nullptr, nullptr);
    if (!finestra_) return false;
    glfwSetWindowUserPointer(finestra_, this);
    comandi_ = std::make_unique<ComandiGlfw>(finestra_);

    float sx = 1.0f, sy = 1.0f;
    glfwGetWindowContentScale(finestra_, &sx, &sy);
    scala_ = sx > 0.0f ? sx : 1.0f;
    // The size hint above scales the window with the monitor, so the limits are scaled likewise:
    // at 1.5 a minimum of 800 × 500 becomes 1200 × 750.
    glfwSetWindowSizeLimits(finestra_, static_cast<int>(std::lround(opzioni_.larghezza_minima * scala_)),
                            static_cast<int>(std::lround(opzioni_.altezza_minima * scala_)),
                            GLFW_DONT_CARE, GLFW_DONT_CARE);

    if (!opzioni_.icona.vuota()) {
        GLFWimage immagine;
        immagine.width = opzioni_.icona.larghezza;
        immagine.height = opzioni_.icona.altezza;
        immagine.pixels = opzioni_.icona.rgba.data();
        // GLFW copies the pixels during the call, so the local image may go out of scope.
        glfwSetWindowIcon(finestra_, 1, &immagine);
        icona_impostata_ = true;
        larghezza_icona_ = immagine.width;
        altezza_icona_ = immagine.height;
    }

    // The swap interval and the OpenGL backend below both act on the current context, so this
    // comes before them.
    glfwMakeContextCurrent(finestra_);
    glfwSwapInterval(1);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name ImGui neither reads nor writes its settings file, so it keeps no layout
    // of its own between runs.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    // The runner sets the cursor itself: ImGui's backend knows no crosshair.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    // aggiorna_cursore() picks by position: 0 arrow, 1 text, 2 vertical and 3 horizontal resize, 4
    // hand, 5 crosshair.
    const int forme[] = {GLFW_ARROW_CURSOR,   GLFW_IBEAM_CURSOR,   GLFW_VRESIZE_CURSOR, GLFW_HRESIZE_CURSOR,
                         GLFW_HAND_CURSOR,    GLFW_CROSSHAIR_CURSOR, GLFW_ARROW_CURSOR};
    for (std::size_t i = 0; i < cursori_.size(); ++i) cursori_[i] = glfwCreateStandardCursor(forme[i]);

    // Our own callbacks come first and pass the events on to ImGui's.
    glfwSetKeyCallback(finestra_, cb_tasto);
    glfwSetCharCallback(finestra_, cb_carattere);
    glfwSetMouseButtonCallback(finestra_, cb_pulsante);
    glfwSetScrollCallback(finestra_, cb_rotella);
    glfwSetCursorPosCallback(finestra_, cb_cursore);
    glfwSetCursorEnterCallback(finestra_, cb_entra);
    glfwSetWindowFocusCallback(finestra_, cb_fuoco);
    glfwSetWindowRefreshCallback(finestra_, cb_ridisegna);
    glfwSetFramebufferSizeCallback(finestra_, cb_dimensione);
    glfwSetWindowContentScaleCallback(finestra_, cb_scala);
    // The false keeps the backend from installing callbacks, so those set above stay in place and
    // have to do the forwarding.
    if (!ImGui_ImplGlfw_InitForOpenGL(finestra_, false)) return false;
    // Copy and paste translate the stand-ins of the text layer both ways.
    ui::collega_appunti();
    if (!ImGui_ImplOpenGL3_Init("#version 130")) {
        // imgui_pronto_ is still false, so the destructor would skip ImGui: backend and context
        // are taken down here.
        ImGui_ImplGlfw_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    imgui_pronto_ = true;
    return true;
}

// The order matters: the glyphs are prepared before ImGui's frame begins, and the hook runs after
// drawing but before the swap, while the back buffer that leggi_pixel() reads still holds this
// frame.
void Runner::disegna(AppFinestra& app, const DopoFotogramma& dopo, int numero) {
    // The atlas follows the content scale and the characters met so far.
    ui::prepara_caratteri(scala_);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    if (ritocco_) ritocco_(ImGui::GetIO());
    ImGui::NewFrame();

    InputFotogramma input;
    input.pressioni_esc = esc_;
    input.pressioni_invio = invio_;
    input.scala = scala_;
    // Cleared once copied, so a press is reported to one frame alone; two presses between frames
    // arrive together as a count of 2.
    esc_ = invio_ = 0;
    app.fotogramma(input);
    // Comes after the application's layout, because the widgets choose the cursor while they are
    // laid out.
    aggiorna_cursore();

    ImGui::Render();
    int l = 0, a = 0;
    glfwGetFramebufferSize(finestra_, &l, &a);
    glViewport(0, 0, l, a);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (dopo) dopo(*this, numero);
    glfwSwapBuffers(finestra_);
}

void Runner::aggiorna_cursore() {
    const ImGuiMouseCursor voluto = ImGui::GetMouseCursor();
    // GLFW is told only about changes. The first frame gets through because cursore_mostrato_
    // starts at -2, which is no ImGui cursor (none is -1, the arrow 0).
    if (voluto == cursore_mostrato_) return;
    cursore_mostrato_ = voluto;
    if (voluto == ImGuiMouseCursor_None) {
        glfwSetInputMode(finestra_, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
        return;
    }
    glfwSetInputMode(finestra_, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
    std::size_t indice = 0;  // the arrow for the shapes GLFW 3.3 lacks
    switch (voluto) {
        case ImGuiMouseCursor_TextInput: indice = 1; break;
        case ImGuiMouseCursor_ResizeNS: indice = 2; break;
        case ImGuiMouseCursor_ResizeEW: indice = 3; break;
        case ImGuiMouseCursor_Hand: indice = 4; break;
        case ui::CURSORE_MIRINO: indice = 5; break;
        default: break;
    }
    glfwSetCursor(finestra_, cursori_[indice]);
}

// Each round first waits for input, the next animation step, a deadline or a wake-up from another
// thread, then decides anew whether a frame is due. The second check is needed because a wait can
// end without any reason to draw.
void Runner::esegui(AppFinestra& app, const DopoFotogramma& dopo) {
    using Orologio = OrologioGui;
    int da_disegnare = 1;  // the first frame
    // One step in the past, so the first frame is due at once.
    auto ultimo = Orologio::now() - PASSO_ANIMAZIONE;

    while (!glfwWindowShouldClose(finestra_)) {
        // A request made on this thread does not break a wait: take it first.
        bool immediata = sveglia_->prendi_richiesta_immediata();
        const bool continuo = senza_attesa_ || app.in_movimento() || da_disegnare > 0 || immediata;
        const auto adesso = Orologio::now();
        if (continuo) {
            // Keeps frames at least a step apart unless an event cuts the wait short: 5 ms after
            // the last frame, 11 ms are left.
            const auto resto = ultimo + PASSO_ANIMAZIONE - adesso;
            if (senza_attesa_ || resto <= Orologio::duration::zero())
                glfwPollEvents();
            else
                glfwWaitEventsTimeout(std::chrono::duration<double>(resto).count());
        } else {
            auto scadenza = sveglia_->scadenza();
            if (ImGui::GetIO().WantTextInput) {
                // The nearer of blink and requested deadline wins. With the last frame 120 ms ago
                // and a deadline in 1000 ms, the wait is 380 ms.
                const auto cursore = ultimo + PASSO_CURSORE;
                if (!scadenza || cursore < *scadenza) scadenza = cursore;
            }
            if (scadenza) {
                const double secondi = std::chrono::duration<double>(*scadenza - adesso).count();
                // A deadline already reached gives zero or less: events are only polled, and the
                // frame follows below.
                if (secondi > 0.0)
                    glfwWaitEventsTimeout(secondi);
                else
                    glfwPollEvents();
            } else {
                // With nothing planned the wait has no limit; another thread ends it through
                // SvegliaGlfw::sveglia().
                glfwWaitEvents();
            }
        }
        if (glfwWindowShouldClose(finestra_)) break;

        if (input_) {
            input_ = false;
            // Set anew rather than added to, so a stream of events never piles up more than three
            // frames.
            da_disegnare = FOTOGRAMMI_DOPO_INPUT;
        }
        const auto dopo_attesa = Orologio::now();
        // A request may have come from another thread during the wait. Taking one clears it, so
        // the result of the first take is kept in immediata.
        if (sveglia_->prendi_richiesta_immediata()) immediata = true;
        bool serve = senza_attesa_ || app.in_movimento() || da_disegnare > 0 || immediata;
        // Asked even when serve is already true, so that one frame also settles a deadline that is
        // due instead of leaving it to cause another.
        if (sveglia_->consuma_scadenze(dopo_attesa)) serve = true;
        if (ImGui::GetIO().WantTextInput && dopo_attesa >= ultimo + PASSO_CURSORE) serve = true;
        if (!serve) continue;

        int l = 0, a = 0;
        glfwGetFramebufferSize(finestra_, &l, &a);
        if (l <= 0 || a <= 0) {
            // Minimised: nothing to draw until the window comes back.
            da_disegnare = 0;
            continue;
        }
        if (da_disegnare > 0) --da_disegnare;
        // The time before drawing, so what the frame costs counts towards the next step instead of
        // being added to it.
        ultimo = dopo_attesa;
        disegna(app, dopo, ++numero_);
        // Characters the atlas lacked are there in the next frame.
        if (ui::caratteri_in_attesa()) da_disegnare = std::max(da_disegnare, 1);
    }
    app.chiusura();
}

bool Runner::esegui_fotogrammi(AppFinestra& app, int quanti, const DopoFotogramma& dopo) {
    for (int i = 0; i < quanti; ++i) {
        glfwPollEvents();
        if (glfwWindowShouldClose(finestra_)) return false;
        // This frame answers the pending input, requests and deadlines; left standing, they would
        // make a later esegui() draw for them again.
        input_ = false;
        (void)sveglia_->prendi_richiesta_immediata();
        (void)sveglia_->consuma_scadenze(OrologioGui::now());
        disegna(app, dopo, ++numero_);
    }
    // The hook or the application may have asked to close during the last frame, so false can also
    // follow when all the frames were drawn.
    return !glfwWindowShouldClose(finestra_);
}

bool Runner::esegui_finche(AppFinestra& app, const std::function<bool()>& fatto, int massimo,
                           const DopoFotogramma& dopo) {
    for (int i = 0; i < massimo; ++i) {
        // A close request during the frame ends the search with false before fatto() is asked.
        if (!esegui_fotogrammi(app, 1, dopo)) return false;
        if (fatto()) return true;
    }
    return false;
}

void Runner::simula_tasto(int tasto, bool premuto) {
    // Calls the real callback, so the Esc and Enter counts change and ImGui gets the key as well.
    // Before the window exists nothing happens.
    if (finestra_) cb_tasto(finestra_, tasto, 0, premuto ? GLFW_PRESS : GLFW_RELEASE, 0);
}

// Meant for the hook of disegna(): after the swap the back buffer's content is no longer defined.
// Without a window, or with a framebuffer of no size, the result is empty.
std::vector<unsigned char> Runner::leggi_pixel(int& larghezza, int& altezza) const {
    larghezza = altezza = 0;
    if (!finestra_) return {};
    glfwGetFramebufferSize(finestra_, &larghezza, &altezza);
    if (larghezza <= 0 || altezza <= 0) return {};
    std::vector<unsigned char> pixel(static_cast<std::size_t>(larghezza) * altezza * 4);
    // Rows come without padding, as the row arithmetic below expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, larghezza, altezza, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    // OpenGL gives the bottom row first.
    const std::size_t riga = static_cast<std::size_t>(larghezza) * 4;
    // Swaps rows from both ends towards the middle: of 5 rows, 0 changes with 4 and 1 with 3,
    // while row 2 stays.
    for (int y = 0; y < altezza / 2; ++y)
        std::swap_ranges(pixel.begin() + y * riga, pixel.begin() + (y + 1) * riga,
                         pixel.begin() + (altezza - 1 - y) * riga);
    return pixel;
}

}  // namespace carvesta::interfaccia
