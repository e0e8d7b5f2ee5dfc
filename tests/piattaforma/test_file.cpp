// The POSIX file layer: reading with the system's error texts, replacing a
// file through a temporary one (permissions kept, leftovers of killed saves
// removed), modification times and version identities, folders and copies,
// reading only regular files and listing folders, the Italian texts of system
// errors.

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "comune/cartella_temporanea.hpp"
#include "comune/esito.hpp"
#include "comune/limite_dimensione.hpp"
#include "comune/processo_ucciso.hpp"
#include "piattaforma/file.hpp"
#include "piattaforma/processo.hpp"

namespace carvesta::piattaforma {
namespace {

namespace fs = std::filesystem;
using prova::messaggio;

// Drives the file functions against real files in a temporary folder, which gtest makes anew for
// each test along with the fixture. The helpers prepare and inspect that folder through plain
// streams and std::filesystem, so what a test expects does not depend on the functions it checks.
// A typical test writes a starting state, calls one function, then compares the outcome, the bytes
// left on disk and the folder's listing, where a forgotten temporary file would show up. Failures
// are compared by errno value and sometimes by text. Tests that change the current folder put it
// back before they end, because it belongs to the whole process.
class FileTest : public ::testing::Test {
protected:
    prova::CartellaTemporanea temporanea_{"carvesta-file"};
    // Bound from temporanea_, and members are initialised in the order they are declared, so this
    // one has to stay below it.
    const fs::path& radice_ = temporanea_.percorso();

    std::string t(const std::string& sotto) const { return (radice_ / sotto).string(); }

