// One frame of the side panel with 10,000 jobs in the archive and the job
// list scrolled to its middle, laid out and rendered by a headless ImGui
// context (no window, no OpenGL): the panel's own cost per frame.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <string>
#include <string_view>

#include <imgui.h>
#include <imgui_internal.h>

#include "app/interfaccia/elenco_lavori.hpp"
#include "app/interfaccia/pannelli.hpp"
#include "model/archivio.hpp"
#include "ui/cornici.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"

namespace {

using namespace carvesta;

constexpr int NUMERO_LAVORI = 10'000;

Archivio archivio_generato() {
    Archivio a;
    a.categorie = categorie_predefinite();
    const char* nomi[] = {"Casa Bernasconi", "Scuola elementare", "Palestra comunale", "Città dei mestieri",
                          "Capannone Est", "Ufficio postale", "Stazione di pompaggio", "Asilo nido"};
    for (int i = 0; i < NUMERO_LAVORI; ++i) {
        Lavoro l;
        l.id = static_cast<std::uint64_t>(i + 1);
        l.numero = std::to_string(20000 + (i * 7919) % NUMERO_LAVORI);
        l.nome = std::string(nomi[i % 8]) + " " + std::to_string(i);
        if (i % 3 == 0) l.cliente = "Società Immobiliare Ticino SA";
        l.categoria = static_cast<std::uint64_t>(i % 3 + 1);
        a.lavori.push_back(l);
    }
    return a;
}

// The side panel as the program window frames it: 290 wide at the right,
// margins 30 and its body 14 short of the bottom.
void fotogramma(App& app) {
    ImGui::NewFrame();
    ui::OpzioniPannello o;
    o.posizione = ImVec2(990.0f, 46.0f);
    o.dimensione = ImVec2(290.0f, 774.0f);
    o.margine = ImVec2(30.0f, 0.0f);
    {
        ui::Pannello pannello("##pannello_laterale", o);
        ImGui::BeginChild("##corpo_laterale", ImVec2(0.0f, -14.0f), false);
        CodaAzioni coda;
        interfaccia::pannello_laterale(coda, app);
        ImGui::EndChild();
    }
    ImGui::Render();
}

ImGuiWindow* elenco() {
    for (ImGuiWindow* f : GImGui->Windows)
        if (std::string_view(f->Name).find("##elenco_lavori") != std::string_view::npos) return f;
    return nullptr;
}

void BM_PannelloLaterale(benchmark::State& stato) {
    ImGuiContext* contesto = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0f, 820.0f);
    io.DeltaTime = 1.0f / 60.0f;
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    ui::prepara_caratteri(1.0f);
    stile::imposta_tema_chiaro(ImGui::GetStyle(), 1.0f);

    App app;
    app.archivio = archivio_generato();
    app.selezionato = NUMERO_LAVORI / 2;
    for (int i = 0; i < 3; ++i) fotogramma(app);
    ImGuiWindow* lista = elenco();
    if (!lista) {
        stato.SkipWithError("no job list");
        ImGui::DestroyContext(contesto);
        return;
    }
    ImGui::SetScrollY(lista, lista->ScrollMax.y * 0.5f);
    fotogramma(app);

    for (auto _ : stato) fotogramma(app);
    stato.counters["scorrimento"] = lista->Scroll.y;
    ImGui::DestroyContext(contesto);
}
BENCHMARK(BM_PannelloLaterale)->Unit(benchmark::kMillisecond);

// Of that frame: the visible jobs in display order alone.
void BM_LavoriVisibili(benchmark::State& stato) {
    App app;
    app.archivio = archivio_generato();
    for (auto _ : stato) benchmark::DoNotOptimize(interfaccia::lavori_visibili(app));
}
BENCHMARK(BM_LavoriVisibili)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
