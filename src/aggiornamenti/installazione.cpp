/*
 * Streams a release's program file to a path beside the running executable and swaps it in only
 * after its checks pass. installa drives the sequence: it rejects a release on its announced data
 * before any traffic, passes the download function a callback into Ricezione, then reads the
 * outcome from the fields Ricezione filled. Size and header are checked before the checksum file
 * is requested, and the swap comes last, so a failed check leaves the executable untouched.
 * scarica_a_pezzi adapts the HTTP client to the function type installa takes, and
 * installa_aggiornamento turns the result into one message for the GUI.
 */
#include "aggiornamenti/installazione.hpp"

#include <cerrno>
#include <exception>
#include <limits>
#include <utility>

#include "aggiornamenti/sha256.hpp"
#include "model/percorsi.hpp"
#include "model/testo.hpp"
#include "piattaforma/ascii.hpp"
#include "piattaforma/file.hpp"
#include "piattaforma/sistema.hpp"

namespace carvesta {

namespace {

// How many of the first bytes are kept for the header check.
constexpr std::size_t LUNGHEZZA_INIZIO = 64;

// What the download hands over goes to the new file, the digest and the
// counter, in pieces of at most PEZZO_SCARICAMENTO bytes.
class Ricezione {
public:
    // Path, counter and stop request are held by reference, so the caller's objects must outlive
    // this one; installa keeps them all alive past the download.
    Ricezione(const std::string& percorso, unsigned permessi, std::uint64_t attesi, const ContatoreByte& ricevuti,
              const RichiestaArresto& arresto)
        : percorso_(percorso), permessi_(permessi), attesi_(attesi), ricevuti_(ricevuti), arresto_(arresto) {}

    // Called from inside the HTTP client: it reports, it never throws.
    bool ricevi(std::string_view dati) {
        try {
            // A chunk of 150000 bytes is handled as 65536, 65536 and 18928, so the counter and the
            // stop request are looked at between pieces even when the client delivers large
            // blocks.
            while (!dati.empty()) {
                const std::string_view pezzo = dati.substr(0, PEZZO_SCARICAMENTO);
                if (!scrivi(pezzo)) return false;
                dati.remove_prefix(pezzo.size());
            }
            return true;
        } catch (const std::exception& e) {
            errore_scrittura = Errore{e.what()};
            return false;
        }
    }

    // Kept apart from write errors because installa names the app's folder in the message when the
    // file could not even be created.
    std::optional<Errore> errore_creazione;
    std::optional<Errore> errore_scrittura;
    bool oltre_il_previsto = false;
    bool fermato = false;

    // Empty until the first piece arrives, so a request that fails before its body creates no
    // file.
    std::optional<piattaforma::FileNuovo> file;
    Sha256 sha256;
    std::string inizio;
    // Never exceeds attesi_, since scrivi refuses a piece that would pass it; the unsigned
    // subtraction attesi_ - totale therefore cannot wrap.
    std::uint64_t totale = 0;

private:
    bool scrivi(std::string_view pezzo) {
        if (arresto_.richiesta()) {
            fermato = true;
            return false;
        }
        // A server that sends more than the release announced is not trusted
        // with the disk.
        if (pezzo.size() > attesi_ - totale) {
            // With 100 bytes announced and 90 written, a piece of 11 ends here and none of it
            // reaches the file, while a piece of 10 is still accepted.
            oltre_il_previsto = true;
            return false;
        }
        if (!file) {
            auto creato = piattaforma::FileNuovo::crea(percorso_, permessi_);
            if (!creato) {
                errore_creazione = creato.errore_completo();
                return false;
            }
            file.emplace(std::move(creato).valore());
        }
        // The write comes before digest, header bytes and counter, so those three describe only
        // bytes the file has accepted.
        if (Esito e = file->scrivi(pezzo); !e) {
            errore_scrittura = e.errore_completo();
            return false;
        }
        sha256.aggiungi(pezzo);
        // Fills up across pieces: after a first piece of 40 bytes, the next one adds at most 24.
        if (inizio.size() < LUNGHEZZA_INIZIO) inizio.append(pezzo.substr(0, LUNGHEZZA_INIZIO - inizio.size()));
        totale += pezzo.size();
        // The counter is optional; when present it gets the running total, not the size of this
        // piece.
        if (ricevuti_) ricevuti_->store(totale, std::memory_order_release);
        return true;
    }

