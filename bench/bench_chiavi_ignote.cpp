// Loading a hostile archive: one object with many distinct keys the reader
// does not know. The cost should grow with the number of keys, not with its
// square (compare the two sizes: a ratio near 10, not 100).
#include <benchmark/benchmark.h>

#include <string>

#include "model/archivio.hpp"

namespace {

// {"categorie": [], "k0": 0, "k1": 0, ..., "lavori": []}
std::string archivio_con_chiavi_ignote(int chiavi) {
    std::string testo = "{\"categorie\": []";
    for (int i = 0; i < chiavi; ++i) testo += ",\n\"chiave_sconosciuta_" + std::to_string(i) + "\": 0";
    testo += ",\n\"lavori\": []}";
    return testo;
}

void BM_chiavi_ignote(benchmark::State& stato) {
    const std::string testo = archivio_con_chiavi_ignote(static_cast<int>(stato.range(0)));
    for (auto _ : stato) {
        auto r = carvesta::archivio_da_json(testo);
        if (!r) stato.SkipWithError(r.errore().c_str());
        benchmark::DoNotOptimize(r);
    }
    stato.SetComplexityN(stato.range(0));
    stato.SetBytesProcessed(static_cast<int64_t>(stato.iterations() * testo.size()));
}

BENCHMARK(BM_chiavi_ignote)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
