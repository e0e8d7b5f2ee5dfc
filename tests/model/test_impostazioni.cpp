// The settings record and its file: defaults, reading rules, layout, saving.

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "comune/cartella_temporanea.hpp"
#include "comune/esito.hpp"
#include "model/impostazioni.hpp"
#include "piattaforma/file.hpp"

namespace {

using namespace carvesta;
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, so comparisons also cover line ends. A file
// that cannot be opened gives an empty text instead of an exception, and the caller's comparison
// is then what fails.
std::string leggi(const fs::path& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Points the per-user folders at a temporary folder for the test's length.
class Impostazioni_ : public ::testing::Test {
protected:
    // Declaration order matters: utente_ and radice_ are both initialised from this folder's path,
    // so it has to be built first. Members are destroyed in reverse order, so utente_ goes away
    // while this object still exists.
    prova::CartellaTemporanea cartella_temporanea_{"test_impostazioni"};
    prova::CartelleUtente utente_{cartella_temporanea_.percorso()};
    const fs::path& radice_ = cartella_temporanea_.percorso();

    // Spelled out by hand instead of asked of the code under test, so a changed settings location
    // makes the tests fail. Calling it creates nothing; one test relies on the folder being absent
    // until the first save.
    fs::path cartella() const { return radice_ / "config" / "CarvestaLavori"; }
    // Compared with an exact list of names after a save, which also shows that no temporary file
    // stayed beside the settings.
    std::vector<std::string> contenuto() const { return cartella_temporanea_.contenuto("config/CarvestaLavori"); }
    static void imposta(const char* nome, const std::string& valore) { prova::CartelleUtente::imposta(nome, valore); }
};

// The data path in the defaults follows the environment at the time of each call. The second half
// changes XDG_CONFIG_HOME midway and expects the next call to notice.
TEST_F(Impostazioni_, Predefinite) {
    const Impostazioni i = impostazioni_predefinite();
    EXPECT_TRUE(i.archivi.empty());
    EXPECT_EQ(i.archivio_base, "");
    EXPECT_EQ(i.file_dati, (cartella() / "lavori.json").string());
    EXPECT_EQ(i.sfondo, Sfondo::SwisstopoCarta);
    EXPECT_TRUE(i.mostra_etichette);
    // These three numbers return in the test on non-finite views, where they replace a view that
    // cannot be written, so a change here has to be made there too.
    EXPECT_EQ(i.ultima_lat, 46.3);
    EXPECT_EQ(i.ultima_lon, 8.88);
    EXPECT_EQ(i.ultimo_zoom, 9.0);
    EXPECT_EQ(i.titolo, "Mappa lavori Carvesta");
    EXPECT_EQ(i.sottotitolo, "");
    EXPECT_TRUE(i.controlla_aggiornamenti);
    // Only the scheme is pinned, so the address itself can change without touching this test.
    EXPECT_TRUE(i.repo_aggiornamenti.starts_with("https://")) << i.repo_aggiornamenti;

    // "{}" gives the defaults of the moment of reading.
    imposta("XDG_CONFIG_HOME", (radice_ / "altrove").string());
    auto letto = impostazioni_da_json("{}");
    ASSERT_TRUE(letto.ok()) << letto.errore();
    // Both sides are computed after the variable changed, so this line would also pass if both
    // ignored the change. The literal path in the next check rules that out.
    EXPECT_EQ(letto.valore(), impostazioni_predefinite());
    EXPECT_EQ(letto.valore().file_dati, (radice_ / "altrove/CarvestaLavori/lavori.json").string());

    // A folder name that is not valid UTF-8 still gives a text that can be written.
    imposta("XDG_CONFIG_HOME", radice_.string() + "/x\xff");
    // The single byte FF is not valid UTF-8 and comes back as the three bytes EF BF BD, the
    // replacement character U+FFFD; the rest of the path is unchanged.
    EXPECT_EQ(impostazioni_predefinite().file_dati, radice_.string() + "/x\xEF\xBF\xBD/CarvestaLavori/lavori.json");
}

// Each case compares the whole record, so a field the text leaves out must hold its default and
// not merely be ignored.
TEST_F(Impostazioni_, FormeAccettate) {
    Impostazioni zoom = impostazioni_predefinite();
    // The text gives 12 without a decimal point: an integer is accepted where a double is
    // expected.
    zoom.ultimo_zoom = 12.0;
    Impostazioni osm = impostazioni_predefinite();
    // An enum value may also come as an object with one key, the variant's name, whose value must
    // be null.
    osm.sfondo = Sfondo::OpenStreetMap;
    Impostazioni foto = impostazioni_predefinite();
    foto.sfondo = Sfondo::SwisstopoFoto;
    Impostazioni voci = impostazioni_predefinite();
    // One list mixes the accepted entry forms: an object with an unknown key and no cartella_base,
    // an array read by position, and an empty array. Whatever is not given becomes an empty text,
    // so [] yields an entry with three empty fields.
    voci.archivi = {{"A", "/a.json", ""}, {"B", "/b.json", "/base"}, {}};
    Impostazioni corta = impostazioni_predefinite();
    // The record itself can be an array read by position. Two of its twelve elements are given
    // here, the archive list and the base folder, and the other ten keep their defaults.
    corta.archivi = {{"N", "P", ""}};
    corta.archivio_base = "/base";
    const struct {
        const char* testo;
        Impostazioni attese;
    } casi[] = {
        {"{\"ultimo_zoom\": 12}", zoom},
        {"{\"sfondo\": {\"OpenStreetMap\": null}}", osm},
        {"{\"sfondo\": \"SwisstopoFoto\"}", foto},
        {"{\"x\": [1, {\"y\": 2}], \"archivi\": [{\"nome\": \"A\", \"altro\": null, \"percorso\": \"/a.json\"},"
         " [\"B\", \"/b.json\", \"/base\"], []]}",
         voci},
        {"[[[\"N\", \"P\"]], \"/base\"]", corta},
    };
    for (const auto& c : casi) {
        auto letto = impostazioni_da_json(c.testo);
        ASSERT_TRUE(letto.ok()) << c.testo << ": " << letto.errore();
        EXPECT_EQ(letto.valore(), c.attese) << c.testo;
    }
}

// One wrong field refuses the whole text: the caller gets an error, never a record filled halfway.
// The array forms may be shorter than the record but not longer, and names of variants are
// case-sensitive.
TEST_F(Impostazioni_, FileRifiutatiPerIntero) {
    const struct {
        const char* testo;
        // Only the start of the message, so a long one may be cut, as for `Altro`, where the list
        // of accepted variants is left out.
        const char* errore;
        // Counted from 1, at the start of the offending value or key. In {"sfondo": 3} the key
        // takes columns 2 to 9, the colon 10, the space 11, so the 3 stands at 12. For a repeated
        // field it is the second key that counts.
        int colonna;
    } casi[] = {
        {"{\"sfondo\": \"openstreetmap\"}",
         "unknown variant `openstreetmap`, expected one of `SwisstopoCarta`, `SwisstopoGrigia`, `SwisstopoFoto`, "
         "`OpenStreetMap`",
         12},
        {"{\"sfondo\": \"Altro\"}", "unknown variant `Altro`", 12},
        {"{\"sfondo\": 3}", "invalid type: integer `3`, expected variant identifier", 12},
        {"{\"sfondo\": null}", "invalid type: null, expected variant identifier", 12},
        {"{\"sfondo\": {\"OpenStreetMap\": 1}}", "invalid type: integer `1`, expected unit variant", 30},
        {"{\"sfondo\": {}}", "invalid length 0, expected variant identifier", 13},
        {"{\"sfondo\": {\"OpenStreetMap\": null, \"SwisstopoFoto\": null}}", "trailing key", 36},
        {"{\"sfondo\": {\"Mare\": null}}", "unknown variant `Mare`", 13},
        {"{\"mostra_etichette\": 1}", "invalid type: integer `1`, expected a boolean", 22},
        {"{\"mostra_etichette\": \"true\"}", "invalid type: string, expected a boolean", 22},
        {"{\"controlla_aggiornamenti\": 0}", "invalid type: integer `0`, expected a boolean", 29},
        {"{\"ultimo_zoom\": null}", "invalid type: null, expected f64", 17},
        {"{\"ultima_lat\": 1e400}", "number out of range", 16},
        {"{\"titolo\": 5}", "invalid type: integer `5`, expected a string", 12},
        {"{\"archivi\": null}", "invalid type: null, expected a sequence", 13},
        {"{\"archivi\": [\"x\"]}", "invalid type: string, expected struct VoceArchivio", 14},
        {"{\"archivi\": [{\"nome\": \"a\", \"nome\": \"b\"}]}", "duplicate field `nome`", 28},
        {"{\"archivi\": [[\"a\", \"b\", \"c\", \"d\"]]}",
         "trailing element, expected struct VoceArchivio with 3 elements", 30},
        {"\"x\"", "invalid type: string, expected struct Impostazioni", 1},
        {"[[], \"\", \"\", \"SwisstopoCarta\", true, 1, 2, 3, \"\", \"\", true, \"\", 0]",
         "trailing element, expected struct Impostazioni with 12 elements", 65},
        {"{\"titolo\": \"a\", \"titolo\": \"b\"}", "duplicate field `titolo`", 17},
        {"{} x", "trailing characters", 4},
        {"\xEF\xBB\xBF{}", "byte-order mark not allowed", 1},
        {"", "EOF while parsing a value", 1},
    };
    for (const auto& c : casi) {
        auto letto = impostazioni_da_json(c.testo);
        ASSERT_FALSE(letto.ok()) << c.testo;
        EXPECT_TRUE(letto.errore().starts_with(c.errore)) << c.testo << " → " << letto.errore();
        EXPECT_TRUE(letto.errore().ends_with(" at line 1 column " + std::to_string(c.colonna)))
            << c.testo << " → " << letto.errore();
    }
}

// Holds the values that are awkward to write: backslashes and quotes in a path, a line break, an
// accented letter and a double without a fractional part. Several tests start from it and change
// one thing.
Impostazioni complete() {
    Impostazioni i;
    // The first entry's path equals file_dati below, which makes it the entry whose base folder a
    // save rewrites.
    i.archivi = {{"Ufficio", "/srv/lavori.json", "/srv/Clienti"}, {"", "C:\\Dati\\a \"b\".json", ""}};
    i.archivio_base = "/srv/Clienti";
    i.file_dati = "/srv/lavori.json";
    i.sfondo = Sfondo::SwisstopoGrigia;
    i.mostra_etichette = false;
    i.ultima_lat = 46.0;
    i.ultima_lon = 8.951234;
    i.ultimo_zoom = 15.5;
    i.titolo = "Lavori Società";
    i.sottotitolo = "riga 1\nriga 2";
    i.controlla_aggiornamenti = false;
    i.repo_aggiornamenti = "https://codice.esempio.ch/a/b";
    return i;
}

TEST_F(Impostazioni_, ImpaginazioneDelFile) {
    const char* atteso = R"json({
  "archivi": [
    {
      "nome": "Ufficio",
      "percorso": "/srv/lavori.json",
      "cartella_base": "/srv/Clienti"
    },
    {
      "nome": "",
      "percorso": "C:\\Dati\\a \"b\".json",
      "cartella_base": ""
    }
  ],
  "archivio_base": "/srv/Clienti",
  "file_dati": "/srv/lavori.json",
  "sfondo": "SwisstopoGrigia",
  "mostra_etichette": false,
  "ultima_lat": 46.0,
  "ultima_lon": 8.951234,
  "ultimo_zoom": 15.5,
  "titolo": "Lavori Società",
  "sottotitolo": "riga 1\nriga 2",
  "controlla_aggiornamenti": false,
  "repo_aggiornamenti": "https://codice.esempio.ch/a/b"
})json";
    // Compared byte for byte: two spaces per level, fields in a fixed order, 46.0 keeping its
    // ".0", "à" written as itself, and no line break after the last brace.
    EXPECT_EQ(impostazioni_in_json(complete()), atteso);
    auto letto = impostazioni_da_json(atteso);
    ASSERT_TRUE(letto.ok()) << letto.errore();
    EXPECT_EQ(letto.valore(), complete());

