// Texts of system errors as the notices show them: the window speaks
// Italian, and the C library here gives its texts in English, so the common
// errno values have texts of our own; the rest keep the system's.

#include <cerrno>
#include <cstring>
#include <string>

#include "piattaforma/file.hpp"

namespace carvesta::piattaforma {

namespace {

// strerror_r comes in two flavours (GNU returns the text, XSI fills the buffer).
[[maybe_unused]] std::string testo_strerror(const char* testo, const char*) { return testo; }
[[maybe_unused]] std::string testo_strerror(int esito, const char* buffer) {
    return esito == 0 ? std::string(buffer) : std::string("Errore sconosciuto");
}

const char* testo_italiano(int codice) {
    switch (codice) {
    case ENOENT: return "File o cartella inesistente";
    case EACCES: return "Permesso negato";
    case EPERM: return "Operazione non permessa";
    case EISDIR: return "È una cartella";
    case ENOTDIR: return "Non è una cartella";
    case EEXIST: return "Il file esiste già";
    case ENOTEMPTY: return "La cartella non è vuota";
    case EROFS: return "File system di sola lettura";
    case ENOSPC: return "Spazio esaurito sul disco";
    case EDQUOT: return "Quota del disco superata";
    case EFBIG: return "File troppo grande";
    case EMFILE: return "Troppi file aperti";
    case ENFILE: return "Troppi file aperti nel sistema";
    case ENAMETOOLONG: return "Nome del file troppo lungo";
    case ELOOP: return "Troppi collegamenti simbolici di seguito";
    case EXDEV: return "I due percorsi stanno su dischi diversi";
    case EIO: return "Errore di lettura o scrittura sul dispositivo";
    case EBUSY: return "Dispositivo o risorsa occupati";
    case ETXTBSY: return "File in uso";
    case EAGAIN: return "Risorsa temporaneamente non disponibile";
    case EINTR: return "Operazione interrotta";
    case EINVAL: return "Argomento non valido";
    case ENOMEM: return "Memoria insufficiente";
    case ENOEXEC: return "Il file non è un programma eseguibile";
    case ESTALE: return "Riferimento al file di rete non più valido";
    case EHOSTDOWN: return "Il computer remoto è spento";
    case EHOSTUNREACH: return "Il computer remoto non è raggiungibile";
    case ENETDOWN: return "La rete non è attiva";
    case ENETUNREACH: return "La rete non è raggiungibile";
    case ETIMEDOUT: return "Tempo di attesa scaduto";
    case ECONNREFUSED: return "Connessione rifiutata";
    case ECONNRESET: return "Connessione interrotta dal computer remoto";
    case ENOTCONN: return "Non connesso";
    case ENOLCK: return "Nessun blocco disponibile";
    case EOPNOTSUPP: return "Operazione non supportata";
    default: return nullptr;
    }
}

}  // namespace

std::string testo_errore(int codice) {
    if (const char* testo = testo_italiano(codice)) return testo;
    char buffer[256] = {};
    return testo_strerror(strerror_r(codice, buffer, sizeof buffer), buffer);
}

}  // namespace carvesta::piattaforma
