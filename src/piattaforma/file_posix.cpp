// File system calls on POSIX systems.

#include "piattaforma/file.hpp"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "piattaforma/processo.hpp"

namespace carvesta::piattaforma {

namespace {

Errore errore(int codice) { return Errore{testo_errore(codice), codice}; }

Errore errore_corrente() { return errore(errno); }

int apri(const std::string& percorso, int flag, mode_t modo = 0) {
    int fd;
    do {
        fd = ::open(percorso.c_str(), flag | O_CLOEXEC, modo);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Closes and reports a failure; EINTR on Linux still closes the descriptor
// and the data was flushed before, so it is not an error.
Esito chiudi(int fd) {
    if (::close(fd) != 0 && errno != EINTR) return errore_corrente();
    return {};
}

Esito scrivi_tutto(int fd, std::string_view dati) {
    const char* p = dati.data();
    std::size_t resto = dati.size();
    while (resto > 0) {
        ssize_t n = ::write(fd, p, resto);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errore_corrente();
        }
        if (n == 0) return errore(EIO);
        p += n;
        resto -= static_cast<std::size_t>(n);
    }
    return {};
}

// Reads from the descriptor to its end, handing each piece to `usa`, which
// may stop the reading with an error of its own.
template <class Usa>
Esito leggi_a_pezzi(int fd, Usa usa) {
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errore_corrente();
        }
        if (n == 0) return {};
        if (Esito e = usa(std::string_view(buffer, static_cast<std::size_t>(n))); !e) return e;
    }
}

Esito leggi_tutto(int fd, std::string& dati) {
    return leggi_a_pezzi(fd, [&](std::string_view pezzo) {
        dati.append(pezzo);
        return Esito();
    });
}

// The folder part of a path, separator included ("" for a bare name).
std::string cartella_di(const std::string& percorso) {
    auto pos = percorso.rfind('/');
    return pos == std::string::npos ? std::string() : percorso.substr(0, pos + 1);
}

std::string nome_di(const std::string& percorso) {
    auto pos = percorso.rfind('/');
    return pos == std::string::npos ? percorso : percorso.substr(pos + 1);
}

// This computer's name as a part of a file name: letters, digits, "-" and
// "_" only (a dot would split the name's parts).
const std::string& host_nel_nome() {
    static const std::string nome = [] {
        std::string n;
        for (char c : nome_host().substr(0, 40)) {
            const bool ammesso = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                 c == '-' || c == '_';
            n.push_back(ammesso ? c : '-');
        }
        return n.empty() ? std::string("host") : n;
    }();
    return nome;
}

constexpr std::size_t CIFRE_CASUALI = 12;

// A part of a temporary name that no other write, of this process or of
// another one, of this computer or of another one, uses at the same time:
// ".<host>.<pid>.<counter>.<random>". The host and the pid tell a later
// save whose leftover it is.
std::string parte_unica() {
    static std::atomic<unsigned long> contatore{0};
    thread_local std::mt19937_64 generatore{std::random_device{}()};
    static const char cifre[] = "0123456789abcdef";
    std::string casuale;
    auto valore = generatore();
    for (std::size_t i = 0; i < CIFRE_CASUALI; ++i) {
        casuale.push_back(cifre[valore & 0xF]);
        valore >>= 4;
    }
    return "." + host_nel_nome() + "." + std::to_string(::getpid()) + "." +
           std::to_string(contatore.fetch_add(1)) + "." + casuale;
}

// The kernel's seconds-and-nanoseconds pair of a file time.
using Istante = decltype(stat::st_mtim);

TempoFile tempo_da(const Istante& ts) {
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

IdentitaFile identita_da(const struct stat& st) {
    return IdentitaFile{tempo_da(st.st_mtim), static_cast<std::uint64_t>(st.st_size),
                        static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool solo_cifre(std::string_view testo, std::size_t massimo) {
    if (testo.empty() || testo.size() > massimo) return false;
    for (char c : testo)
        if (c < '0' || c > '9') return false;
    return true;
}

// The process id in a temporary name made by parte_unica() on this
// computer after `prefisso`; none for any other name.
std::optional<std::int64_t> pid_del_residuo(std::string_view nome, std::string_view prefisso) {
    if (nome.substr(0, prefisso.size()) != prefisso) return std::nullopt;
    std::string_view resto = nome.substr(prefisso.size());
    std::string_view parti[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const auto punto = resto.find('.');
        if ((i < 3) == (punto == std::string_view::npos)) return std::nullopt;
        parti[i] = resto.substr(0, punto);
        resto = i < 3 ? resto.substr(punto + 1) : std::string_view();
    }
    if (parti[0] != host_nel_nome() || !solo_cifre(parti[1], 10) || !solo_cifre(parti[2], 20) ||
        parti[3].size() != CIFRE_CASUALI || parti[3].find_first_not_of("0123456789abcdef") != std::string_view::npos)
        return std::nullopt;
    return std::stoll(std::string(parti[1]));
}

constexpr auto ETA_RESIDUO = std::chrono::minutes(1);

// Removes the temporary files `<cartella><nome>.<host>.<pid>...` of this
// computer whose process has ended and that are older than a minute: what
// saves killed between creating their temporary file and the rename left.
// A process that still runs may still be writing its file.
void rimuovi_residui(const std::string& cartella, const std::string& nome) {
    DIR* elenco = ::opendir(cartella.empty() ? "." : cartella.c_str());
    if (!elenco) return;
    const std::string prefisso = nome + ".";
    const auto adesso = std::chrono::system_clock::now().time_since_epoch();
    while (const dirent* voce = ::readdir(elenco)) {
        const auto pid = pid_del_residuo(voce->d_name, prefisso);
        if (!pid || processo_vivo(*pid)) continue;
        const std::string percorso = cartella + voce->d_name;
        struct stat st;
        if (::lstat(percorso.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (adesso - tempo_da(st.st_mtim) < ETA_RESIDUO) continue;
        ::unlink(percorso.c_str());
    }
    ::closedir(elenco);
}

int sincronizza(int fd) {
    int esito;
    do {
        esito = ::fsync(fd);
    } while (esito != 0 && errno == EINTR);
    return esito;
}

}  // namespace

bool non_esiste(const Errore& errore) { return errore.codice == ENOENT || errore.codice == ENOTDIR; }

Risultato<std::string> leggi_file(const std::string& percorso) {
    int fd = apri(percorso, O_RDONLY);
    if (fd < 0) return errore_corrente();
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        auto e = errore_corrente();
        ::close(fd);
        return e;
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return errore(EISDIR);
    }
    std::string dati;
    if (S_ISREG(st.st_mode) && st.st_size > 0) dati.reserve(static_cast<std::size_t>(st.st_size));
    Esito e = leggi_tutto(fd, dati);
    ::close(fd);
    if (!e) return e.errore_completo();
    return dati;
}

Esito crea_cartelle(const std::string& percorso) {
    std::string cartella = percorso;
    while (cartella.size() > 1 && cartella.back() == '/') cartella.pop_back();
    if (cartella.empty() || cartella == "/") return {};
    if (::mkdir(cartella.c_str(), 0777) == 0) return {};
    int codice = errno;
    if (codice == EEXIST) {
        if (e_cartella(cartella)) return {};
        return errore(EEXIST);
    }
    if (codice != ENOENT) return errore(codice);
    // A folder above is missing: make it first, then this one.
    auto pos = cartella.rfind('/');
    if (pos == std::string::npos) return errore(codice);
    std::string sopra = cartella.substr(0, pos);
    if (sopra.empty()) return errore(codice);
    if (Esito e = crea_cartelle(sopra); !e) return e;
    if (::mkdir(cartella.c_str(), 0777) == 0) return {};
    codice = errno;
    if (codice == EEXIST && e_cartella(cartella)) return {};
    return errore(codice);
}

Risultato<IdentitaFile> scrivi_sostituendo(const std::string& destinazione, const std::string& nome_temporaneo,
                                           std::string_view dati) {
    std::string nome = nome_di(nome_temporaneo);
    if (nome.empty()) nome = nome_di(destinazione) + ".tmp";
    const std::string cartella = cartella_di(destinazione);
    const std::string base = cartella + nome;

    // The file being replaced lends its permissions and group. Until they
    // are set the temporary file is readable by its owner alone, so a
    // private file is never exposed on the way.
    struct stat prima;
    const bool sostituisce = ::stat(destinazione.c_str(), &prima) == 0 && S_ISREG(prima.st_mode);

    std::string temporaneo;
    int fd = -1;
    for (int tentativo = 0; tentativo < 100 && fd < 0; ++tentativo) {
        temporaneo = base + parte_unica();
        fd = apri(temporaneo, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, sostituisce ? 0600 : 0644);
        if (fd < 0 && errno != EEXIST) return errore_corrente();
    }
    if (fd < 0) return errore(EEXIST);

    auto fallisci = [&](Errore e) -> Risultato<IdentitaFile> {
        ::unlink(temporaneo.c_str());
        return e;
    };
    auto fallisci_aperto = [&](Errore e) {
        ::close(fd);
        return fallisci(std::move(e));
    };

    if (sostituisce) {
        // Either may be refused (a group this user is not in, a share that
        // keeps no modes): the file is then written as this user's own.
        (void)::fchown(fd, static_cast<uid_t>(-1), prima.st_gid);
        (void)::fchmod(fd, prima.st_mode & 0777);
    }
    if (Esito e = scrivi_tutto(fd, dati); !e) return fallisci_aperto(e.errore_completo());
    if (sincronizza(fd) != 0) return fallisci_aperto(errore_corrente());
    struct stat scritto;
    if (::fstat(fd, &scritto) != 0) return fallisci_aperto(errore_corrente());
    if (Esito e = chiudi(fd); !e) return fallisci(e.errore_completo());
    if (::rename(temporaneo.c_str(), destinazione.c_str()) != 0) return fallisci(errore_corrente());
    rimuovi_residui(cartella, nome);
    return identita_da(scritto);
}

std::optional<TempoFile> data_modifica(const std::string& percorso) {
    struct stat st;
    if (::stat(percorso.c_str(), &st) != 0) return std::nullopt;
    return tempo_da(st.st_mtim);
}

std::optional<IdentitaFile> identita_file(const std::string& percorso) {
    struct stat st;
    if (::stat(percorso.c_str(), &st) != 0) return std::nullopt;
    return identita_da(st);
}

Esito imposta_data_modifica(const std::string& percorso, TempoFile tempo) {
    auto secondi = std::chrono::floor<std::chrono::seconds>(tempo);
    Istante tempi[2];
    tempi[0].tv_sec = 0;
    tempi[0].tv_nsec = UTIME_OMIT;
    tempi[1].tv_sec = static_cast<time_t>(secondi.count());
    tempi[1].tv_nsec = static_cast<long>((tempo - secondi).count());
    if (::utimensat(AT_FDCWD, percorso.c_str(), tempi, 0) != 0) return errore_corrente();
    return {};
}

bool esiste(const std::string& percorso) {
    struct stat st;
    return ::stat(percorso.c_str(), &st) == 0;
}

bool e_cartella(const std::string& percorso) {
    struct stat st;
    return ::stat(percorso.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Opens the source of a copy, which must not be a folder; its metadata in `st`.
Risultato<int> apri_da_copiare(const std::string& da, struct stat& st) {
    int sorgente = apri(da, O_RDONLY);
    if (sorgente < 0) return errore_corrente();
    std::optional<Errore> e;
    if (::fstat(sorgente, &st) != 0) e = errore_corrente();
    else if (S_ISDIR(st.st_mode)) e = errore(EISDIR);
    if (!e) return sorgente;
    ::close(sorgente);
    return *e;
}

// Copies what is left to read of one descriptor into the other.
Esito copia_contenuto(int sorgente, int destinazione) {
    return leggi_a_pezzi(sorgente, [&](std::string_view pezzo) { return scrivi_tutto(destinazione, pezzo); });
}

}  // namespace

Esito copia_file(const std::string& da, const std::string& a) {
    struct stat st_da;
    auto aperto = apri_da_copiare(da, st_da);
    if (!aperto) return aperto.errore_completo();
    const int sorgente = aperto.valore();
    int destinazione = apri(a, O_WRONLY | O_CREAT, st_da.st_mode & 0777);
    if (destinazione < 0) {
        auto e = errore_corrente();
        ::close(sorgente);
        return e;
    }
    auto termina = [&](Esito e) {
        ::close(sorgente);
        Esito chiusura = chiudi(destinazione);
        return e ? chiusura : e;
    };
    struct stat st_a;
    if (::fstat(destinazione, &st_a) != 0) return termina(errore_corrente());
    // Copying a file onto itself: truncating would destroy it, and it already
    // holds what the copy would write.
    if (st_a.st_dev == st_da.st_dev && st_a.st_ino == st_da.st_ino) return termina({});
    if (::ftruncate(destinazione, 0) != 0) return termina(errore_corrente());
    return termina(copia_contenuto(sorgente, destinazione));
}

Esito rinomina_senza_sostituire(const std::string& da, const std::string& a) {
    if (::renameat2(AT_FDCWD, da.c_str(), AT_FDCWD, a.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return errore_corrente();
    // A file system without that flag: a second name, then the first one
    // goes; the link fails when `a` exists.
    if (::link(da.c_str(), a.c_str()) != 0) return errore_corrente();
    ::unlink(da.c_str());
    return {};
}

Esito copia_in_file_nuovo(const std::string& da, const std::string& a) {
    struct stat st;
    auto aperto = apri_da_copiare(da, st);
    if (!aperto) return aperto.errore_completo();
    const int sorgente = aperto.valore();
    if (esiste(a)) {
        ::close(sorgente);
        return errore(EEXIST);
    }
    const std::string temporaneo = cartella_di(a) + nome_di(a) + ".tmp" + parte_unica();
    const int destinazione = apri(temporaneo, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, st.st_mode & 0777);
    if (destinazione < 0) {
        const Errore e = errore_corrente();
        ::close(sorgente);
        return e;
    }
    Esito e = copia_contenuto(sorgente, destinazione);
    if (e && sincronizza(destinazione) != 0) e = errore_corrente();
    ::close(sorgente);
    if (Esito chiusura = chiudi(destinazione); e && !chiusura) e = chiusura;
    // Only a whole copy takes the name, and never over a file that stands there.
    if (e) e = rinomina_senza_sostituire(temporaneo, a);
    if (!e) ::unlink(temporaneo.c_str());
    return e;
}

Esito rimuovi_file(const std::string& percorso) {
    if (::unlink(percorso.c_str()) != 0) return errore_corrente();
    return {};
}

std::string assoluto(const std::string& percorso) {
    if (!percorso.empty() && percorso.front() == '/') return percorso;
    std::string corrente;
    std::size_t dimensione = 256;
    for (;;) {
        corrente.assign(dimensione, '\0');
        if (::getcwd(corrente.data(), corrente.size()) != nullptr) {
            corrente.resize(std::strlen(corrente.c_str()));
            break;
        }
        if (errno != ERANGE) return percorso;
        dimensione *= 2;
    }
    if (percorso.empty()) return corrente;
    if (corrente.back() != '/') corrente.push_back('/');
    return corrente + percorso;
}

namespace {

// An environment variable usable as a folder: set and absolute.
std::optional<std::string> cartella_da_ambiente(const char* nome) {
    const char* valore = std::getenv(nome);
    if (valore == nullptr || valore[0] != '/') return std::nullopt;
    return std::string(valore);
}

std::optional<std::string> cartella_utente(const char* variabile_xdg, const char* sotto_home) {
    if (auto xdg = cartella_da_ambiente(variabile_xdg)) return xdg;
    auto home = cartella_da_ambiente("HOME");
    if (!home) return std::nullopt;
    if (home->back() != '/') home->push_back('/');
    return *home + sotto_home;
}

}  // namespace

std::optional<CartelleUtente> cartelle_utente() {
    auto roaming = cartella_utente("XDG_CONFIG_HOME", ".config");
    auto locale = cartella_utente("XDG_CACHE_HOME", ".cache");
    if (!roaming || !locale) return std::nullopt;
    return CartelleUtente{std::move(*roaming), std::move(*locale)};
}

// --- Putting a new executable in place of the running one.

namespace {

// Flushes the file to the disk and closes it; on failure it is closed all the same.
Esito sincronizza_e_chiudi(int fd) {
    if (sincronizza(fd) != 0) {
        auto e = errore_corrente();
        ::close(fd);
        return e;
    }
    return chiudi(fd);
}

}  // namespace

Risultato<FileNuovo> FileNuovo::crea(const std::string& percorso, unsigned permessi) {
    if (::unlink(percorso.c_str()) != 0 && errno != ENOENT) {
        // A folder in the way is reported by the exclusive create below.
        if (errno != EISDIR && errno != EPERM) return errore_corrente();
    }
    const int fd = apri(percorso, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) return errore_corrente();
    FileNuovo file(fd);
    if (::fchmod(fd, static_cast<mode_t>(permessi & 0777)) != 0) {
        auto e = errore_corrente();
        ::unlink(percorso.c_str());
        return e;
    }
    return file;
}

FileNuovo::FileNuovo(FileNuovo&& altro) noexcept : fd_(altro.fd_) { altro.fd_ = -1; }

FileNuovo& FileNuovo::operator=(FileNuovo&& altro) noexcept {
    if (this != &altro) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = altro.fd_;
        altro.fd_ = -1;
    }
    return *this;
}

FileNuovo::~FileNuovo() {
    if (fd_ >= 0) ::close(fd_);
}

Esito FileNuovo::scrivi(std::string_view dati) {
    if (fd_ < 0) return errore(EBADF);
    return scrivi_tutto(fd_, dati);
}

Esito FileNuovo::chiudi_su_disco() {
    if (fd_ < 0) return errore(EBADF);
    const int fd = fd_;
    fd_ = -1;
    return sincronizza_e_chiudi(fd);
}

Risultato<unsigned> permessi(const std::string& percorso) {
    struct stat st;
    if (::stat(percorso.c_str(), &st) != 0) return errore_corrente();
    return static_cast<unsigned>(st.st_mode & 0777);
}

Esito collega_o_copia(const std::string& da, const std::string& a) {
    if (::link(da.c_str(), a.c_str()) == 0) return {};
    // Shares and some removable disks know no hard links.
    if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != EOPNOTSUPP) return errore_corrente();
    return copia_file(da, a);
}

Esito rinomina(const std::string& da, const std::string& a) {
    if (::rename(da.c_str(), a.c_str()) != 0) return errore_corrente();
    return {};
}

Risultato<std::string> leggi_file_regolare(const std::string& percorso, std::size_t limite) {
    // O_NONBLOCK: opening a FIFO without a writer would wait for one.
    int fd = apri(percorso, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return errore_corrente();
    const auto fallisci = [fd](Errore e) {
        ::close(fd);
        return Risultato<std::string>(std::move(e));
    };
    struct stat st;
    if (::fstat(fd, &st) != 0) return fallisci(errore_corrente());
    if (S_ISDIR(st.st_mode)) return fallisci(errore(EISDIR));
    if (!S_ISREG(st.st_mode)) return fallisci(errore(EINVAL));
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > limite) return fallisci(errore(EFBIG));
    // Back to blocking reads: a file system may honour the flag for files too.
    const int flag = ::fcntl(fd, F_GETFL);
    if (flag < 0 || ::fcntl(fd, F_SETFL, flag & ~O_NONBLOCK) != 0) return fallisci(errore_corrente());

    std::string dati;
    dati.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fallisci(errore_corrente());
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (static_cast<std::size_t>(n) > limite - dati.size()) return fallisci(errore(EFBIG));
        dati.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return dati;
}

bool e_file_regolare(const std::string& percorso) {
    struct stat st;
    return ::stat(percorso.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Esito elenca_cartella(const std::string& percorso, const std::function<bool(const std::string& nome)>& voce) {
    std::unique_ptr<DIR, int (*)(DIR*)> cartella(::opendir(percorso.c_str()), &::closedir);
    if (cartella == nullptr) return errore_corrente();
    Esito esito;
    for (;;) {
        errno = 0;
        const dirent* d = ::readdir(cartella.get());
        if (d == nullptr) {
            if (errno != 0) esito = errore_corrente();
            break;
        }
        const std::string nome = d->d_name;
        if (nome == "." || nome == "..") continue;
        if (!voce(nome)) break;
    }
    return esito;
}

}  // namespace carvesta::piattaforma
