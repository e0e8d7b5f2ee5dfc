// The archive file: reading rules, writing layout, normalisation, saving.

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "comune/cartella_temporanea.hpp"
#include "comune/esito.hpp"
#include "model/archivio.hpp"
#include "piattaforma/file.hpp"

namespace {

using namespace carvesta;
namespace fs = std::filesystem;

using prova::CartellaTemporanea;

// Binary mode keeps the bytes as they are, which the comparison with the golden text depends on. A
// file that cannot be opened gives an empty string.
std::string leggi(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Replaces any existing content. The stream is a temporary, so the file is closed before the
// function returns and can be read at once.
void scrivi(const std::string& percorso, const std::string& testo) {
    std::ofstream(percorso, std::ios::binary) << testo;
}

// A file with unknown keys at every level, both record forms, a legacy state,
// null and missing colour and symbol, control characters, "/" and non-ASCII.
const char* const GOLDEN_INGRESSO = R"json({
  "versione": {"x": [1, {"y": null}]},
  "categorie": [
    {"id": 10, "nome": "Rilievi", "colore": [0, 128, 255], "simbolo": "R", "extra": [{"a": 1}]},
    [11, "Cantieri / esterni", [255, 255, 0]],
    {}
  ],
  "lavori": [
    {"sconosciuto": {"a": [1, 2, {}]}, "id": 1, "numero": "2026-01", "nome": "Villa \"Sole\"",
     "cliente": "Società Ænea", "indirizzo": "Via Nassa 5\n6900 Lugano", "cartella": "Clienti\\Villa",
     "categoria": 11, "colore": null, "simbolo": null, "immagine": "foto/fronte.jpg",
     "note": "tab\tbell\u0007fine\u00e8", "lat": 46, "lon": 8.951},
    [2, "", "Tetto", "", "", "/srv/lavori/tetto", 10, [1, 2, 3], "", "", "", 46.1, 9.0],
    {"lon": 1e-400, "lat": -0.0, "categoria": 10, "stato": "InCorso", "nome": "Vecchio", "id": 3},
    {"id": 4, "nome": "Senza categoria", "categoria": 99, "simbolo": "★", "stato": null},
    [5, "N", "Solo"]
  ],
  "coda": 1
}
)json";

// The exact bytes expected, with no line break at the end. Integers become floats (46 to 46.0),
// 1e-400 underflows to 0.0 and -0.0 keeps its sign. The bell stays escaped, while the escaped è is
// written as itself. A category without a symbol gets "", whereas a job keeps null apart from "".
// Job 4 points to the missing category 99 and moves to the first one, 10. Job 5 keeps 0, because
// the empty category object was read with id 0.
const char* const GOLDEN_USCITA = R"json({
  "categorie": [
    {
      "id": 10,
      "nome": "Rilievi",
      "colore": [
        0,
        128,
        255
      ],
      "simbolo": "R"
    },
    {
      "id": 11,
      "nome": "Cantieri / esterni",
      "colore": [
        255,
        255,
        0
      ],
      "simbolo": ""
    },
    {
      "id": 0,
      "nome": "Nuova categoria",
      "colore": [
        120,
        120,
        120
      ],
      "simbolo": ""
    }
  ],
  "lavori": [
    {
      "id": 1,
      "numero": "2026-01",
      "nome": "Villa \"Sole\"",
      "cliente": "Società Ænea",
      "indirizzo": "Via Nassa 5\n6900 Lugano",
      "cartella": "Clienti\\Villa",
      "categoria": 11,
      "colore": null,
      "simbolo": null,
      "immagine": "foto/fronte.jpg",
      "note": "tab\tbell\u0007fineè",
      "lat": 46.0,
      "lon": 8.951
    },
    {
      "id": 2,
      "numero": "",
      "nome": "Tetto",
      "cliente": "",
      "indirizzo": "",
      "cartella": "/srv/lavori/tetto",
      "categoria": 10,
      "colore": [
        1,
        2,
        3
      ],
      "simbolo": "",
      "immagine": "",
      "note": "",
      "lat": 46.1,
      "lon": 9.0
    },
    {
      "id": 3,
      "numero": "",
      "nome": "Vecchio",
      "cliente": "",
      "indirizzo": "",
      "cartella": "",
      "categoria": 10,
      "colore": null,
      "simbolo": null,
      "immagine": "",
      "note": "",
      "lat": -0.0,
      "lon": 0.0
    },
    {
      "id": 4,
      "numero": "",
      "nome": "Senza categoria",
      "cliente": "",
      "indirizzo": "",
      "cartella": "",
      "categoria": 10,
      "colore": null,
      "simbolo": "★",
      "immagine": "",
      "note": "",
      "lat": 0.0,
      "lon": 0.0
    },
    {
      "id": 5,
      "numero": "N",
      "nome": "Solo",
      "cliente": "",
      "indirizzo": "",
      "cartella": "",
      "categoria": 0,
      "colore": null,
      "simbolo": null,
      "immagine": "",
      "note": "",
      "lat": 0.0,
      "lon": 0.0
    }
  ]
})json";