    // Creates the file or empties it before writing; a file already there stays the same file and
    // keeps its permissions. The stream is a temporary, closed at the end of the statement, so the
    // bytes are there for the next line to see.
    static void scrivi(const std::string& percorso, const std::string& testo) {
        std::ofstream(percorso, std::ios::binary) << testo;
    }
    // A file that cannot be opened gives an empty string, the same as an empty file. That is why
    // the tests compare against texts that are not empty, or check existence separately.
    static std::string contenuto(const std::string& percorso) {
        std::ifstream f(percorso, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Names of the direct entries, hidden files, links and folders included. A set makes the
    // comparison independent of the order in which the system lists them.
    std::set<std::string> elenco(const std::string& cartella = {}) const {
        std::set<std::string> nomi;
        for (const auto& v : fs::directory_iterator(cartella.empty() ? radice_ : fs::path(cartella)))
            nomi.insert(v.path().filename());
        return nomi;
    }

};

// ---------------------------------------------------------------------------
// Reading.

TEST_F(FileTest, LeggeTuttiIByte) {
    // 204,807 bytes: well beyond one small buffer, and an odd size, so reading in blocks of an
    // even size ends with a partial block.
    std::string grande(200 * 1024 + 7, '\0');
    // 31 is odd, so i * 31 modulo 256 goes through all 256 byte values (0, 31, 62, ...) before it
    // repeats. A byte treated specially on the way would show.
    for (std::size_t i = 0; i < grande.size(); ++i) grande[i] = static_cast<char>(i * 31);
    // The length 5 is given because a plain literal would end at the NUL and leave just "a". The
    // NUL and the CR LF must come back untouched.
    const std::vector<std::string> testi = {"", std::string("a\0b\r\n", 5), grande};
    for (const std::string& testo : testi) {
        scrivi(t("f"), testo);
        auto letto = leggi_file(t("f"));
        ASSERT_TRUE(letto) << letto.errore();
        EXPECT_EQ(letto.valore(), testo);
    }
}

struct CasoLettura {
    const char* caso;
    std::string percorso;  // under the temporary folder
    int codice;
    // What non_esiste() must say of the error. ENOTDIR counts as missing too: with a file standing
    // where a folder is needed, nothing can exist below it.
    bool non_esiste;
};

TEST_F(FileTest, ErroriDiLetturaConIlTestoDelSistema) {
    fs::create_directories(radice_ / "cartella");
    scrivi(t("file"), "x");
    // The target "manca" is not created, so opening the link follows it and fails with ENOENT
    // although the link itself is there.
    fs::create_symlink(radice_ / "manca", radice_ / "collegamento_rotto");
    const std::vector<CasoLettura> casi = {
        {"file_mancante", "manca.json", ENOENT, true},
        {"cartella_mancante_sulla_via", "manca/lavori.json", ENOENT, true},
        {"file_sulla_via", "file/lavori.json", ENOTDIR, true},
        {"collegamento_rotto", "collegamento_rotto", ENOENT, true},
        // A folder is there but cannot be read as a file: not "missing".
        {"cartella_al_posto_del_file", "cartella", EISDIR, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        auto letto = leggi_file(t(c.percorso));
        ASSERT_FALSE(letto);
        const Errore& e = letto.errore_completo();
        EXPECT_EQ(e.codice, c.codice);
        // The message is the text of the code and nothing more: no path is added to it.
        EXPECT_EQ(e.messaggio, testo_errore(c.codice));
        EXPECT_EQ(non_esiste(e), c.non_esiste);
    }
}

// ---------------------------------------------------------------------------
// Replacing a file.

TEST_F(FileTest, SostituisceSenzaLasciareTemporanei) {
    // An empty optional means success. Comparing with it, rather than testing a bool, makes gtest
    // print the error text when the save fails. This first save creates the file and the next one
    // replaces it, so the listing at the end covers both ways.
    EXPECT_EQ(messaggio(scrivi_sostituendo(t("lavori.json"), "lavori.json.tmp", "primo")), std::nullopt);
    EXPECT_EQ(contenuto(t("lavori.json")), "primo");
    EXPECT_EQ(messaggio(scrivi_sostituendo(t("lavori.json"), "lavori.json.tmp", "due")), std::nullopt);
    EXPECT_EQ(contenuto(t("lavori.json")), "due");
    EXPECT_EQ(elenco(), std::set<std::string>{"lavori.json"});
}

TEST_F(FileTest, SostituisceNellaCartellaCorrente) {
    const fs::path prima = fs::current_path();
    fs::current_path(radice_);
    // A name without a slash has no folder part, so the temporary file must go to the current
    // folder. EXPECT rather than ASSERT: an ASSERT that failed here would leave the test before
    // the current folder is put back.
    EXPECT_EQ(messaggio(scrivi_sostituendo("lavori.json", "lavori.json.tmp", "qui")), std::nullopt);
    fs::current_path(prima);
    EXPECT_EQ(contenuto(t("lavori.json")), "qui");
    EXPECT_EQ(elenco(), std::set<std::string>{"lavori.json"});
}

TEST_F(FileTest, IlNomeTemporaneoFissoNonVieneUsato) {
    // A file left under the plain temporary name, and a link planted there,
    // are neither written through nor removed.
    scrivi(t("vittima"), "da non toccare");
    // If the save opened the plain temporary name for writing, it would follow this link and
    // overwrite "vittima".
    fs::create_symlink(radice_ / "vittima", radice_ / "lavori.json.tmp");
    EXPECT_EQ(messaggio(scrivi_sostituendo(t("lavori.json"), "lavori.json.tmp", "nuovo")), std::nullopt);
    EXPECT_EQ(contenuto(t("lavori.json")), "nuovo");
    EXPECT_EQ(contenuto(t("vittima")), "da non toccare");
    EXPECT_TRUE(fs::is_symlink(radice_ / "lavori.json.tmp"));
    EXPECT_EQ(elenco(), (std::set<std::string>{"lavori.json", "lavori.json.tmp", "vittima"}));
}

TEST_F(FileTest, ScrittureContemporaneeNonSiMescolano) {
    // Several writers of one file at once: it ends up holding one of the
    // texts whole, and no temporary file stays.
    constexpr int scrittori = 8;
    std::vector<std::string> testi;
    // Each text is 64 KiB of a single letter, 'a' to 'h', so a file mixed from two writers or cut
    // short equals none of them.
    for (int i = 0; i < scrittori; ++i) testi.push_back(std::string(64 * 1024, static_cast<char>('a' + i)));
    std::vector<std::thread> fili;
    // Sized before the threads start: each thread then writes its own element and the vector never
    // moves under them.
    std::vector<std::optional<std::string>> esiti(scrittori);
    for (int i = 0; i < scrittori; ++i)
        fili.emplace_back([&, i] {
            // Up to five saves per thread, 40 in all. A thread stops at its first error, so a
            // later success cannot overwrite it.
            for (int volta = 0; volta < 5 && !esiti[i]; ++volta)
                esiti[i] = messaggio(scrivi_sostituendo(t("lavori.json"), "lavori.json.tmp", testi[i]));
        });
    for (auto& f : fili) f.join();
    for (const auto& e : esiti) EXPECT_EQ(e, std::nullopt);
    const std::string finale = contenuto(t("lavori.json"));
    EXPECT_NE(std::find(testi.begin(), testi.end(), finale), testi.end());
    EXPECT_EQ(elenco(), std::set<std::string>{"lavori.json"});
}

TEST_F(FileTest, CartellaAlPostoDelFileRestaIntatta) {
    // A file cannot be renamed over a folder. The save must report EISDIR, leave the folder's
    // contents alone and still clean up its own temporary file, which the listing confirms.
    fs::create_directories(radice_ / "lavori.json");
    scrivi(t("lavori.json/dentro"), "dentro");
    auto e = scrivi_sostituendo(t("lavori.json"), "lavori.json.tmp", "nuovo");
    ASSERT_FALSE(e);
    EXPECT_EQ(e.errore_completo(), (Errore{testo_errore(EISDIR), EISDIR}));
    EXPECT_TRUE(fs::is_directory(radice_ / "lavori.json"));
    EXPECT_EQ(contenuto(t("lavori.json/dentro")), "dentro");
    EXPECT_EQ(elenco(), std::set<std::string>{"lavori.json"});
}

TEST_F(FileTest, CartellaMancanteNonVieneCreata) {
    // The save does not make missing parent folders; crea_cartelle is there for that. The listing
    // shows that nothing was created on the way to the error.
    auto e = scrivi_sostituendo(t("manca/lavori.json"), "lavori.json.tmp", "x");
    ASSERT_FALSE(e);
    EXPECT_EQ(e.errore_completo().codice, ENOENT);
    EXPECT_TRUE(elenco().empty());
}

TEST_F(FileTest, ScritturaFallitaLasciaIlFileComEra) {
    scrivi(t("lavori.json"), "archivio di prima");
    Errore e;
    {
        // The old file is written before the limit starts. Within this block 8192 bytes do not fit
        // in 1024, so the write fails midway with EFBIG.
        prova::LimiteDimensione limite(1024);
        ASSERT_TRUE(limite.ok());
        auto scritto = scrivi_sostituendo(t("lavori.json"), "lavori.json.tmp", std::string(8192, 'x'));
        ASSERT_FALSE(scritto);
        // Copied out because scritto ends with the block, while the checks come after it.
        e = scritto.errore_completo();
    }
    EXPECT_EQ(e, (Errore{testo_errore(EFBIG), EFBIG}));
    EXPECT_EQ(contenuto(t("lavori.json")), "archivio di prima");
    EXPECT_EQ(elenco(), std::set<std::string>{"lavori.json"});
}

TEST_F(FileTest, LaSostituzioneTienePermessiEGruppoDelFileSostituito) {
    // A shared archive writable by its group stays so, a private one stays
    // private: the new file takes the permissions of the one it replaces.
    for (const mode_t modo : {0664, 0600, 0640, 0660, 0444, 0644}) {
        SCOPED_TRACE(modo);
        scrivi(t("lavori.json"), "prima");
        ASSERT_EQ(::chmod(t("lavori.json").c_str(), modo), 0);
        ASSERT_EQ(messaggio(scrivi_sostituendo(t("lavori.json"), "lavori.json.tmp", "dopo")), std::nullopt);
        struct stat st;
        ASSERT_EQ(::stat(t("lavori.json").c_str(), &st), 0);
        // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100664
        // becomes 0664.
        EXPECT_EQ(st.st_mode & 07777, modo);
        EXPECT_EQ(contenuto(t("lavori.json")), "dopo");
    }

    // A new file: 0644 less the umask, as before.
    const mode_t maschera = ::umask(0);
    ::umask(maschera);
    ASSERT_EQ(messaggio(scrivi_sostituendo(t("nuovo.json"), "nuovo.json.tmp", "x")), std::nullopt);
    struct stat nuovo;
    ASSERT_EQ(::stat(t("nuovo.json").c_str(), &nuovo), 0);
    // The umask can be read only by setting it, hence the two calls above. With 022 the expected
    // mode is 0644, with 027 it is 0640.
    EXPECT_EQ(nuovo.st_mode & 07777, 0644 & ~maschera);

    // The group, where this user may give a file that group.
    std::optional<gid_t> gruppo;
    // Root may give a file any group number, whether or not a group of that number exists. Other
    // users may choose only among their own groups, so one different from the current group is
    // looked for.
    if (::geteuid() == 0) {
        gruppo = 4242;
    } else {
        // With size 0 getgroups only returns how many groups there are; the second call fills the
        // list and returns how many it wrote. A failure gives -1, which max turns into an empty
        // list.
        std::vector<gid_t> gruppi(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        gruppi.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(gruppi.size()), gruppi.data()), 0)));
        for (gid_t g : gruppi)
            if (g != ::getegid()) gruppo = g;
    }
    // Leaves the test here and marks it skipped; the permission checks above have already run.
    if (!gruppo) GTEST_SKIP() << "this user belongs to one group only";
    // An owner of -1 leaves the owner as it is and changes the group alone.
    ASSERT_EQ(::chown(t("lavori.json").c_str(), static_cast<uid_t>(-1), *gruppo), 0);
    ASSERT_EQ(::chmod(t("lavori.json").c_str(), 0664), 0);
    ASSERT_EQ(messaggio(scrivi_sostituendo(t("lavori.json"), "lavori.json.tmp", "di gruppo")), std::nullopt);
    struct stat st;
    ASSERT_EQ(::stat(t("lavori.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, *gruppo);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST_F(FileTest, IResiduiDiSalvataggiUccisiVannoViaColSalvataggioDopo) {
    scrivi(t("lavori.json"), "prima");
    // Five saves killed between creating their temporary file and the
    // rename: five files, each of its own name.
    for (int i = 0; i < 5; ++i) {
        // The save happens in a process of its own, as this one goes on after the kill. Its 8192
        // bytes are far more than the 512 given here, so it dies before the text is complete and
        // its result has no reader.
        ASSERT_TRUE(prova::ucciso_durante_la_scrittura(
            512, [&] { (void)scrivi_sostituendo(t("lavori.json"), "lavori.json.tmp", std::string(8192, 'x')); }));
    }
    std::set<std::string> residui = elenco();
    residui.erase("lavori.json");
    ASSERT_EQ(residui.size(), 5u);
    EXPECT_EQ(contenuto(t("lavori.json")), "prima");

    // Other names beside them: the same scheme from a process that runs
    // (this one) and from another computer, another file's leftover, and a
    // name of the user's own.
    const std::string primo = *residui.begin();  // lavori.json.tmp.<host>.<pid>.<n>.<random>
    // "lavori.json.tmp." is 16 characters long, so the host starts at index 16 and runs to the
    // next dot. For "lavori.json.tmp.pc.12.0.ab" that dot is at 18, and 18 - 16 = 2 characters
    // give "pc". This relies on a host part without dots.
    const std::string host = primo.substr(16, primo.find('.', 16) - 16);
    // Names the cleaning must leave alone, for different reasons: the process is alive, the host
    // is another one, the target is another file, the name does not follow the scheme. 999999999
    // is above the highest process number Linux gives out, so that file is kept for its target's
    // name and not for a running process.
    const std::set<std::string> altri = {
        "lavori.json.tmp." + host + "." + std::to_string(::getpid()) + ".7.0123456789ab",
        "lavori.json.tmp.altro-pc.1.0.0123456789ab",
        "impostazioni.json.tmp." + host + ".999999999.0.0123456789ab",
        "lavori.json.tmp.appunti",
    };
    for (const auto& nome : altri) scrivi(t(nome), "altro");
    // Sets the time two minutes back, past the one-minute threshold, so the test need not wait. An
    // ASSERT in a lambda leaves only the lambda, which must therefore return void.
    auto invecchia = [&](const std::string& nome) {
        ASSERT_EQ(messaggio(imposta_data_modifica(t(nome), std::chrono::system_clock::now().time_since_epoch() -
                                                             std::chrono::minutes(2))),
                  std::nullopt);
    };

    // Younger than a minute: a slow save of another process might still be
    // writing it.
    ASSERT_EQ(messaggio(scrivi_sostituendo(t("lavori.json"), "lavori.json.tmp", "dopo")), std::nullopt);
    // Nothing has gone yet: lavori.json, five leftovers and four other names make 10.
    EXPECT_EQ(elenco().size(), 1 + residui.size() + altri.size());

    for (const auto& nome : residui) invecchia(nome);
    // The other names are aged as well, so that being recent cannot be what saves them in the next
    // step.
    for (const auto& nome : altri) invecchia(nome);
    // Now the five leftovers are old enough and go, while the save itself succeeds as usual: five
    // names remain, the four others and lavori.json.
    ASSERT_EQ(messaggio(scrivi_sostituendo(t("lavori.json"), "lavori.json.tmp", "ancora")), std::nullopt);
    std::set<std::string> attesi = altri;
    attesi.insert("lavori.json");
    EXPECT_EQ(elenco(), attesi);
}

// ---------------------------------------------------------------------------
// Modification times.

TEST_F(FileTest, DataModifica) {
    EXPECT_EQ(data_modifica(t("manca")), std::nullopt);
    scrivi(t("f"), "x");
    // A timespec takes nanoseconds from 0 to 999,999,999, so -1.5 s has to be stored as -2 s plus
    // 500,000,000 ns. Division that truncates toward zero would give -1 s and -500,000,000 ns,
    // which the system refuses.
    const std::vector<TempoFile> tempi = {
        std::chrono::seconds(1'700'000'000) + std::chrono::nanoseconds(123'456'789),
        std::chrono::seconds(0),
        // Before 1970: whole seconds round down, the rest stays positive.
        -std::chrono::nanoseconds(1'500'000'000),
        -std::chrono::seconds(86'400),
    };
    for (const TempoFile& tempo : tempi) {
        ASSERT_EQ(messaggio(imposta_data_modifica(t("f"), tempo)), std::nullopt) << tempo.count();
        // Compared to the nanosecond and before 1970, so the temporary folder must be on a file
        // system that stores such times.
        EXPECT_EQ(data_modifica(t("f")), tempo);
    }
    // Through a link, the time of the file it points to.
    fs::create_symlink(radice_ / "f", radice_ / "collegamento");
    // The link was made just now and its own time is the present; getting the last time set, one
    // day before 1970, shows that the link was followed.
    EXPECT_EQ(data_modifica(t("collegamento")), tempi.back());
    fs::create_symlink(radice_ / "manca", radice_ / "rotto");
    EXPECT_EQ(data_modifica(t("rotto")), std::nullopt);
    EXPECT_NE(data_modifica(radice_.string()), std::nullopt);

    // Setting the time of a missing file is an error and does not create it.
    auto e = imposta_data_modifica(t("manca"), tempi[0]);
    ASSERT_FALSE(e);
    EXPECT_EQ(e.codice(), ENOENT);
}

TEST_F(FileTest, LaSostituzioneCambiaLaData) {
    scrivi(t("lavori.json"), "prima");
    // A date far in the past, so the new one differs for certain. Two writes in quick succession
    // could get the same time from a coarse file clock.
    const TempoFile vecchio = std::chrono::seconds(1'000'000'000);
    ASSERT_EQ(messaggio(imposta_data_modifica(t("lavori.json"), vecchio)), std::nullopt);
    ASSERT_EQ(messaggio(scrivi_sostituendo(t("lavori.json"), "lavori.json.tmp", "dopo")), std::nullopt);
    const auto nuovo = data_modifica(t("lavori.json"));
    ASSERT_TRUE(nuovo);
    EXPECT_NE(*nuovo, vecchio);
}

TEST_F(FileTest, LIdentitaCambiaConOgniSuaParte) {
    EXPECT_EQ(identita_file(t("manca")), std::nullopt);
    auto scritta = scrivi_sostituendo(t("lavori.json"), "lavori.json.tmp", "uno");
    ASSERT_TRUE(scritta) << scritta.errore();
    // What the write gives is what stands there after the rename.
    EXPECT_EQ(identita_file(t("lavori.json")), scritta.valore());
    // The three bytes of "uno".
    EXPECT_EQ(scritta.valore().dimensione, 3u);
    const TempoFile tempo = std::chrono::seconds(1'600'000'000);
    auto metti_tempo = [&](TempoFile t_) {
        ASSERT_EQ(messaggio(imposta_data_modifica(t("lavori.json"), t_)), std::nullopt);
    };

    // Each change leaves the other parts as they were.
    struct Caso {
        const char* nome;
        // Runs between two readings of the identity, which must then differ.
        std::function<void()> cambia;
    };
    const std::vector<Caso> casi = {
        {"un altro file di pari dimensione e tempo",
         [&] {
             // "UNO" has the three bytes of "uno", and the time is set back to the same value, so
             // just the file itself is another. The new file is written while the old one still
             // exists, so the two cannot share an inode number.
             ASSERT_TRUE(scrivi_sostituendo(t("lavori.json"), "lavori.json.tmp", "UNO"));
             metti_tempo(tempo);
         }},
        {"lo stesso file con un'altra dimensione e lo stesso tempo",
         [&] {
             // Appending keeps the same file and takes it from 3 to 4 bytes. The stream closes at
             // the end of the statement, before the time is set; a later flush would change the
             // time again.
             std::ofstream(t("lavori.json"), std::ios::binary | std::ios::app) << "+";
             metti_tempo(tempo);
         }},
        {"lo stesso file e dimensione con un altro tempo", [&] { metti_tempo(tempo + std::chrono::seconds(1)); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The cases work on one file in turn and each starts from what the last one left, so the
        // common time is restored before the first reading.
        metti_tempo(tempo);
        const auto prima = identita_file(t("lavori.json"));
        ASSERT_TRUE(prima);
        c.cambia();
        const auto dopo = identita_file(t("lavori.json"));
        ASSERT_TRUE(dopo);
        EXPECT_NE(*dopo, *prima);
    }
}

// ---------------------------------------------------------------------------
// Folders, copies and the rest.

TEST_F(FileTest, CreaCartelle) {
    EXPECT_EQ(messaggio(crea_cartelle(t("a/b/c"))), std::nullopt);
    EXPECT_TRUE(fs::is_directory(radice_ / "a/b/c"));
    // Folders that are already there are not an error, so callers need not check first.
    EXPECT_EQ(messaggio(crea_cartelle(t("a/b/c"))), std::nullopt);
    // A doubled and a trailing slash produce empty parts, which must be passed over. The "/" below
    // has no named part at all and must succeed too.
    EXPECT_EQ(messaggio(crea_cartelle(t("a/b//d/"))), std::nullopt);
    EXPECT_TRUE(fs::is_directory(radice_ / "a/b/d"));
    EXPECT_EQ(messaggio(crea_cartelle("/")), std::nullopt);

    scrivi(t("file"), "x");
    // A file in the place of the last folder gives EEXIST; further down, a file in the middle of
    // the path gives ENOTDIR. Neither touches the file.
    auto e = crea_cartelle(t("file"));
    ASSERT_FALSE(e);
    EXPECT_EQ(e.codice(), EEXIST);
    e = crea_cartelle(t("file/sotto/ancora"));
    ASSERT_FALSE(e);
    EXPECT_EQ(e.codice(), ENOTDIR);
    EXPECT_EQ(contenuto(t("file")), "x");

    const fs::path prima = fs::current_path();
    fs::current_path(radice_);
    EXPECT_EQ(messaggio(crea_cartelle("rel/x")), std::nullopt);
    fs::current_path(prima);
    EXPECT_TRUE(fs::is_directory(radice_ / "rel/x"));
}

TEST_F(FileTest, CopiaFile) {
    scrivi(t("da"), "breve");
    // Longer than the source on purpose: if the target were not cut, the end of this text would
    // remain after "breve".
    scrivi(t("a"), "un testo molto più lungo di quello copiato");
    EXPECT_EQ(messaggio(copia_file(t("da"), t("a"))), std::nullopt);
    EXPECT_EQ(contenuto(t("a")), "breve");

    // Onto itself, also through a link: the file keeps its bytes.
    EXPECT_EQ(messaggio(copia_file(t("da"), t("da"))), std::nullopt);
    fs::create_symlink(radice_ / "da", radice_ / "collegamento");
    EXPECT_EQ(messaggio(copia_file(t("da"), t("collegamento"))), std::nullopt);
    EXPECT_EQ(contenuto(t("da")), "breve");

    struct Caso {
        std::string da, a;
        int codice;
    };
    fs::create_directories(radice_ / "cartella");
    const std::vector<Caso> casi = {
        {t("manca"), t("nuovo"), ENOENT},
        {t("cartella"), t("nuovo"), EISDIR},
        {t("da"), t("cartella"), EISDIR},
        {t("da"), t("manca/nuovo"), ENOENT},
    };
    for (const auto& c : casi) {
        auto e = copia_file(c.da, c.a);
        ASSERT_FALSE(e) << c.da << " -> " << c.a;
        EXPECT_EQ(e.codice(), c.codice) << c.da << " -> " << c.a;
    }
    // Two of the failing cases name this target with a source that cannot be read; neither may
    // leave an empty file behind.
    EXPECT_FALSE(fs::exists(radice_ / "nuovo"));
}

TEST_F(FileTest, CopiaInFileNuovo) {
    scrivi(t("da"), "contenuto da copiare");
    // 0640 differs from the 0644 that a new file commonly gets, so the check below tells copied
    // permissions from default ones.
    ASSERT_EQ(::chmod(t("da").c_str(), 0640), 0);
    EXPECT_EQ(messaggio(copia_in_file_nuovo(t("da"), t("a"))), std::nullopt);
    EXPECT_EQ(contenuto(t("a")), "contenuto da copiare");
    struct stat st;
    ASSERT_EQ(::stat(t("a").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A file already there is never replaced.
    scrivi(t("esiste"), "mio");
    auto e = copia_in_file_nuovo(t("da"), t("esiste"));
    EXPECT_EQ(e.codice(), EEXIST);
    EXPECT_EQ(contenuto(t("esiste")), "mio");
    // "b" is absent from the listing that follows: a missing source leaves neither a target nor a
    // temporary file.
    EXPECT_EQ(copia_in_file_nuovo(t("manca"), t("b")).codice(), ENOENT);
    EXPECT_EQ(elenco(), (std::set<std::string>{"a", "da", "esiste"}));

    // Killed halfway through: no partial target, only a temporary file of
    // the scheme the next save of that file clears away.
    scrivi(t("grande"), std::string(64 * 1024, 'g'));
    ASSERT_TRUE(prova::ucciso_durante_la_scrittura(4096, [&] { (void)copia_in_file_nuovo(t("grande"), t("copia")); }));
    EXPECT_FALSE(fs::exists(radice_ / "copia"));
    std::set<std::string> rimasti = elenco();
    // With the known names taken out, what remains can only come from the killed copy.
    for (const char* nome : {"a", "da", "esiste", "grande"}) rimasti.erase(nome);
    ASSERT_EQ(rimasti.size(), 1u);
    // rfind with position 0 looks at the start alone, so this tests the prefix: the target's own
    // name followed by ".tmp.".
    EXPECT_EQ(rimasti.begin()->rfind("copia.tmp.", 0), 0u) << *rimasti.begin();
}

TEST_F(FileTest, RinominaSenzaSostituire) {
    scrivi(t("da"), "uno");
    scrivi(t("a"), "due");
    // A plain rename would replace "a" without a word. Here the taken name must give EEXIST, with
    // both files as they were.
    auto e = rinomina_senza_sostituire(t("da"), t("a"));
    EXPECT_EQ(e.codice(), EEXIST);
    EXPECT_EQ(contenuto(t("da")), "uno");
    EXPECT_EQ(contenuto(t("a")), "due");
    EXPECT_EQ(messaggio(rinomina_senza_sostituire(t("da"), t("c"))), std::nullopt);
    EXPECT_EQ(elenco(), (std::set<std::string>{"a", "c"}));
    EXPECT_EQ(contenuto(t("c")), "uno");
}

TEST_F(FileTest, EsisteRimuoviAssoluto) {
    scrivi(t("f"), "x");
    fs::create_symlink(radice_ / "manca", radice_ / "rotto");
    EXPECT_TRUE(esiste(t("f")));
    EXPECT_TRUE(esiste(radice_.string()));
    EXPECT_FALSE(esiste(t("manca")));
    // Existence is asked of the link's target, so a link that leads nowhere counts as absent.
    EXPECT_FALSE(esiste(t("rotto")));
    EXPECT_FALSE(e_cartella(t("f")));
    EXPECT_TRUE(e_cartella(radice_.string()));

    EXPECT_EQ(messaggio(rimuovi_file(t("f"))), std::nullopt);
    EXPECT_FALSE(esiste(t("f")));
    // Removing a file that is gone is an error, but one that non_esiste() recognises, so a caller
    // who does not mind can tell it from the others.
    auto e = rimuovi_file(t("f"));
    ASSERT_FALSE(e);
    EXPECT_TRUE(non_esiste(e.errore_completo()));

    const fs::path prima = fs::current_path();
    fs::current_path(radice_);
    // Read back from the system instead of taken from radice_: if the temporary folder is reached
    // through a link, the current path has the link resolved and the two texts differ.
    const std::string corrente = fs::current_path().string();
    EXPECT_EQ(assoluto("x/y"), corrente + "/x/y");
    EXPECT_EQ(assoluto(""), corrente);
    // An absolute path comes back as written. Folding "/a/.." into "/" would be wrong where "/a"
    // is a link to a folder elsewhere.
    EXPECT_EQ(assoluto("/a/../b"), "/a/../b");
    fs::current_path(prima);
}

// ---------------------------------------------------------------------------
// Reading only regular files, with a size limit; listing a folder.

TEST_F(FileTest, LetturaDiFileRegolariConLimite) {
    fs::create_directories(radice_ / "cartella");
    scrivi(t("dieci"), "0123456789");
    fs::create_symlink(radice_ / "dieci", radice_ / "collegamento");
    ASSERT_EQ(::mkfifo(t("fifo").c_str(), 0600), 0);
    struct Caso {
        const char* caso;
        std::string percorso;
        std::size_t limite;
        // The limit is inclusive: 10 bytes pass with a limit of 10, while 9 gives EFBIG rather
        // than a shortened text.
        int codice;  // 0: read whole
    };
    const std::vector<Caso> casi = {
        {"entro_il_limite", "dieci", 11, 0},
        {"proprio_al_limite", "dieci", 10, 0},
        {"oltre_il_limite", "dieci", 9, EFBIG},
        {"collegamento_a_un_file", "collegamento", 10, 0},
        {"cartella", "cartella", 10, EISDIR},
        // Opened without a writer on the other side: must not wait for one.
        {"fifo", "fifo", 10, EINVAL},
        {"mancante", "manca", 10, ENOENT},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        auto letto = leggi_file_regolare(t(c.percorso), c.limite);
        if (c.codice == 0) {
            ASSERT_TRUE(letto) << letto.errore();
            EXPECT_EQ(letto.valore(), "0123456789");
        } else {
            ASSERT_FALSE(letto);
            EXPECT_EQ(letto.errore_completo().codice, c.codice);
        }
    }
    EXPECT_TRUE(e_file_regolare(t("dieci")));
    // A link is judged by the file it leads to, as in the reading above.
    EXPECT_TRUE(e_file_regolare(t("collegamento")));
    EXPECT_FALSE(e_file_regolare(t("cartella")));
    EXPECT_FALSE(e_file_regolare(t("fifo")));
    EXPECT_FALSE(e_file_regolare(t("manca")));
}

TEST_F(FileTest, ElencaCartella) {
    fs::create_directories(radice_ / "sotto");
    for (const char* nome : {"a", "b.jpg", ".nascosto"}) scrivi(t(nome), "x");
    std::vector<std::string> nomi;
    // The callback returns true to go on. "sotto" is reported as a name like the others.
    ASSERT_EQ(messaggio(elenca_cartella(radice_.string(), [&](const std::string& n) {
                  nomi.push_back(n);
                  return true;
              })),
              std::nullopt);
    // The system's own order, without "." and "..".
    std::vector<std::string> attesi;
    // Nothing changes in the folder between the two listings, so equal vectors mean that the names
    // were passed on without sorting.
    for (const auto& v : fs::directory_iterator(radice_)) attesi.push_back(v.path().filename());
    EXPECT_EQ(nomi, attesi);
    EXPECT_EQ(std::set<std::string>(nomi.begin(), nomi.end()),
              (std::set<std::string>{"a", "b.jpg", ".nascosto", "sotto"}));

    int chiamate = 0;
    // Returns true at the first call (1 < 2) and false at the second (2 < 2), which ends the
    // listing with two of the four names seen. Stopping early is still a success.
    EXPECT_EQ(messaggio(elenca_cartella(radice_.string(), [&](const std::string&) { return ++chiamate < 2; })),
              std::nullopt);
    EXPECT_EQ(chiamate, 2);

    auto mancante = elenca_cartella(t("manca"), [](const std::string&) { return true; });
    ASSERT_FALSE(mancante);
    EXPECT_TRUE(non_esiste(mancante.errore_completo()));
}

// ---------------------------------------------------------------------------
// Texts of system errors.

TEST(TestiErrore, IComuniInItalianoGliAltriDelSistema) {
    const struct {
        int codice;
        const char* testo;
    } casi[] = {
        {ENOENT, "File o cartella inesistente"},
        {EACCES, "Permesso negato"},
        {EISDIR, "È una cartella"},
        {ENOTDIR, "Non è una cartella"},
        {EROFS, "File system di sola lettura"},
        {ENOSPC, "Spazio esaurito sul disco"},
        {EDQUOT, "Quota del disco superata"},
        {EFBIG, "File troppo grande"},
        {EMFILE, "Troppi file aperti"},
        {ENAMETOOLONG, "Nome del file troppo lungo"},
        {EIO, "Errore di lettura o scrittura sul dispositivo"},
        {EBUSY, "Dispositivo o risorsa occupati"},
        {ESTALE, "Riferimento al file di rete non più valido"},
        {EHOSTDOWN, "Il computer remoto è spento"},
        {EHOSTUNREACH, "Il computer remoto non è raggiungibile"},
        {ETIMEDOUT, "Tempo di attesa scaduto"},
    };
    for (const auto& c : casi) EXPECT_EQ(testo_errore(c.codice), c.testo) << c.codice;
    // The rest keep the system's own text.
    for (int codice : {EDOM, ECHILD, 9999}) EXPECT_EQ(testo_errore(codice), std::strerror(codice)) << codice;
}

}  // namespace
}  // namespace carvesta::piattaforma
