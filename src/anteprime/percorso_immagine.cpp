#include "anteprime/percorso_immagine.hpp"

#include "model/percorsi.hpp"
#include "model/testo.hpp"

namespace carvesta {

namespace {

bool inizia_con_due_rovesce(std::string_view p) { return p.size() >= 2 && p[0] == '\\' && p[1] == '\\'; }

}  // namespace

namespace percorsi_windows {

std::optional<std::string> percorso_immagine(std::string_view archivio_base, const Lavoro& lavoro) {
    std::optional<std::string> cartella;
    if (!vuoto(lavoro.cartella)) cartella = cartella_lavoro(archivio_base, lavoro.cartella);
    const std::string_view immagine = taglia(lavoro.immagine);
    if (immagine.empty()) return cartella;
    if (assoluto(immagine) || inizia_con_due_rovesce(immagine) || !cartella) return std::string(immagine);
    return unisci(*cartella, immagine);
}

}  // namespace percorsi_windows

namespace percorsi_posix {

std::optional<std::string> percorso_immagine(std::string_view archivio_base, const Lavoro& lavoro) {
    std::optional<std::string> cartella;
    if (!vuoto(lavoro.cartella)) cartella = cartella_lavoro(archivio_base, lavoro.cartella);
    // A drive or share path written on Windows in a shared archive names
    // nothing here; taken as it is it would name a file under the current
    // folder, so such a job has no preview.
    const bool cartella_straniera = cartella && assoluto_windows(*cartella);
    const std::string_view immagine = taglia(lavoro.immagine);
    if (immagine.empty()) return cartella_straniera ? std::nullopt : cartella;
    if (assoluto_windows(immagine) || inizia_con_due_rovesce(immagine)) return std::nullopt;
    if (assoluto(immagine)) return std::string(immagine);
    // Relative: "\" separates as on Windows, then joined like a stored job folder.
    if (!cartella) return cartella_lavoro("", immagine);
    if (cartella_straniera) return std::nullopt;
    return cartella_lavoro(*cartella, immagine);
}

}  // namespace percorsi_posix

std::optional<std::string> percorso_immagine(std::string_view archivio_base, const Lavoro& lavoro) {
    return percorsi::percorso_immagine(archivio_base, lavoro);
}

}  // namespace carvesta
