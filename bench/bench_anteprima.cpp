// The preview of a 4000 × 3000 photo: read, decoded, (turned,) scaled to
// 360 × 270; and the decoding and the scaling (upright or turned) alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "anteprime/caricatore.hpp"
#include "comune/immagini_di_prova.hpp"
#include "immagini/immagini.hpp"

namespace {

using carvesta::ImmagineColore;

// Smooth gradients with grain, so the JPEG is about as large as a camera's.
ImmagineColore foto() {
    ImmagineColore im{4000, 3000, std::vector<std::uint8_t>(std::size_t{4000} * 3000 * 4)};
    // The fixed seed gives the same grain on each run with the same library, so the JPEG's size
    // and the timings stay comparable from one run to the next.
    std::mt19937 caso(7);
    std::uniform_int_distribution<int> grana(0, 24);
    for (std::uint32_t y = 0; y < im.altezza; ++y)
        for (std::uint32_t x = 0; x < im.larghezza; ++x) {
            std::uint8_t* p = im.rgba.data() + (std::size_t{y} * im.larghezza + x) * 4;
            // At the right edge 3999 * 200 / 4000 is 199, and the grain brings that to 223 at
            // most, within a byte.
            p[0] = static_cast<std::uint8_t>((x * 200 / im.larghezza + grana(caso)) & 0xFF);
            p[1] = static_cast<std::uint8_t>(((x ^ y) >> 4) + grana(caso));
            p[2] = static_cast<std::uint8_t>(y * 200 / im.altezza + grana(caso));
            p[3] = 255;
        }
    return im;
}

struct Dati {
    std::string cartella;
    std::string jpeg;
    std::string file;
    std::string girata;
    ImmagineColore decodificata;

    // The order matters: the folder comes before the paths inside it, and the JPEG before both
    // files and the decoded copy. The turned file holds the same JPEG with an EXIF orientation of
    // 6 added, so the two file benchmarks differ in the turn and not in the picture.
    Dati() {
        char modello[] = "/tmp/bench_anteprima_XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array
        // and not a pointer to a literal.
        cartella = mkdtemp(modello);
        const ImmagineColore im = foto();
        jpeg = carvesta::prova::jpeg(im, 90, TJSAMP_420);
        file = cartella + "/foto.jpg";
        girata = cartella + "/girata.jpg";
        // The temporary stream is closed at the end of the statement, so the whole file is written
        // before a benchmark opens it.
        std::ofstream(file, std::ios::binary) << jpeg;
        std::ofstream(girata, std::ios::binary)
            << carvesta::prova::jpeg_con_app1(jpeg, carvesta::prova::PREFISSO_EXIF +
                                                        carvesta::prova::exif_orientamento(6));
        decodificata = carvesta::immagini::decodifica(jpeg, carvesta::immagini::Formato::Jpeg).valore();
    }
    // rmdir removes only an empty folder, so both files have to go first.
    ~Dati() {
        std::remove(file.c_str());
        std::remove(girata.c_str());
        rmdir(cartella.c_str());
    }
};

Dati& dati() {
    // Built on the first call, which each benchmark makes before its loop, so the setup is not
    // timed. It is shared by the later benchmarks and destroyed at exit, which deletes the files.
    static Dati d;
    return d;
}

void BM_anteprima_jpeg_4000x3000(benchmark::State& stato) {
    const auto& d = dati();
    for (auto _ : stato) {
        auto a = carvesta::carica_immagine_anteprima(d.file);
        // 4000 × 3000 scaled by 0.09 is 360 × 270. A missing result is tested first, so the sizes
        // are read only when there is a preview.
        if (!a || a->larghezza != 360 || a->altezza != 270) stato.SkipWithError("anteprima sbagliata");
        benchmark::DoNotOptimize(a);
    }
    stato.SetLabel(std::to_string(d.jpeg.size() / 1024) + " KiB");
}

void BM_anteprima_jpeg_girata_4000x3000(benchmark::State& stato) {
    const auto& d = dati();
    for (auto _ : stato) {
        auto a = carvesta::carica_immagine_anteprima(d.girata);
        // The turn swaps the sides: 270 wide and 360 high.
        if (!a || a->larghezza != 270 || a->altezza != 360) stato.SkipWithError("anteprima sbagliata");
        benchmark::DoNotOptimize(a);
    }
}

void BM_decodifica_jpeg_4000x3000(benchmark::State& stato) {
    const auto& d = dati();
    for (auto _ : stato) {
        auto im = carvesta::immagini::decodifica(d.jpeg, carvesta::immagini::Formato::Jpeg);
        benchmark::DoNotOptimize(im);
    }
}

void BM_riduci_4000x3000(benchmark::State& stato) {
    const auto& d = dati();
    const int orientamento = static_cast<int>(stato.range(0));
    for (auto _ : stato) {
        // Starts from pixels decoded in the setup, so neither reading nor decoding is in this
        // figure.
        auto a = carvesta::riduci_ad_anteprima(d.decodificata, orientamento);
        benchmark::DoNotOptimize(a);
    }
    stato.SetLabel("orientamento " + std::to_string(orientamento));
}

BENCHMARK(BM_anteprima_jpeg_4000x3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_anteprima_jpeg_girata_4000x3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_decodifica_jpeg_4000x3000)->Unit(benchmark::kMillisecond);
// Orientation 1 is the upright case, 6 the one turned by a quarter.
BENCHMARK(BM_riduci_4000x3000)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