    // An empty list stays on one line as [] instead of opening an indented block.
    Impostazioni vuote = complete();
    vuote.archivi.clear();
    EXPECT_TRUE(impostazioni_in_json(vuote).starts_with("{\n  \"archivi\": [],\n  \"archivio_base\""));
}

// Reading accepts more than writing produces. Unknown keys are dropped, so loading and saving a
// file loses them, and the object form of sfondo comes out as a plain string.
TEST_F(Impostazioni_, ChiaviIgnoteEFormaOggettoNonTornanoNelFile) {
    auto letto = impostazioni_da_json(
        "{\"ignota\": {\"a\": 1}, \"sfondo\": {\"OpenStreetMap\": null},"
        " \"archivi\": [{\"nome\": \"A\", \"extra\": [1]}]}");
    ASSERT_TRUE(letto.ok()) << letto.errore();
    const std::string testo = impostazioni_in_json(letto.valore());
    // The line breaks and the comma belong to the search: they show that the value sits alone on
    // its line at the first level.
    EXPECT_NE(testo.find("\n  \"sfondo\": \"OpenStreetMap\",\n"), std::string::npos) << testo;
    EXPECT_EQ(testo.find("ignota"), std::string::npos);
    EXPECT_EQ(testo.find("extra"), std::string::npos);
}

