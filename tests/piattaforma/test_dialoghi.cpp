// The GTK file dialogs.
//
// The extension patterns are checked against GTK's own matcher. When the test
// is given a display (./test starts Xvfb), each dialog is opened by the
// program's own function in a prepared folder, on a display of the test's own
// with a window manager. While the dialog's modal loop runs, a timer on that
// same loop waits until the folder's files are listed and a frame has been
// painted, reads what the dialog shows, photographs the screen into the build
// folder and presses Escape through XTest, as a user would. A watchdog thread
// cancels a dialog that never gets that far, so nothing hangs.

#include <gtest/gtest.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "comune/cartella_temporanea.hpp"
#include "piattaforma/dialoghi.hpp"

extern char** environ;

// fontconfig keeps its caches for the whole process and never frees them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace carvesta::piattaforma {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// ---------------------------------------------------------------------------
// Extension patterns

struct CasoMotivo {
    const char* nome;
    const char* estensione;
    const char* motivo;
    std::vector<const char*> presi;
    std::vector<const char*> scartati;
};

void PrintTo(const CasoMotivo& caso, std::ostream* os) { *os << caso.nome; }

class MotivoSenzaMaiuscole : public ::testing::TestWithParam<CasoMotivo> {};

TEST_P(MotivoSenzaMaiuscole, ProdottoEConfrontatoDaGtk) {
    const CasoMotivo& caso = GetParam();
    const std::string motivo = motivo_senza_maiuscole(caso.estensione);
    EXPECT_EQ(motivo, caso.motivo);

    GtkFileFilter* filtro = gtk_file_filter_new();
    g_object_ref_sink(filtro);
    gtk_file_filter_add_pattern(filtro, motivo.c_str());
    const auto prende = [&](const char* nome) {
        GtkFileFilterInfo info{};
        info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
        info.display_name = nome;
        return gtk_file_filter_filter(filtro, &info) != FALSE;
    };
    for (const char* nome : caso.presi) EXPECT_TRUE(prende(nome)) << nome;
    for (const char* nome : caso.scartati) EXPECT_FALSE(prende(nome)) << nome;
    g_object_unref(filtro);
}

