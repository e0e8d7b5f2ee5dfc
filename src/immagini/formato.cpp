// Which decoder a picture goes to, and the size limit every decoder obeys.

#include <cstdint>
#include <new>
#include <utility>

#include "immagini/decodificatori.hpp"
#include "piattaforma/ascii.hpp"

namespace carvesta::immagini {

using namespace dettaglio;

// Matches leading bytes against known signatures. The lambda's substr clamps to what is there, so
// an input shorter than a signature compares unequal and empty input ends at nullopt.
std::optional<Formato> formato_da_firma(std::string_view inizio) {
    const auto inizia = [&](std::string_view firma) { return inizio.substr(0, firma.size()) == firma; };
    if (inizia("\x89PNG\r\n\x1a\n")) return Formato::Png;
    if (inizia("\xFF\xD8\xFF")) return Formato::Jpeg;
    if (inizia("GIF87a") || inizia("GIF89a")) return Formato::Gif;
    // RIFF is a container that WAV and AVI share, so the form type in bytes 8 to 11 has to be WEBP
    // too. The size test comes first because substr(8, 4) throws when fewer than 8 bytes exist.
    if (inizia("RIFF") && inizio.size() >= 12 && inizio.substr(8, 4) == "WEBP") return Formato::Webp;
    if (inizia("BM")) return Formato::Bmp;
    // The lengths are explicit because these signatures contain a NUL, at which a plain literal
    // would be cut: "MM\0*" would shrink to "MM" and match far more than TIFF.
    if (inizia(std::string_view("II*\0", 4)) || inizia(std::string_view("MM\0*", 4))) return Formato::Tiff;
    return std::nullopt;
}

std::optional<Formato> formato_da_estensione(std::string_view nome_file) {
    // Only the text after the last dot counts: "a.png.JPG" gives "jpg". A name ending in a dot
    // yields an empty extension, which matches nothing.
    const std::size_t punto = nome_file.rfind('.');
    if (punto == std::string_view::npos) return std::nullopt;
    const std::string estensione = ascii::minuscolo(nome_file.substr(punto + 1));
    if (estensione == "png") return Formato::Png;
    if (estensione == "jpg" || estensione == "jpeg") return Formato::Jpeg;
    if (estensione == "webp") return Formato::Webp;
    if (estensione == "gif") return Formato::Gif;
    if (estensione == "bmp") return Formato::Bmp;
    if (estensione == "tif" || estensione == "tiff") return Formato::Tiff;
    return std::nullopt;
}

std::optional<Formato> riconosci_formato(std::string_view dati, std::string_view nome_file) {
    // Sixteen bytes are enough, since the longest check, WebP's, looks at the first 12.
    if (auto dalla_firma = formato_da_firma(dati.substr(0, 16))) return dalla_firma;
    return formato_da_estensione(nome_file);
}

bool entro_il_limite(Dimensioni d) {
    if (d.larghezza == 0 || d.altezza == 0) return false;
    return std::uint64_t{d.larghezza} * d.altezza * 4 <= LIMITE_BYTE_DECODIFICATI;
}

namespace dettaglio {

Dim dimensioni_ammesse(std::int64_t larghezza, std::int64_t altezza) {
    // The wide signed parameters take a decoder's int or unsigned 32-bit sides unchanged, so a
    // negative or oversized side is caught before the casts below could wrap it. A side of 0 is
    // NonValida, while 65535 × 65535 needs about 17 GB and is TroppoGrande.
    if (larghezza <= 0 || altezza <= 0 || larghezza > UINT32_MAX || altezza > UINT32_MAX)
        return ErroreImmagine::NonValida;
    const Dimensioni d{static_cast<std::uint32_t>(larghezza), static_cast<std::uint32_t>(altezza)};
    if (!entro_il_limite(d)) return ErroreImmagine::TroppoGrande;
    return d;
}

Img nuova_immagine(Dimensioni d) {
    // Checked here as well because a caller may come with raw header sizes, as the PNG decoder
    // does. An empty size also ends as TroppoGrande on this path.
    if (!entro_il_limite(d)) return ErroreImmagine::TroppoGrande;
    ImmagineColore immagine{d.larghezza, d.altezza, {}};
    try {
        // resize zero-fills, so every pixel starts as transparent black; the GIF decoder relies on
        // that for the area it leaves undrawn.
        immagine.rgba.resize(std::size_t{d.larghezza} * d.altezza * 4);
    } catch (const std::bad_alloc&) {
        return ErroreImmagine::TroppoGrande;  // within the limit, but not now
    }
    return immagine;
}

}  // namespace dettaglio

Risultato<Dimensioni, ErroreImmagine> dimensioni_immagine(std::string_view dati, Formato formato) {
    switch (formato) {
        case Formato::Png: return dimensioni_png(dati);
        case Formato::Jpeg: return dimensioni_jpeg(dati);
        case Formato::Webp: return dimensioni_webp(dati);
        case Formato::Gif: return dimensioni_gif(dati);
        case Formato::Bmp: return dimensioni_bmp(dati);
        // TIFF is recognised but has no decoder, so it leaves the switch for the error below
        // rather than counting as an unknown format.
        case Formato::Tiff: break;
    }
    return ErroreImmagine::SenzaDecodificatore;
}

Risultato<ImmagineColore, ErroreImmagine> decodifica(std::string_view dati, Formato formato, Rigore rigore) {
    switch (formato) {
        case Formato::Png: return decodifica_png(dati);
        case Formato::Jpeg: return decodifica_jpeg(dati, rigore);
        case Formato::Webp: return decodifica_webp(dati);
        case Formato::Gif: return decodifica_gif(dati);
        case Formato::Bmp: return decodifica_bmp(dati);
        case Formato::Tiff: break;
    }
    return ErroreImmagine::SenzaDecodificatore;
}

Risultato<ImmagineLetta, ErroreImmagine> leggi_immagine(std::string_view dati, std::string_view nome_file) {
    const std::optional<Formato> formato = riconosci_formato(dati, nome_file);
    if (!formato) return ErroreImmagine::FormatoSconosciuto;
    // No Rigore is passed, so the default Tollerante applies and a JPEG that only raises warnings
    // is still returned.
    auto immagine = decodifica(dati, *formato);
    if (!immagine) return immagine.errore_completo();
    // The orientation is read from the file bytes and handed over beside the pixels, not applied
    // to them. A missing or unreadable one becomes 1, meaning upright.
    return ImmagineLetta{std::move(immagine).valore(), orientamento_exif(dati, *formato).value_or(1)};
}

}  // namespace carvesta::immagini
