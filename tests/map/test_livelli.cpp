// The four base-map layers: their order, sources, tile addresses, the
// over-zoom rule, attributions and download options.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "map/livelli.hpp"
#include "model/cartelle.hpp"

namespace carvesta {
namespace {

// Each layer is looked up by the numeric value of its Sfondo, so the array order has to follow the
// enumerator values. Comparing l.sfondo as well catches two swapped entries that a check of the
// name alone would report less clearly.
TEST(Livelli, QuattroNellOrdineDiSfondo) {
    struct Caso {
        Sfondo sfondo;
        std::string nome;
        int zoom_max;
        std::string attribuzione;
    };
    const std::vector<Caso> casi = {
        {Sfondo::SwisstopoCarta, "ch.swisstopo.pixelkarte-farbe", 18, "© swisstopo"},
        {Sfondo::SwisstopoGrigia, "ch.swisstopo.pixelkarte-grau", 18, "© swisstopo"},
        {Sfondo::SwisstopoFoto, "ch.swisstopo.swissimage", 19, "© swisstopo"},
        {Sfondo::OpenStreetMap, "OpenStreetMap", 19, "OpenStreetMap contributors"},
    };
    const DescrizioniLivelli livelli = descrizioni_livelli();
    for (const auto& c : casi) {
        const auto& l = livelli[static_cast<std::size_t>(c.sfondo)];
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(l.sfondo, c.sfondo);
        EXPECT_EQ(l.nome, c.nome);
        EXPECT_EQ(l.zoom_max, c.zoom_max);
        EXPECT_EQ(l.attribuzione.testo, c.attribuzione);
        EXPECT_TRUE(l.attribuzione.link.starts_with("https://"));
    }
}

TEST(UrlTile, LivelloZoomColonnaRigaInQuestOrdine) {
    const DescrizioniLivelli pubblici = descrizioni_livelli();
    // One base ends in a slash and the other does not. Both must give addresses with a single
    // slash before the path, so url_tile or the descriptions have to absorb the difference.
    const DescrizioniLivelli locali = descrizioni_livelli({"http://127.0.0.1:8123/", "http://127.0.0.1:8124"});
    struct Caso {
        std::string nome;
        // A reference into pubblici or locali, not a copy, so both arrays must outlive the table
        // of cases.
        const DescrizioneLivello& livello;
        ChiaveTile chiave;
        std::optional<std::string> atteso;
    };
    // At zoom z the columns and rows run from 0 to 2^z - 1. At zoom 3 that is 0 to 7, so column 8
    // and row 8 give no address. A zoom above the layer's own maximum gives none either: 19 is
    // refused for the colour map but accepted for OpenStreetMap.
    const std::vector<Caso> casi = {
        {"aerial photo", pubblici[2], {12, 2138, 1462},
         "https://wmts.geo.admin.ch/1.0.0/ch.swisstopo.swissimage/default/current/3857/12/2138/1462.jpeg"},
        {"colour map at its deepest", pubblici[0], {18, 136812, 93654},
         "https://wmts.geo.admin.ch/1.0.0/ch.swisstopo.pixelkarte-farbe/default/current/3857/18/136812/93654.jpeg"},
        {"grey map at zoom 0", pubblici[1], {0, 0, 0},
         "https://wmts.geo.admin.ch/1.0.0/ch.swisstopo.pixelkarte-grau/default/current/3857/0/0/0.jpeg"},
        {"OpenStreetMap", pubblici[3], {19, 273625, 187310}, "https://tile.openstreetmap.org/19/273625/187310.png"},
        {"colour map one level too deep", pubblici[0], {19, 0, 0}, std::nullopt},
        {"aerial photo one level too deep", pubblici[2], {20, 0, 0}, std::nullopt},
        {"OpenStreetMap one level too deep", pubblici[3], {20, 0, 0}, std::nullopt},
        {"a column past the world", pubblici[2], {3, 8, 0}, std::nullopt},
        {"a row past the world", pubblici[3], {3, 0, 8}, std::nullopt},
        {"local swisstopo server", locali[2], {12, 2138, 1462},
         "http://127.0.0.1:8123/1.0.0/ch.swisstopo.swissimage/default/current/3857/12/2138/1462.jpeg"},
        {"local OpenStreetMap server", locali[3], {1, 1, 0}, "http://127.0.0.1:8124/1/1/0.png"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(url_tile(c.livello, c.chiave), c.atteso);
    }
}

TEST(UrlTile, AZoom19LeCarteChiedonoIlTileDi18LaFotoQuelloDi19) {
    const DescrizioniLivelli livelli = descrizioni_livelli();
    struct Caso {
        Sfondo sfondo;
        int zoom_chiesto;
    };
    for (const Caso c : {Caso{Sfondo::SwisstopoCarta, 18}, Caso{Sfondo::SwisstopoGrigia, 18},
                         Caso{Sfondo::SwisstopoFoto, 19}, Caso{Sfondo::OpenStreetMap, 19}}) {
        const auto& livello = livelli[static_cast<std::size_t>(c.sfondo)];
        SCOPED_TRACE(livello.nome);
        // The view is at zoom 19, one level deeper than the two swisstopo maps go, so only the
        // limit passed to tile_visibili can bring their keys down to 18.
        const Proiezione p{{46.3, 8.88}, 19.0, {0.0, 0.0}, 1280.0, 820.0};
        const auto tile = tile_visibili(p, livello.zoom_max);
        ASSERT_FALSE(tile.empty());
        std::set<std::string> indirizzi;
        for (const auto& t : tile) {
            EXPECT_EQ(t.chiave.zoom, c.zoom_chiesto);
            const auto url = url_tile(livello, t.chiave);
            // Has to stop the test here, because the next line dereferences the optional.
            ASSERT_TRUE(url);
            indirizzi.insert(*url);
        }
        // A tile of zoom 18 covers four places of zoom 19, so several visible places share one
        // address and the set ends up smaller than the list. At zoom 19 each place has an address
        // of its own and the two sizes agree.
        if (c.zoom_chiesto == 18) EXPECT_LT(indirizzi.size(), tile.size());
        else EXPECT_EQ(indirizzi.size(), tile.size());
    }
}

TEST(AttribuzioneMappa, SwisstopoOOpenStreetMap) {
    for (Sfondo s : {Sfondo::SwisstopoCarta, Sfondo::SwisstopoGrigia, Sfondo::SwisstopoFoto})
        EXPECT_EQ(attribuzione_mappa(s), (Attribuzione{"© swisstopo", SITO_SWISSTOPO}));
    EXPECT_EQ(attribuzione_mappa(Sfondo::OpenStreetMap),
              (Attribuzione{"© OpenStreetMap contributors", "https://www.openstreetmap.org/copyright"}));
}

TEST(OpzioniDownload, CartellaDellaCacheCalcolataOgniVoltaEUserAgent) {
    const char* prima = std::getenv("XDG_CACHE_HOME");
    // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
    // An absent variable is kept apart from an empty one, so that it can be unset again
    // afterwards.
    const std::optional<std::string> salvata = prima ? std::optional<std::string>(prima) : std::nullopt;
    ::setenv("XDG_CACHE_HOME", "/tmp/prova-cache-a", 1);
    const OpzioniDownload a = opzioni_download();
    ::setenv("XDG_CACHE_HOME", "/tmp/prova-cache-b", 1);
    // The second call must see the new value; a folder remembered from the first call would make
    // the check on b fail.
    const OpzioniDownload b = opzioni_download();
    if (salvata) ::setenv("XDG_CACHE_HOME", salvata->c_str(), 1);
    else ::unsetenv("XDG_CACHE_HOME");

    // The closing slash in the prefix requires a folder below the cache root, not the root itself.
    EXPECT_TRUE(a.cartella_cache.starts_with("/tmp/prova-cache-a/"));
    EXPECT_TRUE(b.cartella_cache.starts_with("/tmp/prova-cache-b/"));
    EXPECT_EQ(a.user_agent, "CarvestaLavori/1.4.0");
    EXPECT_EQ(a.download_paralleli, 6u);
    EXPECT_FALSE(std::filesystem::exists("/tmp/prova-cache-a"));  // not created here
}

}  // namespace
}  // namespace carvesta
