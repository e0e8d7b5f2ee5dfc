// Decoding one 256 by 256 tile, as the download thread does for each tile
// that arrives: a JPEG like the swisstopo layers' and a PNG like
// OpenStreetMap's.
#include <benchmark/benchmark.h>

#include <string>

#include "map/decodifica_tile.hpp"
#include "map/immagini_prova.hpp"

namespace {

void decodifica(benchmark::State& stato, const std::string& dati) {
    for (auto _ : stato) {
        auto r = carvesta::decodifica_tile(dati);
        if (!r) stato.SkipWithError("the tile did not decode");
        benchmark::DoNotOptimize(r);
    }
    stato.SetBytesProcessed(static_cast<int64_t>(stato.iterations() * dati.size()));
    stato.counters["byte_tile"] = static_cast<double>(dati.size());
}

void BM_decodifica_jpeg(benchmark::State& stato) {
    static const std::string dati = carvesta::prova::codifica_jpeg(carvesta::prova::immagine_prova(256, 256), 85);
    decodifica(stato, dati);
}

void BM_decodifica_png(benchmark::State& stato) {
    static const std::string dati = carvesta::prova::codifica_png(carvesta::prova::immagine_prova(256, 256));
    decodifica(stato, dati);
}

BENCHMARK(BM_decodifica_jpeg)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_decodifica_png)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
