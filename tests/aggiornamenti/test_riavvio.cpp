// The restart into the installed version ("Riavvia ora"), with a small
// helper program standing in for it: it is started at the installed path
// with this program's own arguments and only descriptors 0 to 2, the
// settings are written and the window closes; a program that cannot start
// leaves the dialog open with the reason.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/nucleo/fotogramma_logica.hpp"
#include "app/nucleo_di_prova.hpp"
#include "comune/finestra_finta.hpp"
#include "comune/attesa.hpp"
#include "piattaforma/sistema.hpp"

namespace carvesta {
namespace {

namespace fs = std::filesystem;
namespace sa = stato_aggiornamento;

// What the helper wrote about itself.
struct Registro {
    // Filled in the order of the record, so comparing this list checks the order and repetition of
    // the arguments as well as their text.
    std::vector<std::string> argomenti;
    // Descriptor numbers kept as text; a set, since the order in which the helper lists them does
    // not matter.
    std::set<std::string> descrittori;
};

// Puts the app in the status that follows an installation: the program is in place, the status is
// Installato and the dialog is open. Each test then only has to pass the request to
// gestisci_aggiornamento.
class Riavvio : public prova::NucleoDiProva {
protected:
    void SetUp() override {
        NucleoDiProva::SetUp();
        // A copy of its own, so that a test can take its permissions away without touching the
        // built helper.
        fs::copy_file(CARVESTA_AIUTO, installato);
        fs::permissions(installato, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        ::setenv("CARVESTA_AIUTO_REGISTRO", registro.c_str(), 1);
        app.servizi.finestra = finestra;
        // A real process start rather than a recording fake, because the arguments and descriptors
        // are checked from inside the new program.
        app.servizi.avvia_processo = [](const std::string& eseguibile) {
            return piattaforma::avvia_processo(eseguibile, piattaforma::argomenti_programma());
        };
        app.dialogo_aggiornamento = true;
        app.aggiornamento = sa::Installato{installato};
    }
    void TearDown() override { ::unsetenv("CARVESTA_AIUTO_REGISTRO"); }

    // Turns the helper's record into a Registro: the line "arg --x" gives the argument "--x" and
    // "fd 1" the descriptor "1". Other lines are ignored, and a record that does not appear in
    // time gives nullopt.
    std::optional<Registro> leggi_registro() {
        // The helper is a separate process and may write its record after gestisci_aggiornamento
        // has returned.
        if (!prova::attendi([&] { return fs::exists(registro); })) return std::nullopt;
        Registro r;
        std::istringstream righe(prova::leggi(registro));
        for (std::string riga; std::getline(righe, riga);) {
            if (riga.starts_with("arg ")) r.argomenti.push_back(riga.substr(4));
            if (riga.starts_with("fd ")) r.descrittori.insert(riga.substr(3));
        }
        return r;
    }

    std::shared_ptr<prova::FinestraFinta> finestra = std::make_shared<prova::FinestraFinta>();
    const std::string installato = file("carvesta-lavori");
    const std::string registro = file("registro");
};

TEST_F(Riavvio, AvviaLaNuovaVersioneEChiudeLaFinestra) {
    // A descriptor the new program would inherit if nothing closed it.
    const int aperto = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(aperto, 0);
    // dup2 leaves close-on-exec unset on the new descriptor, so 57 would survive into the started
    // program.
    ASSERT_EQ(::dup2(aperto, 57), 57);

    gestisci_aggiornamento(app, RichiesteAggiornamento{std::nullopt, installato, false});
    ::close(57);
    ::close(aperto);

    EXPECT_EQ(finestra->chiusure, 1);
    EXPECT_TRUE(fs::exists(file_impostazioni())) << "the settings are written before the start";
    const std::optional<Registro> r = leggi_registro();
    ASSERT_TRUE(r) << "the new version did not start";
    // The helper also records its argv[0], so the installed path comes first and this program's
    // arguments follow.
    std::vector<std::string> attesi{installato};
    // Taking begin and end from two calls works only because argomenti_programma returns a
    // reference to one and the same vector.
    attesi.insert(attesi.end(), piattaforma::argomenti_programma().begin(), piattaforma::argomenti_programma().end());
    EXPECT_EQ(r->argomenti, attesi) << "this program's own arguments";
    EXPECT_EQ(r->descrittori, (std::set<std::string>{"0", "1", "2"}));
}

TEST_F(Riavvio, UnProgrammaCheNonParteLasciaIlDialogoAperto) {
    // The file is still there and readable but has no execute bit, which makes the start fail with
    // EACCES.
    fs::permissions(installato, fs::perms::owner_read | fs::perms::owner_write);
    gestisci_aggiornamento(app, RichiesteAggiornamento{std::nullopt, installato, false});
    EXPECT_EQ(app.aggiornamento,
              StatoAggiornamento{sa::Errore{"Impossibile avviare la nuova versione: " + carvesta::piattaforma::testo_errore(EACCES)}});
    EXPECT_TRUE(app.dialogo_aggiornamento);
    EXPECT_EQ(finestra->chiusure, 0);
    EXPECT_FALSE(fs::exists(registro));
}

// The release page's link: the browser gets an http(s) address as its one
// argument; anything else is not started. The browser is a fake xdg-open
// put first on PATH.
TEST_F(Riavvio, LaPaginaDellaReleaseSoloSeHttpOHttps) {
    fs::create_directories(file("bin"));
    const std::string aperture = file("aperture");
    // For an address u each run appends "1" and u on lines of their own. The temporary stream is
    // closed at the end of this statement, so the script is complete before it is run.
    std::ofstream(file("bin/xdg-open")) << "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$1\"; } >> '" << aperture
                                        << "'\n";
    fs::permissions(file("bin/xdg-open"), fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    // Copied before the setenv below, which may invalidate the pointer getenv returned.
    const std::string path_prima = path ? path : "/usr/bin:/bin";
    ::setenv("PATH", (file("bin") + ":" + path_prima).c_str(), 1);

    struct Caso {
        std::string indirizzo;
        bool aperto;
    };
    const std::vector<Caso> casi = {
        {"https://codice.example/ditta/mappa/releases/tag/v1.5.0", true},
        {"HTTP://codice.example/a b", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"", false},
    };
    std::string attese;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.indirizzo);
        const Esito esito = piattaforma::apri_nel_browser(c.indirizzo);
        EXPECT_EQ(esito.ok(), c.aperto) << esito.errore();
        if (!c.aperto) continue;
        // The file only grows, so the expected text does too: after the second accepted address it
        // holds four lines.
        attese += "1\n" + c.indirizzo + "\n";
        EXPECT_TRUE(prova::attendi([&] { return prova::leggi(aperture) == attese; })) << prova::leggi(aperture);
    }
    ::setenv("PATH", path_prima.c_str(), 1);
}

TEST(ArgomentiProgramma, QuelliConCuiQuestoProgrammaEPartito) {
    std::ifstream f("/proc/self/cmdline", std::ios::binary);
    const std::string riga((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::string> attesi;
    // The kernel ends each argument with a NUL. For "prog\0--x\0" the scan starts at 5, finds the
    // next NUL at 8, stores "--x" and stops when nothing is found from 9 on.
    std::size_t inizio = riga.find('\0') + 1;  // after the program's own name
    for (std::size_t fine; (fine = riga.find('\0', inizio)) != std::string::npos; inizio = fine + 1)
        attesi.push_back(riga.substr(inizio, fine - inizio));
    EXPECT_EQ(piattaforma::argomenti_programma(), attesi);
    EXPECT_FALSE(attesi.empty()) << "CTest starts each test with a filter";
    EXPECT_EQ(&piattaforma::argomenti_programma(), &piattaforma::argomenti_programma()) << "read once";
}

}  // namespace
}  // namespace carvesta
