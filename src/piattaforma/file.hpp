#pragma once
// File system calls the rest of the program uses. Errors carry a text for
// the user (testo_errore) and the errno value.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "piattaforma/identita_file.hpp"
#include "piattaforma/risultato.hpp"

namespace carvesta::piattaforma {

// The file, or a folder on its way, does not exist.
bool non_esiste(const Errore& errore);

// Reads the whole file.
Risultato<std::string> leggi_file(const std::string& percorso);

// Creates the folder and every missing folder above it; an existing folder is fine.
Esito crea_cartelle(const std::string& percorso);

// Writes `dati` to a new temporary file in the target's folder, named after
// `nome_temporaneo` plus this computer's name, the process id and a part
// unique to this write, created exclusively and without following links,
// flushes it to disk and renames it over `destinazione`. On failure the
// temporary file is removed and the target is untouched.
//
// The new file gets the permission bits of the file it replaces, and its
// group where this user may give it that group, so a shared file stays
// writable by those who could write it; a new file gets 0644 less the umask.
// (Windows: a new file takes the folder's inherited ACL; explicit entries of
// the replaced file are copied with GetSecurityInfo/SetSecurityInfo before
// MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH; the
// identity is read with GetFileInformationByHandle after FlushFileBuffers.)
//
// Gives the identity of the file written, read from the temporary file
// before the rename: another instance's rename that follows at once cannot
// slip its version in.
//
// After a successful rename, temporary files of the same name left by a
// process of this computer that no longer runs (a save killed halfway) and
// older than a minute are removed.
Risultato<IdentitaFile> scrivi_sostituendo(const std::string& destinazione, const std::string& nome_temporaneo,
                                           std::string_view dati);

// Last-modification time, following links; none when the metadata cannot be read.
std::optional<TempoFile> data_modifica(const std::string& percorso);

// Sets a file's modification time (tests and copies use it).
Esito imposta_data_modifica(const std::string& percorso, TempoFile tempo);

// Its metadata can be read.
bool esiste(const std::string& percorso);
bool e_cartella(const std::string& percorso);

// Copies a file, replacing the target.
Esito copia_file(const std::string& da, const std::string& a);

// Copies a file to `a` only when nothing stands there: through a temporary
// file beside `a` (named as scrivi_sostituendo names them, after the name of
// `a` plus ".tmp") that is renamed into place when whole, so a copy cut
// short never leaves a partial `a`. EEXIST when `a` exists.
Esito copia_in_file_nuovo(const std::string& da, const std::string& a);

// Renames `da` to `a` only when nothing stands at `a` (EEXIST otherwise).
Esito rinomina_senza_sostituire(const std::string& da, const std::string& a);

Esito rimuovi_file(const std::string& percorso);

// The absolute form of a path (against the current folder), without resolving links.
std::string assoluto(const std::string& percorso);

// Per-user folders: the roaming (configuration) and the local (cache) one.
// Both are none when the user's folders cannot be found.
struct CartelleUtente {
    std::string roaming;
    std::string locale;
};
std::optional<CartelleUtente> cartelle_utente();

// The text of an errno value: Italian for the common ones, the system's own
// for the rest. (Windows gives its texts in the user's language through
// FormatMessageW; the same common cases map to these texts there.)
std::string testo_errore(int codice);

// --- Putting a new executable in place of the running one.

// A new file written piece by piece and flushed to the disk before it is
// closed. Whatever stood at the path is removed first and the file is made
// afresh without following links, so the bytes never go through another name
// of an older file.
class FileNuovo {
public:
    // Creates the file with exactly these permission bits (the umask does
    // not apply).
    static Risultato<FileNuovo> crea(const std::string& percorso, unsigned permessi);

    FileNuovo(FileNuovo&& altro) noexcept;
    FileNuovo& operator=(FileNuovo&& altro) noexcept;
    FileNuovo(const FileNuovo&) = delete;
    FileNuovo& operator=(const FileNuovo&) = delete;
    // Closes without flushing when `chiudi_su_disco` was not called.
    ~FileNuovo();

    Esito scrivi(std::string_view dati);
    // Flushes what was written to the disk, then closes.
    Esito chiudi_su_disco();

private:
    explicit FileNuovo(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// The permission bits (read, write, execute for owner, group and others) of
// a file, following links.
Risultato<unsigned> permessi(const std::string& percorso);

// Gives the file at `da` the second name `a` (a hard link); where the file
// system has no hard links, copies it there instead.
Esito collega_o_copia(const std::string& da, const std::string& a);

// Renames `da` to `a`; a file at `a` is replaced in the same step, so `a`
// never stands empty.
Esito rinomina(const std::string& da, const std::string& a);

// Reads a regular file (following links) of at most `limite` bytes. A FIFO,
// a device or a socket is refused without waiting on it (EINVAL), a folder
// gives EISDIR and a larger file EFBIG.
Risultato<std::string> leggi_file_regolare(const std::string& percorso, std::size_t limite);

// A regular file, following links.
bool e_file_regolare(const std::string& percorso);

// Calls `voce` with each name in the folder ("." and ".." left out) in the
// order the file system lists them, until it returns false; the rest of the
// listing is not read.
Esito elenca_cartella(const std::string& percorso, const std::function<bool(const std::string& nome)>& voce);

}  // namespace carvesta::piattaforma
