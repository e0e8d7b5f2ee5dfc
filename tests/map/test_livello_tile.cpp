// The downloading tile layer against an HTTPS tile server on 127.0.0.1:
// tiles arriving as textures with a repaint, the cap of six in flight,
// failed tiles left alone, the recent-tile memory releasing textures,
// covering tiles standing in, stopping while the server hangs, and the
// four layers of the program sharing one cache folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "comune/attesa.hpp"
#include "comune/gui_finta.hpp"
#include "map/immagini_prova.hpp"
#include "map/livello_tile.hpp"
#include "rete/server_prova.hpp"

namespace carvesta {
namespace {

using namespace std::chrono_literals;
using prova::ServerProva;

// Gives "12/2138/1462" for zoom 12, column 2138, row 1462. The same text serves as the middle of
// the OpenStreetMap request path and as the name under which a fake texture records its release.
std::string nome(const ChiaveTile& c) {
    return std::to_string(c.zoom) + "/" + std::to_string(c.x) + "/" + std::to_string(c.y);
}

// Encoded on first use and then shared. Initialising a local static is thread-safe, which matters
// because server handlers call this as well as the test.
const std::string& png_256() {
    static const std::string dati = prova::codifica_png(prova::immagine_prova(256, 256));
    return dati;
}

// Textures that count themselves and note, in order, which were released.
struct Textures {
    // Each texture keeps a reference to this object and writes to it on destruction, so it has to
    // outlive the layers that own the textures.
    std::atomic<int> vive{0};
    int create = 0;
    std::vector<std::string> rilasciate;

    class Finta : public Texture {
    public:
        Finta(Textures& t, std::string n) : t_(t), nome_(std::move(n)) { ++t_.vive; }
        ~Finta() override {
            --t_.vive;
            // Appending in the destructor makes the list follow the true order of release, which
            // the memory test compares element by element.
            t_.rilasciate.push_back(nome_);
        }
        // The object's own address, so the handle is unique among living textures.
        std::uintptr_t maniglia() const override { return reinterpret_cast<std::uintptr_t>(this); }
        std::uint32_t larghezza() const override { return 256; }
        std::uint32_t altezza() const override { return 256; }

    private:
        Textures& t_;
        std::string nome_;
    };

    FabbricaTexture fabbrica() {
        return [this](const std::string& n, const ImmagineColore& img, const OpzioniTexture&) -> std::unique_ptr<Texture> {
            // A null result stands for a tile of the wrong size. The case with a 512 by 512 image
            // relies on it: the image decodes well but must still count as failed.
            if (img.larghezza != 256 || img.altezza != 256) return nullptr;
            ++create;
            // Cuts everything up to the first slash, so "layer/9/4/0" becomes "9/4/0", the form
            // that nome gives. Without a slash, find returns npos, npos + 1 wraps to 0 and the
            // whole name stays.
            return std::make_unique<Finta>(*this, n.substr(n.find('/') + 1));  // without the layer's name
        };
    }
};

// Holds the server's answers until it is opened (or for 10 s at most).
class Cancello {
public:
    // Releases a handler that still waits when a test leaves early through a failed assertion.
    ~Cancello() { apri(); }
    void attendi() {
        std::unique_lock blocco(m_);
        // The predicate covers both a gate opened before the wait began and spurious wake-ups.
        // Once open, the gate never closes, so later answers pass straight through.
        cv_.wait_for(blocco, 10s, [&] { return aperto_; });
    }
    void apri() {
        // The flag changes under the mutex, so a waiter cannot check it, miss the notification and
        // then sleep on.
        std::lock_guard blocco(m_);
        aperto_ = true;
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool aperto_ = false;
};

class LivelloTileTest : public ::testing::Test {
protected:
    // Created once for the whole suite. The fixture's server reads the certificates in its member
    // initialiser, so they must exist before the first test object is built.
    static void SetUpTestSuite() { certificati = new prova::CertificatiProva; }
    static void TearDownTestSuite() {
        delete certificati;
        certificati = nullptr;
    }

