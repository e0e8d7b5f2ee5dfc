// Save locks between program instances: taken and released, waited for
// while another process holds them, broken when stale (old, or left by a
// process of this computer that has ended) and never when alive, one holder
// at a time however many processes race for them.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "comune/cartella_temporanea.hpp"
#include "comune/esito.hpp"
#include "piattaforma/blocco_file.hpp"
#include "piattaforma/file.hpp"
#include "piattaforma/processo.hpp"

namespace carvesta::piattaforma {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Reads the bytes unconverted. A file that is missing gives an empty string, the same as an empty
// file, so tests that care about the difference also check fs::exists.
std::string contenuto(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The id of a process of this computer that has ended.
std::int64_t pid_finito() {
    const pid_t pid = ::fork();
    // _exit ends the child without running the exit handlers or flushing the stdio buffers it
    // copied from the test program.
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    // The waitpid above has reaped the child, so the id no longer belongs even to a zombie when
    // the caller uses it.
    return pid;
}

class Blocco : public ::testing::Test {
protected:
    std::string t(const std::string& nome) const { return temporanea_ / nome; }

    // Another instance's lock as it stands in the folder: its text and its age.
    void metti_blocco(const std::string& testo, std::chrono::seconds eta) {
        // The unnamed stream is closed at the end of this statement. The text must be on file
        // before the date is set, because a later write would make the file new again.
        std::ofstream(percorso_, std::ios::binary) << testo;
        // The age is subtracted from now: 60s dates the file one minute back, -60s one minute
        // ahead.
        ASSERT_EQ(prova::messaggio(imposta_data_modifica(
                      percorso_, std::chrono::system_clock::now().time_since_epoch() - eta)),
                  std::nullopt);
    }

    prova::CartellaTemporanea temporanea_{"carvesta-blocco"};
    // Built through t(), which reads temporanea_, so it must stay declared after that member.
    const std::string percorso_ = t("lavori.json.lock");
};

TEST_F(Blocco, PresoDiceChiLoTieneERilasciatoSparisce) {
    {
        auto blocco = prendi_blocco(percorso_);
        ASSERT_TRUE(blocco) << blocco.errore_completo().errore.messaggio;
        EXPECT_TRUE(blocco.valore().preso());
        const TitolareBlocco letto = leggi_testo_blocco(contenuto(percorso_));
        EXPECT_EQ(letto.host, nome_host());
        EXPECT_EQ(letto.utente, nome_utente());
        EXPECT_EQ(letto.pid, id_processo());
        // Only the length is compared, 19 characters, since the time itself changes from run to
        // run.
        EXPECT_EQ(letto.ora.size(), std::string("AAAA-MM-GG hh:mm:ss").size()) << letto.ora;

        // Moved, the lock is held once and released once.
        BloccoFile spostato = std::move(blocco).valore();
        // The file still being there shows that the move by itself released nothing.
        EXPECT_TRUE(fs::exists(percorso_));
        spostato.rilascia();
        EXPECT_FALSE(spostato.preso());
        EXPECT_FALSE(fs::exists(percorso_));
    }
    { auto di_nuovo = prendi_blocco(percorso_); EXPECT_TRUE(di_nuovo); }
    EXPECT_FALSE(fs::exists(percorso_)) << "released when it goes";
}

TEST_F(Blocco, TenutoDaUnAltroSiAttendeESiDiceDaChi) {
    auto mio = prendi_blocco(percorso_);
    ASSERT_TRUE(mio);
    // The holder is this same process, so a second request is refused even to the process that
    // owns the lock; it does not nest. The short wait bounds how long the refusal takes.
    auto altro = prendi_blocco(percorso_, {.attesa = 100ms});
    ASSERT_FALSE(altro);
    const ErroreBlocco& e = altro.errore_completo();
    EXPECT_TRUE(e.occupato);
    EXPECT_EQ(e.errore.codice, EBUSY);
    ASSERT_TRUE(e.titolare);
    EXPECT_EQ(e.titolare->host, nome_host());
    EXPECT_EQ(e.titolare->pid, id_processo());
    EXPECT_TRUE(fs::exists(percorso_)) << "a live lock is not touched";
}

TEST_F(Blocco, RilasciatoDaUnAltroProcessoDuranteLAttesa) {
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        auto blocco = prendi_blocco(percorso_);
        // The byte goes out only after the attempt to take the lock, so the parent cannot get
        // there first. An 'x' tells it that the child failed.
        const char pronto = blocco ? 'p' : 'x';
        (void)::write(tubo[1], &pronto, 1);
        // The parent starts waiting while the lock is held; 300 ms is well inside its limit of 10
        // s.
        usleep(300'000);
        // The explicit release is needed because _exit runs no destructors, and the file would
        // otherwise stay behind.
        if (blocco) blocco.valore().rilascia();
        ::_exit(0);
    }
    char pronto = 0;
    ASSERT_EQ(::read(tubo[0], &pronto, 1), 1);
    ASSERT_EQ(pronto, 'p');
    auto blocco = prendi_blocco(percorso_, {.attesa = 10s});
    EXPECT_TRUE(blocco) << blocco.errore_completo().errore.messaggio;
    ::waitpid(figlio, nullptr, 0);
    ::close(tubo[0]);
    ::close(tubo[1]);
}

TEST_F(Blocco, StantioSiRompeVivoNo) {
    const std::string io = nome_host();
    auto testo = [](const std::string& host, std::int64_t pid) {
        // Every row carries the same old written time, including those that must not be broken, so
        // a lock's age has to come from the file's modification date and not from its text.
        return testo_blocco(TitolareBlocco{host, "bruno", pid, "2025-01-01 08:00:00"});
    };
    // Either reason is enough to break a lock. A 60s old file goes whatever its host or text; a
    // file of age 0s goes only when its host is this computer and its process has ended. The same
    // kind of ended id under "altro-pc" at 0s must hold.
    const struct {
        const char* nome;
        std::string testo;
        std::chrono::seconds eta;
        bool rotto;
    } casi[] = {
        {"più vecchio di trenta secondi, di un altro computer", testo("altro-pc", 1234), 60s, true},
        {"di un processo finito di questo computer", testo(io, pid_finito()), 0s, true},
        {"vecchio e senza testo", "", 60s, true},
        {"di un processo che vive su questo computer", testo(io, id_processo()), 0s, false},
        // On another computer the id says nothing about what runs there.
        {"recente, di un altro computer", testo("altro-pc", pid_finito()), 0s, false},
        {"appena creato, testo non ancora scritto", "", 0s, false},
        {"con un tempo nel futuro (orologi diversi)", testo("altro-pc", 1234), -60s, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        metti_blocco(c.testo, c.eta);
        {
            auto blocco = prendi_blocco(percorso_, {.attesa = 50ms});
            EXPECT_EQ(blocco.ok(), c.rotto);
            if (blocco) {
                // Breaking is followed by taking: the text now names this process instead of the
                // previous holder.
                EXPECT_EQ(leggi_testo_blocco(contenuto(percorso_)).pid, id_processo());
            } else {
                EXPECT_TRUE(blocco.errore_completo().occupato);
                // A refused request leaves the other holder's text exactly as it was.
                EXPECT_EQ(contenuto(percorso_), c.testo);
            }
        }
        std::error_code ignorato;
        // Refused rows leave their file in place, so it is removed before the next row. In broken
        // rows the lock has already been released at the end of the block, and removing a missing
        // file is not an error.
        fs::remove(percorso_, ignorato);
        EXPECT_TRUE(temporanea_.contenuto().empty()) << "nothing left aside";
    }
}

TEST_F(Blocco, UnSoloTitolareAllaVoltaAncheRompendoUnoStantio) {
    // Processes race for a lock that is stale to begin with; each adds one
    // to a counter under the lock, in a way two holders at once would break.
    metti_blocco(testo_blocco(TitolareBlocco{"altro-pc", "bruno", 1, ""}), 60s);
    const std::string contatore = t("contatore");
    // Written and closed before the first fork, so each child finds a number to read.
    std::ofstream(contatore) << 0;
    constexpr int processi = 6, giri = 10;
    std::vector<pid_t> figli;
    for (int p = 0; p < processi; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int falliti = 0;
            for (int g = 0; g < giri; ++g) {
                auto blocco = prendi_blocco(percorso_, {.attesa = 20s});
                if (!blocco) {
                    // A turn without the lock adds nothing and is counted in the exit status, so a
                    // timeout is reported apart from a lost addition.
                    ++falliti;
                    continue;
                }
                const int valore = std::stoi(contenuto(contatore));
                // The pause between reading and writing widens the gap in which a second holder
                // would show: if two both read 7, both write 8 and the total ends one short.
                usleep(1000);
                // The stream closes within this statement, before blocco is destroyed at the end
                // of the turn, so the next holder reads the finished value.
                std::ofstream(contatore, std::ios::trunc) << valore + 1;
            }
            ::_exit(falliti);
        }
        figli.push_back(pid);
    }
    for (pid_t pid : figli) {
        int stato = 0;
        ASSERT_EQ(::waitpid(pid, &stato, 0), pid);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    }
    // With 6 processes of 10 turns each, exactly 60 means that no addition was lost. The children
    // have all been waited for by now.
    EXPECT_EQ(contenuto(contatore), std::to_string(processi * giri));
    // Neither the lock nor any file used while breaking the stale one may remain.
    EXPECT_EQ(temporanea_.contenuto(), std::vector<std::string>{"contatore"});
}

TEST_F(Blocco, RilasciareNonToccaIlBloccoDiUnAltro) {
    auto mio = prendi_blocco(percorso_);
    ASSERT_TRUE(mio);
    // Held past the expiry, this lock was broken and another instance took
    // the name since.
    fs::rename(percorso_, t("rotto"));
    // The path is the same but the file is another one, so a release that went by name alone would
    // delete it.
    std::ofstream(percorso_, std::ios::binary) << "host: altro-pc\n";
    mio.valore().rilascia();
    EXPECT_EQ(contenuto(percorso_), "host: altro-pc\n");
}

TEST_F(Blocco, ErroreDelSistemaNonEOccupato) {
    // The folder "manca" does not exist, so the lock file cannot be created. The caller must get
    // the system's error, not be told that someone holds the lock.
    auto blocco = prendi_blocco(t("manca/lavori.json.lock"), {.attesa = 50ms});
    ASSERT_FALSE(blocco);
    EXPECT_FALSE(blocco.errore_completo().occupato);
    EXPECT_EQ(blocco.errore_completo().errore, (Errore{testo_errore(ENOENT), ENOENT}));
}

TEST(TestoBlocco, LettoConIndulgenza) {
    const TitolareBlocco pieno{"pc-ufficio", "mario", 4321, "2025-03-01 10:15:00"};
    // Writer and reader are checked against each other with all four fields filled.
    EXPECT_EQ(leggi_testo_blocco(testo_blocco(pieno)), pieno);
    // Reading does not fail on bad text: what cannot be understood keeps its default. "12a" gives
    // pid 0, not 12, and the cut "uten" leaves the user empty while the host read before it is
    // kept.
    const struct {
        const char* nome;
        std::string testo;
        TitolareBlocco atteso;
    } casi[] = {
        {"vuoto", "", {}},
        {"righe di Windows e righe sconosciute", "versione: 2\r\nhost: pc\r\npid: 7\r\n", {"pc", "", 7, ""}},
        {"pid non numerico", "pid: 12a\nutente: anna", {"", "anna", 0, ""}},
        {"troncato a metà riga", "host: pc\nuten", {"pc", "", 0, ""}},
    };
    for (const auto& c : casi) EXPECT_EQ(leggi_testo_blocco(c.testo), c.atteso) << c.nome;
}

}  // namespace
}  // namespace carvesta::piattaforma