// JSON has no NaN or infinity, and a null in a number field makes the reader refuse the whole
// file. One bad number therefore replaces all three: {nan, 8.9, 12.0} is written as 46.3, 8.88,
// 9.0, and the good 8.9 and 12.0 are given up with it.
TEST_F(Impostazioni_, VistaNonFinitaScrittaComeVistaPredefinita) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double lat, lon, zoom;
    } casi[] = {{nan, 8.9, 12.0}, {46.0, -inf, 12.0}, {46.0, 8.9, inf}};
    for (const auto& c : casi) {
        Impostazioni i = complete();
        i.ultima_lat = c.lat;
        i.ultima_lon = c.lon;
        i.ultimo_zoom = c.zoom;
        const std::string testo = impostazioni_in_json(i);
        EXPECT_NE(testo.find("\"ultima_lat\": 46.3,\n  \"ultima_lon\": 8.88,\n  \"ultimo_zoom\": 9.0,"),
                  std::string::npos)
            << testo;
        auto letto = impostazioni_da_json(testo);
        ASSERT_TRUE(letto.ok()) << letto.errore();
        // The fallback touches the view alone; the archive list must survive the trip.
        EXPECT_EQ(letto.valore().archivi, i.archivi);
    }
}

// The entry is found by comparing its path with file_dati as plain text: letter case, slash
// direction and a trailing slash all make a difference. With the same path twice only the first
// entry changes.
TEST_F(Impostazioni_, CartellaBaseNellaVoceCorrente) {
    const struct {
        std::vector<std::string> percorsi;
        std::string file_dati;
        int voce;  // the entry that receives the base folder, -1 for none
    } casi[] = {
        {{"/a.json", "/b.json"}, "/b.json", 1},
        {{"/b.json", "/b.json"}, "/b.json", 0},
        {{"/A.json"}, "/a.json", -1},
        {{"C:\\dati\\a.json"}, "C:/dati/a.json", -1},
        {{"/dati/"}, "/dati", -1},
        {{}, "/a.json", -1},
    };
    for (const auto& c : casi) {
        Impostazioni i;
        for (const auto& p : c.percorsi) i.archivi.push_back({"n", p, "vecchia"});
        i.file_dati = c.file_dati;
        i.archivio_base = "nuova";
        imposta_cartella_base(i);
        // A signed index lets k be compared with -1, which no entry matches, so in those cases
        // each entry must still say "vecchia".
        for (int k = 0; k < static_cast<int>(i.archivi.size()); ++k)
            EXPECT_EQ(i.archivi[k].cartella_base, k == c.voce ? "nuova" : "vecchia") << c.file_dati << " " << k;
    }
}