INSTANTIATE_TEST_SUITE_P(
    Tabella, MotivoSenzaMaiuscole,
    ::testing::Values(
        CasoMotivo{"minuscole", "json", "*.[jJ][sS][oO][nN]",
                   {"lavori.json", "ALTRO.JSON", "Misto.JsOn", "con spazi.json"},
                   {"foto.jpg", "json", "lavori_json", "lavori.jsonx", "lavori.json.bak", "lavori.jso"}},
        CasoMotivo{"maiuscole", "JPG", "*.[jJ][pP][gG]", {"foto.jpg", "FOTO.JPG"}, {"foto.jpeg", "foto.png"}},
        CasoMotivo{"cifre", "mp4", "*.[mM][pP]4", {"video.MP4", "video.mp4"}, {"video.mp3", "video.mpx"}},
        CasoMotivo{"due_parti", "tar.gz", "*.[tT][aA][rR].[gG][zZ]", {"a.tar.gz", "A.TAR.GZ"},
                   {"a.tgz", "a.tar_gz", "a.gz"}},
        CasoMotivo{"asterisco", "a*b", "*.[aA][*][bB]", {"f.a*b", "F.A*B"}, {"f.ab", "f.axb", "f.axxb"}},
        CasoMotivo{"punto_interrogativo", "x?", "*.[xX][?]", {"f.x?", "f.X?"}, {"f.xy", "f.x"}},
        CasoMotivo{"parentesi", "[z]", "*.[[][zZ][]]", {"f.[z]", "f.[Z]"}, {"f.z", "f.[z"}},
        CasoMotivo{"non_ascii", "\xC3\xA8x", "*.\xC3\xA8[xX]", {"f.\xC3\xA8x", "f.\xC3\xA8X"}, {"f.ex"}}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------
// The dialogs on screen

// What the timer saw of the dialog while it was open.
struct Osservazione {
    bool pronto = false;  // the folder's files were listed
    std::string titolo_x;  // the X window's name
    std::string titolo;
    std::string cartella;
    std::string filtro;
    std::string nome;  // the name field of a save dialog
    bool conferma_sovrascrittura = false;
    std::vector<std::string> voci;  // the names listed, sorted
    int esito_foto = -1;  // exit status of the screenshot
    bool esc_premuto = false;
    std::vector<std::string> voci_ultime;  // what was listed at the last look
};

GtkFileChooserDialog* dialogo_mostrato() {
    GtkFileChooserDialog* trovato = nullptr;
    GList* finestre = gtk_window_list_toplevels();
    for (GList* f = finestre; f != nullptr; f = f->next) {
        GtkWidget* w = GTK_WIDGET(f->data);
        if (GTK_IS_FILE_CHOOSER_DIALOG(w) && gtk_widget_get_mapped(w)) trovato = GTK_FILE_CHOOSER_DIALOG(w);
    }
    g_list_free(finestre);
    return trovato;
}

int dialoghi_aperti() {
    int n = 0;
    GList* finestre = gtk_window_list_toplevels();
    for (GList* f = finestre; f != nullptr; f = f->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(f->data)) ++n;
    g_list_free(finestre);
    return n;
}

void cerca_elenco(GtkWidget* w, gpointer dati) {
    auto* trovato = static_cast<GtkTreeView**>(dati);
    if (*trovato != nullptr) return;
    if (GTK_IS_TREE_VIEW(w)) {
        *trovato = GTK_TREE_VIEW(w);
        return;
    }
    if (GTK_IS_CONTAINER(w)) gtk_container_forall(GTK_CONTAINER(w), cerca_elenco, dati);
}

// The names of the files the dialog lists, sorted: the list's model holds
// each row's GFile in one of its columns.
std::vector<std::string> voci_elencate(GtkWidget* dialogo) {
    std::vector<std::string> voci;
    GtkTreeView* elenco = nullptr;
    cerca_elenco(dialogo, &elenco);
    if (elenco == nullptr) return voci;
    GtkTreeModel* modello = gtk_tree_view_get_model(elenco);
    if (modello == nullptr) return voci;
    int colonna = -1;
    for (int c = 0; c < gtk_tree_model_get_n_columns(modello) && colonna < 0; ++c)
        if (g_type_is_a(gtk_tree_model_get_column_type(modello, c), G_TYPE_FILE)) colonna = c;
    if (colonna < 0) return voci;
    GtkTreeIter riga;
    for (gboolean c = gtk_tree_model_get_iter_first(modello, &riga); c; c = gtk_tree_model_iter_next(modello, &riga)) {
        GFile* file = nullptr;
        gtk_tree_model_get(modello, &riga, colonna, &file, -1);
        if (file == nullptr) continue;
        if (char* nome = g_file_get_basename(file)) {
            voci.emplace_back(nome);
            g_free(nome);
        }
        g_object_unref(file);
    }
    std::sort(voci.begin(), voci.end());
    return voci;
}

std::string testo_e_libera(gchar* testo) {
    std::string s = testo != nullptr ? testo : "";
    g_free(testo);
    return s;
}

// The window's name as the X server holds it (_NET_WM_NAME, UTF-8).
std::string nome_finestra_x(Window finestra) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return {};
    std::string nome;
    Atom tipo = None;
    int formato = 0;
    unsigned long n = 0, restanti = 0;
    unsigned char* valore = nullptr;
    if (XGetWindowProperty(d, finestra, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &tipo, &formato, &n, &restanti,
                           &valore) == Success &&
        valore != nullptr) {
        nome.assign(reinterpret_cast<char*>(valore), n);
    }
    if (valore != nullptr) XFree(valore);
    XCloseDisplay(d);
    return nome;
}

// Gives the window the keyboard focus and presses and releases Escape.
bool premi_esc(Window finestra) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    int evento = 0, errore = 0, maggiore = 0, minore = 0;
    const bool xtest = XTestQueryExtension(d, &evento, &errore, &maggiore, &minore) != False;
    if (xtest) {
        XSetInputFocus(d, finestra, RevertToParent, CurrentTime);
        const KeyCode esc = XKeysymToKeycode(d, XK_Escape);
        XTestFakeKeyEvent(d, esc, True, CurrentTime);
        XTestFakeKeyEvent(d, esc, False, CurrentTime);
        XSync(d, False);
    }
    XCloseDisplay(d);
    return xtest;
}

