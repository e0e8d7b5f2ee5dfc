// The downloading tile layer: its thread (requests in, through the disk
// cache, decoded tiles out) and its UI-thread side (textures, recent tiles,
// back-off of failed ones).

#include "map/livello_tile.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "map/coda_limitata.hpp"
#include "map/decodifica_tile.hpp"
#include "piattaforma/ascii.hpp"

namespace carvesta {

namespace {

// The longest the thread sleeps with nothing to do: the registry's stop
// request at exit is seen within it (the layer's own stop wakes it at once).
constexpr std::chrono::milliseconds ATTESA_MASSIMA{1000};

const OpzioniTexture OPZIONI_TEXTURE{FiltroTexture::Lineare, FiltroTexture::Lineare, BordoTexture::Blocca, false};

// A tile as the thread hands it back: its picture, empty when it failed.
struct TileArrivato {
    ChiaveTile chiave;
    ImmagineColore immagine;

    bool riuscito() const { return !immagine.rgba.empty(); }
};

ImmagineColore immagine_di(const Risultato<cache_http::RispostaRete, http::ErroreHttp>& esito) {
    if (!esito || esito.valore().stato != 200) return {};
    auto decodificata = decodifica_tile(esito.valore().corpo);
    if (!decodificata) return {};
    return std::move(decodificata).valore();
}

// Part `interno` of the part `esterno` of a tile, in the tile's own coordinates.
Ritaglio componi(const Ritaglio& esterno, const Ritaglio& interno) {
    const double lx = esterno.max.x - esterno.min.x;
    const double ly = esterno.max.y - esterno.min.y;
    return {{esterno.min.x + interno.min.x * lx, esterno.min.y + interno.min.y * ly},
            {esterno.min.x + interno.max.x * lx, esterno.min.y + interno.max.y * ly}};
}

std::string nome_texture(const DescrizioneLivello& d, const ChiaveTile& c) {
    return d.nome + "/" + std::to_string(c.zoom) + "/" + std::to_string(c.x) + "/" + std::to_string(c.y);
}

}  // namespace

struct LivelloTile::Condiviso {
    explicit Condiviso(std::size_t capacita) : richieste(capacita), arrivati(capacita) {}

    CodaLimitata<ChiaveTile> richieste;
    CodaLimitata<TileArrivato> arrivati;
    std::atomic<bool> ferma{false};

    std::mutex mutex;
    std::condition_variable fine;
    bool finito = false;
    cache_http::TrasferimentiCache* rete = nullptr;  // while the thread has one

