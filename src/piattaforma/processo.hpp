#pragma once
// Who and where this process runs: the computer's name, the user, the
// process id, whether a process of this computer still runs, the local date
// and time, and its standard error stream. The save locks and the temporary files of a shared folder
// carry them, so that each instance can tell what another one left behind.
//
// Windows: GetComputerNameExW(ComputerNameDnsHostname), GetUserNameW,
// GetCurrentProcessId; a process runs while OpenProcess(SYNCHRONIZE) gives a
// handle that WaitForSingleObject(h, 0) does not find signalled (access
// denied also counts as running); GetLocalTime for the date and time; a
// program without a console has no standard error stream unless one was
// given to it, and the line is then lost.

#include <cstdint>
#include <string>

namespace carvesta::piattaforma {

// This computer's name as the system tells it; empty when it cannot.
const std::string& nome_host();

// The user this process runs as; empty when it cannot be told.
std::string nome_utente();

std::int64_t id_processo();

// A process of this computer with that id exists (one of another user
// counts too). Ids are reused, so a true answer may also be a newer process.
bool processo_vivo(std::int64_t pid);

struct DataOra {
    int anno = 0;
    int mese = 0;    // 1 to 12
    int giorno = 0;  // 1 to 31
    int ora = 0;
    int minuto = 0;
    int secondo = 0;
};

// Now, in the local time zone.
DataOra data_ora_locale();

// Writes one line on the standard error stream: for a failure that no
// window is left to show (the settings written at exit).
void scrivi_su_stderr(const std::string& riga);

}  // namespace carvesta::piattaforma