// The whole screen into a PNG file; the exit status of `import`.
int fotografa(const std::string& destinazione) {
    std::vector<std::string> argomenti{"import", "-window", "root", destinazione};
    std::vector<char*> argv;
    for (std::string& a : argomenti) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t figlio = 0;
    if (posix_spawnp(&figlio, "import", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int stato = 0;
    if (waitpid(figlio, &stato, 0) != figlio) return -1;
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}

// Runs on the dialog's own loop: looks every 20 ms until the dialog lists the
// expected number of entries, then waits for one painted frame, photographs
// the screen and presses Escape.
class Osservatore {
public:
    Osservatore(std::size_t voci_attese, std::string foto)
        : voci_attese_(voci_attese), foto_(std::move(foto)) {
        sorgente_ = g_timeout_add(20, &Osservatore::passo, this);
    }
    ~Osservatore() {
        if (sorgente_ != 0) g_source_remove(sorgente_);
        stacca_orologio();
    }
    Osservatore(const Osservatore&) = delete;
    Osservatore& operator=(const Osservatore&) = delete;

    const Osservazione& visto() const { return visto_; }

private:
    static gboolean passo(gpointer dati) {
        auto* io = static_cast<Osservatore*>(dati);
        if (io->guarda()) return G_SOURCE_CONTINUE;
        io->sorgente_ = 0;
        return G_SOURCE_REMOVE;
    }

    static void dipinto(GdkFrameClock*, gpointer dati) { ++static_cast<Osservatore*>(dati)->dipinti_; }

    void stacca_orologio() {
        if (orologio_ == nullptr) return;
        g_signal_handler_disconnect(orologio_, gestore_dipinto_);
        g_object_unref(orologio_);
        orologio_ = nullptr;
    }

    // False once the work is done.
    bool guarda() {
        GtkFileChooserDialog* dialogo = dialogo_mostrato();
        if (dialogo == nullptr) return true;
        GtkWidget* w = GTK_WIDGET(dialogo);
        GdkWindow* finestra = gtk_widget_get_window(w);
        if (finestra == nullptr || !GDK_IS_X11_WINDOW(finestra)) return true;

        if (!visto_.pronto) {
            visto_.voci_ultime = voci_elencate(w);
            if (visto_.voci_ultime.size() < voci_attese_) return true;
            GtkFileChooser* scelta = GTK_FILE_CHOOSER(dialogo);
            visto_.pronto = true;
            visto_.voci = visto_.voci_ultime;
            visto_.titolo = gtk_window_get_title(GTK_WINDOW(dialogo)) ? gtk_window_get_title(GTK_WINDOW(dialogo)) : "";
            visto_.titolo_x = nome_finestra_x(gdk_x11_window_get_xid(finestra));
            visto_.cartella = testo_e_libera(gtk_file_chooser_get_current_folder(scelta));
            if (GtkFileFilter* f = gtk_file_chooser_get_filter(scelta))
                visto_.filtro = gtk_file_filter_get_name(f) ? gtk_file_filter_get_name(f) : "";
            if (gtk_file_chooser_get_action(scelta) == GTK_FILE_CHOOSER_ACTION_SAVE)
                visto_.nome = testo_e_libera(gtk_file_chooser_get_current_name(scelta));
            visto_.conferma_sovrascrittura = gtk_file_chooser_get_do_overwrite_confirmation(scelta) != FALSE;

            // The list is filled; the screenshot waits for the frame that shows it.
            orologio_ = GDK_FRAME_CLOCK(g_object_ref(gdk_window_get_frame_clock(finestra)));
            gestore_dipinto_ = g_signal_connect(orologio_, "after-paint", G_CALLBACK(dipinto), this);
            gtk_widget_queue_draw(w);
            return true;
        }
        if (dipinti_ == 0) return true;
        stacca_orologio();
        gdk_display_sync(gtk_widget_get_display(w));
        visto_.esito_foto = fotografa(foto_);
        visto_.esc_premuto = premi_esc(gdk_x11_window_get_xid(finestra));
        return false;
    }

    std::size_t voci_attese_;
    std::string foto_;
    guint sorgente_ = 0;
    GdkFrameClock* orologio_ = nullptr;
    gulong gestore_dipinto_ = 0;
    int dipinti_ = 0;
    Osservazione visto_;
};

// Cancels every open dialog when the one under test is not closed within a
// generous limit, and ends the process when even that does not help.
class Sentinella {
public:
    Sentinella() : filo_([this] { veglia(); }) {}
    ~Sentinella() {
        {
            std::lock_guard<std::mutex> l(m_);
            finito_ = true;
        }
        cv_.notify_all();
        filo_.join();
        g_source_remove_by_user_data(this);  // a cancel not yet run
    }
    Sentinella(const Sentinella&) = delete;
    Sentinella& operator=(const Sentinella&) = delete;

    bool scattata() const { return scattata_; }

private:
    static gboolean annulla(gpointer) {
        GList* finestre = gtk_window_list_toplevels();
        for (GList* f = finestre; f != nullptr; f = f->next)
            if (GTK_IS_DIALOG(f->data)) gtk_dialog_response(GTK_DIALOG(f->data), GTK_RESPONSE_CANCEL);
        g_list_free(finestre);
        return G_SOURCE_REMOVE;
    }

    void veglia() {
        std::unique_lock<std::mutex> l(m_);
        if (cv_.wait_for(l, 60s, [this] { return finito_; })) return;
        scattata_ = true;
        g_idle_add(&Sentinella::annulla, this);
        if (cv_.wait_for(l, 60s, [this] { return finito_; })) return;
        std::fputs("The file dialog did not close even when cancelled.\n", stderr);
        std::_Exit(1);
    }

    std::mutex m_;
    std::condition_variable cv_;
    bool finito_ = false;
    std::atomic<bool> scattata_{false};
    std::thread filo_;
};

using Funzione = std::optional<std::string> (*)(const OpzioniDialogo&);

struct CasoDialogo {
    const char* tipo;  // names the screenshot
    Funzione funzione;
    std::string titolo;
    std::vector<FiltroFile> filtri;
    std::optional<std::string> nome_proposto;
    std::vector<std::string> voci_attese;  // sorted
};

void PrintTo(const CasoDialogo& caso, std::ostream* os) { *os << caso.tipo; }

const FiltroFile kArchivio{"Archivio lavori (JSON)", {"json"}};
const FiltroFile kImmagini{"Immagini", {"jpg", "jpeg", "png", "webp", "bmp", "gif"}};

// A display of the test's own: an Xvfb server, so that windows of tests run
// at the same time cannot cover the dialog or take its Escape, and a window
// manager on it, so that the dialogs have title bars showing their names.
// When Xvfb cannot be started, the display the test was given is used as it
// is; without a window manager the titles are still read from the server.
class SchermoDiProva {
public:
    SchermoDiProva() {
        avvia_server();
        if (!schermo_.empty()) ::setenv("DISPLAY", schermo_.c_str(), 1);
        avvia_gestore_finestre();
    }
    ~SchermoDiProva() {
        ferma(gestore_);
        ferma(server_);
    }
    SchermoDiProva(const SchermoDiProva&) = delete;
    SchermoDiProva& operator=(const SchermoDiProva&) = delete;

private:
    static pid_t avvia(std::vector<std::string> argomenti, int descrittore_da_passare = -1) {
        std::vector<char*> argv;
        for (std::string& a : argomenti) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t azioni;
        posix_spawn_file_actions_init(&azioni);
        posix_spawn_file_actions_addopen(&azioni, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&azioni, 2, "/dev/null", O_WRONLY, 0);
        if (descrittore_da_passare >= 0) posix_spawn_file_actions_adddup2(&azioni, descrittore_da_passare, 3);
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], &azioni, nullptr, argv.data(), environ) != 0) pid = 0;
        posix_spawn_file_actions_destroy(&azioni);
        return pid;
    }

    static void ferma(pid_t pid) {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        int stato = 0;
        ::waitpid(pid, &stato, 0);
    }

    // Xvfb picks a free display number and writes it on the descriptor it is given.
    void avvia_server() {
        int tubo[2];
        if (::pipe2(tubo, O_CLOEXEC) != 0) return;
        server_ = avvia({"Xvfb", "-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"}, tubo[1]);
        ::close(tubo[1]);
        std::string numero;
        pollfd attesa{tubo[0], POLLIN, 0};
        char c = 0;
        while (server_ > 0 && ::poll(&attesa, 1, 30000) == 1 && ::read(tubo[0], &c, 1) == 1 && c != '\n')
            numero += c;
        ::close(tubo[0]);
        if (c == '\n' && !numero.empty()) {
            schermo_ = ":" + numero;
        } else {
            ferma(server_);
            server_ = 0;
        }
    }

    static bool ha_gestore(Display* d) {
        Atom tipo = None;
        int formato = 0;
        unsigned long n = 0, restanti = 0;
        unsigned char* valore = nullptr;
        const bool c = XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False),
                                          0, 1, False, XA_WINDOW, &tipo, &formato, &n, &restanti,
                                          &valore) == Success &&
                       n == 1;
        if (valore != nullptr) XFree(valore);
        return c;
    }

    // Starts openbox when the display has no window manager, and waits until
    // it announces itself on the root window.
    void avvia_gestore_finestre() {
        Display* d = XOpenDisplay(nullptr);
        if (d == nullptr) return;
        XSelectInput(d, DefaultRootWindow(d), PropertyChangeMask);
        XSync(d, False);
        if (!ha_gestore(d)) gestore_ = avvia({"openbox", "--sm-disable"});
        pollfd attesa{ConnectionNumber(d), POLLIN, 0};
        while (gestore_ > 0 && !ha_gestore(d)) {
            if (XPending(d) == 0 && ::poll(&attesa, 1, 30000) != 1) break;
            while (XPending(d) > 0) {
                XEvent evento;
                XNextEvent(d, &evento);
            }
        }
        XCloseDisplay(d);
    }

    pid_t server_ = 0;
    pid_t gestore_ = 0;
    std::string schermo_;
};