    // The thread looks at the queues again; it looks at them anyway before
    // it first waits, so nothing is missed while it has no transfers yet.
    void sveglia() {
        std::lock_guard blocco(mutex);
        if (rete) rete->sveglia();
    }
};

LivelloTile::LivelloTile(DescrizioneLivello descrizione, OpzioniLivello opzioni, ManigliaGui gui,
                         std::shared_ptr<Compiti> compiti)
    : descrizione_(std::move(descrizione)),
      condiviso_(std::make_shared<Condiviso>(std::max<std::size_t>(opzioni.download.download_paralleli, 1))) {
    if (!compiti) return;
    avviato_ = compiti->avvia(
        "tile " + descrizione_.nome, AllUscita::Attendi,
        [c = condiviso_, d = descrizione_, o = std::move(opzioni), gui = std::move(gui)](const RichiestaArresto& a) {
            struct Fine {
                Condiviso& c;
                ~Fine() {
                    std::lock_guard blocco(c.mutex);
                    c.finito = true;
                    c.fine.notify_all();
                }
            } fine{*c};
            scarica(*c, d, o, gui, a);
        });
}

LivelloTile::~LivelloTile() { ferma(); }

void LivelloTile::ferma() {
    if (!avviato_) return;
    avviato_ = false;
    condiviso_->ferma = true;
    condiviso_->sveglia();
    std::unique_lock blocco(condiviso_->mutex);
    condiviso_->fine.wait(blocco, [&] { return condiviso_->finito; });
}

void LivelloTile::scarica(Condiviso& c, const DescrizioneLivello& descrizione, const OpzioniLivello& opzioni,
                          const ManigliaGui& gui, const RichiestaArresto& arresto) {
    http::Configurazione configurazione;
    configurazione.user_agent = opzioni.download.user_agent;
    configurazione.file_ca = opzioni.file_ca;
    configurazione.limite_totale = opzioni.limite_tile;
    const std::size_t massimo = c.richieste.capacita();
    cache_http::TrasferimentiCache rete(std::move(configurazione), {opzioni.download.cartella_cache, opzioni.orologio},
                                        massimo);
    struct Registrata {
        Condiviso& c;
        Registrata(Condiviso& c, cache_http::TrasferimentiCache& r) : c(c) {
            std::lock_guard blocco(c.mutex);
            c.rete = &r;
        }
        ~Registrata() {
            std::lock_guard blocco(c.mutex);
            c.rete = nullptr;
        }
    } registrata(c, rete);

    std::unordered_map<cache_http::TrasferimentiCache::Id, ChiaveTile> in_volo;
    // Finished, waiting for room in the result queue. Counted with those in
    // flight, so the thread never holds more than the queues' size.
    std::deque<TileArrivato> da_consegnare;
    cache_http::TrasferimentiCache::Id prossimo = 0;

    while (!c.ferma.load() && !arresto.richiesta()) {
        while (in_volo.size() + da_consegnare.size() < massimo) {
            const auto chiave = c.richieste.prova_ricevi();
            if (!chiave) break;
            auto url = url_tile(descrizione, *chiave);
            if (!url || !ascii::inizia_senza_maiuscole(*url, "https://")) {
                da_consegnare.push_back({*chiave, {}});
                continue;
            }
            in_volo.emplace(++prossimo, *chiave);
            rete.aggiungi(prossimo, std::move(*url));
        }

        // A repaint for each tile that reaches the queue, and one while a
        // tile waits for room: the frame it brings empties the queue.
        bool ridisegna = false;
        while (!da_consegnare.empty()) {
            const bool riuscito = da_consegnare.front().riuscito();
            if (!c.arrivati.prova_invia(da_consegnare.front())) {
                ridisegna = ridisegna || std::any_of(da_consegnare.begin(), da_consegnare.end(),
                                                     [](const TileArrivato& t) { return t.riuscito(); });
                break;
            }
            ridisegna = ridisegna || riuscito;
            da_consegnare.pop_front();
        }
        if (ridisegna && gui) gui->richiedi_ridisegno();

        for (auto& finito : rete.esegui(ATTESA_MASSIMA)) {
            const auto it = in_volo.find(finito.id);
            if (it == in_volo.end()) continue;
            da_consegnare.push_back({it->second, immagine_di(finito.esito)});
            in_volo.erase(it);
        }
    }
    rete.annulla_tutti();
}

void LivelloTile::ricevi(const FabbricaTexture& fabbrica) {
    recenti_.nuovo_fotogramma();
    const auto adesso = TileFallite::Istante::clock::now();
    bool preso = false;
    // At most a queue's worth a frame, so one frame never makes many textures.
    for (std::size_t i = 0; i < condiviso_->arrivati.capacita(); ++i) {
        auto arrivato = condiviso_->arrivati.prova_ricevi();
        if (!arrivato) break;
        preso = true;
        const ChiaveTile chiave = arrivato->chiave;
        in_arrivo_.erase(chiave);
        std::unique_ptr<Texture> texture;
        if (arrivato->riuscito() && fabbrica)
            texture = fabbrica(nome_texture(descrizione_, chiave), arrivato->immagine, OPZIONI_TEXTURE);
        if (!texture) {
            fallite_.fallita(chiave, adesso);
            continue;
        }
        fallite_.riuscita(chiave);
        // The textures pushed out are released here, on the UI thread.
        (void)recenti_.inserisci(chiave, std::move(texture));
    }
    // The thread may hold tiles that found the queue full.
    if (preso) condiviso_->sveglia();
}

std::optional<TextureTile> LivelloTile::texture(const ChiaveTile& chiave, const Ritaglio& ritaglio) {
    if (!tile_esiste(chiave)) return std::nullopt;
    for (unsigned su = 0; su <= LIVELLI_SOSTITUTI && su <= chiave.zoom; ++su) {
        const TileCoprente coprente = tile_coprente(chiave, static_cast<std::uint8_t>(chiave.zoom - su));
        if (auto* t = recenti_.usa(coprente.chiave)) return TextureTile{t->get(), componi(coprente.ritaglio, ritaglio)};
    }
    return std::nullopt;
}

void LivelloTile::richiedi(std::span<const ChiaveTile> chiavi) {
    if (!avviato_) return;
    const auto adesso = TileFallite::Istante::clock::now();
    bool inviato = false;
    for (const ChiaveTile& chiave : chiavi) {
        if (chiave.zoom > zoom_max() || !tile_esiste(chiave) || recenti_.contiene(chiave) ||
            in_arrivo_.contains(chiave) || !fallite_.richiedibile(chiave, adesso))
            continue;
        ChiaveTile da_inviare = chiave;
        if (!condiviso_->richieste.prova_invia(da_inviare)) break;
        in_arrivo_.insert(chiave);
        inviato = true;
    }
    if (inviato) condiviso_->sveglia();
}

LivelliTile crea_livelli(const ManigliaGui& gui, const std::shared_ptr<Compiti>& compiti,
                         const ConfigurazioneLivelli& configurazione, const std::string& file_ca) {
    const DescrizioniLivelli descrizioni = descrizioni_livelli(configurazione);
    LivelliTile livelli;
    for (std::size_t i = 0; i < livelli.size(); ++i) {
        OpzioniLivello opzioni;
        opzioni.download = opzioni_download();
        opzioni.file_ca = file_ca;
        livelli[i] = std::make_shared<LivelloTile>(descrizioni[i], std::move(opzioni), gui, compiti);
    }
    return livelli;
}

}  // namespace carvesta
