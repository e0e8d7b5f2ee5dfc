#pragma once
// The release check: from the repository address to the API base, version
// numbers and their order, the release API's answer, and the worker that
// asks the server for the latest release and says whether it is newer.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "aggiornamenti/stato.hpp"
#include "piattaforma/contesto_gui.hpp"
#include "piattaforma/risultato.hpp"
#include "rete/http.hpp"

#ifndef CARVESTA_ASSET_PROGRAMMA
#error "CARVESTA_ASSET_PROGRAMMA comes from the build (src/aggiornamenti/CMakeLists.txt)"
#endif

namespace carvesta {

// The release asset that holds the program for this platform and processor,
// and the one that holds its SHA-256 (the same name with ".sha256").
inline constexpr std::string_view ASSET_PROGRAMMA = CARVESTA_ASSET_PROGRAMMA;
inline constexpr std::string_view ASSET_SHA256 = CARVESTA_ASSET_PROGRAMMA ".sha256";

// Largest release description read.
inline constexpr std::size_t LIMITE_RISPOSTA_RELEASE = 5 * 1024 * 1024;

inline constexpr const char* MESSAGGIO_URL_NON_VALIDO = "URL del repository non valido";
inline constexpr const char* MESSAGGIO_URL_INCOMPLETO =
    "URL del repository non valido (atteso https://server/utente/repo)";
inline constexpr const char* MESSAGGIO_URL_NON_HTTPS =
    "L'indirizzo del repository deve iniziare con https://";
inline constexpr const char* MESSAGGIO_NON_PUBBLICO =
    "Il repository non è pubblico: l'app non può leggere le release.";
inline constexpr const char* MESSAGGIO_NON_TROVATO =
    "Repository non trovato o privato. Rendilo pubblico su Gitea (Impostazioni → togli «Rendi privato») e "
    "controlla l'indirizzo.";

// How the self-update talks to the server. The program uses the defaults;
// tests trust the certificate of a server of their own.
struct ConfigurazioneAggiornamenti {
    // Each request of the check, answer included.
    std::chrono::milliseconds limite_controllo{15'000};
    // Each request of the download and of the checksum, answer included.
    std::chrono::milliseconds limite_scaricamento{600'000};
    // Certificates to trust instead of the system store.
    std::string file_ca;
};

// Whether the self-update may fetch from this address: https, or plain
// http only to this computer itself (127.0.0.1, localhost, [::1]).
bool indirizzo_ammesso(std::string_view indirizzo);

// The HTTP client settings of the self-update for one request to
// `indirizzo`: the program's user agent, the time limit, the largest body and
// the configured certificates. Plain http (only to this computer) follows no
// redirect at all, so no request ever leaves it unencrypted.
http::Configurazione agente_aggiornamenti(std::string_view indirizzo, std::chrono::milliseconds limite,
                                          std::size_t limite_corpo,
                                          const ConfigurazioneAggiornamenti& configurazione);

// "{scheme}://{host}/api/v1/repos/{owner}/{repo}" from a repository address
// such as https://server:3000/git/owner/repo (blanks around it, trailing
// slashes and ".git" endings dropped); or the message saying what is wrong.
Risultato<std::string> base_api(std::string_view repo);

// The tag without every leading "v" and "V".
std::string_view senza_v(std::string_view tag);

// The numeric parts of a version: blanks and leading "v"/"V" dropped, cut
// at the first "-" or "+", split at "."; a part that is not a plain
// decimal number within 64 bits counts as 0. Never empty.
std::vector<std::uint64_t> analizza_versione(std::string_view versione);

// Whether `versione` is strictly newer than `rispetto_a` (parts compared from
// the left, the shorter list padded with zeros).
bool piu_recente(std::string_view versione, std::string_view rispetto_a);

// Whether `versione` is strictly newer than this program's version.
bool versione_piu_recente(std::string_view versione);

// One asset of a release in the API's answer.
struct ApiAsset {
    std::string name;
    std::string browser_download_url;
    std::uint64_t size = 0;
};

// The API's answer for the latest release.
struct ApiRelease {
    std::string tag_name;
    std::string body;
    std::string html_url;
    std::vector<ApiAsset> assets;
};

// Reads the answer: every key above is required, a repeated key or anything
// after the value is an error, other keys are skipped; each record may also
// be an array of its values in this order. The error is the reader's text.
Risultato<ApiRelease> leggi_api_release(std::string_view testo);

// What a release means for this program: the program asset is required, the
// checksum asset is taken when there is one, and the release is
// `Disponibile` when newer than the program, else `Aggiornato`.
Risultato<EsitoControllo> esito_release(const ApiRelease& release);

// The whole check on the calling thread, every failure as a ready text.
Risultato<EsitoControllo> controlla_release(std::string_view repo, const ConfigurazioneAggiornamenti& configurazione);

// Body of the check's worker thread: sends exactly one `FineControllo`
// (ignored when the receiver is gone), then asks the GUI for a repaint.
void cerca_aggiornamento(std::string repo, CanaleAggiornamento::Mittente mittente, ManigliaGui gui,
                         ConfigurazioneAggiornamenti configurazione = {});

}  // namespace carvesta