class DialogoSulloSchermo : public ::testing::TestWithParam<CasoDialogo> {
protected:
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0') return;
        // GTK starts once per process, inside the first dialog: all this must
        // be in place before. The test's own configuration folder keeps the
        // user's GTK and window manager settings out. A locale in the
        // environment shows whether starting GTK changed the C locale.
        std::string modello = (fs::temp_directory_path() / "carvesta-gtk-XXXXXX").string();
        ASSERT_NE(::mkdtemp(modello.data()), nullptr);
        configurazione_ = new fs::path(modello);
        ::setenv("XDG_CONFIG_HOME", modello.c_str(), 1);
        ::setenv("GDK_BACKEND", "x11", 1);
        ::setenv("NO_AT_BRIDGE", "1", 1);
        ::setenv("GSETTINGS_BACKEND", "memory", 1);
        ::setenv("LC_ALL", "C.UTF-8", 1);
        schermo_ = new SchermoDiProva;
    }
    static void TearDownTestSuite() {
        delete schermo_;
        schermo_ = nullptr;
        if (configurazione_ == nullptr) return;
        std::error_code e;
        fs::remove_all(*configurazione_, e);
        delete configurazione_;
        configurazione_ = nullptr;
    }

    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0')
            GTEST_SKIP() << "no display: the dialogs need X (./test starts Xvfb)";
        temporanea_.emplace("carvesta-dialoghi");
        cartella_ = fs::canonical(temporanea_->percorso());
        for (const char* nome : {"lavori.json", "ALTRO.JSON", "foto.jpg", "Pianta.PNG", "note.txt"})
            std::ofstream(cartella_ / nome) << "{}";
        fs::create_directory(cartella_ / "cantieri");
    }
    static inline fs::path* configurazione_ = nullptr;
    static inline SchermoDiProva* schermo_ = nullptr;
    std::optional<prova::CartellaTemporanea> temporanea_;  // none when the test is skipped
    fs::path cartella_;
};