    OpzioniLivello opzioni(std::chrono::milliseconds limite = 30s) const {
        OpzioniLivello o;
        // All layers of one test share this temporary folder, so keys have to differ wherever a
        // case must not find the tile of an earlier one.
        o.download = {radice_.file("tiles"), "CarvestaLavori/1.4.0", DOWNLOAD_PARALLELI};
        o.file_ca = certificati->ca();
        o.limite_tile = limite;
        return o;
    }

    // The OpenStreetMap layer (PNG tiles) on `base`.
    std::unique_ptr<LivelloTile> livello(const std::string& base, std::chrono::milliseconds limite = 30s,
                                         std::shared_ptr<Compiti> compiti = nullptr) {
        // The same base stands in for both services, then the OpenStreetMap entry is picked by its
        // enumerator value.
        const auto d = descrizioni_livelli({base, base})[static_cast<std::size_t>(Sfondo::OpenStreetMap)];
        // Without a registry of its own, the layer joins the fixture's.
        return std::make_unique<LivelloTile>(d, opzioni(limite), gui_, compiti ? compiti : compiti_);
    }
    std::unique_ptr<LivelloTile> livello() { return livello(server_.base()); }

    // One frame of the map: takes in what arrived, looks up the places and
    // asks for what is missing.
    void fotogramma(LivelloTile& l, const std::vector<ChiaveTile>& chiavi) {
        // Receiving comes first, so a tile that arrived since the last frame is found by the
        // lookups of this one. Requests come last, when it is known what is still missing.
        l.ricevi(fabbrica_);
        for (const auto& c : chiavi) (void)l.texture(c);
        l.richiedi(chiavi);
    }
    template <class F>
    bool fotogrammi_finche(LivelloTile& l, const std::vector<ChiaveTile>& chiavi, F condizione) {
        // Waiting alone would not be enough: textures are made only inside ricevi, so frames have
        // to keep running. The condition is evaluated after each frame and thus sees its results.
        return prova::attendi([&] {
            fotogramma(l, chiavi);
            return condizione();
        });
    }

    std::size_t richieste_di(const std::string& path) const {
        const auto viste = server_.richieste();
        return static_cast<std::size_t>(
            std::count_if(viste.begin(), viste.end(), [&](const auto& r) { return r.path == path; }));
    }

