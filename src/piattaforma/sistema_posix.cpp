// Executable path, file manager and process start on POSIX systems.

#include "piattaforma/sistema.hpp"

#include "piattaforma/ascii.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "piattaforma/ascii.hpp"
#include "piattaforma/file.hpp"

// Starts other programs and reads from /proc/self what the running one is. The opener and process
// calls check their input, build an argv that begins with the program's name and pass it to avvia,
// which spawns without a shell and leaves the child to raccogli. An errno from there comes back as
// an Esito with its text. The executable path, the arguments and the ELF identity are each kept in
// a function-local static, so a failed first read also lasts for the whole run.
extern char** environ;

namespace carvesta::piattaforma {

namespace {


std::optional<std::string> leggi_eseguibile() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return std::nullopt;
        // readlink cuts a long path without an error and adds no terminator, so a count equal to
        // the buffer's size may mean a cut path. Only a smaller count is accepted; otherwise the
        // buffer doubles, 4096 to 8192 and so on, until 1 MiB has also been filled.
        if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(n));
        if (buffer.size() >= (1u << 20)) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
}

// Waits for the child on a thread of its own, so it leaves no zombie and
// the caller does not wait.
void raccogli(pid_t pid) {
    try {
        // The pid is captured by value because this function returns while the thread may still be
        // waiting.
        std::thread([pid] {
            int stato = 0;
            while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child stays a zombie until we exit.
    }
}

// Starts `programma` (looked up on PATH when `cerca` is set) with `argomenti`
// as argv; the child keeps only descriptors 0 to 2, has default signal
// handling and an empty signal mask. 0 or the errno of the failure.
int avvia(const std::string& programma, const std::vector<std::string>& argomenti, bool cerca) {
    std::vector<char*> argv;
    argv.reserve(argomenti.size() + 1);
    // The pointers borrow the strings of `argomenti`, which must stay unchanged until the spawn
    // returns. The cast is there because posix_spawn takes char* const[].
    for (const std::string& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t azioni;
    posix_spawnattr_t attributi;
    if (int e = posix_spawn_file_actions_init(&azioni); e != 0) return e;
    if (int e = posix_spawnattr_init(&attributi); e != 0) {
        posix_spawn_file_actions_destroy(&azioni);
        return e;
    }
    // From here each step runs only while `esito` is 0, so the first error is the one returned and
    // both objects are still destroyed on the way out.
    int esito = posix_spawn_file_actions_addclosefrom_np(&azioni, 3);
    sigset_t vuoto, tutti;
    sigemptyset(&vuoto);
    sigfillset(&tutti);
    if (esito == 0) esito = posix_spawnattr_setsigmask(&attributi, &vuoto);
    if (esito == 0) esito = posix_spawnattr_setsigdefault(&attributi, &tutti);
    // Without these flags the spawn ignores the mask and the default set stored above.
    if (esito == 0)
        esito = posix_spawnattr_setflags(&attributi, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    if (esito == 0) {
        // Both calls return the error number itself instead of setting errno.
        esito = cerca ? posix_spawnp(&pid, programma.c_str(), &azioni, &attributi, argv.data(), environ)
                      : posix_spawn(&pid, programma.c_str(), &azioni, &attributi, argv.data(), environ);
    }
    posix_spawnattr_destroy(&attributi);
    posix_spawn_file_actions_destroy(&azioni);
    // Only after a successful start: with pid still -1, waitpid would collect any child of this
    // process.
    if (esito == 0) raccogli(pid);
    return esito;
}

}  // namespace

const std::optional<std::string>& percorso_eseguibile() {
    static const std::optional<std::string> percorso = leggi_eseguibile();
    return percorso;
}

Esito apri_nel_file_manager(const std::string& cartella) {
    // Only an absolute path, so the opener can never read it as an option or an address.
    if (cartella.empty() || cartella.front() != '/') return Esito::fallito(testo_errore(EINVAL), EINVAL);
    if (int e = avvia("xdg-open", {"xdg-open", cartella}, true); e != 0) return Esito::fallito(testo_errore(e), e);
    return {};
}

bool indirizzo_web(const std::string& indirizzo) {
    std::string_view resto;
    if (ascii::inizia_senza_maiuscole(indirizzo, "https://"))
        resto = std::string_view(indirizzo).substr(8);
    else if (ascii::inizia_senza_maiuscole(indirizzo, "http://"))
        resto = std::string_view(indirizzo).substr(7);
    else
        return false;
    if (resto.empty() || resto.front() == '/') return false;
    // The unsigned type matters: as a signed char, a UTF-8 byte from 0x80 up would be negative and
    // fail the < 0x20 test.
    for (unsigned char c : indirizzo)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

Esito apri_nel_browser(const std::string& indirizzo) {
    if (!indirizzo_web(indirizzo)) return Esito::fallito(testo_errore(EINVAL), EINVAL);
    if (int e = avvia("xdg-open", {"xdg-open", indirizzo}, true); e != 0) return Esito::fallito(testo_errore(e), e);
    return {};
}

Esito avvia_processo(const std::string& eseguibile) { return avvia_processo(eseguibile, {}); }

const std::vector<std::string>& argomenti_programma() {
    static const std::vector<std::string> argomenti = [] {
        std::vector<std::string> tutti;
        auto riga = leggi_file("/proc/self/cmdline");
        if (!riga) return tutti;
        std::string_view resto = riga.valore();
        // Each argument ends with a NUL, so "prog\0a\0\0" gives "prog", "a" and an empty argument,
        // which is kept. The views point into `riga`, which has to outlive the loop.
        while (!resto.empty()) {
            const std::size_t fine = resto.find('\0');
            tutti.emplace_back(resto.substr(0, fine));
            if (fine == std::string_view::npos) break;
            resto.remove_prefix(fine + 1);
        }
        // The first one is the program's own name.
        if (!tutti.empty()) tutti.erase(tutti.begin());
        return tutti;
    }();
    return argomenti;
}

Esito avvia_processo(const std::string& eseguibile, const std::vector<std::string>& argomenti) {
    if (eseguibile.empty()) return Esito::fallito(testo_errore(ENOENT), ENOENT);
    std::vector<std::string> argv{eseguibile};
    argv.insert(argv.end(), argomenti.begin(), argomenti.end());
    // No PATH search here: a name without a slash is taken relative to the current folder.
    if (int e = avvia(eseguibile, argv, false); e != 0) return Esito::fallito(testo_errore(e), e);
    return {};
}

std::optional<IdentitaElf> identita_elf(std::string_view inizio) {
    // The length test comes first because bytes up to index 19 are read below. The literal is
    // split since E is a hexadecimal digit and would otherwise join the \x7f escape.
    if (inizio.size() < LUNGHEZZA_INTESTAZIONE_ELF || !inizio.starts_with("\x7f" "ELF")) return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(inizio[i]); };
    IdentitaElf identita{byte(4), byte(5), 0};
    if (identita.classe != 1 && identita.classe != 2) return std::nullopt;
    // The two bytes are combined in the file's own order, whatever this machine's is: 0x3E 0x00 in
    // little endian and 0x00 0x3E in big endian both give 0x003E.
    if (identita.ordine == 1)
        identita.macchina = static_cast<std::uint16_t>(byte(18) | byte(19) << 8);
    else if (identita.ordine == 2)
        identita.macchina = static_cast<std::uint16_t>(byte(18) << 8 | byte(19));
    else
        return std::nullopt;
    return identita;
}

const std::optional<IdentitaElf>& identita_elf_in_esecuzione() {
    static const std::optional<IdentitaElf> identita = []() -> std::optional<IdentitaElf> {
        // The link names the running image even after an update has put
        // another file at the executable's path.
        const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        char inizio[LUNGHEZZA_INTESTAZIONE_ELF];
        std::size_t letti = 0;
        // A read may return fewer bytes than asked, so it repeats until the header is full. End of
        // file or an error stops it, and identita_elf then turns down the short header by its
        // length.
        while (letti < sizeof inizio) {
            const ssize_t n = ::read(fd, inizio + letti, sizeof inizio - letti);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            letti += static_cast<std::size_t>(n);
        }
        ::close(fd);
        return identita_elf(std::string_view(inizio, letti));
    }();
    return identita;
}

}  // namespace carvesta::piattaforma
