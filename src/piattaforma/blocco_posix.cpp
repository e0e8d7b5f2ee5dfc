// Save locks between program instances, on POSIX systems.

#include "piattaforma/blocco_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <random>
#include <string_view>
#include <thread>

#include "piattaforma/file.hpp"
#include "piattaforma/processo.hpp"

namespace carvesta::piattaforma {

namespace {

constexpr std::size_t TESTO_MASSIMO = 4096;
constexpr int ROTTURE_MASSIME = 20;

Errore errore(int codice) { return Errore{testo_errore(codice), codice}; }

std::string due_cifre(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string ora_attuale() {
    const DataOra d = data_ora_locale();
    return std::to_string(d.anno) + "-" + due_cifre(d.mese) + "-" + due_cifre(d.giorno) + " " + due_cifre(d.ora) +
           ":" + due_cifre(d.minuto) + ":" + due_cifre(d.secondo);
}

std::chrono::milliseconds pausa_casuale() {
    thread_local std::mt19937 generatore{std::random_device{}()};
    return std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 25)(generatore));
}

// The lock file found in place of ours.
struct Trovato {
    bool esiste = false;
    bool scaduto = false;
    std::optional<TitolareBlocco> titolare;
    struct stat st {};
};

bool stesso_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

Trovato esamina(const std::string& percorso, const OpzioniBlocco& opzioni) {
    Trovato t;
    if (::lstat(percorso.c_str(), &t.st) != 0) {
        // Gone meanwhile: the caller tries again at once.
        t.esiste = errno != ENOENT;
        return t;
    }
    t.esiste = true;
    // Something other than a file (a link, a folder) is nobody's lock to
    // break: it counts as held.
    if (!S_ISREG(t.st.st_mode)) return t;

    // The holder may have crashed, or be long gone on another computer.
    // The lock's time comes from the file server's clock; one that lies
    // ahead of ours counts as fresh.
    const auto eta = std::chrono::system_clock::now().time_since_epoch() -
                     (std::chrono::seconds(t.st.st_mtim.tv_sec) + std::chrono::nanoseconds(t.st.st_mtim.tv_nsec));
    if (eta > opzioni.scadenza) t.scaduto = true;

    // Who holds it, when its text can be read (a lock of another user may
    // not be readable; it still ages).
    int fd = ::open(percorso.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return t;
    std::string testo(TESTO_MASSIMO, '\0');
    ssize_t letti;
    do {
        letti = ::read(fd, testo.data(), testo.size());
    } while (letti < 0 && errno == EINTR);
    ::close(fd);
    if (letti <= 0) return t;  // not written yet: a fresh lock names nobody
    testo.resize(static_cast<std::size_t>(letti));
    t.titolare = leggi_testo_blocco(testo);
    if (!t.titolare->host.empty() && t.titolare->host == nome_host() && t.titolare->pid > 0 &&
        !processo_vivo(t.titolare->pid))
        t.scaduto = true;
    return t;
}

// Removes the stale lock. Instances that found it stale take turns, through
// a second file created exclusively beside it: under the turn the lock is
// looked at again and removed only when it is still the very file found
// stale, so a lock another instance has taken since is never touched.
// `altro_di_turno` tells that another instance held the turn: nothing was
// done and the caller tries again after a pause.
Esito rompi(const std::string& percorso, const Trovato& stantio, const OpzioniBlocco& opzioni, bool& altro_di_turno) {
    altro_di_turno = false;
    const std::string turno = percorso + ".rottura";
    const int fd = ::open(turno.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno != EEXIST) return errore(errno);
        altro_di_turno = true;
        // A turn left by an instance that crashed while breaking goes once
        // it is as old as a stale lock.
        struct stat st;
        if (::lstat(turno.c_str(), &st) == 0) {
            const auto eta = std::chrono::system_clock::now().time_since_epoch() -
                             (std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec));
            if (eta > opzioni.scadenza) ::unlink(turno.c_str());
        }
        return {};
    }
    ::close(fd);
    struct stat ora;
    if (::lstat(percorso.c_str(), &ora) == 0 && stesso_file(ora, stantio.st)) ::unlink(percorso.c_str());
    ::unlink(turno.c_str());
    return {};
}

}  // namespace

std::string testo_blocco(const TitolareBlocco& t) {
    return "host: " + t.host + "\nutente: " + t.utente + "\npid: " + std::to_string(t.pid) + "\nora: " + t.ora + "\n";
}

