// Filling a whole 1280 by 820 view from the tile disk cache: from the frame
// that first asks for the tiles to the frame in which the last one has its
// texture, through the layer's thread (store read, decoding) and the two
// queues, frames following each other at once. The textures are stand-ins:
// the upload to the graphics card is not in the figure.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "map/deposito_cache.hpp"
#include "map/immagini_prova.hpp"
#include "map/livello_tile.hpp"

namespace {

using namespace carvesta;

class TextureFinta : public Texture {
public:
    std::uintptr_t maniglia() const override { return 1; }
    std::uint32_t larghezza() const override { return 256; }
    std::uint32_t altezza() const override { return 256; }
};

struct Cartella {
    std::string percorso;
    Cartella() {
        std::string modello = (std::filesystem::temp_directory_path() / "bench_livello_tile-XXXXXX").string();
        if (::mkdtemp(modello.data())) percorso = modello;
    }
    ~Cartella() {
        std::error_code e;
        if (!percorso.empty()) std::filesystem::remove_all(percorso, e);
    }
};

void riempi_vista(benchmark::State& stato, Sfondo sfondo, const std::string& tile) {
    const Cartella cartella;
    // Nothing listens there: every tile must come from the store.
    const DescrizioneLivello livello =
        descrizioni_livelli({"https://127.0.0.1:9", "https://127.0.0.1:9"})[static_cast<std::size_t>(sfondo)];
    const Proiezione vista{{46.3, 8.88}, 15.0, {0, 0}, 1280, 820};
    std::vector<ChiaveTile> chiavi;
    for (const auto& t : tile_visibili(vista, livello.zoom_max)) chiavi.push_back(t.chiave);
    // Fetched before the clock starts, so the thread is up as it is in the
    // program when the view fills.
    const std::vector<ChiaveTile> avvio{{0, 0, 0}};

    const cache_http::DepositoCache deposito(cartella.percorso);
    const auto adesso = cache_http::adesso_di_sistema();
    std::vector<ChiaveTile> da_salvare = chiavi;
    da_salvare.insert(da_salvare.end(), avvio.begin(), avvio.end());
    for (const auto& c : da_salvare) {
        const std::string url = *url_tile(livello, c);
        const cache_http::VoceCache voce{
            url, 200, {{"Date", cache_http::scrivi_data_http(adesso)}, {"Cache-Control", "max-age=86400"}},
            tile, adesso, adesso, {}};
        if (!deposito.scrivi(voce)) {
            stato.SkipWithError("the store could not be written");
            return;
        }
    }
    const FabbricaTexture fabbrica = [](const std::string&, const ImmagineColore&, const OpzioniTexture&) {
        return std::make_unique<TextureFinta>();
    };
    OpzioniLivello opzioni;
    opzioni.download = {cartella.percorso, "CarvestaLavori/1.4.0", DOWNLOAD_PARALLELI};
    const auto compiti = std::make_shared<Compiti>();
    std::size_t fotogrammi = 0;

    // Frames one after the other until every tile has its texture; false
    // when one failed.
    auto riempi = [&](LivelloTile& l, const std::vector<ChiaveTile>& tile) {
        for (std::size_t pronte = 0; pronte < tile.size(); ++fotogrammi) {
            l.ricevi(fabbrica);
            pronte = 0;
            for (const auto& c : tile)
                if (auto t = l.texture(c); t && t->texture) ++pronte;
            l.richiedi(tile);
            if (l.fallite().size() > 0) return false;
        }
        return true;
    };

    for (auto _ : stato) {
        stato.PauseTiming();
        auto l = std::make_unique<LivelloTile>(livello, opzioni, nullptr, compiti);
        const bool pronto = riempi(*l, avvio);
        fotogrammi = 0;
        stato.ResumeTiming();
        if (!pronto || !riempi(*l, chiavi)) {
            stato.SkipWithError("a tile did not come from the store");
            break;
        }
        stato.PauseTiming();
        l.reset();
        stato.ResumeTiming();
    }
    stato.counters["tile"] = static_cast<double>(chiavi.size());
    stato.counters["fotogrammi_ultima"] = static_cast<double>(fotogrammi);
}

void BM_vista_dalla_cache_jpeg(benchmark::State& stato) {
    riempi_vista(stato, Sfondo::SwisstopoFoto, prova::codifica_jpeg(prova::immagine_prova(256, 256), 85));
}

void BM_vista_dalla_cache_png(benchmark::State& stato) {
    riempi_vista(stato, Sfondo::OpenStreetMap, prova::codifica_png(prova::immagine_prova(256, 256)));
}

BENCHMARK(BM_vista_dalla_cache_jpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_vista_dalla_cache_png)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
