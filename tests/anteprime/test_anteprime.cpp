// Preview cache: per-path states, the loader pool, and texture ownership.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "comune/gui_finta.hpp"
#include "comune/attesa.hpp"
#include "anteprime/anteprime.hpp"
#include "model/percorsi.hpp"

namespace carvesta {
namespace {

using namespace std::chrono_literals;
using prova::attendi;
using prova::GuiFinta;


// Every texture made and released, shared by the factory and its textures.
struct RegistroTexture {
    std::mutex mutex;
    // Only grows, so its size is the number of textures ever made, including those already
    // released.
    std::vector<std::string> nomi;
    std::vector<OpzioniTexture> opzioni;
    // Handles of the textures that exist right now: the factory adds one and the texture's
    // destructor takes it out.
    std::set<std::uintptr_t> vive;
    // Handles are never reused, so two different handles mean two different textures even after
    // the first has been released.
    std::uintptr_t prossima = 1;
};

// A texture that holds no pixels and only reports its own end, which lets the tests see when the
// cache lets go of one.
class TextureFinta : public Texture {
public:
    TextureFinta(std::shared_ptr<RegistroTexture> r, std::uintptr_t id, std::uint32_t l, std::uint32_t a)
        : registro_(std::move(r)), id_(id), l_(l), a_(a) {}
    // Takes the registry's mutex, so a texture must not be destroyed by code that already holds
    // it.
    ~TextureFinta() override {
        std::lock_guard blocco(registro_->mutex);
        registro_->vive.erase(id_);
    }
    std::uintptr_t maniglia() const override { return id_; }
    std::uint32_t larghezza() const override { return l_; }
    std::uint32_t altezza() const override { return a_; }

private:
    // Shared ownership keeps the registry alive for as long as a texture still has to report to
    // it.
    std::shared_ptr<RegistroTexture> registro_;
    std::uintptr_t id_;
    std::uint32_t l_, a_;
};

// Records the name and options of each texture and gives it the next handle. The lock is held
// while the texture is built, which works because its constructor does not lock.
FabbricaTexture fabbrica_finta(std::shared_ptr<RegistroTexture> registro) {
    return [registro](const std::string& nome, const ImmagineColore& img, const OpzioniTexture& op) {
        std::lock_guard blocco(registro->mutex);
        registro->nomi.push_back(nome);
        registro->opzioni.push_back(op);
        const std::uintptr_t id = registro->prossima++;
        registro->vive.insert(id);
        return std::make_unique<TextureFinta>(registro, id, img.larghezza, img.altezza);
    };
}

// Four bytes per pixel, so 10 by 10 gives 400. The width is widened first to keep the
// multiplication out of 32 bits.
ImmagineColore immagine(std::uint32_t l, std::uint32_t a) {
    return ImmagineColore{l, a, std::vector<std::uint8_t>(std::size_t{l} * a * 4, 200)};
}

// A loader whose answer per path the test sets, and which can be held back
// until the test lets it go.
struct CaricatoreFinto {
    std::mutex mutex;
    std::condition_variable cv;
    std::map<std::string, std::optional<ImmagineColore>> risposte;  // missing: no image
    // Paths in the order in which the loaders started, entered before the hold.
    std::vector<std::string> chiamate;
    std::set<std::thread::id> thread_usati;
    bool trattieni = false;
    int in_corso = 0;
    // The highest in_corso ever reached. It measures how many loaders ran side by side only while
    // trattieni is set: otherwise a loader keeps the mutex from start to end and the count never
    // passes 1.
    int massimo_in_corso = 0;