TEST(FileArchivio, GoldenScrittoBytePerByteEStabile) {
    CartellaTemporanea t;
    scrivi(t / "lavori.json", GOLDEN_INGRESSO);
    auto letto = carica_archivio(t / "lavori.json");
    ASSERT_TRUE(letto.ok()) << letto.errore();
    ASSERT_TRUE(salva_archivio(t / "uscita.json", letto.valore()).ok());
    EXPECT_EQ(leggi(t / "uscita.json"), GOLDEN_USCITA);

    auto riletto = carica_archivio(t / "uscita.json");
    ASSERT_TRUE(riletto.ok()) << riletto.errore();
    // Reading back what was written must give the same archive, and writing that again the same
    // bytes, so saving a file that has not changed does not alter it.
    EXPECT_EQ(riletto.valore(), letto.valore());
    ASSERT_TRUE(salva_archivio(t / "uscita.json", riletto.valore()).ok());
    EXPECT_EQ(leggi(t / "uscita.json"), GOLDEN_USCITA);
}

TEST(FileArchivio, FormeValide) {
    Lavoro sette;
    sette.id = 7;
    Lavoro posizione;
    posizione.lat = 46.0;
    posizione.lon = -7.0;
    Lavoro massimo;
    massimo.id = UINT64_MAX;
    Categoria cinque;
    cinque.id = 5;
    const struct {
        const char* testo;
        // The archive, its categories and its jobs can each be an object or an array of values in
        // field order. So [[{"id": 5}]] is one category and no jobs, and [[], [[7]]] is one job
        // whose first value, the id, is 7. A short array leaves the other fields at their
        // defaults, and null for a colour, symbol or state equals leaving the key out.
        Archivio atteso;
    } casi[] = {
        {"{}", {}},
        {" []\r\n", {}},
        {"[[]]", {}},
        {"[[{\"id\": 5}]]", {{cinque}, {}}},
        {"[[], [[7]]]", {{}, {sette}}},
        {"{\"lavori\": [{\"lat\": 46, \"lon\": -7}]}", {{}, {posizione}}},
        {"{\"lavori\": [{\"id\": 18446744073709551615}]}", {{}, {massimo}}},
        {"{\"lavori\": [{\"colore\": null, \"simbolo\": null, \"stato\": null}]}", {{}, {Lavoro{}}}},
    };
    for (const auto& c : casi) {
        // This call only parses. An empty object gives no categories here, while carica_archivio()
        // goes on to add the default ones.
        auto a = archivio_da_json(c.testo);
        ASSERT_TRUE(a.ok()) << c.testo << ": " << a.errore();
        EXPECT_EQ(a.valore(), c.atteso) << c.testo;
    }
}

