// The per-user folders from the environment, and the one-time migration of
// the settings from the old folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "comune/cartella_temporanea.hpp"
#include "comune/processo_ucciso.hpp"
#include "model/cartelle.hpp"
#include "model/impostazioni.hpp"

namespace carvesta {
namespace {

namespace fs = std::filesystem;

// Passing none for the value unsets the variable. The qualified call is needed because the fixture
// below has the same class name as the helper in prova.
void imposta(const char* nome, const std::optional<std::string>& valore) {
    prova::CartelleUtente::imposta(nome, valore);
}

// A file that can't be opened gives none, while an empty file gives an empty string, so a test can
// tell "not copied" from "copied with nothing in it". Binary mode keeps the comparison byte for
// byte.
std::optional<std::string> leggi(const fs::path& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void scrivi(const fs::path& percorso, const std::string& testo) {
    // An ofstream doesn't create missing folders, so the parents are made first;
    // create_directories throws if it can't, which fails the test at once.
    fs::create_directories(percorso.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is already in
    // the file when the code under test reads it.
    std::ofstream(percorso, std::ios::binary) << testo;
}

// Gives the bare names directly inside the folder, hidden files and subfolders included, without
// descending. A folder that can't be opened also gives an empty set, so an empty result doesn't
// prove that the folder exists.
std::set<std::string> elenco(const fs::path& cartella) {
    std::set<std::string> nomi;
    std::error_code e;
    for (const auto& voce : fs::directory_iterator(cartella, e)) nomi.insert(voce.path().filename());
    return nomi;
}

// Escapes only quotes and backslashes, which is enough for the paths used here; control characters
// would produce invalid JSON. For example, a\b becomes "a\\b", quotes included.
std::string stringa_json(const std::string& testo) {
    std::string r = "\"";
    for (char c : testo) {
        if (c == '"' || c == '\\') r += '\\';
        r += c;
    }
    return r + "\"";
}

// A temporary folder for the user's files; the environment and the current
// folder are put back afterwards.
class CartelleUtente : public ::testing::Test {
protected:
    std::string t(const std::string& sotto) const { return cartella_ / sotto; }

    // Must stay the first member: radice_ refers to its path and utente_ is built from it. Members
    // are destroyed in reverse order, so utente_ goes while the folder still exists.
    prova::CartellaTemporanea cartella_{"carvesta-cartelle"};
    const fs::path& radice_ = cartella_.percorso();

private:
    prova::CartelleUtente utente_{cartella_.percorso()};
};

// ---------------------------------------------------------------------------

struct CasoAmbiente {
    // Shown through SCOPED_TRACE, so a failure names its row.
    const char* caso;
    // "@" stands for the temporary folder; none leaves the variable unset.
    std::optional<std::string> home, config, cache;
    // Expected results of the three lookups, in the order in which DallAmbiente checks them.
    std::string impostazioni, vecchia, tile;  // "@" again; vecchia "" = none
};

// Each row gives the variables, then the expected folders. An XDG variable counts only when
// absolute; otherwise its folder falls back to .config or .cache under HOME, each decided on its
// own. With HOME at @/casa and XDG_CONFIG_HOME at the relative "cfg", the settings go in
// @/casa/.config/CarvestaLavori. If either folder can't be found, all three results take the
// fallback, even when the other variable is good.
const CasoAmbiente CASI_AMBIENTE[] = {
    {"xdg_assolute", "@/casa", "@/cfg", "@/cache",
     "@/cfg/CarvestaLavori", "@/cfg/Fulgenta/CarvestaLavori", "@/cache/CarvestaLavori/tiles"},
    {"solo_home", "@/casa", std::nullopt, std::nullopt,
     "@/casa/.config/CarvestaLavori", "@/casa/.config/Fulgenta/CarvestaLavori",
     "@/casa/.cache/CarvestaLavori/tiles"},
    {"home_con_barra_finale", "@/casa/", std::nullopt, std::nullopt,
     "@/casa/.config/CarvestaLavori", "@/casa/.config/Fulgenta/CarvestaLavori",
     "@/casa/.cache/CarvestaLavori/tiles"},
    {"xdg_relative_ignorate", "@/casa", "cfg", "./cache",
     "@/casa/.config/CarvestaLavori", "@/casa/.config/Fulgenta/CarvestaLavori",
     "@/casa/.cache/CarvestaLavori/tiles"},
    {"xdg_vuote_ignorate", "@/casa", "", "",
     "@/casa/.config/CarvestaLavori", "@/casa/.config/Fulgenta/CarvestaLavori",
     "@/casa/.cache/CarvestaLavori/tiles"},
    {"xdg_con_barra_finale", "@/casa", "@/cfg/", "@/cache/",
     "@/cfg/CarvestaLavori", "@/cfg/Fulgenta/CarvestaLavori", "@/cache/CarvestaLavori/tiles"},
    {"una_xdg_e_home", "@/casa", "@/cfg", std::nullopt,
     "@/cfg/CarvestaLavori", "@/cfg/Fulgenta/CarvestaLavori", "@/casa/.cache/CarvestaLavori/tiles"},
    {"xdg_senza_home", std::nullopt, "@/cfg", "@/cache",
     "@/cfg/CarvestaLavori", "@/cfg/Fulgenta/CarvestaLavori", "@/cache/CarvestaLavori/tiles"},
    // Both folders are needed; without either one neither is there.
    {"senza_cache_ne_home", std::nullopt, "@/cfg", std::nullopt, ".", "", "tiles-cache"},
    {"senza_config_ne_home", std::nullopt, std::nullopt, "@/cache", ".", "", "tiles-cache"},
    {"home_assente", std::nullopt, std::nullopt, std::nullopt, ".", "", "tiles-cache"},
    {"home_vuota", "", std::nullopt, std::nullopt, ".", "", "tiles-cache"},
    {"home_relativa", "casa", std::nullopt, std::nullopt, ".", "", "tiles-cache"},
    {"home_relativa_xdg_relative", "casa", "cfg", "cache", ".", "", "tiles-cache"},
};

TEST_F(CartelleUtente, DallAmbiente) {
    // Only a leading "@" is replaced, so "@/casa/" keeps its final slash, and relative values such
    // as "cfg" or "." pass through unchanged.
    auto sostituisci = [&](std::string s) {
        if (!s.empty() && s[0] == '@') s = radice_.string() + s.substr(1);
        return s;
    };
    // Each row sets or unsets all three variables, so nothing carries over from the row before.
    for (const auto& c : CASI_AMBIENTE) {
        SCOPED_TRACE(c.caso);
        imposta("HOME", c.home ? std::optional(sostituisci(*c.home)) : std::nullopt);
        imposta("XDG_CONFIG_HOME", c.config ? std::optional(sostituisci(*c.config)) : std::nullopt);
        imposta("XDG_CACHE_HOME", c.cache ? std::optional(sostituisci(*c.cache)) : std::nullopt);
        EXPECT_EQ(cartella_impostazioni(), sostituisci(c.impostazioni));
        // The table can't hold none in a plain string, so its marker is turned back into nullopt
        // before comparing.
        const auto vecchia = cartella_impostazioni_vecchia();
        if (c.vecchia.empty())
            EXPECT_EQ(vecchia, std::nullopt);
        else
            EXPECT_EQ(vecchia, sostituisci(c.vecchia));
        EXPECT_EQ(cartella_cache_tile(), sostituisci(c.tile));
    }
}

// Asking for the paths must have no side effects on disk. Not even "casa" is created beforehand,
// so anything the three lookups made would show up in the root.
TEST_F(CartelleUtente, NessunaCartellaCreata) {
    imposta("HOME", t("casa"));
    imposta("XDG_CONFIG_HOME", std::nullopt);
    imposta("XDG_CACHE_HOME", std::nullopt);
    (void)cartella_impostazioni();
    (void)cartella_impostazioni_vecchia();
    (void)cartella_cache_tile();
    EXPECT_TRUE(elenco(radice_).empty());
}

// ---------------------------------------------------------------------------
// Migration.

class Migrazione : public CartelleUtente {
protected:
    // These are the absolute XDG values of the first table row, so both folders sit under cfg.
    // Only the paths are set here; each test creates the files it needs, and a folder left
    // uncreated is part of the case.
    void SetUp() override {
        CartelleUtente::SetUp();
        imposta("HOME", t("casa"));
        imposta("XDG_CONFIG_HOME", t("cfg"));
        imposta("XDG_CACHE_HOME", t("cache"));
        nuova_ = radice_ / "cfg" / "CarvestaLavori";
        vecchia_ = radice_ / "cfg" / "Fulgenta" / "CarvestaLavori";
    }

    // Old settings naming `file_dati`, with an archive entry and other values
    // that must survive the rewrite.
    std::string vecchie_impostazioni(const std::string& file_dati) const {
        // The same path is written twice, in the archive list and in file_dati, so a test can
        // check that only the second is changed by the migration.
        return "{\n  \"archivi\": [{\"nome\": \"Ufficio\", \"percorso\": " + stringa_json(file_dati) +
               ", \"cartella_base\": \"/mnt/lavori\"}],\n"
               "  \"archivio_base\": \"/mnt/lavori\",\n"
               "  \"file_dati\": " + stringa_json(file_dati) + ",\n"
               "  \"sfondo\": \"SwisstopoFoto\",\n"
               "  \"titolo\": \"Studio Rossi\",\n"
               "  \"chiave_sconosciuta\": [1, 2]\n}";
    }

    fs::path nuova_;
    fs::path vecchia_;
};

TEST_F(Migrazione, ImpostazioniNuoveMaiSovrascritte) {
    // Settings in the new folder stop the whole migration: the old archive isn't copied either, as
    // the listing below checks.
    scrivi(nuova_ / "impostazioni.json", "{\"titolo\": \"mie\"}");
    scrivi(vecchia_ / "impostazioni.json", vecchie_impostazioni((vecchia_ / "lavori.json").string()));
    scrivi(vecchia_ / "lavori.json", "vecchio archivio");
    migra_impostazioni();
    EXPECT_EQ(leggi(nuova_ / "impostazioni.json"), "{\"titolo\": \"mie\"}");
    EXPECT_EQ(elenco(nuova_), std::set<std::string>{"impostazioni.json"});
}

TEST_F(Migrazione, ArchivioDellaVecchiaCartellaPuntaAllaNuova) {
    // Ways of writing the old archive's path that all name the same file.
    const std::string vecchio = (vecchia_ / "lavori.json").string();
    // A doubled slash, a "." component and backslashes used as separators. The path has to be
    // normalised before it is compared, since a plain string comparison would miss the last two.
    const std::string scritture[] = {
        vecchio,
        radice_.string() + "/cfg//Fulgenta/./CarvestaLavori/lavori.json",
        radice_.string() + "/cfg/Fulgenta\\CarvestaLavori\\lavori.json",
    };
    for (const std::string& file_dati : scritture) {
        SCOPED_TRACE(file_dati);
        // The new folder must go too: settings left by the previous round would make the next
        // migration do nothing.
        fs::remove_all(radice_ / "cfg");
        const std::string testo_vecchio = vecchie_impostazioni(file_dati);
        scrivi(vecchia_ / "impostazioni.json", testo_vecchio);
        scrivi(vecchia_ / "lavori.json", "[[], []]");
        migra_impostazioni();

        const auto letto = leggi(nuova_ / "impostazioni.json");
        ASSERT_TRUE(letto);
        auto nuove = impostazioni_da_json(*letto);
        ASSERT_TRUE(nuove) << nuove.errore();
        EXPECT_EQ(nuove.valore().file_dati, (nuova_ / "lavori.json").string());

        // Nothing else changes: the archive list keeps the old entry.
        auto attese = impostazioni_da_json(testo_vecchio);
        ASSERT_TRUE(attese);
        // The expected value is the old settings with this one field changed, so the comparison
        // below covers the other values as well.
        attese.valore().file_dati = (nuova_ / "lavori.json").string();
        EXPECT_EQ(nuove.valore(), attese.valore());

        EXPECT_EQ(leggi(nuova_ / "lavori.json"), "[[], []]");
        // No temporary file is left behind.
        EXPECT_EQ(elenco(nuova_), (std::set<std::string>{"impostazioni.json", "lavori.json"}));
        // The old folder keeps its files as they were.
        EXPECT_EQ(leggi(vecchia_ / "impostazioni.json"), testo_vecchio);
        EXPECT_EQ(leggi(vecchia_ / "lavori.json"), "[[], []]");
    }
}

TEST_F(Migrazione, ArchivioAltroveCopiatoSenzaRiscrivere) {
    // None of these names the archive in the old folder, so the settings must keep them. The
    // archive found in the old folder is copied all the same.
    const std::string altrove[] = {
        "/mnt/condivisa/lavori.json",
        "\\\\srv\\dati\\lavori.json",
        // Same name, other folder.
        (radice_ / "cfg" / "Fulgenta" / "lavori.json").string(),
        // Letters compare exactly.
        (radice_ / "cfg" / "Fulgenta" / "carvestalavori" / "lavori.json").string(),
    };
    for (const std::string& file_dati : altrove) {
        SCOPED_TRACE(file_dati);
        fs::remove_all(radice_ / "cfg");
        const std::string testo_vecchio = vecchie_impostazioni(file_dati);
        scrivi(vecchia_ / "impostazioni.json", testo_vecchio);
        scrivi(vecchia_ / "lavori.json", "archivio vecchio");
        migra_impostazioni();
        // Compared as text, not as parsed values: writing the settings out again with another
        // layout would fail here.
        EXPECT_EQ(leggi(nuova_ / "impostazioni.json"), testo_vecchio);
        EXPECT_EQ(leggi(nuova_ / "lavori.json"), "archivio vecchio");
    }
}

TEST_F(Migrazione, VecchieImpostazioniIllegibiliCopiateComeSono) {
    // Settings that can't be parsed, or whose file_dati has the wrong type, don't block the
    // migration: their bytes are copied as they are, and so is the archive.
    const std::string testi[] = {"non è JSON", "{\"file_dati\": 3}", ""};
    for (const std::string& testo : testi) {
        SCOPED_TRACE(testo);
        fs::remove_all(radice_ / "cfg");
        scrivi(vecchia_ / "impostazioni.json", testo);
        scrivi(vecchia_ / "lavori.json", "archivio vecchio");
        migra_impostazioni();
        EXPECT_EQ(leggi(nuova_ / "impostazioni.json"), testo);
        EXPECT_EQ(leggi(nuova_ / "lavori.json"), "archivio vecchio");
    }
}

TEST_F(Migrazione, SenzaVecchieImpostazioniNienteCopiato) {
    // The old settings file is what starts a migration. An archive alone isn't enough, and the new
    // folder isn't even created.
    scrivi(vecchia_ / "lavori.json", "archivio vecchio");
    migra_impostazioni();
    EXPECT_FALSE(fs::exists(nuova_));
}

TEST_F(Migrazione, SenzaArchivioVecchioSoloLeImpostazioni) {
    const std::string testo_vecchio = vecchie_impostazioni((vecchia_ / "lavori.json").string());
    scrivi(vecchia_ / "impostazioni.json", testo_vecchio);
    migra_impostazioni();
    // The settings still move to the new archive path; the archive is
    // missing there and loads as an empty one.
    const auto letto = leggi(nuova_ / "impostazioni.json");
    ASSERT_TRUE(letto);
    auto nuove = impostazioni_da_json(*letto);
    ASSERT_TRUE(nuove);
    EXPECT_EQ(nuove.valore().file_dati, (nuova_ / "lavori.json").string());
    // No empty archive is created to stand in for the missing one.
    EXPECT_EQ(elenco(nuova_), std::set<std::string>{"impostazioni.json"});
}

TEST_F(Migrazione, ArchivioGiaNellaNuovaCartellaNonVaPerso) {
    // Jobs saved in the new folder before any settings were written there
    // stay; the old archive is still in the old folder, and the settings keep
    // naming it: the user goes on opening the jobs the settings were for.
    scrivi(nuova_ / "lavori.json", "archivio nuovo");
    // The settings name the old archive, which would normally be rewritten to the new path. Here
    // that would switch the user to the other archive already there, so the text must come through
    // unchanged.
    const std::string testo_vecchio = vecchie_impostazioni((vecchia_ / "lavori.json").string());
    scrivi(vecchia_ / "impostazioni.json", testo_vecchio);
    scrivi(vecchia_ / "lavori.json", "archivio vecchio");
    migra_impostazioni();
    EXPECT_EQ(leggi(nuova_ / "lavori.json"), "archivio nuovo");
    EXPECT_EQ(leggi(vecchia_ / "lavori.json"), "archivio vecchio");
    EXPECT_EQ(leggi(nuova_ / "impostazioni.json"), testo_vecchio);
    auto nuove = impostazioni_da_json(leggi(nuova_ / "impostazioni.json").value_or(""));
    ASSERT_TRUE(nuove);
    EXPECT_EQ(nuove.valore().file_dati, (vecchia_ / "lavori.json").string());
}

TEST_F(Migrazione, UnaCopiaInterrottaNonLasciaFileTroncati) {
    // The program is killed while it copies: no half file stands in the new
    // folder, and what the next start does keeps every job reachable.
    const std::string vecchio = (vecchia_ / "lavori.json").string();
    const std::string testo_vecchio = vecchie_impostazioni(vecchio);
    // 65544 bytes, well over the 8192 allowed in the second case, so the copy of the archive can't
    // finish.
    const std::string archivio_vecchio = "[[], [" + std::string(64 * 1024, ' ') + "]]";
    // The two limits stop the migration at different steps. At 128 bytes the settings themselves
    // don't fit; at 8192 they do, but the archive doesn't. The second case relies on the order of
    // the steps: settings copied unchanged first, then the archive, and file_dati rewritten only
    // once the archive is in place.
    const struct {
        const char* nome;
        rlim_t limite;  // bytes the killed copy may write
        bool impostazioni_copiate;
    } casi[] = {
        {"durante la copia delle impostazioni", 128, false},
        {"durante la copia dell'archivio", 8192, true},
    };
    // With shorter settings the first limit wouldn't interrupt their copy, and that case would
    // test something else.
    ASSERT_GT(testo_vecchio.size(), 128u);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        fs::remove_all(radice_ / "cfg");
        scrivi(vecchia_ / "impostazioni.json", testo_vecchio);
        scrivi(vecchia_ / "lavori.json", archivio_vecchio);

        // If the process wasn't killed, the checks that follow would mean nothing, so the test
        // stops here.
        ASSERT_TRUE(prova::ucciso_durante_la_scrittura(c.limite, [] { migra_impostazioni(); }));
        EXPECT_EQ(leggi(nuova_ / "impostazioni.json"),
                  c.impostazioni_copiate ? std::optional(testo_vecchio) : std::nullopt);
        // Only the final name is checked; a partly written file under another name isn't ruled out
        // here.
        EXPECT_FALSE(fs::exists(nuova_ / "lavori.json"));

        // The next start.
        migra_impostazioni();
        auto nuove = impostazioni_da_json(leggi(nuova_ / "impostazioni.json").value_or(""));
        ASSERT_TRUE(nuove);
        if (c.impostazioni_copiate) {
            // Settings already there: no second migration; they name the old
            // archive, which is whole.
            EXPECT_EQ(nuove.valore().file_dati, vecchio);
            EXPECT_FALSE(fs::exists(nuova_ / "lavori.json"));
        } else {
            // No settings had reached the new folder, so this start runs the full migration from
            // the untouched old files.
            EXPECT_EQ(nuove.valore().file_dati, (nuova_ / "lavori.json").string());
            EXPECT_EQ(leggi(nuova_ / "lavori.json"), archivio_vecchio);
        }
        EXPECT_EQ(leggi(vecchia_ / "lavori.json"), archivio_vecchio);
    }
}

TEST_F(Migrazione, CartellaNuovaImpossibileNessunDanno) {
    // A file stands where the new folder should be.
    scrivi(nuova_, "un file");
    const std::string testo_vecchio = vecchie_impostazioni((vecchia_ / "lavori.json").string());
    scrivi(vecchia_ / "impostazioni.json", testo_vecchio);
    scrivi(vecchia_ / "lavori.json", "archivio vecchio");
    // It must return normally: an exception thrown here would fail the test.
    migra_impostazioni();
    EXPECT_EQ(leggi(nuova_), "un file");
    EXPECT_EQ(leggi(vecchia_ / "impostazioni.json"), testo_vecchio);
    EXPECT_EQ(leggi(vecchia_ / "lavori.json"), "archivio vecchio");
}

TEST_F(Migrazione, CartelleUtenteAssentiNessunTentativo) {
    // Undoes what SetUp set, leaving no variable from which a per-user folder could be derived.
    imposta("HOME", std::nullopt);
    imposta("XDG_CONFIG_HOME", std::nullopt);
    imposta("XDG_CACHE_HOME", std::nullopt);
    // The old folder exists, but without the per-user folders nobody can
    // find it; the current folder, the fallback, stays as it is.
    scrivi(vecchia_ / "impostazioni.json", vecchie_impostazioni((vecchia_ / "lavori.json").string()));
    const fs::path corrente = radice_ / "corrente";
    fs::create_directories(corrente);
    // The fallback is the relative ".", so the test moves into a fresh, empty folder where any
    // stray file would be seen. The fixture puts the current folder back afterwards.
    fs::current_path(corrente);
    EXPECT_EQ(cartella_impostazioni(), ".");
    migra_impostazioni();
    EXPECT_TRUE(elenco(corrente).empty());
    EXPECT_FALSE(fs::exists(nuova_));
}

}  // namespace
}  // namespace carvesta
