#pragma once
// Download and install of a newer release: the program file is streamed
// next to the running executable as ".new" while its SHA-256 is computed,
// checked for its size, its executable header and the published checksum,
// and then put in place of the executable, whose old file stays as ".old"
// until the next start.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "aggiornamenti/release.hpp"
#include "aggiornamenti/stato.hpp"
#include "piattaforma/compiti.hpp"
#include "piattaforma/contesto_gui.hpp"
#include "piattaforma/risultato.hpp"

namespace carvesta {

// Largest program file downloaded, whatever the release announces.
inline constexpr std::uint64_t LIMITE_PROGRAMMA = 512ull * 1024 * 1024;
// Largest checksum file read.
inline constexpr std::size_t LIMITE_FILE_SHA256 = 10 * 1024 * 1024;
// The download moves the byte counter by at most this much at a time.
inline constexpr std::size_t PEZZO_SCARICAMENTO = 64 * 1024;

inline constexpr const char* MESSAGGIO_SENZA_SHA256 =
    "La release non ha il file .sha256: il download non può essere verificato e non viene installato.";
inline constexpr const char* MESSAGGIO_SENZA_DIMENSIONE =
    "La release non indica la dimensione del file: il download non può essere controllato e non viene "
    "installato.";
inline constexpr const char* MESSAGGIO_SHA256_ILLEGGIBILE = "Impossibile leggere il file .sha256 della release";
inline constexpr const char* MESSAGGIO_SHA256_DIVERSO =
    "Verifica SHA-256 fallita: il file scaricato è diverso da quello pubblicato";
#ifdef _WIN32
inline constexpr const char* MESSAGGIO_NON_ESEGUIBILE = "Il file scaricato non è un eseguibile Windows";
#else
inline constexpr const char* MESSAGGIO_NON_ESEGUIBILE = "Il file scaricato non è un eseguibile Linux";
#endif

// Whether the program can install the release: only one whose file can be
// checked against a published checksum.
bool installabile(const InfoRelease& info);

// How a streamed download ended without handing over the whole body.
enum class TipoErroreScaricamento {
    Richiesta,  // no answer: connection, TLS, time limit before the body
    Stato,      // an answer other than 200; no byte was handed over
    Corpo,      // the body broke off, ran over the limit or the time ran out
    Fermato,    // the receiver asked to stop
};

struct ErroreScaricamento {
    TipoErroreScaricamento tipo = TipoErroreScaricamento::Richiesta;
    std::string testo;  // the client's text
    long stato = 0;     // for `Stato`
};

// Takes the next bytes of the body; false stops the download. Never throws.
using RiceviPezzo = std::function<bool(std::string_view pezzo)>;

// One streamed GET: the body of a 200 answer, at most `limite` bytes, handed
// over in order; the number of bytes handed over, or why it ended early.
using FunzioneScarica = std::function<Risultato<std::uint64_t, ErroreScaricamento>(
    const std::string& indirizzo, std::uint64_t limite, const RiceviPezzo& ricevi,
    const RichiestaArresto& arresto)>;

// The program's download: the body streamed to `ricevi` as it arrives, at
// most `limite` bytes, https only (http to loopback hosts only, for tests);
// the stop request ends it within a few tens of milliseconds.
FunzioneScarica scarica_a_pezzi(ConfigurazioneAggiornamenti configurazione);

// The executable and its two companions, named by appending to its whole path.
struct PercorsiAggiornamento {
    std::string eseguibile;
    std::string nuovo;   // eseguibile + ".new"
    std::string vecchio; // eseguibile + ".old"
};
PercorsiAggiornamento percorsi_aggiornamento(const std::string& eseguibile);

// Whether a file starting with these bytes runs on this computer: on Linux
// an ELF file of the running program's class, byte order and processor, on
// Windows one starting with "MZ".
bool eseguibile_per_questo_sistema(std::string_view inizio);

// Whether a checksum file's text names this digest (lower-case hexadecimal):
// its first word, split at Unicode white space, compared without case.
bool sha256_corrisponde(std::string_view file_sha256, std::string_view digest);

// Puts the new file in place of the executable. The executable first gets
// the old path as a second name (a copy where the file system has no hard
// links); then one rename moves the new file over it, so the executable's
// path names a whole program at every moment. A failure of the first step
// removes the new file; a failure of the rename leaves the executable as it
// was and the new file where it is.
Esito sostituisci_eseguibile(const PercorsiAggiornamento& percorsi);

// The whole download and install on the calling thread: the executable's
// path once installed, or a ready text. `eseguibile` is the running
// program's path as captured at start; `ricevuti`, when set, follows the
// bytes written.
Risultato<std::string> installa(const InfoRelease& info, const std::optional<std::string>& eseguibile,
                                const ContatoreByte& ricevuti, const FunzioneScarica& scarica,
                                const ConfigurazioneAggiornamenti& configurazione,
                                const RichiestaArresto& arresto);

// Body of the install worker thread: sends exactly one `FineInstallazione`
// (ignored when the receiver is gone), then asks the GUI for a repaint. A
// stop request ends the download early.
void installa_aggiornamento(InfoRelease info, ContatoreByte ricevuti, CanaleAggiornamento::Mittente mittente,
                            ManigliaGui gui, const RichiestaArresto& arresto,
                            ConfigurazioneAggiornamenti configurazione = {});

}  // namespace carvesta