    static prova::CertificatiProva* certificati;
    prova::CartellaTemporanea radice_;
    ServerProva server_{certificati->certificato(), certificati->chiave()};
    // A layer takes the pointer held at its construction, so replacing gui_ affects only layers
    // made afterwards.
    std::shared_ptr<prova::GuiFinta> gui_ = std::make_shared<prova::GuiFinta>();
    std::shared_ptr<Compiti> compiti_ = std::make_shared<Compiti>();
    Textures textures_;
    // Captures the address of textures_, which is therefore declared before it.
    FabbricaTexture fabbrica_ = textures_.fabbrica();
};
prova::CertificatiProva* LivelloTileTest::certificati = nullptr;

TEST_F(LivelloTileTest, UnaTileArrivataChiedeUnRidisegnoESiDisegna) {
    server_.rispondi(200, png_256(), "image/png");
    const auto l = livello();
    const ChiaveTile chiave{12, 2138, 1462};
    EXPECT_EQ(l->zoom_max(), 19);
    fotogramma(*l, {chiave});

    // No frames run during this wait, so the repaint can only have been asked for by the arrival
    // itself. This is what wakes an otherwise idle window.
    ASSERT_TRUE(prova::attendi([&] { return gui_->ridisegni > 0; }));
    EXPECT_FALSE(l->texture(chiave));  // not before the next frame takes it in
    l->ricevi(fabbrica_);
    const auto t = l->texture(chiave);
    ASSERT_TRUE(t);
    // A default Ritaglio is the whole tile, meaning that the texture is the tile's own and not a
    // part of a covering one.
    EXPECT_EQ(t->ritaglio, Ritaglio{});
    EXPECT_EQ(textures_.vive, 1);

    // Once held as a texture, the tile must cause no further request, however many frames draw it.
    for (int i = 0; i < 20; ++i) fotogramma(*l, {chiave});
    const auto viste = server_.richieste();
    ASSERT_EQ(viste.size(), 1u);
    EXPECT_EQ(viste[0].path, "/12/2138/1462.png");
    EXPECT_EQ(viste[0].intestazione("User-Agent"), "CarvestaLavori/1.4.0");
}

TEST_F(LivelloTileTest, MaiPiuDiSeiTrasferimentiInVolo) {
    const auto cancello = std::make_shared<Cancello>();
    std::mutex m;
    int in_corso = 0, massimo = 0;
    server_.gestisci([&, cancello](const httplib::Request&, httplib::Response& r) {
        {
            // Handlers run on several server threads at once, so both counters need the lock. It
            // is released before the gate: a handler that waited while holding it would keep the
            // others from being counted.
            std::lock_guard blocco(m);
            massimo = std::max(massimo, ++in_corso);
        }
        cancello->attendi();
        {
            std::lock_guard blocco(m);
            --in_corso;
        }
        r.set_content(png_256(), "image/png");
    });

    std::vector<ChiaveTile> chiavi;
    // Twice as many tiles as may be in flight, so six must queue.
    for (std::uint32_t x = 0; x < 12; ++x) chiavi.push_back({5, x, 7});
    const auto l = livello();
    // Waits for six to arrive first; the hold that follows then shows that a seventh does not
    // come.
    ASSERT_TRUE(fotogrammi_finche(*l, chiavi, [&] { return server_.numero_richieste() >= 6; }));
    // Held for a while: the other six keep waiting.
    const auto fine = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < fine) fotogramma(*l, chiavi);
    EXPECT_EQ(server_.numero_richieste(), 6u);

