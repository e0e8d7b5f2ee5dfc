/*
 * Keeps one state per image path and moves it from loading to ready or failed. richiedi_anteprima
 * records the path and queues a loader; carica_anteprima runs on a pool thread and sends its
 * result through the channel; ricevi_anteprime, on the GUI thread, builds the texture and replaces
 * the state. The map is therefore touched by the GUI thread alone and needs no lock.
 */
#include "anteprime/anteprime.hpp"

#include <utility>

#include "model/percorsi.hpp"
#include "model/testo.hpp"

namespace carvesta {

namespace {

// The image the toolkit can take as it is: a size and exactly its pixels.
bool immagine_valida(const ImmagineColore& immagine) {
    if (immagine.larghezza == 0 || immagine.altezza == 0) return false;
    // Widened before multiplying: 40000 × 40000 × 4 is 6,400,000,000, too large for 32 bits.
    const std::uint64_t attesi = std::uint64_t{immagine.larghezza} * immagine.altezza * 4;
    return immagine.rgba.size() == attesi;
}

}  // namespace

void carica_anteprima(RichiestaAnteprima richiesta, const CaricatoreAnteprima& caricatore) {
    std::optional<ImmagineColore> immagine;
    try {
        if (caricatore) immagine = caricatore(richiesta.percorso);
    } catch (...) {
        immagine.reset();  // out of memory or a decoder's own error: no preview
    }
    // Sent after a failure too, otherwise the entry would stay in loading. The repaint is
    // requested after sending, so the frame it brings can find the result.
    richiesta.tx.invia(RisultatoAnteprima{std::move(richiesta.percorso), std::move(immagine)});
    if (richiesta.contesto) richiesta.contesto->richiedi_ridisegno();
}

std::string nome_texture_anteprima(std::string_view percorso) { return "anteprima:" + utf8_valido(percorso); }

Anteprime::Anteprime(CaricatoreAnteprima caricatore, FabbricaTexture fabbrica, ChiavePercorso chiave,
                     std::size_t thread, std::shared_ptr<Compiti> registro)
    : caricatore_(std::make_shared<const CaricatoreAnteprima>(std::move(caricatore))),
      fabbrica_(std::move(fabbrica)),
      chiave_(chiave ? std::move(chiave) : ChiavePercorso(&percorsi::chiave_percorso)),
      pool_(std::make_unique<PoolCompiti>(std::move(registro), "anteprima",
                                          thread == 0 ? PoolCompiti::dimensione_predefinita() : thread)) {
    auto [tx, rx] = CanaleAnteprime::crea();
    tx_ = std::move(tx);
    rx_ = std::move(rx);
}

// Queued loaders never start; running ones finish on their own.
Anteprime::~Anteprime() = default;

void Anteprime::memorizza(const std::string& percorso, StatoAnteprima stato) {
    // Assigning over a ready entry releases its old texture.
    mappa_[chiave_(percorso)] = std::move(stato);
}

const StatoAnteprima& richiedi_anteprima(Anteprime& cache, std::string_view percorso,
                                         const ManigliaGui& contesto) {
    std::string chiave = cache.chiave_(percorso);
    // Any recorded state ends the call, Fallita included: a failed path is not tried again until
    // its entry is dropped.
    if (auto trovata = cache.mappa_.find(chiave); trovata != cache.mappa_.end()) return trovata->second;

    auto [voce, _] = cache.mappa_.emplace(std::move(chiave), InCaricamento{});
    RichiestaAnteprima richiesta{std::string(percorso), cache.tx_, contesto};
    const bool avviato = cache.pool_->accoda(
        [richiesta = std::move(richiesta), caricatore = cache.caricatore_]() mutable {
            carica_anteprima(std::move(richiesta), *caricatore);
        });
    // No loader will run for this path, so no result would ever replace InCaricamento.
    if (!avviato) voce->second = Fallita{};
    return voce->second;
}

void invalida_anteprima(Anteprime& cache, std::string_view percorso) {
    // A loader still running for this path puts the entry back when its result is received. If the
    // path is asked for again before that, two loaders are at work and the result received last
    // stays.
    cache.mappa_.erase(cache.chiave_(percorso));
}

void svuota_anteprime(Anteprime& cache) { cache.mappa_.clear(); }

void ricevi_anteprime(Anteprime& cache) {
    while (std::optional<RisultatoAnteprima> risultato = cache.rx_.prova_ricevere()) {
        StatoAnteprima stato = Fallita{};
        // A missing image, a pixel count that does not match the size, an empty factory or a null
        // texture all leave the state at Fallita.
        if (risultato->immagine && immagine_valida(*risultato->immagine) && cache.fabbrica_) {
            std::unique_ptr<Texture> texture = cache.fabbrica_(
                nome_texture_anteprima(risultato->percorso), *risultato->immagine, OpzioniTexture{});
            if (texture) stato = Pronta{std::move(texture)};
        }
        cache.memorizza(risultato->percorso, std::move(stato));
    }
}

}  // namespace carvesta