    const std::string& percorso_;
    unsigned permessi_;
    std::uint64_t attesi_;
    const ContatoreByte& ricevuti_;
    const RichiestaArresto& arresto_;
};

// Falls back to the whole path when there is no parent, so the error message that uses it never
// shows an empty folder.
std::string cartella_di(const std::string& eseguibile) {
    std::string cartella = percorsi::genitore(eseguibile);
    return cartella.empty() ? eseguibile : cartella;
}

// Why a download that handed over less than the whole body ended.
Errore errore_scaricamento(const ErroreScaricamento& e) {
    switch (e.tipo) {
        case TipoErroreScaricamento::Richiesta:
            return Errore{"Download non riuscito: " + e.testo};
        case TipoErroreScaricamento::Stato:
            return Errore{"Download non riuscito (errore " + std::to_string(e.stato) + ")"};
        // Both cases share the text after the switch: the transfer had begun or was stopped, so it
        // is reported as interrupted rather than failed.
        case TipoErroreScaricamento::Corpo:
        case TipoErroreScaricamento::Fermato:
            break;
    }
    return Errore{"Download interrotto: " + e.testo};
}

// The text of the release's checksum file, when it answered 200 with UTF-8
// text holding at least one word.
std::optional<std::string> leggi_file_sha256(const std::string& indirizzo,
                                             const ConfigurazioneAggiornamenti& configurazione) {
    const Risultato<http::Risposta, http::ErroreHttp> risposta = http::get(
        indirizzo, {},
        agente_aggiornamenti(indirizzo, configurazione.limite_scaricamento, LIMITE_FILE_SHA256, configurazione));
    // An error page in place of the file would only ever fail the comparison.
    if (!risposta.ok() || risposta.valore().stato != 200) return std::nullopt;
    const std::string& testo = risposta.valore().corpo;
    // Text that comes back from utf8_valido unchanged was already valid, so the comparison serves
    // as the test.
    if (utf8_valido(testo) != testo || vuoto(testo)) return std::nullopt;
    return testo;
}

}  // namespace

// installa calls this before it dereferences url_sha256, so the answer must stay tied to that
// field being set.
bool installabile(const InfoRelease& info) { return info.url_sha256.has_value(); }

FunzioneScarica scarica_a_pezzi(ConfigurazioneAggiornamenti configurazione) {
    // The returned function owns its copy of the configuration and can outlive the caller's.
    return [configurazione = std::move(configurazione)](
               const std::string& indirizzo, std::uint64_t limite, const RiceviPezzo& ricevi,
               const RichiestaArresto& arresto) -> Risultato<std::uint64_t, ErroreScaricamento> {
        // Where size_t has 32 bits, a plain cast of a limit of 4 GiB would give 0; clamping keeps
        // the largest limit the type can hold.
        const std::size_t limite_corpo = limite > std::numeric_limits<std::size_t>::max()
                                             ? std::numeric_limits<std::size_t>::max()
                                             : static_cast<std::size_t>(limite);
        std::uint64_t ricevuti = 0;
        http::Configurazione agente =
            agente_aggiornamenti(indirizzo, configurazione.limite_scaricamento, limite_corpo, configurazione);
        // Another status must not leave a file behind: nothing is written for it.
        agente.solo_200 = true;
        const Risultato<http::Risposta, http::ErroreHttp> esito = http::scarica(
            indirizzo, agente,
            [&](std::string_view pezzo) {
                // Counted before the receiver answers; a refused piece does no harm to the total,
                // which is returned only when the transfer succeeds.
                ricevuti += pezzo.size();
                return ricevi(pezzo);
            },
            {}, arresto.segnale());
        if (!esito.ok()) {
            const http::ErroreHttp& e = esito.errore_completo();
            switch (e.tipo) {
                case http::TipoErrore::Richiesta:
                    return ErroreScaricamento{TipoErroreScaricamento::Richiesta, e.testo, 0};
                case http::TipoErrore::Stato:
                    return ErroreScaricamento{TipoErroreScaricamento::Stato, e.testo, e.stato};
                case http::TipoErrore::Corpo:
                    return ErroreScaricamento{TipoErroreScaricamento::Corpo, e.testo, 0};
                case http::TipoErrore::Interrotto:
                    return ErroreScaricamento{TipoErroreScaricamento::Fermato, e.testo, 0};
            }
        }
        if (esito.valore().stato != 200)
            return ErroreScaricamento{TipoErroreScaricamento::Stato, {}, esito.valore().stato};
        return ricevuti;
    };
}

PercorsiAggiornamento percorsi_aggiornamento(const std::string& eseguibile) {
    return {eseguibile, eseguibile + ".new", eseguibile + ".old"};
}

bool eseguibile_per_questo_sistema(std::string_view inizio) {
#ifdef _WIN32
    return inizio.starts_with("MZ");
#else
    // Both identities must be known and equal; a header that yields no identity is refused, and so
    // is every file when the running program's own identity is unavailable.
    const std::optional<piattaforma::IdentitaElf>& nostra = piattaforma::identita_elf_in_esecuzione();
    const std::optional<piattaforma::IdentitaElf> sua = piattaforma::identita_elf(inizio);
    return nostra && sua && *nostra == *sua;
#endif
}

bool sha256_corrisponde(std::string_view file_sha256, std::string_view digest) {
    // Only the first word counts, so the common "digest  name" form is
    // understood; a digest holds no blanks, so comparing its length of the
    // trimmed text and finding a blank or the end after it is the same.
    const std::string_view testo = taglia(file_sha256);
    if (testo.size() < digest.size() || !ascii::uguali_senza_maiuscole(testo.substr(0, digest.size()), digest))
        return false;
    const std::string_view resto = testo.substr(digest.size());
    // Trimming moves the start only if a blank follows the digest. For digest "abc", the text "ABC
    // app" leaves "  app", whose start moves by two, so it matches; "abcd" leaves "d", whose start
    // stays, so it does not.
    return resto.empty() || taglia(resto).data() != resto.data();
}

Esito sostituisci_eseguibile(const PercorsiAggiornamento& percorsi) {
    (void)piattaforma::rimuovi_file(percorsi.vecchio);
    // The removal above clears an old file left from an earlier update, because a hard link cannot
    // be created under a name that exists. Its result is ignored, as having nothing to remove is
    // the normal case.
    if (Esito e = piattaforma::collega_o_copia(percorsi.eseguibile, percorsi.vecchio); !e) {
        (void)piattaforma::rimuovi_file(percorsi.nuovo);
        return Esito::fallito("Impossibile sostituire l'eseguibile: " + e.errore(), e.codice());
    }
    // The executable's path never left the old program, so a failure here
    // has nothing to put back.
    if (Esito e = piattaforma::rinomina(percorsi.nuovo, percorsi.eseguibile); !e)
        return Esito::fallito("Impossibile installare la nuova versione: " + e.errore(), e.codice());
    return {};
}

Risultato<std::string> installa(const InfoRelease& info, const std::optional<std::string>& eseguibile,
                                const ContatoreByte& ricevuti, const FunzioneScarica& scarica,
                                const ConfigurazioneAggiornamenti& configurazione,
                                const RichiestaArresto& arresto) {
    // Without a captured path there is nothing to replace, which is reported as a missing file.
    if (!eseguibile) return Errore{piattaforma::testo_errore(ENOENT), ENOENT};
    const PercorsiAggiornamento percorsi = percorsi_aggiornamento(*eseguibile);

    // Unchecked code is never run, and no server is trusted to decide alone
    // how much of the disk it fills.
    if (!installabile(info)) return Errore{MESSAGGIO_SENZA_SHA256};
    if (info.dimensione == 0) return Errore{MESSAGGIO_SENZA_DIMENSIONE};
    // A file of exactly 536870912 bytes is still accepted; one byte more is refused before any
    // request is made.
    if (info.dimensione > LIMITE_PROGRAMMA)
        return Errore{"Il file della release è troppo grande (" + std::to_string(info.dimensione) +
                      " byte, al massimo " + std::to_string(LIMITE_PROGRAMMA) + ")"};
    if (!indirizzo_ammesso(info.url_download))
        return Errore{"Download non riuscito: l'indirizzo del file non usa https (" + info.url_download + ")"};
    if (!indirizzo_ammesso(*info.url_sha256))
        return Errore{std::string(MESSAGGIO_SHA256_ILLEGGIBILE) + ": l'indirizzo non usa https (" +
                      *info.url_sha256 + ")"};

    // The new program runs with the same rights as this one.
    Risultato<unsigned> permessi = piattaforma::permessi(*eseguibile);
    if (!permessi) return permessi.errore_completo();

    // The announced size becomes the ceiling for the bytes written, and the same number is given
    // to the download as its body limit.
    Ricezione ricezione(percorsi.nuovo, permessi.valore(), info.dimensione, ricevuti, arresto);
    const auto scaricato = scarica(
        info.url_download, info.dimensione, [&](std::string_view pezzo) { return ricezione.ricevi(pezzo); },
        arresto);
    const auto rimuovi_nuovo = [&] { (void)piattaforma::rimuovi_file(percorsi.nuovo); };

    // The receiver's own reasons are read before the download's result: when the receiver refuses
    // a piece, the download ends early too, and its error would hide the real cause.
    if (ricezione.errore_creazione)
        return Errore{"Non posso scrivere nella cartella dell'app (" + cartella_di(*eseguibile) +
                          "): " + ricezione.errore_creazione->messaggio,
                      ricezione.errore_creazione->codice};
    if (ricezione.errore_scrittura) return *ricezione.errore_scrittura;
    if (ricezione.oltre_il_previsto) {
        rimuovi_nuovo();
        return Errore{"Download interrotto: il server ha inviato più dei " + std::to_string(info.dimensione) +
                      " byte annunciati"};
    }
    if (ricezione.fermato) return Errore{"Download interrotto: il programma si sta chiudendo"};
    // What came of a broken download stays; the next start removes it.
    if (!scaricato) return errore_scaricamento(scaricato.errore_completo());
    // No file exists if not a single byte arrived; the size check below then reports 0 bytes of
    // the announced size.
    if (ricezione.file) {
        // Closing comes before the checks and the rename, so an error that shows up only at this
        // point still stops the install.
        if (Esito e = ricezione.file->chiudi_su_disco(); !e) return e.errore_completo();
    }

    // Catches a transfer that ended without error but short; too long a body was already stopped
    // in scrivi.
    if (ricezione.totale != info.dimensione) {
        rimuovi_nuovo();
        return Errore{"Download incompleto (" + std::to_string(ricezione.totale) + " di " +
                      std::to_string(info.dimensione) + " byte)"};
    }
    // Needs only the kept first bytes, so a wrong kind of file is refused without another request.
    if (!eseguibile_per_questo_sistema(ricezione.inizio)) {
        rimuovi_nuovo();
        return Errore{MESSAGGIO_NON_ESEGUIBILE};
    }

    const std::optional<std::string> file_sha256 = leggi_file_sha256(*info.url_sha256, configurazione);
    if (!file_sha256) {
        rimuovi_nuovo();
        return Errore{MESSAGGIO_SHA256_ILLEGGIBILE};
    }
    // Taken once all pieces are in, from the bytes as they were written; the file is not read
    // back.
    const auto digest = ricezione.sha256.digest();
    // Turns the 32 digest bytes into 64 hexadecimal characters, the form the checksum file is
    // compared in.
    const std::string calcolato =
        esadecimale(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
    if (!sha256_corrisponde(*file_sha256, calcolato)) {
        rimuovi_nuovo();
        return Errore{MESSAGGIO_SHA256_DIVERSO};
    }

    if (Esito e = sostituisci_eseguibile(percorsi); !e) return e.errore_completo();
    return percorsi.eseguibile;
}

void installa_aggiornamento(InfoRelease info, ContatoreByte ricevuti, CanaleAggiornamento::Mittente mittente,
                            ManigliaGui gui, const RichiestaArresto& arresto,
                            ConfigurazioneAggiornamenti configurazione) {
    // Wrapping the work in a lambda gives success, failure and exception one common result, so the
    // single send below covers them all.
    Risultato<std::string> esito = [&]() -> Risultato<std::string> {
        try {
            return installa(info, piattaforma::percorso_eseguibile(), ricevuti, scarica_a_pezzi(configurazione),
                            configurazione, arresto);
        } catch (const std::exception& e) {
            // The worker always answers, also when the system fails it.
            return Errore{e.what()};
        }
    }();
    (void)mittente.invia(FineInstallazione{std::move(esito)});
    // The repaint is asked for after the send, so the frame it causes can already find the
    // message.
    if (gui) gui->richiedi_ridisegno();
}

}  // namespace carvesta
