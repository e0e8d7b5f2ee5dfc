// The preview loader: which picture a folder gives, that special files never
// hold a loader, and the preview's size and turn.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <thread>
#include <vector>

#include "anteprime/caricatore.hpp"
#include "comune/cartella_temporanea.hpp"
#include "comune/immagini_di_prova.hpp"

namespace carvesta {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using prova::Rgba;

// ---------------------------------------------------------------------------
// The preview picture of a folder.

TEST(NomeImmagineAnteprima, SoloIlNomeEsattoConUnaDelleSeiEstensioni) {
    // The whole name must match, ignoring case: the stem "anteprima", one dot, then jpg, jpeg,
    // png, webp, bmp or gif. Case folding must not reach accents, so "à" is not taken for "a", and
    // the lone byte FF, which is not valid UTF-8, has to give false rather than an error. A key
    // repeated in this map would be dropped without notice.
    const std::map<std::string, bool> casi = {
        {"anteprima.jpg", true},         {"Anteprima.JPG", true},   {"ANTEPRIMA.Png", true},
        {"anteprima.jpeg", true},        {"anteprima.webp", true},  {"anteprima.bmp", true},
        {"anteprima.gif", true},         {"anteprima.txt", false},  {"anteprima.tiff", false},
        {"anteprima-1.jpg", false},      {"anteprima.jpg.bak", false}, {"vecchia anteprima.jpg", false},
        {"anteprima", false},            {".anteprima", false},     {"anteprima.", false},
        {".jpg", false},                 {"anteprima .jpg", false}, {"\xC3\xA0nteprima.jpg", false},
        {"anteprima.\xFF", false},       {"anteprima.j\xC3\xA9pg", false},
    };
    for (const auto& [nome, atteso] : casi) EXPECT_EQ(nome_immagine_anteprima(nome), atteso) << nome;
}

// The temporary stream is closed at the end of the statement, so the data can be read as soon as
// this returns. An existing file is truncated and keeps its directory entry, which
// PrimaImmagineGuastaNonCercaOltre relies on.
void scrivi(const std::string& percorso, const std::string& dati) {
    std::ofstream(percorso, std::ios::binary) << dati;
}

// The names of a folder in the order the system lists them.
std::vector<std::string> in_ordine(const fs::path& cartella) {
    std::vector<std::string> nomi;
    // The iterator's order is unspecified and differs between file systems, so tests that depend
    // on it ask here instead of assuming the order of creation or of the alphabet.
    for (const auto& v : fs::directory_iterator(cartella)) nomi.push_back(v.path().filename());
    return nomi;
}

// Reduces a loaded picture to its size, which is enough to tell which source file was chosen. A
// failed load stays nullopt, so one comparison covers both outcomes.
std::optional<immagini::Dimensioni> dimensioni(const std::optional<ImmagineColore>& im) {
    if (!im) return std::nullopt;
    return immagini::Dimensioni{im->larghezza, im->altezza};
}

// GoogleTest builds a new fixture for each test, so tests do not see each other's files.
class CartellaTest : public ::testing::Test {
protected:
    prova::CartellaTemporanea tmp_{"carvesta-anteprime"};
    // Pictures told apart by their size: 40 × 20 gives a 360 × 180 preview,
    // 20 × 40 a 180 × 360 one.
    const std::string larga_png = prova::png_rgba(prova::tinta_unita(40, 20, Rgba{10, 20, 30, 255}));
    const std::string alta_jpeg = prova::jpeg(prova::tinta_unita(20, 40, Rgba{10, 20, 30, 255}));
    static constexpr immagini::Dimensioni LARGA{360, 180};
    static constexpr immagini::Dimensioni ALTA{180, 360};