TEST_F(Impostazioni_, SalvaCreaLaCartellaEScriveLaCopia) {
    Impostazioni i = complete();
    // Differs from the base folder already in the list, so the written list cannot equal the one
    // in memory.
    i.archivio_base = "/srv/Nuova base";
    const Impostazioni prima = i;
    ASSERT_FALSE(fs::exists(cartella()));
    ASSERT_TRUE(salva_impostazioni(i).ok());
    EXPECT_EQ(i, prima);  // the settings in memory keep their list

    Impostazioni scritte = i;
    scritte.archivi[0].cartella_base = "/srv/Nuova base";
    // The file holds exactly the writer's text, with nothing added at the end.
    EXPECT_EQ(leggi(cartella() / "impostazioni.json"), impostazioni_in_json(scritte));
    EXPECT_EQ(contenuto(), std::vector<std::string>{"impostazioni.json"});

    // Saving again replaces the file.
    i.titolo = "Altro";
    ASSERT_TRUE(salva_impostazioni(i).ok());
    auto letto = impostazioni_da_json(leggi(cartella() / "impostazioni.json"));
    ASSERT_TRUE(letto.ok());
    EXPECT_EQ(letto.valore().titolo, "Altro");
    EXPECT_EQ(contenuto(), std::vector<std::string>{"impostazioni.json"});
}