TEST(FileArchivio, TestiNonValidiConPosizione) {
    // The brackets start at column 7, so the error at column 518 is on the 512th of them. Counting
    // the outer object, that is the 513th open level, the first one refused.
    const std::string profondo = "{\"x\": " + std::string(600, '[');
    // Many distinct keys the reader does not know, one per line, and then
    // the first of them again.
    std::string ripetuta_tra_molte = "{\n";
    for (int i = 0; i < 20'000; ++i) ripetuta_tra_molte += "\"k" + std::to_string(i) + "\": 0,\n";
    ripetuta_tra_molte += "\"k0\": 1\n}";
    const struct {
        std::string testo;
        // Only the start of the message. The rest of the text is not checked, apart from the
        // position at its end.
        const char* errore;
        int riga;
        // Counted from 1 and in characters, not bytes: in the row with "Città" the value 1.5 is at
        // column 29, though the à takes two bytes. It points at the start of the value refused, at
        // the second of two equal keys, at the closing bracket of an array that is too short and
        // at the first element too many of one that is too long.
        int colonna;
    } casi[] = {
        {"", "EOF while parsing a value", 1, 1},
        {" \n\t", "EOF while parsing a value", 2, 2},
        {"null", "invalid type: null, expected struct Archivio", 1, 1},
        {"\"x\"", "invalid type: string, expected struct Archivio", 1, 1},
        {"{\"categorie\": null}", "invalid type: null, expected a sequence", 1, 15},
        {"{\"lavori\": [1]}", "invalid type: integer `1`, expected struct Lavoro", 1, 13},
        {"{\"categorie\": [\"a\"]}", "invalid type: string, expected struct Categoria", 1, 16},
        {"{\"lavori\": [{\"id\": -1}]}", "invalid value: integer `-1`, expected u64", 1, 20},
        {"{\"lavori\": [{\"id\": 1.5}]}", "invalid type: floating point `1.5`, expected u64", 1, 20},
        {"{\"lavori\": [{\"id\": 1.0}]}", "invalid type: floating point `1.0`, expected u64", 1, 20},
        {"{\"lavori\": [{\"id\": 1e3}]}", "invalid type: floating point `1e3`, expected u64", 1, 20},
        {"{\"lavori\": [{\"id\": 18446744073709551616}]}", "invalid value: integer `18446744073709551616`", 1, 20},
        {"{\"lavori\": [{\"id\": \"1\"}]}", "invalid type: string, expected u64", 1, 20},
        {"{\"categorie\": [{\"colore\": [1, 2]}]}", "invalid length 2, expected an array of length 3", 1, 32},
        {"{\"categorie\": [{\"colore\": [1, 2, 3, 4]}]}", "trailing element, expected an array of length 3", 1, 37},
        {"{\"categorie\": [{\"colore\": [1, 2, 256]}]}", "invalid value: integer `256`, expected u8", 1, 34},
        {"{\"categorie\": [{\"colore\": [1.0, 2, 3]}]}", "invalid type: floating point `1.0`, expected u8", 1, 28},
        {"{\"categorie\": [{\"colore\": null}]}", "invalid type: null, expected an array of length 3", 1, 27},
        {"{\"lavori\": [{\"colore\": \"rosso\"}]}", "invalid type: string, expected an array of length 3", 1, 24},
        {"{\"lavori\": [{\"nome\": null}]}", "invalid type: null, expected a string", 1, 22},
        {"{\"lavori\": [{\"simbolo\": 5}]}", "invalid type: integer `5`, expected a string", 1, 25},
        {"{\"lavori\": [{\"lat\": null}]}", "invalid type: null, expected f64", 1, 21},
        {"{\"lavori\": [{\"lat\": \"46\"}]}", "invalid type: string, expected f64", 1, 21},
        {"{\"lavori\": [{\"lat\": 1e400}]}", "number out of range", 1, 21},
        {"{\"lavori\": [{\"id\": 1, \"id\": 2}]}", "duplicate field `id`", 1, 23},
        {"{\"lavori\": [{\"x\": 1, \"x\": 2}]}", "duplicate field `x`", 1, 22},
        {"{\"lavori\": [], \"lavori\": []}", "duplicate field `lavori`", 1, 16},
        {ripetuta_tra_molte, "duplicate field `k0`", 20'002, 1},
        {"{\"lavori\": [[1,\"\",\"\",\"\",\"\",\"\",0,null,null,\"\",\"\",0,0,null,7]]}",
         "trailing element, expected struct Lavoro with 14 elements", 1, 58},
        {"[[], [], []]", "trailing element, expected struct Archivio with 2 elements", 1, 10},
        {"{} {}", "trailing characters", 1, 4},
        {"{}\n\n  x", "trailing characters", 3, 3},
        {"\xEF\xBB\xBF{}", "byte-order mark not allowed", 1, 1},
        {"{\"categorie\": [], }", "trailing comma", 1, 17},
        {"{\n  \"lavori\": [\n    {\"nome\": \"Città\", \"id\": 1.5}\n  ]\n}", "invalid type: floating point", 3, 29},
        {profondo, "recursion limit exceeded", 1, 518},
    };
    CartellaTemporanea t;
    for (const auto& c : casi) {
        const std::string fine = " at line " + std::to_string(c.riga) + " column " + std::to_string(c.colonna);
        auto a = archivio_da_json(c.testo);
        ASSERT_FALSE(a.ok()) << c.testo;
        EXPECT_TRUE(a.errore().starts_with(c.errore)) << c.testo << " → " << a.errore();
        EXPECT_TRUE(a.errore().ends_with(fine)) << c.testo << " → " << a.errore();

        scrivi(t / "lavori.json", c.testo);
        auto caricato = carica_archivio(t / "lavori.json");
        ASSERT_FALSE(caricato.ok());
        // Loading the same text from a file adds only a prefix, so the position still reaches the
        // user.
        EXPECT_EQ(caricato.errore(), "File dati non valido: " + a.errore());
    }
}

// The names differ from the default ones even for ids 1 to 3, so the comparison would notice if a
// list given by the user were replaced by the defaults.
Categoria categoria(std::uint64_t id) {
    Categoria c;
    c.id = id;
    c.nome = "C" + std::to_string(id);
    return c;
}

TEST(NormalizzaArchivio, CategoriePredefiniteStatiECategorieMancanti) {
    const struct {
        std::vector<std::uint64_t> categorie;
        std::uint64_t categoria;
        std::optional<std::string> stato;
        // The results show the order of the rules. An empty list first gets the defaults, so
        // category 2 is then found. Next, a state, if there is one, overrides the category:
        // "InCorso" gives 2, "Preventivo" 1, any other text, even an empty one, 3. Last, a
        // category not in the list becomes the first listed, not the lowest: 99 with {7, 3} gives
        // 7. That is also why "Preventivo" with {10, 11} ends at 10. An id of 0 is valid if it is
        // listed.
        std::uint64_t attesa;
    } casi[] = {
        {{}, 0, std::nullopt, 1},
        {{}, 2, std::nullopt, 2},
        {{1, 2, 3}, 3, "InCorso", 2},
        {{1, 2, 3}, 3, "Preventivo", 1},
        {{1, 2, 3}, 1, "", 3},
        {{1, 2, 3}, 1, "Concluso", 3},
        {{1, 2, 3}, 1, "incorso", 3},
        {{1, 2, 3}, 1, "In corso", 3},
        {{1, 2, 3}, 2, std::nullopt, 2},
        {{10, 11}, 11, "Preventivo", 10},
        {{10, 11}, 11, std::nullopt, 11},
        {{10, 11}, 5, std::nullopt, 10},
        {{7, 3}, 99, std::nullopt, 7},
        {{7, 3}, 3, std::nullopt, 3},
        {{0}, 0, std::nullopt, 0},
    };
    for (const auto& c : casi) {
        Archivio a;
        for (auto id : c.categorie) a.categorie.push_back(categoria(id));
        Lavoro j;
        j.categoria = c.categoria;
        j.stato = c.stato;
        a.lavori.push_back(j);
        const auto categorie_prima = a.categorie;

        normalizza_archivio(a);
        EXPECT_EQ(a.lavori[0].categoria, c.attesa) << c.categoria << " " << c.stato.value_or("(nessuno)");
        // The old state is dropped once it has been turned into a category, so a second pass
        // cannot override a category chosen later.
        EXPECT_FALSE(a.lavori[0].stato);
        if (c.categorie.empty()) EXPECT_EQ(a.categorie, categorie_predefinite());
        else EXPECT_EQ(a.categorie, categorie_prima);
    }
}

TEST(NormalizzaArchivio, LeTreCategoriePredefinite) {
    const auto c = categorie_predefinite();
    ASSERT_EQ(c.size(), 3u);
    // The ids matter as much as the names: the old states are mapped to 1, 2 and 3, so changing
    // them here would move jobs to another category.
    EXPECT_EQ(c[0], (Categoria{1, "Preventivo", {207, 46, 46}, ""}));
    EXPECT_EQ(c[1], (Categoria{2, "In corso", {5, 5, 5}, ""}));
    EXPECT_EQ(c[2], (Categoria{3, "Concluso", {150, 150, 150}, ""}));
}

TEST(ProssimoId, NonSuperaMaiIlValorePiuAlto) {
    const struct {
        std::vector<std::uint64_t> ids;
        std::optional<std::uint64_t> atteso;
    } casi[] = {
        {{}, 1},
        {{0}, 1},
        {{5, 2, 9, 1}, 10},
        {{UINT64_MAX - 1}, UINT64_MAX},
        {{3, UINT64_MAX, 4}, std::nullopt},
    };
    for (const auto& c : casi) {
        Archivio a;
        for (auto id : c.ids) {
            Lavoro j;
            j.id = id;
            a.lavori.push_back(j);
        }
        // One more than the highest id, whatever the order: 5, 2, 9, 1 gives 10, and the gaps are
        // not filled. When the highest is already UINT64_MAX there is no id to give, and the
        // result is empty instead of wrapping round to 0.
        EXPECT_EQ(prossimo_id(a), c.atteso);
    }
}

Archivio archivio_di_prova(const std::string& nome) {
    Archivio a;
    // With the default categories present and each job in category 1, loading has nothing to
    // normalise. A saved archive therefore compares equal to the one it came from.
    a.categorie = categorie_predefinite();
    for (int i = 0; i < 50; ++i) {
        Lavoro j;
        j.id = static_cast<std::uint64_t>(i + 1);
        j.nome = nome + " " + std::to_string(i);
        j.categoria = 1;
        j.lat = 46.0 + i * 0.001;
        j.lon = 8.9;
        a.lavori.push_back(j);
    }
    return a;
}

TEST(CaricaArchivio, FileMancanteDaLeCategoriePredefinite) {
    CartellaTemporanea t;
    // Both a missing file and a missing folder count as an archive not yet made, not as an error.
    for (const std::string& percorso : {t / "lavori.json", t / "manca/anche/lavori.json"}) {
        auto a = carica_archivio(percorso);
        ASSERT_TRUE(a.ok()) << a.errore();
        EXPECT_EQ(a.valore().categorie, categorie_predefinite());
        EXPECT_TRUE(a.valore().lavori.empty());
        // Loading must not create anything. The folders are made by the first save.
        EXPECT_FALSE(fs::exists(percorso));
    }
    scrivi(t / "vuoto.json", "{}");
    auto a = carica_archivio(t / "vuoto.json");
    ASSERT_TRUE(a.ok());
    // A file that exists but lists no categories gets the same defaults as a missing one.
    EXPECT_EQ(a.valore().categorie, categorie_predefinite());
}

TEST(CaricaArchivio, ErroriDelSistema) {
    CartellaTemporanea t;
    fs::create_directory(t / "cartella.json");
    scrivi(t / "file.txt", "x");
    const struct {
        std::string percorso;
        int codice;
    } casi[] = {
        {t / "cartella.json", EISDIR},
        {t / "file.txt/lavori.json", ENOTDIR},
    };
    for (const auto& c : casi) {
        auto a = carica_archivio(c.percorso);
        ASSERT_FALSE(a.ok()) << c.percorso;
        // The system's text is obtained through the same function the program uses, so the test
        // does not depend on how the platform words it.
        EXPECT_EQ(a.errore(), "Impossibile leggere " + c.percorso + ": " + piattaforma::testo_errore(c.codice));
    }
}

TEST(SalvaArchivio, CreaLeCartelleESostituisceIlFile) {
    CartellaTemporanea t;
    // Two levels of folders are missing, so both have to be made before the first write.
    const std::string percorso = t / "nuova/sotto/archivio.dat";
    const Archivio a = archivio_di_prova("A");
    ASSERT_TRUE(salva_archivio(percorso, a).ok());
    EXPECT_EQ(leggi(percorso), archivio_in_json(a));

    const Archivio b = archivio_di_prova("B");
    ASSERT_TRUE(salva_archivio(percorso, b).ok());
    EXPECT_EQ(leggi(percorso), archivio_in_json(b));
    EXPECT_EQ(fs::path(percorso).parent_path(), t.percorso() / "nuova/sotto");
    // After two saves the folder holds the archive alone, with no temporary file from either.
    EXPECT_EQ(std::vector<std::string>{"archivio.dat"}, [&] {
        std::vector<std::string> nomi;
        for (const auto& v : fs::directory_iterator(t / "nuova/sotto")) nomi.push_back(v.path().filename().string());
        return nomi;
    }());
}

TEST(SalvaArchivio, IlVecchioNomeTemporaneoOccupatoNonBlocca) {
    // A folder (or a file left behind) under the plain temporary name must not
    // stop the save: each write uses a name of its own.
    CartellaTemporanea t;
    fs::create_directory(t / "lavori.json.tmp");
    // The plain temporary name comes from the stem and ".json.tmp", so for archivio.dat it is this
    // one and not archivio.dat.tmp.
    scrivi(t / "archivio.json.tmp", "avanzo");
    ASSERT_TRUE(salva_archivio(t / "lavori.json", archivio_di_prova("A")).ok());
    ASSERT_TRUE(salva_archivio(t / "archivio.dat", archivio_di_prova("B")).ok());
    EXPECT_EQ(leggi(t / "lavori.json"), archivio_in_json(archivio_di_prova("A")));
    EXPECT_EQ(leggi(t / "archivio.dat"), archivio_in_json(archivio_di_prova("B")));
    // The two obstacles are still in place and nothing was added: a save may not clear away what
    // it did not make.
    EXPECT_EQ(t.contenuto(),
              (std::vector<std::string>{"archivio.dat", "archivio.json.tmp", "lavori.json", "lavori.json.tmp"}));
}

TEST(SalvaArchivio, UnSalvataggioFallitoLasciaIntattaLaDestinazione) {
    CartellaTemporanea t;
    const std::string originale = "contenuto originale";

    // Nothing can rename over a folder.
    fs::create_directory(t / "cartella.json");
    // The file inside makes the folder non-empty and gives the test something to check: it must
    // survive the failed save.
    scrivi(t / "cartella.json/dentro.txt", originale);
    // The temporary name (the stem, ".json.tmp" and a unique part) is longer
    // than the file system takes, while the target itself is not.
    const std::string lungo = t / (std::string(245, 'a') + ".json");
    // The target's name is 250 bytes long, within the usual limit of 255. The stem's 245 and the 9
    // of ".json.tmp" already make 254, so the unique part takes the temporary name over it.
    scrivi(lungo, originale);
    // A position that cannot be written back.
    scrivi(t / "lavori.json", originale);
    Archivio non_finito = archivio_di_prova("A");
    // JSON has no way to write NaN or infinity, so the save must refuse them. The job is named in
    // the message by its own name: index 3 is "A 3".
    non_finito.lavori[3].lon = std::numeric_limits<double>::quiet_NaN();
    Archivio infinito = archivio_di_prova("A");
    infinito.lavori[0].lat = std::numeric_limits<double>::infinity();

    const struct {
        std::string percorso;
        Archivio archivio;
        std::string errore;
        // The file whose content must survive. It is the target itself, except in the first row,
        // where the target is a folder and the file inside is checked.
        std::string controllo;
    } casi[] = {
        {t / "cartella.json", archivio_di_prova("A"), std::string("Salvataggio fallito: ") + piattaforma::testo_errore(EISDIR),
         t / "cartella.json/dentro.txt"},
        {lungo, archivio_di_prova("A"), std::string("Salvataggio fallito: ") + piattaforma::testo_errore(ENAMETOOLONG), lungo},
        {t / "lavori.json", non_finito, "Salvataggio fallito: la posizione del lavoro \"A 3\" non è valida",
         t / "lavori.json"},
        {t / "lavori.json", infinito, "Salvataggio fallito: la posizione del lavoro \"A 0\" non è valida",
         t / "lavori.json"},
    };
    const auto prima = t.contenuto();
    for (const auto& c : casi) {
        EXPECT_EQ(prova::messaggio(salva_archivio(c.percorso, c.archivio)), c.errore);
        EXPECT_EQ(leggi(c.controllo), originale);
        // The listing was taken before the first row, so one leftover would also make the rows
        // after it fail.
        EXPECT_EQ(t.contenuto(), prima) << "a temporary file was left behind";
    }
    // The folder used as a target is listed on its own, in case a temporary file ended up inside
    // it.
    EXPECT_EQ(std::vector<std::string>{"dentro.txt"}, [&] {
        std::vector<std::string> nomi;
        for (const auto& v : fs::directory_iterator(t / "cartella.json")) nomi.push_back(v.path().filename().string());
        return nomi;
    }());
}

TEST(SalvaArchivio, CartellaImpossibileDaCreare) {
    CartellaTemporanea t;
    // A plain file stands where the path needs a folder, so making the folders fails before any
    // archive is written.
    scrivi(t / "file.txt", "x");
    // The system's text alone, without a prefix.
    EXPECT_EQ(prova::messaggio(salva_archivio(t / "file.txt/sotto/lavori.json", archivio_di_prova("A"))), piattaforma::testo_errore(ENOTDIR));
    // The file in the way is left as it was and not replaced by a folder.
    EXPECT_EQ(leggi(t / "file.txt"), "x");
}

TEST(SalvaArchivio, DueIstanzeCheSalvanoInsiemeNonMescolanoIFile) {
    // Two writers on one shared archive: whatever the interleaving, the file
    // ends as one whole archive or the other, never a mix.
    CartellaTemporanea t;
    const std::string percorso = t / "lavori.json";
    const Archivio a = archivio_di_prova("Primo");
    // The longer names give the two archives different lengths, so if one were written over the
    // other in place, the tail of the longer would remain and the file would not parse.
    const Archivio b = archivio_di_prova("Secondo, un nome più lungo");
    // Each thread fills a vector of its own and both are read only after the joins, so no lock is
    // needed. The checks wait until then too.
    std::vector<std::optional<std::string>> esiti_a, esiti_b;
    std::thread prima([&] {
        for (int i = 0; i < 25; ++i) esiti_a.push_back(prova::messaggio(salva_archivio(percorso, a)));
    });
    std::thread seconda([&] {
        for (int i = 0; i < 25; ++i) esiti_b.push_back(prova::messaggio(salva_archivio(percorso, b)));
    });
    prima.join();
    seconda.join();
    // None of the fifty saves may fail because of the other writer, which holds only if the two do
    // not take each other's temporary file.
    for (const auto& e : esiti_a) EXPECT_EQ(e, std::nullopt);
    for (const auto& e : esiti_b) EXPECT_EQ(e, std::nullopt);
    auto letto = carica_archivio(percorso);
    ASSERT_TRUE(letto.ok()) << letto.errore();
    // Which one wins depends on timing. What matters is that the file equals one of them in full.
    EXPECT_TRUE(letto.valore() == a || letto.valore() == b);
    EXPECT_EQ(t.contenuto(), std::vector<std::string>{"lavori.json"});
}

}  // namespace