TEST_P(DialogoSulloSchermo, MostraLeOpzioniESiChiudeConEsc) {
    const CasoDialogo& caso = GetParam();
    const OpzioniDialogo opzioni{caso.titolo, caso.filtri, cartella_.string(), caso.nome_proposto};
    const std::string foto = std::string(CARVESTA_CARTELLA_FOTO) + "/dialogo_" + caso.tipo + ".png";
    std::error_code e;
    fs::remove(foto, e);

    std::optional<std::string> scelto;
    Osservazione visto;
    bool scattata = false;
    {
        Sentinella sentinella;
        Osservatore osservatore(caso.voci_attese.size(), foto);
        scelto = caso.funzione(opzioni);
        visto = osservatore.visto();
        scattata = sentinella.scattata();
    }

    EXPECT_TRUE(visto.pronto) << "the dialog never listed what was expected; last listed: "
                              << ::testing::PrintToString(visto.voci_ultime);
    EXPECT_FALSE(scattata && visto.pronto) << "Escape did not close the dialog";
    EXPECT_EQ(scelto, std::nullopt);
    EXPECT_EQ(dialoghi_aperti(), 0) << "the dialog outlived the call";
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C") << "starting GTK changed the C locale";

    if (!visto.pronto) return;
    EXPECT_EQ(visto.titolo, caso.titolo);
    EXPECT_EQ(visto.titolo_x, caso.titolo);
    EXPECT_EQ(visto.cartella, cartella_.string());
    EXPECT_EQ(visto.filtro, caso.filtri.empty() ? std::string() : caso.filtri.front().nome);
    EXPECT_EQ(visto.voci, caso.voci_attese);
    EXPECT_EQ(visto.nome, caso.nome_proposto.value_or(""));
    EXPECT_EQ(visto.conferma_sovrascrittura, caso.nome_proposto.has_value());
    EXPECT_TRUE(visto.esc_premuto);
    EXPECT_EQ(visto.esito_foto, 0);
    EXPECT_GT(fs::file_size(foto, e), 0u) << foto;
}