    std::string cartella(const std::string& nome) {
        fs::create_directories(tmp_.percorso() / nome);
        return tmp_ / nome;
    }
};

TEST_F(CartellaTest, PrimaVoceCheSiQualifica) {
    struct Caso {
        const char* caso;
        std::vector<std::pair<std::string, std::string>> file;  // name and content; "/" for a folder
        std::optional<immagini::Dimensioni> atteso;
    };
    // The label is also the name of the case's folder, so it must be unique: two cases sharing one
    // would mix their files. Each case holds at most one regular file with a valid name, which
    // keeps the result independent of the listing order.
    const std::vector<Caso> casi = {
        {"maiuscole_nel_nome", {{"Anteprima.JPG", alta_jpeg}}, ALTA},
        {"il_testo_non_conta", {{"anteprima.txt", "appunti"}, {"anteprima.png", larga_png}}, LARGA},
        {"nomi_quasi_giusti",
         {{"anteprima-1.jpg", alta_jpeg}, {"anteprima.jpg.bak", alta_jpeg}, {"vecchia anteprima.jpg", alta_jpeg}},
         std::nullopt},
        {"sottocartella_saltata", {{"anteprima.jpg", "/"}, {"anteprima.png", larga_png}}, LARGA},
        {"solo_una_sottocartella", {{"anteprima.jpg", "/"}}, std::nullopt},
        {"cartella_vuota", {}, std::nullopt},
        // The extension names JPEG, the bytes are PNG: the bytes decide.
        {"png_in_un_jpg", {{"anteprima.jpg", larga_png}}, LARGA},
        {"vuota_non_decodificabile", {{"anteprima.png", ""}}, std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        const std::string dir = cartella(c.caso);
        for (const auto& [nome, dati] : c.file) {
            if (dati == "/")
                fs::create_directories(fs::path(dir) / nome);
            else
                scrivi(dir + "/" + nome, dati);
        }
        EXPECT_EQ(dimensioni(carica_immagine_anteprima(dir)), c.atteso);
    }
}

TEST_F(CartellaTest, DueImmaginiVinceLaPrimaNellElenco) {
    const std::string dir = cartella("due");
    scrivi(dir + "/anteprima.jpg", alta_jpeg);
    scrivi(dir + "/anteprima.png", larga_png);
    // The expected winner is computed from the real listing. If the PNG is listed first, the
    // preview must be 360 x 180, otherwise 180 x 360, and the path lookup must agree with the
    // loader.
    const bool jpg_prima = in_ordine(dir).front() == "anteprima.jpg";
    EXPECT_EQ(dimensioni(carica_immagine_anteprima(dir)), jpg_prima ? ALTA : LARGA);
    EXPECT_EQ(trova_immagine_anteprima(dir), dir + (jpg_prima ? "/anteprima.jpg" : "/anteprima.png"));
}

TEST_F(CartellaTest, PrimaImmagineGuastaNonCercaOltre) {
    const std::string dir = cartella("guasta");
    // Both names are created before the order is read, because only then is it known which one
    // comes first and has to be the broken one.
    scrivi(dir + "/anteprima.jpg", "");
    scrivi(dir + "/anteprima.png", "");
    // The first in the listing is broken, the later one would decode.
    const std::vector<std::string> ordine = in_ordine(dir);
    scrivi(dir + "/" + ordine[0], "non un'immagine");
    // The bytes match the extension, so the second file is a valid picture. A loader that went on
    // after the first failure would return it instead of nullopt.
    scrivi(dir + "/" + ordine[1], ordine[1] == "anteprima.png" ? larga_png : alta_jpeg);
    // Checks that rewriting the contents did not reorder the listing; otherwise the broken file
    // might no longer be the first.
    EXPECT_EQ(in_ordine(dir), ordine);
    EXPECT_EQ(carica_immagine_anteprima(dir), std::nullopt);
}

TEST_F(CartellaTest, CollegamentiSeguiti) {
    const std::string dir = cartella("collegamenti");
    scrivi(tmp_ / "altrove.png", larga_png);
    fs::create_symlink(tmp_.percorso() / "altrove.png", fs::path(dir) / "anteprima.png");
    EXPECT_EQ(dimensioni(carica_immagine_anteprima(dir)), LARGA);

    const std::string rotto = cartella("collegamento_rotto");
    // The target is never created. Making the link succeeds all the same, and only following it
    // fails.
    fs::create_symlink(tmp_.percorso() / "manca.png", fs::path(rotto) / "anteprima.png");
    EXPECT_EQ(carica_immagine_anteprima(rotto), std::nullopt);

    // A link to the folder of a job is followed like the folder itself.
    fs::create_directory_symlink(fs::path(dir), tmp_.percorso() / "collegamento_cartella");
    EXPECT_EQ(dimensioni(carica_immagine_anteprima(tmp_ / "collegamento_cartella")), LARGA);
}

TEST_F(CartellaTest, PercorsiMancantiEFileDiretti) {
    scrivi(tmp_ / "foto.png", larga_png);
    // A path that names a file is loaded directly, so the "anteprima" name rule does not apply to
    // it.
    EXPECT_EQ(dimensioni(carica_immagine_anteprima(tmp_ / "foto.png")), LARGA);
    EXPECT_EQ(carica_immagine_anteprima(tmp_ / "manca.png"), std::nullopt);
    EXPECT_EQ(carica_immagine_anteprima(tmp_ / "manca"), std::nullopt);
    EXPECT_EQ(carica_immagine_anteprima(""), std::nullopt);
    // The explicit length 10 is needed because the bytes contain zeros: built from the literal
    // alone, the string would end after "II*".
    scrivi(tmp_ / "scansione.tif", std::string("II*\0\x08\0\0\0\0\0", 10));
    EXPECT_EQ(carica_immagine_anteprima(tmp_ / "scansione.tif"), std::nullopt);
}

// A FIFO nobody writes to: a plain open for reading would wait for ever.
TEST_F(CartellaTest, FifoNonTrattieneIlCaricatore) {
    const std::string dir = cartella("fifo");
    const std::string fifo = dir + "/anteprima.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The FIFO is reached both ways, through the folder search and as a direct path, since each
    // could end up opening it.
    for (const std::string& percorso : {dir, fifo}) {
        SCOPED_TRACE(percorso);
        std::promise<std::optional<ImmagineColore>> promessa;
        std::future<std::optional<ImmagineColore>> esito = promessa.get_future();
        // The load runs on its own thread so that a blocked open shows up as a timeout instead of
        // hanging the test program. The captures by reference stay valid because the thread is
        // joined within the same iteration.
        std::thread caricatore([&] { promessa.set_value(carica_immagine_anteprima(percorso)); });
        // The answer is stored before any rescue, so a loader freed below still fails the test.
        const bool pronto = esito.wait_for(1s) == std::future_status::ready;
        if (!pronto) {
            // Let a loader stuck in open() go, so the test can end.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            // Opening the write end releases a reader waiting in open(), and closing it gives that
            // reader end of file. With no reader, O_NONBLOCK makes the open fail at once instead
            // of blocking here.
            if (fd >= 0) ::close(fd);
        }
        caricatore.join();
        EXPECT_TRUE(pronto);
        EXPECT_EQ(esito.get(), std::nullopt);
    }
    // Beside it, a real picture is still found.
    scrivi(dir + "/anteprima.png", larga_png);
    EXPECT_EQ(dimensioni(carica_immagine_anteprima(dir)), LARGA);
}

// ---------------------------------------------------------------------------
// The preview's size.

TEST(DimensioniAnteprima, EntroIlRiquadroConLeProporzioni) {
    struct Caso {
        immagini::Dimensioni da, a;
    };
    // The longer side becomes 360 and the other is scaled by the same factor, rounded and kept at
    // 1 or more. For 4000 x 3000 that is 3000 * 360 / 4000 = 270; for 1 x 1000 the width would be
    // 0.36, so it is raised to 1.
    const std::vector<Caso> casi = {
        {{4000, 3000}, {360, 270}},
        {{3000, 4000}, {270, 360}},
        {{100, 50}, {360, 180}},  // smaller images are enlarged
        {{1, 1000}, {1, 360}},
        {{1000, 1}, {360, 1}},
        {{1, 1}, {360, 360}},
        {{360, 360}, {360, 360}},
        {{7, 3}, {360, 154}},   // 154.29
        {{720, 5}, {360, 3}},   // 2.5: halves away from zero
        {{720, 3}, {360, 2}},   // 1.5
        {{2000, 1}, {360, 1}},  // 0.18, at least 1
        {{4032, 3024}, {360, 270}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(dimensioni_anteprima(c.da), c.a) << c.da.larghezza << " x " << c.da.altezza;
}

TEST_F(CartellaTest, DimensioniEOrientamentoDelCaricatore) {
    // A photo whose left half is red and right half blue.
    ImmagineColore foto = prova::tinta_unita(4000, 3000, Rgba{220, 20, 20, 255});
    for (std::uint32_t y = 0; y < 3000; ++y)
        for (std::uint32_t x = 2000; x < 4000; ++x) prova::imposta(foto, x, y, Rgba{20, 20, 220, 255});
    scrivi(tmp_ / "foto.jpg", prova::jpeg(foto, 85, TJSAMP_420));
    // Exif orientation 6 asks for a quarter turn clockwise when shown, so the stored 4000 x 3000
    // counts as 3000 x 4000 and the preview is 270 x 360.
    scrivi(tmp_ / "girata.jpg", prova::jpeg_con_exif(foto, 6));
    scrivi(tmp_ / "piccola.png", prova::png_rgba(prova::tinta_unita(100, 50, Rgba{1, 2, 3, 255})));
    scrivi(tmp_ / "striscia.png", prova::png_rgba(prova::tinta_unita(1, 1000, Rgba{1, 2, 3, 255})));

    struct Caso {
        const char* file;
        immagini::Dimensioni attese;
    };
    const std::vector<Caso> casi = {
        {"foto.jpg", {360, 270}},
        {"piccola.png", {360, 180}},
        {"striscia.png", {1, 360}},
        {"girata.jpg", {270, 360}},
    };
    std::map<std::string, ImmagineColore> anteprime;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.file);
        std::optional<ImmagineColore> a = carica_immagine_anteprima(tmp_ / c.file);
        // Must be an ASSERT: the lines below dereference the result, and the colour checks after
        // the loop need every preview in the map.
        ASSERT_TRUE(a);
        EXPECT_EQ(dimensioni(a), c.attese);
        // Four bytes per pixel with no padding between rows: 360 x 270 gives 388800 bytes.
        // Widening the first factor makes the whole product std::size_t.
        EXPECT_EQ(a->rgba.size(), std::size_t{c.attese.larghezza} * c.attese.altezza * 4);
        anteprime[c.file] = std::move(*a);
    }
    // Wide thresholds, because JPEG compression and scaling shift the original 220 and 20 a
    // little.
    const auto rosso = [](Rgba p) { return p.r > 150 && p.b < 100; };
    const auto blu = [](Rgba p) { return p.b > 150 && p.r < 100; };
    // Samples lie at a quarter and three quarters of the width, 90 and 270 of 360, far from the
    // blended edge at 180.
    EXPECT_TRUE(rosso(prova::pixel_di(anteprime["foto.jpg"], 90, 135)));
    EXPECT_TRUE(blu(prova::pixel_di(anteprime["foto.jpg"], 270, 135)));
    // Turned a quarter clockwise: the left half stands on top.
    EXPECT_TRUE(rosso(prova::pixel_di(anteprime["girata.jpg"], 135, 90)));
    EXPECT_TRUE(blu(prova::pixel_di(anteprime["girata.jpg"], 135, 270)));
}

}  // namespace
}  // namespace carvesta
