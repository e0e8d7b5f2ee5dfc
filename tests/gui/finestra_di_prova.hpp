#pragma once
// The real program, or the UI kit alone, in a real window for the window
// tests: a user of its own in a fresh folder, frames driven with a scripted
// pointer and keys, and captured frames with the pixel helpers that read
// them. Each capture is saved as a PNG beside the test's executable.
//
//   TEST_F(Finestra, ...) {
//       prepara_archivio({...});
//       avvia();
//       clic(ImVec2(...));
//       const Schermata s = cattura("scena");
//   }

#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <stb/stb_image_write.h>

#include "app/interfaccia/finestra_programma.hpp"
#include "app/interfaccia/runner.hpp"
#include "model/archivio.hpp"
#include "model/impostazioni.hpp"
#include "ui/cornici.hpp"
#include "ui/glifi.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"

namespace carvesta::interfaccia::prova {

namespace fs = std::filesystem;

struct Colore {
    int r, g, b;
};

// A captured frame, top row first.
struct Schermata {
    int larghezza = 0;
    int altezza = 0;
    std::vector<unsigned char> rgba;

    Colore pixel(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * larghezza + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

struct Rettangolo {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
    bool vuoto() const { return x1 < x0 || y1 < y0; }
    int larghezza() const { return x1 - x0 + 1; }
    int altezza() const { return y1 - y0 + 1; }
    ImVec2 centro() const { return ImVec2((x0 + x1) * 0.5f, (y0 + y1) * 0.5f); }
};

inline ::testing::AssertionResult colore_vicino(Colore c, Colore atteso, int tolleranza = 2) {
    if (std::abs(c.r - atteso.r) <= tolleranza && std::abs(c.g - atteso.g) <= tolleranza &&
        std::abs(c.b - atteso.b) <= tolleranza)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << c.r << "," << c.g << "," << c.b << ") instead of (" << atteso.r
                                         << "," << atteso.g << "," << atteso.b << ")";
}

// A colour seen through the backdrop `volte` times (black at alpha 100).
inline Colore attenuato(Colore c, int volte = 1) {
    double f = 1.0;
    for (int i = 0; i < volte; ++i) f *= (255.0 - 100.0) / 255.0;
    return {static_cast<int>(std::lround(c.r * f)), static_cast<int>(std::lround(c.g * f)),
            static_cast<int>(std::lround(c.b * f))};
}

constexpr Colore BIANCO{255, 255, 255};
constexpr Colore GRIGIO_BORDO{181, 181, 181};
constexpr Colore FONDO_MAPPA{238, 238, 236};

// The pure white pixels: with dialogs open, only the one on top is not
// dimmed by a backdrop.
inline Rettangolo area_bianca(const Schermata& s) {
    Rettangolo r{s.larghezza, s.altezza, -1, -1};
    for (int y = 0; y < s.altezza; ++y)
        for (int x = 0; x < s.larghezza; ++x) {
            const Colore c = s.pixel(x, y);
            if (c.r == 255 && c.g == 255 && c.b == 255) {
                r.x0 = std::min(r.x0, x);
                r.y0 = std::min(r.y0, y);
                r.x1 = std::max(r.x1, x);
                r.y1 = std::max(r.y1, y);
            }
        }
    return r;
}

// A connected area of pixels for which `dentro` holds, with how many of
// its pixels do.
struct Regione {
    Rettangolo r;
    long pixel = 0;
    bool piena() const { return pixel >= 0.5 * r.larghezza() * r.altezza(); }
};

// The connected areas inside `dove` whose pixels `dentro(colore)` accepts,
// top to bottom as they are met.
template <class Predicato>
std::vector<Regione> regioni(const Schermata& s, const Rettangolo& dove, Predicato dentro) {
    const auto accetta = [&](int x, int y) { return dentro(s.pixel(x, y)); };
    std::vector<char> visto(static_cast<std::size_t>(s.larghezza) * s.altezza, 0);
    std::vector<Regione> trovate;
    for (int y = dove.y0; y <= dove.y1; ++y)
        for (int x = dove.x0; x <= dove.x1; ++x) {
            if (visto[y * s.larghezza + x] || !accetta(x, y)) continue;
            Regione g{{x, y, x, y}, 0};
            std::vector<std::pair<int, int>> pila{{x, y}};
            visto[y * s.larghezza + x] = 1;
            while (!pila.empty()) {
                auto [px, py] = pila.back();
                pila.pop_back();
                ++g.pixel;
                g.r.x0 = std::min(g.r.x0, px);
                g.r.y0 = std::min(g.r.y0, py);
                g.r.x1 = std::max(g.r.x1, px);
                g.r.y1 = std::max(g.r.y1, py);
                const int vicini[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
                for (const auto& v : vicini) {
                    if (v[0] < dove.x0 || v[0] > dove.x1 || v[1] < dove.y0 || v[1] > dove.y1) continue;
                    char& segno = visto[v[1] * s.larghezza + v[0]];
                    if (segno || !accetta(v[0], v[1])) continue;
                    segno = 1;
                    pila.push_back({v[0], v[1]});
                }
            }
            trovate.push_back(g);
        }
    return trovate;
}

// The near-black filled rectangles inside `dove` (primary buttons), left to
// right: connected dark areas at least as big as a button.
inline std::vector<Rettangolo> pulsanti_scuri(const Schermata& s, const Rettangolo& dove, float scala) {
    std::vector<Rettangolo> trovati;
    for (const Regione& g : regioni(s, dove, [](Colore c) { return std::max({c.r, c.g, c.b}) <= 40; })) {
        const bool grande = g.r.larghezza() >= 24 * scala && g.r.altezza() >= 16 * scala;
        if (grande && g.piena()) trovati.push_back(g.r);
    }
    std::sort(trovati.begin(), trovati.end(), [](const Rettangolo& a, const Rettangolo& b) { return a.x0 < b.x0; });
    return trovati;
}

inline std::string leggi_file(const fs::path& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A window with the UI kit's widgets alone.
class AppVetrina final : public AppFinestra {
public:
    explicit AppVetrina(std::function<void()> corpo) : corpo_(std::move(corpo)) {}
    void fotogramma(const InputFotogramma&) override {
        ui::OpzioniPannello o;
        o.dimensione = ImGui::GetMainViewport()->Size;
        o.margine = ImVec2(40.0f, 40.0f);
        ui::Pannello pannello("##vetrina", o);
        corpo_();
    }
    void chiusura() override {}

private:
    std::function<void()> corpo_;
};

class Finestra : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display (./test starts Xvfb)";

        // A user of our own: settings, cache and home in a fresh folder,
        // before anything reads them.
        std::string modello = (fs::temp_directory_path() / "carvesta-finestra-XXXXXX").string();
        ASSERT_NE(::mkdtemp(modello.data()), nullptr);
        radice_ = modello;
        fs::create_directories(radice_ / "config");
        fs::create_directories(radice_ / "cache");
        ::setenv("HOME", radice_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (radice_ / "config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (radice_ / "cache").c_str(), 1);
    }

    void TearDown() override {
        vetrina_.reset();
        programma_.reset();
        runner_.reset();
        if (!radice_.empty()) fs::remove_all(radice_);
    }

    // Settings with a base folder (so the settings window stays closed) and
    // an archive holding `lavori`.
    void prepara_archivio(const std::vector<Lavoro>& lavori) {
        prepara_archivio_con(Archivio{categorie_predefinite(), lavori});
    }
    void prepara_archivio_con(const Archivio& archivio) {
        fs::create_directories(radice_ / "base");
        file_archivio_ = (radice_ / "base" / "lavori.json").string();
        ASSERT_TRUE(salva_archivio(file_archivio_, archivio).ok());
        Impostazioni imp = impostazioni_predefinite();
        imp.file_dati = file_archivio_;
        imp.archivio_base = (radice_ / "base").string();
        imp.archivi = {VoceArchivio{"Lavori", file_archivio_, imp.archivio_base}};
        ASSERT_TRUE(salva_impostazioni(imp).ok());
    }

    void avvia(const ConfigurazioneProgramma& configurazione = {}) {
        runner_ = std::make_unique<Runner>(opzioni_programma());
        ASSERT_TRUE(runner_->apri()) << "no window on " << std::getenv("DISPLAY");
        programma_ = crea_programma(*runner_, configurazione);
        ASSERT_NE(programma_, nullptr);
        in_prova_ = programma_.get();
        ritocca_input();
    }

    // The UI kit alone in the window: `corpo` inside a white panel over the
    // whole window, with the program's fonts and style.
    void avvia_vetrina(std::function<void()> corpo) {
        runner_ = std::make_unique<Runner>(opzioni_programma());
        ASSERT_TRUE(runner_->apri()) << "no window on " << std::getenv("DISPLAY");
        ui::prepara_caratteri(runner_->scala());
        stile::imposta_tema_chiaro(ImGui::GetStyle(), runner_->scala());
        vetrina_ = std::make_unique<AppVetrina>(std::move(corpo));
        in_prova_ = vetrina_.get();
        ritocca_input();
    }

    void ritocca_input() {
        runner_->imposta_ritocco_input([this](ImGuiIO& io) {
            if (puntatore_) io.MousePos = *puntatore_;
            io.MouseDown[0] = premuto_;
            io.MouseDown[1] = premuto_destro_;
            io.MouseWheel += rotella_;
            rotella_ = 0.0f;
        });
        scala_ = runner_->scala();
        fotogrammi(3);
    }

    App& app() { return programma_->app(); }

    // The window's inner size in points; frames follow until ImGui has it.
    void ridimensiona(int larghezza, int altezza) {
        glfwSetWindowSize(runner_->finestra(), static_cast<int>(std::lround(larghezza * scala_)),
                          static_cast<int>(std::lround(altezza * scala_)));
        runner_->esegui_finche(
            *in_prova_,
            [&] { return std::lround(ImGui::GetIO().DisplaySize.x) == std::lround(larghezza * scala_); }, 100);
        fotogrammi(3);
    }

    void fotogrammi(int quanti) { ASSERT_TRUE(runner_->esegui_fotogrammi(*in_prova_, quanti)); }

    // A primary click at `punto`, frame by frame as a hand would: move,
    // press, release.
    void clic(ImVec2 punto) { clic_con(punto, premuto_); }

    // The same with the secondary button.
    void clic_destro(ImVec2 punto) { clic_con(punto, premuto_destro_); }
    void clic_con(ImVec2 punto, bool& tasto) {
        puntatore_ = punto;
        tasto = false;
        fotogrammi(2);
        tasto = true;
        fotogrammi(1);
        tasto = false;
        fotogrammi(2);
    }

    // Characters typed, through the same path as GLFW's character callback.
    void digita(std::u32string_view testo) {
        for (char32_t c : testo) ui::inoltra_carattere(static_cast<unsigned int>(c));
        fotogrammi(2);
    }

    void premi(int tasto) {
        runner_->simula_tasto(tasto, true);
        fotogrammi(1);
        runner_->simula_tasto(tasto, false);
        fotogrammi(2);
    }

    // Draws one frame more (the atlas may still lack a character in the
    // first), keeps its pixels and saves them as `nome`.png.
    Schermata cattura(const std::string& nome) {
        fotogrammi(2);
        Schermata s;
        const bool disegnato = runner_->esegui_fotogrammi(*in_prova_, 1, [&](Runner& r, int) {
            s.rgba = r.leggi_pixel(s.larghezza, s.altezza);
        });
        EXPECT_TRUE(disegnato);
        EXPECT_GT(s.larghezza, 0);
        const std::string file = std::string(CARTELLA_SCHERMATE) + "/" + nome + ".png";
        EXPECT_NE(stbi_write_png(file.c_str(), s.larghezza, s.altezza, 4, s.rgba.data(), s.larghezza * 4), 0)
            << file;
        return s;
    }

    ImGuiWindow* finestra_imgui(const char* nome) { return ImGui::FindWindowByName(nome); }

    fs::path radice_;
    std::string file_archivio_;
    std::unique_ptr<Runner> runner_;
    std::unique_ptr<FinestraProgramma> programma_;
    std::unique_ptr<AppVetrina> vetrina_;
    AppFinestra* in_prova_ = nullptr;
    std::optional<ImVec2> puntatore_;
    bool premuto_ = false;
    bool premuto_destro_ = false;
    float rotella_ = 0.0f;  // wheel steps for the next frame
    float scala_ = 1.0f;
};

}  // namespace carvesta::interfaccia::prova
