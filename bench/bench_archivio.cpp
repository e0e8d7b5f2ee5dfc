// Loading and saving a large archive, against nlohmann-json's parse and dump
// of the same bytes as a reference. The save benchmarks also count the page
// faults of each iteration: a buffer that has to grow is copied and touched
// twice.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "model/archivio.hpp"

namespace {

using carvesta::Archivio;
using carvesta::Lavoro;

constexpr int NUMERO_LAVORI = 100'000;

Archivio archivio_generato() {
    Archivio a;
    a.categorie = carvesta::categorie_predefinite();
    // Room for all the jobs at once, so the vector never moves them while it fills.
    a.lavori.reserve(NUMERO_LAVORI);
    for (int i = 0; i < NUMERO_LAVORI; ++i) {
        Lavoro l;
        l.id = static_cast<std::uint64_t>(i + 1);
        l.numero = "L-" + std::to_string(20000 + i);
        l.nome = "Ristrutturazione edificio n° " + std::to_string(i);
        l.cliente = "Società Immobiliare Ticino SA";
        l.indirizzo = "Via Cantonale " + std::to_string(i % 300) + ", 6900 Lugano";
        // The backslashes here, and the quotes and line break in the notes, must be escaped in
        // JSON, so the escape handling is measured too.
        l.cartella = "Clienti\\2026\\Lavoro " + std::to_string(i);
        l.categoria = static_cast<std::uint64_t>(i % 3 + 1);
        // Colour and symbol are set on some jobs only, so the archive mixes present and absent
        // values: job 0 and job 35 have both, job 7 only a colour, job 5 only a symbol.
        if (i % 7 == 0) l.colore = carvesta::Rgb{12, 200, 7};
        if (i % 5 == 0) l.simbolo = "★";
        l.immagine = "foto.jpg";
        l.note = "Sopralluogo eseguito.\nPreventivo \"B\" inviato.";
        // 1000 and 997 have no common factor, so the pair of remainders repeats only after 997,000
        // jobs and each job here has its own position. Latitudes run from 46.0 to about 46.73,
        // longitudes from 8.9 to about 9.317.
        l.lat = 46.0 + (i % 1000) * 0.000731;
        l.lon = 8.9 + (i % 997) * 0.000419;
        a.lavori.push_back(std::move(l));
    }
    return a;
}

struct Dati {
    std::string cartella;
    std::string file;
    std::string testo;
    Archivio archivio;

    Dati() {
        char modello[] = "/tmp/bench_archivio_XXXXXX";
        cartella = mkdtemp(modello);
        file = cartella + "/lavori.json";
        archivio = archivio_generato();
        // This text is both the file's content and the byte count behind the throughput figures.
        testo = carvesta::archivio_in_json(archivio);
        std::ofstream(file, std::ios::binary) << testo;
    }
    ~Dati() {
        std::remove((cartella + "/lavori.json").c_str());
        // Exists only if the dump benchmark ran; otherwise the removal fails and the result is
        // ignored.
        std::remove((cartella + "/riferimento.json").c_str());
        rmdir(cartella.c_str());
    }
};

Dati& dati() {
    static Dati d;
    return d;
}

std::string leggi_tutto(const std::string& percorso) {
    std::ifstream in(percorso, std::ios::binary);
    std::ostringstream s;
    // An empty file sets the output stream's fail bit, but str() still returns an empty string.
    s << in.rdbuf();
    return s.str();
}

void BM_carica_archivio(benchmark::State& stato) {
    const auto& d = dati();
    for (auto _ : stato) {
        auto r = carvesta::carica_archivio(d.file);
        benchmark::DoNotOptimize(r);
    }
    stato.SetBytesProcessed(static_cast<int64_t>(stato.iterations() * d.testo.size()));
}

void BM_nlohmann_parse(benchmark::State& stato) {
    const auto& d = dati();
    for (auto _ : stato) {
        // The file is read inside the loop because carica_archivio also starts from a path;
        // otherwise the reference would skip the disk read.
        auto j = nlohmann::json::parse(leggi_tutto(d.file));
        benchmark::DoNotOptimize(j);
    }
    stato.SetBytesProcessed(static_cast<int64_t>(stato.iterations() * d.testo.size()));
}

long errori_di_pagina() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    // Minor faults, served without disk access, plus major ones. The count covers the whole
    // process since its start, so only a difference between two calls is useful.
    return uso.ru_minflt + uso.ru_majflt;
}

void conta_errori_di_pagina(benchmark::State& stato, long prima) {
    // kAvgIterations divides by the iterations: 5,000 more faults over 10 iterations show as 500.
    stato.counters["page_faults"] = benchmark::Counter(static_cast<double>(errori_di_pagina() - prima),
                                                       benchmark::Counter::kAvgIterations);
}

void BM_archivio_in_json(benchmark::State& stato) {
    const auto& d = dati();
    // Taken after dati(), so the faults of building the archive are not counted.
    const long prima = errori_di_pagina();
    for (auto _ : stato) {
        std::string testo = carvesta::archivio_in_json(d.archivio);
        benchmark::DoNotOptimize(testo);
    }
    conta_errori_di_pagina(stato, prima);
    stato.SetBytesProcessed(static_cast<int64_t>(stato.iterations() * d.testo.size()));
}

void BM_salva_archivio(benchmark::State& stato) {
    const auto& d = dati();
    const long prima = errori_di_pagina();
    for (auto _ : stato) {
        // Writes over the file the load benchmarks read, with the same archive.
        auto r = carvesta::salva_archivio(d.file, d.archivio);
        benchmark::DoNotOptimize(r);
    }
    conta_errori_di_pagina(stato, prima);
    stato.SetBytesProcessed(static_cast<int64_t>(stato.iterations() * d.testo.size()));
}

void BM_nlohmann_dump(benchmark::State& stato) {
    const auto& d = dati();
    // Parsed once before the loop, so only the dump and the write are timed.
    const auto j = nlohmann::json::parse(d.testo);
    // A file of its own, so lavori.json stays as it was.
    const std::string destinazione = d.cartella + "/riferimento.json";
    for (auto _ : stato) {
        std::string testo = j.dump(2);
        std::ofstream(destinazione, std::ios::binary | std::ios::trunc) << testo;
        benchmark::DoNotOptimize(testo);
    }
    // Counts the bytes of d.testo, not of the dump, so the rates of all the benchmarks refer to
    // the same amount.
    stato.SetBytesProcessed(static_cast<int64_t>(stato.iterations() * d.testo.size()));
}

BENCHMARK(BM_carica_archivio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_nlohmann_parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_archivio_in_json)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_salva_archivio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_nlohmann_dump)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
