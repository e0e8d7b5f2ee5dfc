// Showing a folder in the file manager, starting the new
// executable after an update, and the path of our own executable.
//
// The file manager is a fake `xdg-open` put first on PATH: a script that
// writes its process id and its arguments into a record folder.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "comune/cartella_temporanea.hpp"
#include "app/nucleo/apri_cartella.hpp"
#include "comune/attesa.hpp"
#include "comune/esito.hpp"
#include "piattaforma/file.hpp"
#include "piattaforma/sistema.hpp"

namespace {

// Started by the restart test with this variable naming a file, the test
// program itself becomes the child: before any test runs it writes its open
// descriptors and its number of arguments there and ends.
constexpr const char* kElencoDescrittori = "CARVESTA_TEST_ELENCO_DESCRITTORI";

// The initializer of a namespace-scope constant runs before main, so the child never reaches the
// test runner. Without the variable the lambda returns false and the program goes on as the
// ordinary test run.
[[maybe_unused]] const bool figlio_che_elenca = [] {
    const char* destinazione = std::getenv(kElencoDescrittori);
    if (destinazione == nullptr) return false;
    std::string testo = "pid " + std::to_string(::getpid()) + "\n";
    if (DIR* cartella = ::opendir("/proc/self/fd")) {
        // Listing the folder itself needs a descriptor, which shows up in the listing. It is left
        // out so that only what the process was started with is reported.
        const int propria = ::dirfd(cartella);
        while (const dirent* voce = ::readdir(cartella)) {
            if (voce->d_name[0] == '.') continue;
            if (std::atoi(voce->d_name) == propria) continue;
            testo += "fd " + std::string(voce->d_name) + "\n";
        }
        ::closedir(cartella);
    }
    // In /proc/self/cmdline each argument ends with a NUL, so counting the NULs gives argc: a
    // program started with nothing but its own name gives 1.
    std::ifstream riga_comando("/proc/self/cmdline", std::ios::binary);
    const std::string argomenti((std::istreambuf_iterator<char>(riga_comando)), std::istreambuf_iterator<char>());
    testo += "argc " + std::to_string(std::count(argomenti.begin(), argomenti.end(), '\0')) + "\n";
    // The parent waits only for the final name to exist. Writing under another name and renaming
    // means it can never read a half-written list.
    const std::string temporaneo = std::string(destinazione) + ".tmp";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes it
    // before the rename. _Exit below would flush nothing.
    std::ofstream(temporaneo) << testo;
    std::rename(temporaneo.c_str(), destinazione);
    std::_Exit(0);
}();

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using carvesta::apri_cartella;
using carvesta::prova::attendi;
using carvesta::piattaforma::avvia_processo;
using carvesta::piattaforma::percorso_eseguibile;

// A file that can't be opened reads as an empty string, which figli() relies on for processes that
// vanish while it looks.
std::string leggi(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// ASSERT_EQ needs a function returning void, and on failure it leaves only this helper: the
// calling test carries on. The mode is set with chmod, so the umask has no say in it.
void scrivi(const std::string& percorso, const std::string& testo, mode_t modo) {
    std::ofstream(percorso, std::ios::binary) << testo;
    ASSERT_EQ(::chmod(percorso.c_str(), modo), 0) << percorso;
}

// Children of this process, living or not yet reaped, read from /proc.
std::set<pid_t> figli() {
    std::set<pid_t> trovati;
    const pid_t io = ::getpid();
    for (const fs::directory_entry& voce : fs::directory_iterator("/proc")) {
        const std::string nome = voce.path().filename();
        // Only the all-digit entries of /proc are processes.
        if (nome.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = leggi("/proc/" + nome + "/stat");
        // The program name stands in parentheses and may itself hold spaces or parentheses, so
        // parsing starts after the last one. From "42 (a) b) S 7" the rest is " S 7": state S,
        // parent 7.
        const std::size_t fine_nome = stat.rfind(')');
        // The process ended between the listing and the read, so there is no text to parse.
        if (fine_nome == std::string::npos) continue;
        std::istringstream campi(stat.substr(fine_nome + 1));
        char stato = 0;
        pid_t padre = 0;
        campi >> stato >> padre;
        // An ended child keeps its /proc entry and its parent until it is waited for, which is how
        // a zombie is noticed here.
        if (padre == io) trovati.insert(static_cast<pid_t>(std::stoi(nome)));
    }
    return trovati;
}

std::string errore_di_sistema(int codice) { return carvesta::piattaforma::testo_errore(codice); }

// Gives each test its own folder tree with the fake opener in "bin", the records in "registro" and
// an empty "vuota". PATH and the current folder belong to the whole process, so TearDown has to
// restore both or later tests would inherit them.
class SistemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        registro = radice + "/registro";
        fs::create_directories(registro);
        fs::create_directories(radice + "/bin");
        fs::create_directories(radice + "/vuota");
        // Each run writes a file named after its shell's process id: the id, the argument count,
        // then the arguments each ended by a NUL, so spaces and line breaks inside them survive.
        // The script sets its own PATH to find mv, and the final mv makes the record appear
        // complete.
        scrivi(radice + "/bin/xdg-open",
               "#!/bin/sh\n"
               "PATH=/usr/bin:/bin\n"
               "out='" + registro + "'/$$\n"
               "{ echo \"$$\"; echo \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > \"$out.tmp\"\n"
               "mv \"$out.tmp\" \"$out\"\n",
               0755);
        // Copied into a string before PATH is changed, since setenv may invalidate the pointer
        // getenv returned. Left empty when PATH was not set at all.
        if (const char* p = std::getenv("PATH")) path_prima = p;
        usa_path(radice + "/bin:" + path_prima.value_or("/usr/bin:/bin"));
        cartella_prima = fs::current_path();
    }

    void TearDown() override {
        // Tests move into the temporary folder, so the process steps out of it before the
        // fixture's members are destroyed and the folder is removed.
        fs::current_path(cartella_prima);
        if (path_prima) ::setenv("PATH", path_prima->c_str(), 1);
        else ::unsetenv("PATH");
    }

    static void usa_path(const std::string& path) { ::setenv("PATH", path.c_str(), 1); }

    struct Chiamata {
        pid_t pid = 0;
        std::vector<std::string> argomenti;
    };

    // The calls the fake opener has recorded so far.
    std::vector<Chiamata> chiamate() const {
        std::vector<Chiamata> tutte;
        for (const fs::directory_entry& voce : fs::directory_iterator(registro)) {
            // A record still being written; a later poll picks it up under its final name.
            if (voce.path().extension() == ".tmp") continue;
            std::istringstream testo(leggi(voce.path()));
            Chiamata c;
            std::size_t numero = 0;
            testo >> c.pid >> numero;
            // Reading the number stops in front of its line break. Without dropping that character
            // the first argument would begin with "\n".
            testo.get();
            std::string argomento;
            while (std::getline(testo, argomento, '\0')) c.argomenti.push_back(argomento);
            // An empty argument still counts as one entry, and the last NUL adds none, so the two
            // numbers agree for a complete record.
            EXPECT_EQ(c.argomenti.size(), numero);
            tutte.push_back(c);
            // Reading a record uses it up: each call is returned once, and the next wait sees only
            // newer ones.
            fs::remove(voce.path());
        }
        return tutte;
    }

    // Waits for the one call the opener got, and for the child to be reaped.
    std::optional<Chiamata> unica_chiamata() {
        // Kept outside the polled condition because chiamate() deletes what it returns; a record
        // not stored here would be lost.
        std::vector<Chiamata> viste;
        if (!attendi([&] {
                for (Chiamata& c : chiamate()) viste.push_back(std::move(c));
                return !viste.empty();
            }))
            return std::nullopt;
        EXPECT_EQ(viste.size(), 1u);
        const pid_t pid = viste.front().pid;
        // The record is written while the script is still running, so its process may still be a
        // child at this point. Polling leaves time for it to end and be reaped.
        EXPECT_TRUE(attendi([&] { return figli().count(pid) == 0; })) << "the opener is left as a zombie";
        return viste.front();
    }

    // Nothing was started: no child now, and none that ran and ended. A child
    // that has already been reaped wrote its record before it ended.
    void nessun_avvio() {
        // Children are checked before records. The other way round, a child could write its record
        // after the folder was read and be reaped before the children were listed, and go
        // unnoticed.
        EXPECT_TRUE(figli().empty());
        EXPECT_TRUE(chiamate().empty());
    }

    // Must stay declared before radice, whose initializer reads it.
    carvesta::prova::CartellaTemporanea temporanea{"carvesta-sistema"};
    std::string radice = temporanea.testo();
    std::string registro;
    std::optional<std::string> path_prima;
    fs::path cartella_prima;
};

TEST_F(SistemaTest, ApriCartellaPassaLaCartellaAssolutaComeUnicoArgomento) {
    fs::create_directories(radice + "/Lavori 2024/Cantiere A");
    fs::create_directories(radice + "/-n");
    // The expected argument for this case is the path of the link, not of its target: the path is
    // made absolute without resolving links.
    fs::create_directory_symlink(radice + "/Lavori 2024", radice + "/collegamento");
    fs::current_path(radice);

    struct Caso {
        std::string percorso;
        std::string argomento;
    };
    const std::vector<Caso> casi = {
        {radice + "/Lavori 2024/Cantiere A", radice + "/Lavori 2024/Cantiere A"},
        {"Lavori 2024/Cantiere A", radice + "/Lavori 2024/Cantiere A"},  // relative: made absolute
        {"-n", radice + "/-n"},                                          // never read as an option
        {"collegamento", radice + "/collegamento"},                      // a link to a folder
        {radice + "/Lavori 2024/", radice + "/Lavori 2024/"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.percorso);
        EXPECT_EQ(carvesta::prova::messaggio(apri_cartella(c.percorso)), std::nullopt);
        const std::optional<Chiamata> chiamata = unica_chiamata();
        ASSERT_TRUE(chiamata);
        // Comparing the whole vector checks the count as well as the text. The case with a
        // trailing slash expects the slash to be kept.
        EXPECT_EQ(chiamata->argomenti, std::vector<std::string>{c.argomento});
    }
}

TEST_F(SistemaTest, ApriCartellaSenzaCartellaNonAvviaNulla) {
    fs::create_directories(radice + "/Lavori");
    scrivi(radice + "/Lavori/lavori.json", "{}", 0644);
    // The link exists as an entry but leads nowhere, so it must count as no folder.
    fs::create_symlink(radice + "/manca", radice + "/rotto");
    // Backslash and colon are ordinary characters in a Linux file name, so this folder really
    // exists under the current one. Treating the path as relative would open it instead of giving
    // the expected message.
    fs::create_directories(radice + "/C:\\Lavori");  // a name that is a Windows drive path
    fs::current_path(radice);

    struct Caso {
        std::string percorso;
        std::string messaggio;
    };
    // The byte \xff never occurs in UTF-8, so the last message carries the replacement character
    // U+FFFD, bytes EF BF BD, in its place.
    const std::vector<Caso> casi = {
        {"", "Cartella non trovata:\n"},
        {radice + "/Lavori/lavori.json", "Cartella non trovata:\n" + radice + "/Lavori/lavori.json"},
        {radice + "/manca", "Cartella non trovata:\n" + radice + "/manca"},
        {"rotto", "Cartella non trovata:\nrotto"},
        {"C:\\Lavori", "Cartella non trovata:\nC:\\Lavori"},  // never taken from the current folder
        {"\\\\srv\\lavori", "Cartella non trovata:\n\\\\srv\\lavori"},
        {"manca\xff", "Cartella non trovata:\nmanca\xEF\xBF\xBD"},  // shown as valid text
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.percorso);
        EXPECT_EQ(carvesta::prova::messaggio(apri_cartella(c.percorso)), c.messaggio);
    }
    nessun_avvio();
}