    // Each call goes through the same steps: note the path and the thread, wake whoever waits for
    // calls, stay here while held back, then answer. The function captures this, so the object
    // must outlive the loader threads that use it.
    CaricatoreAnteprima funzione() {
        return [this](const std::string& percorso) -> std::optional<ImmagineColore> {
            std::unique_lock blocco(mutex);
            // Noted before the wait below, so attendi_chiamate can return while the loader is
            // still held.
            chiamate.push_back(percorso);
            thread_usati.insert(std::this_thread::get_id());
            ++in_corso;
            massimo_in_corso = std::max(massimo_in_corso, in_corso);
            cv.notify_all();
            // Waiting gives the mutex up, so other loaders can come in and be counted while this
            // one is held.
            cv.wait(blocco, [this] { return !trattieni; });
            --in_corso;
            // Comes before the lookup, so this path fails even when an answer has been set for it.
            // in_corso is already lowered, and the lock is released as the exception leaves.
            if (percorso == "lancia") throw std::runtime_error("decoder");
            auto r = risposte.find(percorso);
            return r == risposte.end() ? std::nullopt : r->second;
        };
    }
    // Lets go of the held loaders and of later ones too, until a test sets trattieni again.
    void rilascia() {
        std::lock_guard blocco(mutex);
        trattieni = false;
        cv.notify_all();
    }
    std::size_t numero_chiamate() {
        std::lock_guard blocco(mutex);
        return chiamate.size();
    }
    // Returns a copy of the calls from position inizio on. The position is limited to the size:
    // with three calls, asking from 5 gives an empty list.
    std::vector<std::string> chiamate_da(std::size_t inizio) {
        std::lock_guard blocco(mutex);
        return {chiamate.begin() + static_cast<std::ptrdiff_t>(std::min(inizio, chiamate.size())), chiamate.end()};
    }
    // Counts from the creation of this object, so a caller that has already seen some calls must
    // add them to n. Gives up after five seconds and returns false.
    bool attendi_chiamate(std::size_t n) {
        std::unique_lock blocco(mutex);
        return cv.wait_for(blocco, 5s, [&] { return chiamate.size() >= n; });
    }
};

class CacheTest : public ::testing::Test {
protected:
    std::shared_ptr<GuiFinta> gui = std::make_shared<GuiFinta>();
    // Initialised from gui, which therefore has to be declared first.
    ManigliaGui maniglia = gui;
    std::shared_ptr<RegistroTexture> registro = std::make_shared<RegistroTexture>();
    CaricatoreFinto caricatore;
    std::shared_ptr<Compiti> compiti = std::make_shared<Compiti>();

    // The caches do not wait for their loaders: the fake loader must outlive them.
    void TearDown() override {
        // Let go first: a loader that is still held would keep its task running, and the wait
        // below would run out.
        caricatore.rilascia();
        EXPECT_TRUE(attendi([&] { return compiti->in_corso().empty(); }));
    }

    // Builds a cache on the fixture's fake loader, registry and task list. With the default of two
    // threads, two loads can be held at once while further ones queue.
    std::unique_ptr<Anteprime> crea(ChiavePercorso chiave = &percorsi_windows::chiave_percorso,
                                    std::size_t thread = 2) {
        return std::make_unique<Anteprime>(caricatore.funzione(), fabbrica_finta(registro), chiave, thread,
                                           compiti);
    }

    // Receives frame after frame until the path is no longer loading.
    const StatoAnteprima& fino_al_risultato(Anteprime& cache, const std::string& percorso) {
        // The first request also starts the load if there is no entry yet. If the wait runs out,
        // the state handed back is still InCaricamento and the caller's check fails.
        attendi([&] {
            ricevi_anteprime(cache);
            return !std::holds_alternative<InCaricamento>(richiedi_anteprima(cache, percorso, maniglia));
        });
        return richiedi_anteprima(cache, percorso, maniglia);
    }

