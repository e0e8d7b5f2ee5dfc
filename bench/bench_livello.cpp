// The jobs layer's cost per frame in a headless ImGui context (no GL): many
// pins in view without labels, many labels at zoom 12, and a large archive
// of which a thousand jobs are in view.

#include <benchmark/benchmark.h>

#include <cfloat>
#include <random>
#include <vector>

#include <imgui.h>

#include "map/ui/livello_lavori.hpp"
#include "map/ui/widget_mappa.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"

namespace {

using namespace carvesta;

struct Scena {
    Archivio archivio;
    MemoriaMappa memoria;
    bool etichette = false;
};

// `quanti` jobs, `in_vista` of them spread over the 1280 × 820 view around
// the centre at `zoom`, the rest far away.
Scena scena(std::size_t quanti, std::size_t in_vista, double zoom, bool etichette) {
    Scena s;
    s.archivio.categorie = {Categoria{1, "Cantieri", {207, 46, 46}, "C"}, Categoria{2, "Rilievi", {0, 90, 200}, ""}};
    std::mt19937 caso(7);
    // About 0.05° of longitude per 256 px at zoom 12.
    const double ampiezza = 360.0 / std::pow(2.0, zoom) * 1280.0 / 256.0 * 0.45;
    std::uniform_real_distribution<double> vicino(-ampiezza, ampiezza);
    for (std::size_t i = 0; i < quanti; ++i) {
        Lavoro l;
        l.id = i + 1;
        l.nome = "Lavoro " + std::to_string(i + 1);
        l.categoria = 1 + i % 2;
        if (i < in_vista) {
            l.lat = 46.0 + vicino(caso) * 0.6;
            l.lon = 9.0 + vicino(caso);
        } else {
            l.lat = 30.0 + static_cast<double>(i % 100) * 0.1;
            l.lon = -40.0;
        }
        s.archivio.lavori.push_back(l);
    }
    s.memoria.centra(46.0, 9.0);
    s.memoria.zoom = zoom;
    s.etichette = etichette;
    return s;
}

void esegui(benchmark::State& stato, Scena s) {
    ImGuiContext* contesto = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0f, 820.0f);
    // As the OpenGL 3 backend does: draw lists past 65,536 vertices go on
    // with a vertex offset instead of overflowing 16-bit indices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    ui::prepara_caratteri(1.0f);
    unsigned char* pixel = nullptr;
    int l = 0, a = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixel, &l, &a);
    stile::imposta_tema_chiaro(ImGui::GetStyle(), 1.0f);
    StatoWidgetMappa widget;
    StatoLivelloLavori livello_stato;
    std::optional<std::pair<double, double>> punto;
    std::size_t vertici = 0;
    for (auto _ : stato) {
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("##mappa_bench", nullptr, ImGuiWindowFlags_NoDecoration);
        LivelloLavori livello;
        livello.punto_menu_mappa = &punto;
        for (const Lavoro& j : s.archivio.lavori) livello.lavori.push_back(&j);
        livello.archivio = &s.archivio;
        livello.mostra_etichette = s.etichette;
        livello.attribuzione = "© swisstopo";
        const FotogrammaMappa f = widget_mappa("##mappa", s.memoria, widget, nullptr, PosizioneGeo{46.3, 8.88});
        benchmark::DoNotOptimize(livello.disegna(f, livello_stato));
        vertici = static_cast<std::size_t>(ImGui::GetWindowDrawList()->VtxBuffer.Size);
        ImGui::End();
        ImGui::Render();
    }
    stato.counters["vertici"] = static_cast<double>(vertici);
    ImGui::DestroyContext(contesto);
}

// A tile source whose every tile is ready, as with a view full of tiles.
class TextureFinta final : public Texture {
public:
    std::uintptr_t maniglia() const override { return 1; }
    std::uint32_t larghezza() const override { return 256; }
    std::uint32_t altezza() const override { return 256; }
};

class FontePiena final : public FonteTile {
public:
    std::uint8_t zoom_massimo() const override { return 18; }
    std::vector<std::optional<TextureTile>> tile_del_fotogramma(const std::vector<TileDaDisegnare>& posti) override {
        std::vector<std::optional<TextureTile>> t;
        t.reserve(posti.size());
        for (const TileDaDisegnare& p : posti) t.push_back(TextureTile{&texture_, p.ritaglio});
        return t;
    }

private:
    TextureFinta texture_;
};

// The widget alone, a 1280 × 820 view full of tiles at a fractional zoom.
void BM_widget_vista_piena(benchmark::State& stato) {
    ImGuiContext* contesto = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0f, 820.0f);
    io.MousePos = ImVec2(640.0f, 400.0f);
    unsigned char* pixel = nullptr;
    int l = 0, a = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixel, &l, &a);
    MemoriaMappa memoria;
    memoria.centra(46.0, 9.0);
    memoria.zoom = 12.6;
    StatoWidgetMappa widget;
    FontePiena fonte;
    for (auto _ : stato) {
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("##widget_bench", nullptr, ImGuiWindowFlags_NoDecoration);
        benchmark::DoNotOptimize(widget_mappa("##mappa", memoria, widget, &fonte, PosizioneGeo{46.3, 8.88}));
        ImGui::End();
        ImGui::Render();
    }
    ImGui::DestroyContext(contesto);
}
BENCHMARK(BM_widget_vista_piena)->Unit(benchmark::kMicrosecond);

void BM_diecimila_in_vista(benchmark::State& s) { esegui(s, scena(10'000, 10'000, 12.0, false)); }
void BM_duemila_etichette(benchmark::State& s) { esegui(s, scena(2'000, 2'000, 12.0, true)); }
void BM_centomila_mille_in_vista(benchmark::State& s) { esegui(s, scena(100'000, 1'000, 12.0, false)); }

BENCHMARK(BM_diecimila_in_vista)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_duemila_etichette)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_centomila_mille_in_vista)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