TEST_F(SistemaTest, ApriCartellaSenzaProgrammaDaAvviare) {
    fs::create_directories(radice + "/Lavori");
    fs::create_directories(radice + "/non-eseguibile");
    // Without an execute bit the file is found but can't be run, hence EACCES, while the empty
    // folder gives ENOENT.
    scrivi(radice + "/non-eseguibile/xdg-open", "#!/bin/sh\n", 0644);

    struct Caso {
        std::string path;
        int errore;
    };
    const std::vector<Caso> casi = {
        {radice + "/vuota", ENOENT},
        {radice + "/non-eseguibile", EACCES},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.path);
        // Replaces PATH entirely, so neither the fake opener nor one installed on the system can
        // be found.
        usa_path(c.path);
        EXPECT_EQ(carvesta::prova::messaggio(apri_cartella(radice + "/Lavori")), "Impossibile aprire la cartella: " + errore_di_sistema(c.errore));
    }
    nessun_avvio();
}

TEST_F(SistemaTest, AvviaProcessoNonPassaArgomentiNeDescrittori) {
    ASSERT_TRUE(percorso_eseguibile());
    // A descriptor the child would inherit if nothing closed it.
    const int aperto = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(aperto, 0);
    // A descriptor made by dup2 does not carry the close-on-exec flag, so it would survive into
    // the new program; the check on FD_CLOEXEC confirms this before the start.
    const int alto = ::dup2(aperto, 57);
    ASSERT_EQ(alto, 57);
    ASSERT_EQ(::fcntl(alto, F_GETFD) & FD_CLOEXEC, 0);

    const std::string elenco = radice + "/descrittori";
    ::setenv(kElencoDescrittori, elenco.c_str(), 1);
    // The program starts itself, with the variable set just around the call: the copy sees it and
    // becomes the listing child.
    const carvesta::Esito esito = avvia_processo(*percorso_eseguibile());
    ::unsetenv(kElencoDescrittori);
    ::close(alto);
    ::close(aperto);
    // Checked only after the variable and descriptors are cleaned up, because a failed assertion
    // leaves the test at once.
    ASSERT_EQ(carvesta::prova::messaggio(esito), std::nullopt);

    ASSERT_TRUE(attendi([&] { return fs::exists(elenco); }));
    std::istringstream righe(leggi(elenco));
    std::set<std::string> descrittori;
    pid_t pid = 0;
    // Starts at a value no listing can give, so a missing "argc" line fails the check below.
    int argc = -1;
    for (std::string chiave, valore; righe >> chiave >> valore;) {
        if (chiave == "pid") pid = std::stoi(valore);
        if (chiave == "fd") descrittori.insert(valore);
        if (chiave == "argc") argc = std::stoi(valore);
    }
    // An exact match: the three standard descriptors must be open, and 57 or any other leftover
    // would show up as an extra entry.
    EXPECT_EQ(descrittori, (std::set<std::string>{"0", "1", "2"}));
    EXPECT_EQ(argc, 1);  // its own name only
    EXPECT_TRUE(attendi([&] { return figli().count(pid) == 0; })) << "the child is left as a zombie";
}