    std::size_t texture_vive() {
        std::lock_guard blocco(registro->mutex);
        return registro->vive.size();
    }
};

TEST_F(CacheTest, PrimaRichiestaCaricaUnaVoltaPoiPronta) {
    caricatore.risposte["C:\\Lavori\\A\\foto.jpg"] = immagine(360, 270);
    // Held back so that all three frames below find the load unfinished, however fast the loader
    // thread is.
    caricatore.trattieni = true;
    auto cache = crea();

    for (int fotogramma = 0; fotogramma < 3; ++fotogramma) {
        ricevi_anteprime(*cache);
        EXPECT_TRUE(std::holds_alternative<InCaricamento>(
            richiedi_anteprima(*cache, "C:\\Lavori\\A\\foto.jpg", maniglia)));
    }
    ASSERT_TRUE(caricatore.attendi_chiamate(1));
    caricatore.rilascia();

    const StatoAnteprima& stato = fino_al_risultato(*cache, "C:\\Lavori\\A\\foto.jpg");
    ASSERT_TRUE(std::holds_alternative<Pronta>(stato));
    EXPECT_EQ(std::get<Pronta>(stato).texture->larghezza(), 360u);
    EXPECT_EQ(std::get<Pronta>(stato).texture->altezza(), 270u);
    // Three frames, the waiting loop and the last request together asked many times, yet the
    // loader ran once.
    EXPECT_EQ(caricatore.numero_chiamate(), 1u);
    EXPECT_GE(gui->ridisegni.load(), 1);
    ASSERT_EQ(registro->nomi.size(), 1u);
    EXPECT_EQ(registro->nomi[0], "anteprima:C:\\Lavori\\A\\foto.jpg");
    EXPECT_EQ(registro->opzioni[0], (OpzioniTexture{FiltroTexture::Lineare, FiltroTexture::Lineare,
                                                    BordoTexture::Blocca, false}));
}

TEST_F(CacheTest, EsitoDelCaricatoreDecideLoStato) {
    struct Caso {
        std::string percorso;
        std::optional<ImmagineColore> risposta;
        bool pronta;
    };
    // A 10 by 10 image needs 400 bytes; cut to 399 it no longer matches its stated size and must
    // end as Fallita.
    ImmagineColore monca = immagine(10, 10);
    monca.rgba.resize(399);  // one byte short: never handed to the toolkit
    const std::vector<Caso> casi = {
        {"D:\\a.png", immagine(1, 360), true},
        {"D:\\manca.png", std::nullopt, false},
        {"D:\\vuota.png", ImmagineColore{}, false},
        {"D:\\monca.png", monca, false},
        {"lancia", immagine(5, 5), false},  // the loader throws
    };
    // Filled in before the cache exists, so no loader thread can be reading the map at the same
    // time.
    for (const Caso& c : casi) caricatore.risposte[c.percorso] = c.risposta;
    auto cache = crea();
    for (const Caso& c : casi) {
        const StatoAnteprima& stato = fino_al_risultato(*cache, c.percorso);
        EXPECT_EQ(std::holds_alternative<Pronta>(stato), c.pronta) << c.percorso;
        EXPECT_EQ(std::holds_alternative<Fallita>(stato), !c.pronta) << c.percorso;
    }
    // Of the five answers only the complete image became a texture.
    EXPECT_EQ(texture_vive(), 1u);
}

// The life of one entry, event by event. A sentinel request after the event
// shows how many loaders the event itself started (the newest request is
// served first, so the sentinel may run before them).
TEST_F(CacheTest, TabellaDegliStati) {
    enum class Stato { Nessuna, InCaricamento, Pronta, Fallita };
    enum class Evento { Richiedi, Ricevi, Invalida, Svuota, InvalidaPoiRicevi, SvuotaPoiRicevi };
    struct Caso {
        Stato da;  // InCaricamento: the loader has finished, its result waits on the channel
        bool immagine;  // the loader's answer for the path
        Evento evento;
        Stato a;
        // Loads started by the event alone; the one that set up the starting state is not counted.
        std::size_t caricatori_avviati;
        std::size_t texture_vive;
    };
    using S = Stato;
    using E = Evento;
    const std::vector<Caso> casi = {
        {S::Nessuna, true, E::Richiedi, S::InCaricamento, 1, 0},
        {S::Nessuna, true, E::Ricevi, S::Nessuna, 0, 0},
        {S::Nessuna, true, E::Invalida, S::Nessuna, 0, 0},
        {S::Nessuna, true, E::Svuota, S::Nessuna, 0, 0},
        {S::InCaricamento, true, E::Richiedi, S::InCaricamento, 0, 0},
        {S::InCaricamento, true, E::Ricevi, S::Pronta, 0, 1},
        {S::InCaricamento, false, E::Ricevi, S::Fallita, 0, 0},
        {S::InCaricamento, true, E::Invalida, S::Nessuna, 0, 0},
        {S::InCaricamento, true, E::Svuota, S::Nessuna, 0, 0},
        // A result is stored whatever became of its entry meanwhile.
        {S::InCaricamento, true, E::InvalidaPoiRicevi, S::Pronta, 0, 1},
        {S::InCaricamento, false, E::SvuotaPoiRicevi, S::Fallita, 0, 0},
        {S::Pronta, true, E::Richiedi, S::Pronta, 0, 1},
        {S::Pronta, true, E::Ricevi, S::Pronta, 0, 1},
        {S::Pronta, true, E::Invalida, S::Nessuna, 0, 0},
        {S::Pronta, true, E::Svuota, S::Nessuna, 0, 0},
        {S::Fallita, false, E::Richiedi, S::Fallita, 0, 0},
        {S::Fallita, true, E::Ricevi, S::Fallita, 0, 0},  // not retried on its own
        {S::Fallita, false, E::Invalida, S::Nessuna, 0, 0},
        {S::Fallita, false, E::Svuota, S::Nessuna, 0, 0},
    };
    const std::string p = "C:\\Lavori\\A\\foto.jpg";
    // Reads the state without receiving, so a result waiting on the channel stays there and
    // InCaricamento is not turned into Pronta by looking. Counting entries works because the cache
    // holds only this one path until the sentinel is requested.
    const auto stato_di = [&](Anteprime& cache) {
        if (cache.voci() == 0) return S::Nessuna;  // richiedi would create it
        const StatoAnteprima& st = richiedi_anteprima(cache, p, maniglia);
        if (std::holds_alternative<InCaricamento>(st)) return S::InCaricamento;
        return std::holds_alternative<Pronta>(st) ? S::Pronta : S::Fallita;
    };

    int riga = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE("riga " + std::to_string(riga++));
        // The previous row's cache went without waiting for its loader.
        ASSERT_TRUE(attendi([&] { return compiti->in_corso().empty(); }));
        caricatore.risposte.clear();
        // Pronta needs an image whatever the row says, and Fallita must first load without one.
        // For the row with Fallita and an image, the answer is left out here and added after the
        // failure.
        if (c.da == S::Pronta || (c.immagine && c.da != S::Fallita)) caricatore.risposte[p] = immagine(6, 4);
        auto cache = crea(&percorsi_windows::chiave_percorso, 1);

        if (c.da == S::InCaricamento) {
            // Read before the request: a quick loader could otherwise ask for its redraw first,
            // and the wait below would never see the count rise.
            const int prima = gui->ridisegni.load();
            richiedi_anteprima(*cache, p, maniglia);
            ASSERT_TRUE(attendi([&] { return gui->ridisegni.load() > prima; }));  // sent, not received
        } else if (c.da != S::Nessuna) {
            fino_al_risultato(*cache, p);
        }
        // The file exists from now on, so the row shows that receiving alone does not start a
        // second attempt.
        if (c.da == S::Fallita && c.immagine) caricatore.risposte[p] = immagine(6, 4);  // the file turns up
        ASSERT_EQ(stato_di(*cache), c.da);

        // Taken after the starting state has been reached, so the load that produced it is left
        // out.
        const std::size_t chiamate_prima = caricatore.numero_chiamate();
        switch (c.evento) {
            case E::Richiedi: richiedi_anteprima(*cache, p, maniglia); break;
            case E::Ricevi: ricevi_anteprime(*cache); break;
            case E::Invalida: invalida_anteprima(*cache, p); break;
            case E::Svuota: svuota_anteprime(*cache); break;
            // Dropping the entry does not take its result off the channel: the next receive stores
            // it and creates the entry again.
            case E::InvalidaPoiRicevi:
                invalida_anteprima(*cache, p);
                ricevi_anteprime(*cache);
                break;
            case E::SvuotaPoiRicevi:
                svuota_anteprime(*cache);
                ricevi_anteprime(*cache);
                break;
        }
        EXPECT_EQ(stato_di(*cache), c.a);
        EXPECT_EQ(texture_vive(), c.texture_vive);

        richiedi_anteprima(*cache, "sentinella", maniglia);
        // One more than the row's number, for the sentinel: a first request waits for two new
        // calls, an event that loads nothing for one.
        ASSERT_TRUE(caricatore.attendi_chiamate(chiamate_prima + c.caricatori_avviati + 1));
        std::vector<std::string> attese(c.caricatori_avviati, p);
        attese.push_back("sentinella");
        std::vector<std::string> chiamate = caricatore.chiamate_da(chiamate_prima);
        // Both lists are sorted because the order of the loads is not part of what is checked
        // here, only which paths were loaded and how often.
        std::sort(attese.begin(), attese.end());
        std::sort(chiamate.begin(), chiamate.end());
        EXPECT_EQ(chiamate, attese);

        cache.reset();
        EXPECT_EQ(texture_vive(), 0u);  // the cache's end releases what it still holds
    }
}

// Slashes of either kind, doubled separators, a "." component, a trailing separator and the case
// of the drive letter do not make a new entry, so the three spellings share one load.
TEST_F(CacheTest, FormeDelloStessoPercorsoCondividonoLaVoce) {
    auto cache = crea();
    richiedi_anteprima(*cache, "C:\\Lavori\\A\\foto.jpg", maniglia);
    richiedi_anteprima(*cache, "C:/Lavori/A//foto.jpg", maniglia);
    richiedi_anteprima(*cache, "c:\\Lavori\\A\\.\\foto.jpg\\", maniglia);
    EXPECT_EQ(cache->voci(), 1u);
    richiedi_anteprima(*cache, "C:\\Lavori\\a\\foto.jpg", maniglia);  // names keep their case
    EXPECT_EQ(cache->voci(), 2u);
    ASSERT_TRUE(caricatore.attendi_chiamate(2));
    EXPECT_EQ(caricatore.numero_chiamate(), 2u);
}

TEST_F(CacheTest, FallitaRestaFinoAInvalidazionePoiRicarica) {
    auto cache = crea();
    ASSERT_TRUE(std::holds_alternative<Fallita>(fino_al_risultato(*cache, "D:\\foto.jpg")));

    caricatore.risposte["D:\\foto.jpg"] = immagine(4, 4);  // the file turns up later
    ricevi_anteprime(*cache);
    // The request finds the stored failure and leaves it alone, even though the loader would now
    // have an image.
    EXPECT_TRUE(std::holds_alternative<Fallita>(richiedi_anteprima(*cache, "D:\\foto.jpg", maniglia)));
    EXPECT_EQ(caricatore.numero_chiamate(), 1u);

    // Spelled with a forward slash on purpose: dropping an entry must use the same key as
    // requesting it.
    invalida_anteprima(*cache, "D:/foto.jpg");
    EXPECT_EQ(cache->voci(), 0u);
    EXPECT_TRUE(std::holds_alternative<Pronta>(fino_al_risultato(*cache, "D:\\foto.jpg")));
    EXPECT_EQ(caricatore.numero_chiamate(), 2u);

    invalida_anteprima(*cache, "D:\\altra.jpg");  // no entry: nothing changes
    EXPECT_EQ(cache->voci(), 1u);
    EXPECT_EQ(texture_vive(), 1u);
}

// Goes through the three ways a texture is released: dropping one entry, emptying the cache and
// destroying it. In between, an emptied cache must still be able to load again.
TEST_F(CacheTest, TextureRilasciateConLaVoce) {
    for (const char* p : {"D:\\1.png", "D:\\2.png", "D:\\3.png"}) caricatore.risposte[p] = immagine(2, 2);
    auto cache = crea();
    for (const char* p : {"D:\\1.png", "D:\\2.png", "D:\\3.png"})
        ASSERT_TRUE(std::holds_alternative<Pronta>(fino_al_risultato(*cache, p)));
    EXPECT_EQ(texture_vive(), 3u);

    invalida_anteprima(*cache, "D:\\2.png");
    EXPECT_EQ(texture_vive(), 2u);
    svuota_anteprime(*cache);
    EXPECT_EQ(texture_vive(), 0u);
    EXPECT_EQ(cache->voci(), 0u);

    ASSERT_TRUE(std::holds_alternative<Pronta>(fino_al_risultato(*cache, "D:\\1.png")));
    EXPECT_EQ(texture_vive(), 1u);
    cache.reset();
    EXPECT_EQ(texture_vive(), 0u);
}

TEST_F(CacheTest, InvalidataDuranteIlCaricamentoVinceLUltimoRisultato) {
    caricatore.risposte["D:\\f.png"] = immagine(8, 8);
    auto cache = crea();
    ASSERT_TRUE(std::holds_alternative<Pronta>(fino_al_risultato(*cache, "D:\\f.png")));
    // Only the number is kept, since the texture itself is released by the first drop below.
    const std::uintptr_t prima = std::get<Pronta>(richiedi_anteprima(*cache, "D:\\f.png", maniglia)).texture->maniglia();

    // Two loaders for the same path: the entry is dropped while the first runs.
    caricatore.trattieni = true;
    invalida_anteprima(*cache, "D:\\f.png");
    richiedi_anteprima(*cache, "D:\\f.png", maniglia);
    // The first load made one call, so the second call is the held loader of this request. Waiting
    // for it makes sure that it is running before its entry is dropped.
    ASSERT_TRUE(caricatore.attendi_chiamate(2));
    invalida_anteprima(*cache, "D:\\f.png");
    richiedi_anteprima(*cache, "D:\\f.png", maniglia);
    // Needs the cache's second thread, because the first is still held with the same path.
    ASSERT_TRUE(caricatore.attendi_chiamate(3));
    EXPECT_EQ(texture_vive(), 0u);  // the first texture went with the first drop
    caricatore.rilascia();

    // One redraw came from the first load and two come from the held loaders. Waiting for all
    // three puts both results on the channel before the single receive below.
    ASSERT_TRUE(attendi([&] { return gui->ridisegni.load() >= 3; }));
    ricevi_anteprime(*cache);
    const StatoAnteprima& stato = richiedi_anteprima(*cache, "D:\\f.png", maniglia);
    ASSERT_TRUE(std::holds_alternative<Pronta>(stato));
    EXPECT_NE(std::get<Pronta>(stato).texture->maniglia(), prima);
    EXPECT_EQ(texture_vive(), 1u);  // the texture of the earlier result was replaced and released
    // Each of the three results became a texture, including the one that was replaced straight
    // away.
    EXPECT_EQ(registro->nomi.size(), 3u);
}

TEST_F(CacheTest, SvuotaMentreCaricanoPoiIRisultatiArrivanoTuttiInUnFotogramma) {
    const std::vector<std::string> percorsi = {"D:\\a.png", "D:\\b.png", "D:\\c.png", "D:\\d.png"};
    for (const auto& p : percorsi) caricatore.risposte[p] = immagine(3, 3);
    caricatore.trattieni = true;
    auto cache = crea();
    for (const auto& p : percorsi) richiedi_anteprima(*cache, p, maniglia);
    // Two loads are held and two still queued at most. Emptying the cache cancels neither kind, so
    // four results arrive for entries that no longer exist.
    svuota_anteprime(*cache);
    EXPECT_EQ(cache->voci(), 0u);
    caricatore.rilascia();

    ASSERT_TRUE(attendi([&] { return gui->ridisegni.load() >= 4; }));
    ricevi_anteprime(*cache);  // one frame
    // The entries come back from the results alone; no new request was made in between.
    EXPECT_EQ(cache->voci(), 4u);
    for (const auto& p : percorsi)
        EXPECT_TRUE(std::holds_alternative<Pronta>(richiedi_anteprima(*cache, p, maniglia))) << p;
    EXPECT_EQ(caricatore.numero_chiamate(), 4u);
}

// For each pool size, holds the loaders until the pool is full and then compares the highest
// number running at once with the size. Waiting for that many calls shows that the pool reaches
// its size, and the maximum shows that it does not pass it.
TEST_F(CacheTest, ICaricatoriGiranoSuUnPoolLimitato) {
    struct Caso {
        std::size_t chiesti;  // 0: the pool's own size
        std::size_t attesi;
    };
    const std::vector<Caso> casi = {{0, PoolCompiti::dimensione_predefinita()}, {3, 3}, {1, 1}};
    for (const Caso& c : casi) {
        // A new loader for each row, so its counts start from zero. The window is shared between
        // rows, so its redraws are compared with the count taken beforehand.
        CaricatoreFinto finto;
        finto.trattieni = true;
        auto cache = std::make_unique<Anteprime>(finto.funzione(), fabbrica_finta(registro),
                                                 &percorsi_windows::chiave_percorso, c.chiesti, compiti);
        // More than the largest default size of four, so part of the requests has to wait in the
        // queue.
        const int richieste = 12;
        const int ridisegni_prima = gui->ridisegni.load();
        for (int i = 0; i < richieste; ++i)
            richiedi_anteprima(*cache, "D:\\foto" + std::to_string(i) + ".jpg", maniglia);
        // Every thread of the pool is busy with a held loader before any is let go.
        ASSERT_TRUE(finto.attendi_chiamate(c.attesi)) << c.chiesti;
        finto.rilascia();
        ASSERT_TRUE(finto.attendi_chiamate(richieste));
        // A redraw is asked for after the loader has returned, so from here on no thread uses
        // finto, which is destroyed at the end of this round.
        ASSERT_TRUE(attendi([&] { return gui->ridisegni.load() >= ridisegni_prima + richieste; }));
        ricevi_anteprime(*cache);
        EXPECT_EQ(static_cast<std::size_t>(finto.massimo_in_corso), c.attesi) << c.chiesti;
        EXPECT_LE(finto.thread_usati.size(), c.attesi) << c.chiesti;
        for (int i = 0; i < richieste; ++i)
            EXPECT_TRUE(std::holds_alternative<Fallita>(
                richiedi_anteprima(*cache, "D:\\foto" + std::to_string(i) + ".jpg", maniglia)));
    }
}

TEST_F(CacheTest, ChiudereLaCacheNonAttendeUnCaricatoreBloccato) {
    // A loader stuck on a share that hangs: the cache goes at once, the
    // loader finishes later and its result is dropped.
    caricatore.trattieni = true;
    auto cache = crea();
    richiedi_anteprima(*cache, "\\\\srv\\foto.jpg", maniglia);
    // Without this wait the cache could be gone before its load began, and there would be no
    // blocked loader to test.
    ASSERT_TRUE(caricatore.attendi_chiamate(1));
    cache.reset();
    // The thread is still listed under the pool's name, which shows that destroying the cache did
    // not wait for it.
    EXPECT_EQ(compiti->in_corso(), std::vector<std::string>{"anteprima"});
    caricatore.rilascia();
    EXPECT_TRUE(attendi([&] { return compiti->in_corso().empty(); }));
}

TEST(PoolCompiti, DimensionePredefinitaTraDueEQuattro) {
    EXPECT_GE(PoolCompiti::dimensione_predefinita(), 2u);
    EXPECT_LE(PoolCompiti::dimensione_predefinita(), 4u);
}

// Fills both threads with held tasks, queues ten more and closes the pool. The held ones must run
// to their end, the queued ones must be destroyed without running.
TEST(PoolCompiti, ChiusuraNonAttendeICompitiInCorsoEScartaQuelliInCoda) {
    std::mutex mutex;
    std::condition_variable cv;
    bool via = false;
    int avviati = 0;
    // Changed by tasks without a common lock, unlike avviati and via, which are guarded by the
    // mutex.
    std::atomic<int> finiti{0};
    std::atomic<int> dalla_coda{0};
    std::atomic<int> scartati{0};
    auto compiti = std::make_shared<Compiti>();

    auto pool = std::make_unique<PoolCompiti>(compiti, "prova", 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(pool->accoda([&] {
            std::unique_lock blocco(mutex);
            ++avviati;
            cv.notify_all();
            cv.wait(blocco, [&] { return via; });
            ++finiti;
        }));
    }
    {
        std::unique_lock blocco(mutex);
        // Both threads have to be occupied before the ten tasks are queued, or one of those could
        // be started.
        ASSERT_TRUE(cv.wait_for(blocco, 5s, [&] { return avviati == 2; }));
    }
    // Queued tasks are dropped, not run, while the pool closes.
    struct Conta {
        std::atomic<int>& n;
        // Counts a task as dropped when its capture is destroyed.
        ~Conta() { ++n; }
    };
    // Held through a shared pointer so that each task counts once, however often the pool copies
    // or moves it.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(pool->accoda([c = std::make_shared<Conta>(scartati), &dalla_coda] { ++dalla_coda; }));

    pool.reset();  // returns with both tasks still held
    EXPECT_EQ(finiti.load(), 0);
    EXPECT_EQ(scartati.load(), 10);
    // The spare thread that watched the queue leaves by itself.
    EXPECT_TRUE(attendi([&] { return compiti->in_corso().size() == 2; }));
    EXPECT_EQ(compiti->in_corso(), (std::vector<std::string>{"prova", "prova"}));
    {
        std::lock_guard blocco(mutex);
        // Set under the mutex, so a task that has just checked the flag cannot miss the wake-up.
        via = true;
        cv.notify_all();
    }
    EXPECT_TRUE(attendi([&] { return compiti->in_corso().empty(); }));
    EXPECT_EQ(finiti.load(), 2);
    EXPECT_EQ(dalla_coda.load(), 0);
}

// Tasks that note when they start and wait until the test lets them go.
struct CompitiTrattenuti {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::string> avviati;
    // A name may be released before its task has started: the task checks this set before it waits
    // and then runs straight through.
    std::set<std::string> liberati;
    bool tutti_liberi = false;