TEST_F(Impostazioni_, SalvataggiFalliti) {
    // The settings folder cannot be made: the system's text alone.
    fs::create_directories(radice_ / "config");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the save runs.
    std::ofstream(cartella()) << "un file";
    EXPECT_EQ(prova::messaggio(salva_impostazioni(complete())), piattaforma::testo_errore(EEXIST));
    EXPECT_EQ(leggi(cartella()), "un file");
    fs::remove(cartella());

    // The file's place is taken by a folder: nothing replaces it, nothing is left.
    fs::create_directories(cartella() / "impostazioni.json");
    // A file inside keeps the folder from being empty, and its content shows afterwards that the
    // failed save left it alone.
    std::ofstream(cartella() / "impostazioni.json" / "dentro") << "x";
    // Failing at this stage puts "Salvataggio fallito: " before the system's text; failing to make
    // the folder, as above, does not.
    EXPECT_EQ(prova::messaggio(salva_impostazioni(complete())), std::string("Salvataggio fallito: ") + piattaforma::testo_errore(EISDIR));
    EXPECT_EQ(leggi(cartella() / "impostazioni.json" / "dentro"), "x");
    EXPECT_EQ(contenuto(), std::vector<std::string>{"impostazioni.json"});
    fs::remove_all(cartella() / "impostazioni.json");

    // A folder under the plain temporary name does not block the save.
    fs::create_directories(cartella() / "impostazioni.json.tmp");
    EXPECT_TRUE(salva_impostazioni(complete()).ok());
    EXPECT_TRUE(impostazioni_da_json(leggi(cartella() / "impostazioni.json")).ok());
}

}  // namespace