TitolareBlocco leggi_testo_blocco(const std::string& testo) {
    TitolareBlocco t;
    std::string_view resto = testo;
    while (!resto.empty()) {
        const auto fine = resto.find('\n');
        std::string_view riga = resto.substr(0, fine);
        resto = fine == std::string_view::npos ? std::string_view() : resto.substr(fine + 1);
        if (!riga.empty() && riga.back() == '\r') riga.remove_suffix(1);
        const auto due_punti = riga.find(": ");
        if (due_punti == std::string_view::npos) continue;
        const std::string_view chiave = riga.substr(0, due_punti);
        const std::string_view valore = riga.substr(due_punti + 2);
        if (chiave == "host") t.host = valore;
        else if (chiave == "utente") t.utente = valore;
        else if (chiave == "ora") t.ora = valore;
        else if (chiave == "pid") {
            std::int64_t pid = 0;
            const auto r = std::from_chars(valore.data(), valore.data() + valore.size(), pid);
            if (r.ec == std::errc{} && r.ptr == valore.data() + valore.size()) t.pid = pid;
        }
    }
    return t;
}

TitolareBlocco questo_processo() { return TitolareBlocco{nome_host(), nome_utente(), id_processo(), ora_attuale()}; }

BloccoFile::BloccoFile(BloccoFile&& altro) noexcept
    : percorso_(std::move(altro.percorso_)), volume_(altro.volume_), indice_(altro.indice_), preso_(altro.preso_) {
    altro.preso_ = false;
}

BloccoFile& BloccoFile::operator=(BloccoFile&& altro) noexcept {
    if (this != &altro) {
        rilascia();
        percorso_ = std::move(altro.percorso_);
        volume_ = altro.volume_;
        indice_ = altro.indice_;
        preso_ = altro.preso_;
        altro.preso_ = false;
    }
    return *this;
}

BloccoFile::~BloccoFile() { rilascia(); }

void BloccoFile::rilascia() {
    if (!preso_) return;
    preso_ = false;
    struct stat st;
    if (::lstat(percorso_.c_str(), &st) != 0) return;
    if (static_cast<std::uint64_t>(st.st_dev) != volume_ || static_cast<std::uint64_t>(st.st_ino) != indice_) return;
    ::unlink(percorso_.c_str());
}

Risultato<BloccoFile, ErroreBlocco> prendi_blocco(const std::string& percorso, const OpzioniBlocco& opzioni) {
    const auto fine_attesa = std::chrono::steady_clock::now() + opzioni.attesa;
    std::optional<TitolareBlocco> titolare;
    int rotture = 0;
    for (;;) {
        int fd = ::open(percorso.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const std::string testo = testo_blocco(questo_processo());
            struct stat st;
            errno = 0;
            const bool scritto = ::write(fd, testo.data(), testo.size()) == static_cast<ssize_t>(testo.size()) &&
                                 ::fstat(fd, &st) == 0;
            const int codice = errno != 0 ? errno : EIO;
            if (::close(fd) != 0 || !scritto) {
                ::unlink(percorso.c_str());
                return ErroreBlocco{false, std::nullopt, errore(scritto ? errno : codice)};
            }
            BloccoFile blocco;
            blocco.percorso_ = percorso;
            blocco.volume_ = static_cast<std::uint64_t>(st.st_dev);
            blocco.indice_ = static_cast<std::uint64_t>(st.st_ino);
            blocco.preso_ = true;
            return blocco;
        }
        if (errno == EINTR) continue;
        if (errno != EEXIST) return ErroreBlocco{false, std::nullopt, errore(errno)};

        const Trovato trovato = esamina(percorso, opzioni);
        if (trovato.titolare) titolare = trovato.titolare;
        // A lock that keeps looking stale after being broken (a file
        // system whose file ids change on rename) ends up being waited for.
        if (trovato.esiste && trovato.scaduto && rotture < ROTTURE_MASSIME) {
            bool altro_di_turno = false;
            if (Esito e = rompi(percorso, trovato, opzioni, altro_di_turno); !e)
                return ErroreBlocco{false, titolare, e.errore_completo()};
            if (!altro_di_turno) {
                ++rotture;
                continue;
            }
        }
        if (std::chrono::steady_clock::now() >= fine_attesa) return ErroreBlocco{true, titolare, errore(EBUSY)};
        if (!trovato.esiste) continue;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            pausa_casuale(), fine_attesa - std::chrono::steady_clock::now()));
    }
}

}  // namespace carvesta::piattaforma