    // The name is captured by value, but the task also uses this object, so the pool's threads
    // must be finished before it goes.
    std::function<void()> compito(std::string nome) {
        return [this, nome] {
            std::unique_lock blocco(mutex);
            avviati.push_back(nome);
            cv.notify_all();
            cv.wait(blocco, [&] { return tutti_liberi || liberati.count(nome) > 0; });
        };
    }
    void libera(const std::string& nome) {
        std::lock_guard blocco(mutex);
        liberati.insert(nome);
        cv.notify_all();
    }
    void libera_tutti() {
        std::lock_guard blocco(mutex);
        tutti_liberi = true;
        cv.notify_all();
    }
    // Stays true after the task has ended, since names are not removed from avviati.
    bool avviato(const std::string& nome) {
        std::lock_guard blocco(mutex);
        return std::find(avviati.begin(), avviati.end(), nome) != avviati.end();
    }
    std::vector<std::string> ordine() {
        std::lock_guard blocco(mutex);
        return avviati;
    }
};

TEST(PoolCompiti, IlPiuRecenteServitoPerPrimo) {
    CompitiTrattenuti t;
    auto compiti = std::make_shared<Compiti>();
    {
        PoolCompiti pool(compiti, "prova", 1);
        ASSERT_TRUE(pool.accoda(t.compito("primo")));
        // The only thread must already be taken when a, b and c are queued; otherwise it could
        // pick one of them before "primo".
        ASSERT_TRUE(attendi([&] { return t.avviato("primo"); }));
        for (const char* nome : {"a", "b", "c"}) ASSERT_TRUE(pool.accoda(t.compito(nome)));
        t.libera_tutti();
        // Waits inside the block because closing the pool drops queued tasks, and the order below
        // needs all four.
        ASSERT_TRUE(attendi([&] { return t.ordine().size() == 4; }));
    }
    EXPECT_EQ(t.ordine(), (std::vector<std::string>{"primo", "c", "b", "a"}));
    EXPECT_TRUE(attendi([&] { return compiti->in_corso().empty(); }));
}

TEST(PoolCompiti, CresceFinoAlLimiteFinchéICompitiSonoBloccati) {
    CompitiTrattenuti t;
    auto compiti = std::make_shared<Compiti>();
    // One thread to begin with, at most three, and a further one only after a task has run for 50
    // ms.
    auto pool = std::make_unique<PoolCompiti>(compiti, "prova", 1, CrescitaPool{3, 50ms});
    ASSERT_TRUE(pool->accoda(t.compito("bloccato")));
    ASSERT_TRUE(attendi([&] { return t.avviato("bloccato"); }));
    // The first task holds the pool's one thread; once it has run for a while
    // another thread takes the next task, and then one more.
    ASSERT_TRUE(pool->accoda(t.compito("secondo")));
    ASSERT_TRUE(attendi([&] { return t.avviato("secondo"); }));
    ASSERT_TRUE(pool->accoda(t.compito("terzo")));
    ASSERT_TRUE(attendi([&] { return t.avviato("terzo"); }));
    // Three threads, all stuck: the limit. The fourth waits for one of them.
    ASSERT_TRUE(pool->accoda(t.compito("quarto")));
    // Six times the growth delay, long enough for a fourth thread to show up if the limit did not
    // hold.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(t.avviato("quarto"));
    EXPECT_EQ(compiti->in_corso().size(), 3u);
    // Frees one of the three threads, which then takes the waiting task without the pool growing.
    t.libera("secondo");
    ASSERT_TRUE(attendi([&] { return t.avviato("quarto"); }));

    // With the queue empty, the threads beyond the pool's size leave.
    t.libera("terzo");
    t.libera("quarto");
    // "bloccato" still holds its thread, so the count settles at 1 and not at 0.
    EXPECT_TRUE(attendi([&] { return compiti->in_corso().size() == 1; }));
    t.libera_tutti();
    pool.reset();
    EXPECT_TRUE(attendi([&] { return compiti->in_corso().empty(); }));
}

TEST(PoolCompiti, NonCresceSeNessunoEBloccato) {
    CompitiTrattenuti t;
    auto compiti = std::make_shared<Compiti>();
    // The limit of eight leaves room to grow, but no task runs for an hour, so the pool has to
    // stay at two threads.
    auto pool = std::make_unique<PoolCompiti>(compiti, "prova", 2, CrescitaPool{8, std::chrono::hours(1)});
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(pool->accoda(t.compito(std::to_string(i))));
    ASSERT_TRUE(attendi([&] { return t.ordine().size() == 2; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(t.ordine().size(), 2u);
    t.libera_tutti();
    // All six must have started before the pool closes, because closing it would drop the four
    // that were queued.
    ASSERT_TRUE(attendi([&] { return t.ordine().size() == 6; }));
    pool.reset();
    EXPECT_TRUE(attendi([&] { return compiti->in_corso().empty(); }));
}

TEST(PoolCompiti, UnCompitoCheLanciaNonFermaIlPool) {
    std::atomic<int> eseguiti{0};
    std::mutex mutex;
    std::condition_variable cv;
    auto compiti = std::make_shared<Compiti>();
    {
        PoolCompiti pool(compiti, "prova", 1);
        ASSERT_TRUE(pool.accoda([] { throw std::runtime_error("guasto"); }));
        ASSERT_TRUE(pool.accoda([&] {
            std::lock_guard blocco(mutex);
            ++eseguiti;
            cv.notify_all();
        }));
        // Declared after the pool and so destroyed before it: the mutex is free again by the time
        // the pool closes.
        std::unique_lock blocco(mutex);
        ASSERT_TRUE(cv.wait_for(blocco, 5s, [&] { return eseguiti.load() == 1; }));
    }
    EXPECT_TRUE(attendi([&] { return compiti->in_corso().empty(); }));
    EXPECT_EQ(eseguiti.load(), 1);
}

TEST(CaricaAnteprima, RisultatoPersoSenzaRicevitoreMaRidisegnoChiesto) {
    auto gui = std::make_shared<GuiFinta>();
    auto [tx, rx] = CanaleAnteprime::crea();
    { auto via = std::move(rx); }
    // Runs on the test's own thread, so the redraw can be checked right after the call. The image
    // has nowhere to go, but the call must neither throw nor skip the redraw.
    carica_anteprima(RichiestaAnteprima{"D:\\a.png", tx, gui},
                     [](const std::string&) { return std::optional<ImmagineColore>(immagine(1, 1)); });
    EXPECT_EQ(gui->ridisegni.load(), 1);
}

TEST(NomeTextureAnteprima, TestoNonValidoDiventaCarattereSostitutivo) {
    // The byte FF never occurs in UTF-8 and is replaced by U+FFFD, the bytes EF BF BD; the rest of
    // the path is kept.
    EXPECT_EQ(nome_texture_anteprima("C:\\Lavori\\\xff.jpg"), "anteprima:C:\\Lavori\\\xEF\xBF\xBD.jpg");
}

}  // namespace
}  // namespace carvesta
