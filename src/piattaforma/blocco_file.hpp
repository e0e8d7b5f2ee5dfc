#pragma once
// Save locks between instances of the program that share a file on a
// network drive. The lock is a file of its own beside the shared one,
// created exclusively: only one instance can create it, on a local disk as
// on an SMB or NFS share. It holds who took it (computer, user, process id,
// time) in a few lines of text, and goes when its holder releases it.
//
// It is the program's own convention: a program that does not know it can
// still write the shared file. Readers never take it.
//
// A lock is stale when it is older than the expiry, or when it was taken on
// this computer by a process that no longer runs. Instances that find it
// stale take turns through a second file, "<lock>.rottura", created
// exclusively in the same way: the one holding the turn looks at the lock
// again and removes it only when it is still the very file judged stale
// (same file id and time), then gives the turn up. So a lock another
// instance has taken since is never removed. A turn left by an instance
// that crashed goes once it is as old as a stale lock.
//
// Windows: CreateFileW with CREATE_NEW and FILE_SHARE_READ |
// FILE_SHARE_DELETE (the handle is closed once the text is written) for the
// lock and the turn; the stale lock's id (GetFileInformationByHandle) is
// compared under the turn before DeleteFileW; releasing deletes the file
// only while its id is still the one created.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "piattaforma/risultato.hpp"

namespace carvesta::piattaforma {

// Who holds a lock, as its file tells.
struct TitolareBlocco {
    std::string host;
    std::string utente;
    std::int64_t pid = 0;
    std::string ora;  // "AAAA-MM-GG hh:mm:ss", the holder's local time

    bool operator==(const TitolareBlocco&) const = default;
};

struct OpzioniBlocco {
    // How long to wait for a holder to release the lock.
    std::chrono::milliseconds attesa{3000};
    // A lock older than this is stale, whoever holds it.
    std::chrono::milliseconds scadenza{30'000};
};

// Why a lock was not taken.
struct ErroreBlocco {
    // Another instance held it for the whole wait.
    bool occupato = false;
    // What the lock file said, when it could be read.
    std::optional<TitolareBlocco> titolare;
    // The system's error (EBUSY when occupied).
    Errore errore;
};

// A lock held by this process; it is released when this goes.
class BloccoFile {
public:
    BloccoFile() = default;
    BloccoFile(BloccoFile&& altro) noexcept;
    BloccoFile& operator=(BloccoFile&& altro) noexcept;
    BloccoFile(const BloccoFile&) = delete;
    BloccoFile& operator=(const BloccoFile&) = delete;
    ~BloccoFile();

    bool preso() const { return preso_; }

    // Removes the lock file, when it is still the one this lock created
    // (one that outlived the expiry may have been broken and taken by
    // another instance since).
    void rilascia();

private:
    friend Risultato<BloccoFile, ErroreBlocco> prendi_blocco(const std::string&, const OpzioniBlocco&);
    std::string percorso_;
    std::uint64_t volume_ = 0;
    std::uint64_t indice_ = 0;
    bool preso_ = false;
};

// Takes the lock at `percorso` (the lock file's own path), waiting up to
// the given time while another instance holds it and breaking a stale one.
// Blocks the calling thread while it waits.
Risultato<BloccoFile, ErroreBlocco> prendi_blocco(const std::string& percorso, const OpzioniBlocco& opzioni = {});

// The text a lock file holds for that holder, and back. Reading is lenient:
// a line it does not know is skipped, a missing one stays empty (pid 0).
std::string testo_blocco(const TitolareBlocco& titolare);
TitolareBlocco leggi_testo_blocco(const std::string& testo);

// This process, as a lock it takes names it now.
TitolareBlocco questo_processo();

}  // namespace carvesta::piattaforma