INSTANTIATE_TEST_SUITE_P(
    Tabella, DialogoSulloSchermo,
    ::testing::Values(
        // Folders are listed whatever the filter; upper-case extensions are taken.
        CasoDialogo{"apri", &scegli_file_da_aprire, "Apri un archivio di lavori", {kArchivio}, std::nullopt,
                    {"ALTRO.JSON", "cantieri", "lavori.json"}},
        CasoDialogo{"immagine", &scegli_file_da_aprire, "Immagine di anteprima", {kImmagini}, std::nullopt,
                    {"Pianta.PNG", "cantieri", "foto.jpg"}},
        CasoDialogo{"salva", &scegli_file_da_salvare, "Dove salvare il nuovo archivio di lavori", {kArchivio},
                    "Nuovo archivio.json", {"ALTRO.JSON", "cantieri", "lavori.json"}},
        // A folder picker also lists the files, greyed out.
        CasoDialogo{"cartella", &scegli_cartella, "Scegli la cartella del lavoro", {}, std::nullopt,
                    {"ALTRO.JSON", "Pianta.PNG", "cantieri", "foto.jpg", "lavori.json", "note.txt"}}),
    [](const auto& info) { return std::string(info.param.tipo); });

}  // namespace
}  // namespace carvesta::piattaforma
