// Finding, decoding and scaling a job's preview picture.

#include "anteprime/caricatore.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "model/percorsi.hpp"
#include "model/testo.hpp"
#include "piattaforma/ascii.hpp"
#include "piattaforma/file.hpp"

namespace carvesta {

immagini::Dimensioni dimensioni_anteprima(immagini::Dimensioni originali) {
    // A zero side would make the divisions below meaningless, so the answer is the smallest valid
    // size.
    if (originali.larghezza == 0 || originali.altezza == 0) return {1, 1};
    const double lato = LATO_ANTEPRIMA;
    // The tighter side decides: 4000 × 3000 gives min(0.09, 0.12) = 0.09, hence 360 × 270.
    const double r = std::min(lato / originali.larghezza, lato / originali.altezza);
    // std::round takes halves away from zero.
    const auto lato_nuovo = [r](std::uint32_t n) {
        // The minimum matters for thin pictures: 10000 × 10 scales by 0.036, and the short side,
        // 0.36, would round to 0.
        return static_cast<std::uint32_t>(std::max(1.0, std::round(n * r)));
    };
    return {lato_nuovo(originali.larghezza), lato_nuovo(originali.altezza)};
}

ImmagineColore riduci_ad_anteprima(const ImmagineColore& immagine, int orientamento) {
    const immagini::Dimensioni diritta =
        immagini::dimensioni_orientate({immagine.larghezza, immagine.altezza}, orientamento);
    // The target size comes from the upright dimensions, because a quarter turn swaps the sides,
    // while the pixels are passed still unturned together with their orientation.
    return immagini::ridimensiona(immagine, dimensioni_anteprima(diritta), orientamento);
}

bool nome_immagine_anteprima(std::string_view nome) {
    static constexpr std::array<std::string_view, 6> ESTENSIONI = {"jpeg", "webp", "jpg", "png", "bmp", "gif"};
    // The last dot splits the name, so "anteprima.v2.png" has the stem "anteprima.v2" and is
    // refused.
    const std::size_t punto = nome.rfind('.');
    // No extension: no dot, or only a leading one.
    if (punto == std::string_view::npos || punto == 0) return false;
    if (!ascii::uguali_senza_maiuscole(nome.substr(0, punto), "anteprima")) return false;
    const std::string estensione = minuscolo(utf8_valido(nome.substr(punto + 1)));
    return std::find(ESTENSIONI.begin(), ESTENSIONI.end(), estensione) != ESTENSIONI.end();
}

std::optional<std::string> trova_immagine_anteprima(const std::string& cartella) {
    std::optional<std::string> trovata;
    const Esito elenco = piattaforma::elenca_cartella(cartella, [&](const std::string& nome) {
        // Returning true goes on to the next entry, false ends the listing.
        if (!nome_immagine_anteprima(nome)) return true;
        std::string percorso = percorsi::unisci(cartella, nome);
        // A folder that happens to be called "anteprima.png" is passed over and the search
        // continues.
        if (!piattaforma::e_file_regolare(percorso)) return true;
        trovata = std::move(percorso);
        return false;
    });
    // A listing that reports an error yields none, even if a picture had been found.
    if (!elenco) return std::nullopt;
    return trovata;
}

std::optional<ImmagineColore> carica_immagine_anteprima(const std::string& percorso) {
    std::string file = percorso;
    if (piattaforma::e_cartella(percorso)) {
        std::optional<std::string> trovata = trova_immagine_anteprima(percorso);
        if (!trovata) return std::nullopt;
        file = std::move(*trovata);
    }
    // Declared outside the block so that the decoded pixels outlive the file's bytes. The error it
    // starts with is overwritten before anything reads it.
    Risultato<immagini::ImmagineLetta, immagini::ErroreImmagine> letta = immagini::ErroreImmagine::NonValida;
    {
        // The file's bytes go as soon as the pixels are decoded.
        Risultato<std::string> dati = piattaforma::leggi_file_regolare(file, immagini::LIMITE_BYTE_FILE);
        if (!dati) return std::nullopt;
        letta = immagini::leggi_immagine(dati.valore(), percorsi::nome_file(file));
    }
    if (!letta) return std::nullopt;
    return riduci_ad_anteprima(letta.valore().pixel, letta.valore().orientamento);
}

}  // namespace carvesta