    cancello->apri();
    ASSERT_TRUE(fotogrammi_finche(*l, chiavi, [&] { return textures_.vive == 12; }));
    std::lock_guard blocco(m);
    // Measured by the server over the whole run, so it also covers the moment when finished
    // transfers were replaced by queued ones.
    EXPECT_EQ(massimo, 6);
    // Twelve requests for twelve tiles: waiting in the queue over many frames did not ask for any
    // tile twice.
    EXPECT_EQ(server_.numero_richieste(), 12u);
}

TEST_F(LivelloTileTest, UnaTileFallitaNonSiRichiedeENonChiedeRidisegni) {
    const std::string png_512 = prova::codifica_png(prova::immagine_prova(512, 512));
    // A plain HTTP server that would answer with a good tile. Its request count staying at zero
    // shows that the address is refused without being contacted.
    ServerProva in_chiaro;
    in_chiaro.rispondi(200, png_256(), "image/png");
    struct Caso {
        std::string nome;
        std::function<void(const httplib::Request&, httplib::Response&)> risposta;
        std::chrono::milliseconds limite = 30s;
        bool https = true;
    };
    // The cases fail at different stages: by status, at decoding, at the texture factory, by time
    // and by address. The timeout case pairs a handler that waits with a limit of 300 ms in place
    // of 30 s.
    const std::vector<Caso> casi = {
        {"404 fuori copertura", [](auto&, auto& r) { r.status = 404; }},
        {"500", [](auto&, auto& r) { r.status = 500; }},
        {"non un'immagine", [](auto&, auto& r) { r.set_content("<html>no</html>", "text/html"); }},
        {"512 per 512", [&](auto&, auto& r) { r.set_content(png_512, "image/png"); }},
        {"tempo scaduto", [&](auto&, auto&) { server_.attendi_chiusura(3s); }, 300ms},
        {"indirizzo non HTTPS", nullptr, 30s, false},
    };
    std::uint32_t x = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Replaced before the layer is built, so each case counts its repaints from zero.
        gui_ = std::make_shared<prova::GuiFinta>();
        server_.gestisci(c.risposta);
        const auto l = c.https ? livello(server_.base(), c.limite) : livello(in_chiaro.base());
        // A new column for each case, 6/0/9 then 6/1/9 and so on. The server's list of requests
        // runs through all cases, and a repeated key would mix their counts.
        const ChiaveTile chiave{6, x++, 9};
        // The failure has been recorded once a time for the next attempt exists; only from here on
        // must the tile be left alone.
        ASSERT_TRUE(fotogrammi_finche(*l, {chiave}, [&] { return l->fallite().prossimo_tentativo(chiave).has_value(); }));
        // At least 100 ms of frames that keep asking for the tile, which would expose a retry on
        // every frame.
        for (int i = 0; i < 50; ++i) {
            fotogramma(*l, {chiave});
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_EQ(richieste_di("/" + nome(chiave) + ".png"), c.https ? 1u : 0u);
        EXPECT_EQ(in_chiaro.numero_richieste(), 0u);
        EXPECT_FALSE(l->texture(chiave));
        EXPECT_EQ(gui_->ridisegni, 0);
        EXPECT_EQ(textures_.vive, 0);
    }
}

TEST_F(LivelloTileTest, LaMemoriaTieneLeUltime256ERilasciaLeAltre) {
    server_.gestisci([](const httplib::Request&, httplib::Response& r) {
        // Keeps the answers out of the folder cache, so the test concerns the memory of textures
        // alone.
        r.set_header("Cache-Control", "no-store");
        r.set_content(png_256(), "image/png");
    });
    std::vector<ChiaveTile> chiavi;
    // Twenty columns per row: index 47 becomes 9/7/2.
    for (std::uint32_t i = 0; i < 300; ++i) chiavi.push_back({9, i % 20, i / 20});
    // The first four are drawn in every frame.
    const std::vector<ChiaveTile> disegnate(chiavi.begin(), chiavi.begin() + 4);
    auto l = livello();
    // Steps of six, the number of transfers allowed at once. The first window names keys 0 to 3
    // twice, as drawn tiles and as new ones, and the repetition must cause no second texture.
    for (std::size_t inizio = 0; inizio < chiavi.size(); inizio += 6) {
        std::vector<ChiaveTile> finestra = disegnate;
        finestra.insert(finestra.end(), chiavi.begin() + inizio, chiavi.begin() + std::min(inizio + 6, chiavi.size()));
        ASSERT_TRUE(fotogrammi_finche(*l, finestra, [&] {
            // All keys are at zoom 9, so none can cover another, and a value here means that the
            // tile itself is present.
            return std::all_of(finestra.begin(), finestra.end(), [&](const auto& c) { return l->texture(c).has_value(); });
        })) << inizio;
    }
    // 300 tiles made exactly 300 textures, so none was released and then loaded again.
    EXPECT_EQ(textures_.create, 300);
    EXPECT_EQ(textures_.vive, 256);
    EXPECT_EQ(l->tile_in_memoria(), 256u);
    // The least recently used went, in that order; the drawn ones stayed.
    std::vector<std::string> attese;
    // 300 - 256 = 44 textures had to go. Keys 0 to 3 stayed in use, so the oldest are keys 4 to
    // 47.
    for (std::size_t i = 4; i < 48; ++i) attese.push_back(nome(chiavi[i]));
    EXPECT_EQ(textures_.rilasciate, attese);
    for (const auto& c : disegnate) EXPECT_TRUE(l->texture(c)) << nome(c);

    // Destroying the layer must release what it still holds, while textures_ is alive to record
    // it.
    l.reset();
    EXPECT_EQ(textures_.vive, 0);
}

TEST_F(LivelloTileTest, UnaTileMancanteSiDisegnaConQuellaCheLaCopre) {
    server_.gestisci([](const httplib::Request& q, httplib::Response& r) {
        if (q.path == "/10/4/4.png") r.set_content(png_256(), "image/png");
        else r.status = 404;
    });
    const auto l = livello();
    const ChiaveTile coprente{10, 4, 4};
    ASSERT_TRUE(fotogrammi_finche(*l, {coprente}, [&] { return l->texture(coprente).has_value(); }));
    // A bare pointer, valid for the rest of the test because no further frame runs that could
    // release the texture.
    const Texture* sua = l->texture(coprente)->texture;

    struct Caso {
        std::string nome;
        ChiaveTile chiave;
        Ritaglio ritaglio;
        std::optional<Ritaglio> atteso;
    };
    // For 12/17/18 the covering tile two levels up is 10/4/4. The remainders 17 - 16 = 1 and 18 -
    // 16 = 2, divided by 4, give the corner (0.25, 0.5) with a side of 0.25. For 11/9/8 the right
    // upper quarter starts at (0.5, 0), and asking for half of it halves the side to 0.25.
    const std::vector<Caso> casi = {
        {"se stessa", coprente, {}, Ritaglio{}},
        {"due livelli sotto", {12, 17, 18}, {}, Ritaglio{{0.25, 0.5}, {0.5, 0.75}}},
        {"un livello sotto, in parte", {11, 9, 8}, {{0, 0}, {0.5, 0.5}}, Ritaglio{{0.5, 0}, {0.75, 0.25}}},
        {"cinque livelli sotto", {15, 128, 159}, {}, Ritaglio{{0, 31.0 / 32}, {1.0 / 32, 1}}},
        {"sei livelli sotto: troppo ingrandita", {16, 256, 256}, {}, std::nullopt},
        {"altrove", {12, 0, 0}, {}, std::nullopt},
        {"fuori dal mondo", {2, 4, 0}, {}, std::nullopt},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Five levels up is the furthest a tile may be borrowed from: 16/256/256 also lies under
        // 10/4/4, but six levels below, and gets nothing. Zoom 2 has columns 0 to 3 only, so 2/4/0
        // is outside the world.
        const auto t = l->texture(c.chiave, c.ritaglio);
        ASSERT_EQ(t.has_value(), c.atteso.has_value());
        if (!t) continue;
        // The covering tile's texture is used as it is; only the crop differs.
        EXPECT_EQ(t->texture, sua);
        EXPECT_EQ(t->ritaglio, *c.atteso);
    }
}

TEST_F(LivelloTileTest, SiFermaEntroDueSecondiConIlServerBloccato) {
    struct Caso {
        std::string nome;
        std::function<void(std::unique_ptr<LivelloTile>&, Compiti&)> ferma;
    };
    // Stopping through the layer, destroying it and closing the registry must each end the work
    // while six answers are still held back.
    const std::vector<Caso> casi = {
        {"ferma()", [](auto& l, Compiti&) { l->ferma(); }},
        {"distrutto", [](auto& l, Compiti&) { l.reset(); }},
        {"registro chiuso all'uscita", [](auto&, Compiti& c) { c.chiudi(); }},
    };
    std::uint32_t y = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto cancello = std::make_shared<Cancello>();
        // The handler holds its own share of the gate, because it may still be waiting after this
        // round has dropped its pointer.
        server_.gestisci([cancello](const httplib::Request&, httplib::Response&) { cancello->attendi(); });
        // A registry for each round, since the last case closes it for good and the others need to
        // see it empty.
        const auto compiti = std::make_shared<Compiti>();
        auto l = livello(server_.base(), 30s, compiti);
        std::vector<ChiaveTile> chiavi;
        // The row changes with each round, so no tile of an earlier round is asked for again.
        for (std::uint32_t x = 0; x < 6; ++x) chiavi.push_back({8, x, y});
        ++y;
        // The server's count carries on from the earlier rounds, hence the baseline.
        const std::size_t prima = server_.numero_richieste();
        ASSERT_TRUE(fotogrammi_finche(*l, chiavi, [&] { return server_.numero_richieste() >= prima + 6; }));
        // One entry for six transfers: a layer registers as a single task.
        EXPECT_EQ(compiti->in_corso(), std::vector<std::string>{"tile OpenStreetMap"});

        // Taken before the stop, so the two seconds include both the call itself and the wait for
        // the registry to empty.
        const auto inizio = std::chrono::steady_clock::now();
        c.ferma(l, *compiti);
        // The thread's last moments after it reported its end count too.
        EXPECT_TRUE(prova::attendi([&] { return compiti->in_corso().empty(); }, 2s));
        EXPECT_LT(std::chrono::steady_clock::now() - inizio, 2s);
        // Opened only after the measurement; otherwise an arriving answer could have ended the
        // work in place of the stop.
        cancello->apri();
    }
}

TEST_F(LivelloTileTest, QuattroLivelliNellaCartellaComuneConLoUserAgent) {
    const std::string jpeg = prova::codifica_jpeg(prova::immagine_prova(256, 256));
    server_.gestisci([&](const httplib::Request& q, httplib::Response& r) {
        // Makes every answer storable, so that each layer leaves an entry in the folder counted
        // below.
        r.set_header("Cache-Control", "max-age=3600");
        if (q.path.ends_with(".jpeg")) r.set_content(jpeg, "image/jpeg");
        else r.set_content(png_256(), "image/png");
    });
    // Set before the layers are created, because the folder is worked out from this variable at
    // the time of the call.
    prova::VariabiliAmbiente ambiente({{"XDG_CACHE_HOME", radice_.file("cache")}});
    const LivelliTile livelli = crea_livelli(gui_, compiti_, {server_.base(), server_.base()}, certificati->ca());

    // The same key for all four layers. Entries told apart by zoom, column and row alone would
    // overwrite each other in the shared folder.
    const ChiaveTile chiave{12, 2138, 1462};
    const std::vector<std::pair<Sfondo, std::uint8_t>> attesi = {
        {Sfondo::SwisstopoCarta, 18}, {Sfondo::SwisstopoGrigia, 18}, {Sfondo::SwisstopoFoto, 19}, {Sfondo::OpenStreetMap, 19}};
    for (std::size_t i = 0; i < livelli.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(livelli[i]);
        EXPECT_EQ(livelli[i]->descrizione().sfondo, attesi[i].first);
        EXPECT_EQ(livelli[i]->zoom_max(), attesi[i].second);
        ASSERT_TRUE(fotogrammi_finche(*livelli[i], {chiave}, [&] { return livelli[i]->texture(chiave).has_value(); }));
    }

    std::set<std::string> percorsi;
    for (const auto& r : server_.richieste()) {
        percorsi.insert(r.path);
        EXPECT_EQ(r.intestazione("User-Agent"), "CarvestaLavori/1.4.0");
    }
    EXPECT_EQ(percorsi, (std::set<std::string>{
                            "/1.0.0/ch.swisstopo.pixelkarte-farbe/default/current/3857/12/2138/1462.jpeg",
                            "/1.0.0/ch.swisstopo.pixelkarte-grau/default/current/3857/12/2138/1462.jpeg",
                            "/1.0.0/ch.swisstopo.swissimage/default/current/3857/12/2138/1462.jpeg",
                            "/12/2138/1462.png",
                        }));
    // With four distinct paths in the set, four requests mean that each layer fetched its tile
    // exactly once.
    EXPECT_EQ(server_.numero_richieste(), 4u);
    std::size_t voci = 0;
    for (const auto& f : std::filesystem::directory_iterator(radice_.file("cache/CarvestaLavori/tiles"))) {
        (void)f;
        ++voci;
    }
    // One entry per layer, and nothing else left behind in the folder.
    EXPECT_EQ(voci, 4u);
}

}  // namespace
}  // namespace carvesta
