// Who and where this process runs, on POSIX systems.

#include "piattaforma/processo.hpp"

#include <pwd.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace carvesta::piattaforma {

// The lambda runs on the first call alone, so a failure's empty name also stays for the rest of
// the run.
const std::string& nome_host() {
    static const std::string nome = [] {
        char buffer[256] = {};
        // Leaving out the last byte keeps its zero, so a name cut to fit still ends there.
        if (::gethostname(buffer, sizeof buffer - 1) != 0) return std::string();
        return std::string(buffer);
    }();
    return nome;
}

std::string nome_utente() {
    long dimensione = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit.
    std::vector<char> buffer(dimensione > 0 ? static_cast<std::size_t>(dimensione) : 16384);
    passwd voce{};
    passwd* trovata = nullptr;
    // A user without an entry gives 0 and a null pointer, hence both tests.
    if (::getpwuid_r(::geteuid(), &voce, buffer.data(), buffer.size(), &trovata) == 0 && trovata &&
        trovata->pw_name)
        return trovata->pw_name;
    const char* variabile = std::getenv("USER");
    return variabile ? variabile : "";
}

std::int64_t id_processo() { return ::getpid(); }

bool processo_vivo(std::int64_t pid) {
    // kill takes 0 and negative ids as process groups; an id too large for pid_t would narrow to
    // another process.
    if (pid <= 0 || static_cast<pid_t>(pid) != pid) return false;
    // Signal 0 delivers nothing and only checks the target.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

DataOra data_ora_locale() {
    const std::time_t adesso = std::time(nullptr);
    std::tm locale{};
    ::localtime_r(&adesso, &locale);
    // tm_year counts from 1900 and tm_mon from 0: 125 and 2 give March 2025.
    return DataOra{locale.tm_year + 1900, locale.tm_mon + 1, locale.tm_mday,
                   locale.tm_hour,        locale.tm_min,     locale.tm_sec};
}

void scrivi_su_stderr(const std::string& riga) {
    std::fprintf(stderr, "%s\n", riga.c_str());
    std::fflush(stderr);
}

}  // namespace carvesta::piattaforma