TEST_F(SistemaTest, AvviaProcessoRiportaLErroreDelSistema) {
    fs::create_directories(radice + "/cartella");
    scrivi(radice + "/non-eseguibile", "#!/bin/sh\n", 0644);
    struct Caso {
        std::string eseguibile;
        int errore;
    };
    // The fake xdg-open is on PATH during this test, so the bare name would start if PATH were
    // searched.
    const std::vector<Caso> casi = {
        {"", ENOENT},
        {radice + "/manca", ENOENT},
        {radice + "/non-eseguibile", EACCES},
        {radice + "/cartella", EACCES},
        {"xdg-open", ENOENT},  // a bare name is not looked up on PATH
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.eseguibile);
        // The message is the system's text alone; the "Impossibile aprire la cartella: " prefix
        // appears only in what apri_cartella reports.
        EXPECT_EQ(carvesta::prova::messaggio(avvia_processo(c.eseguibile)), errore_di_sistema(c.errore));
    }
    nessun_avvio();
}

TEST(PercorsoEseguibile, EQuestoProgrammaLettoUnaVolta) {
    // Held by reference so that the last check can compare addresses: a second call must return
    // the same stored object.
    const std::optional<std::string>& percorso = percorso_eseguibile();
    ASSERT_TRUE(percorso);
    ASSERT_FALSE(percorso->empty());
    EXPECT_EQ(percorso->front(), '/');
    struct stat nostro {}, indicato {};
    ASSERT_EQ(::stat("/proc/self/exe", &nostro), 0);
    ASSERT_EQ(::stat(percorso->c_str(), &indicato), 0);
    // Device and inode together identify a file, so this holds however the path is spelled.
    EXPECT_EQ(nostro.st_dev, indicato.st_dev);
    EXPECT_EQ(nostro.st_ino, indicato.st_ino);
    EXPECT_EQ(&percorso_eseguibile(), &percorso);
}

}  // namespace

TEST_F(SistemaTest, ApriNelBrowserSoloIndirizziWeb) {
    const std::string link = "https://www.openstreetmap.org/copyright";
    EXPECT_EQ(carvesta::prova::messaggio(carvesta::piattaforma::apri_nel_browser(link)), std::nullopt);
    // Also uses up the record of the accepted link, so the closing nessun_avvio() sees only what
    // the rejected addresses might have started.
    const std::optional<Chiamata> chiamata = unica_chiamata();
    ASSERT_TRUE(chiamata);
    EXPECT_EQ(chiamata->argomenti, std::vector<std::string>{link});

    const char* rifiutati[] = {"", "file:///etc/passwd", "javascript:alert(1)", "-n", "https://", "http:///x",
                               "https://a\nb", "https://a\x7f", "ftp://srv/x"};
    for (const char* r : rifiutati) {
        SCOPED_TRACE(r);
        EXPECT_FALSE(carvesta::piattaforma::indirizzo_web(r));
        EXPECT_FALSE(carvesta::piattaforma::apri_nel_browser(r).ok());
    }
    // The scheme is accepted in any letter case.
    EXPECT_TRUE(carvesta::piattaforma::indirizzo_web("HTTP://Example.org"));
    nessun_avvio();
}
