// The EXIF orientation tag, found in the container of each format and read
// from the TIFF structure EXIF stores. Anything that does not read cleanly
// counts as no orientation.

#include <cstdint>

#include "immagini/immagini.hpp"

namespace carvesta::immagini {

namespace {

constexpr std::uint16_t TAG_ORIENTAMENTO = 0x0112;
constexpr std::uint16_t TIPO_SHORT = 3;

std::uint32_t leggi(std::string_view d, std::size_t pos, int byte, bool big_endian) {
    std::uint32_t v = 0;
    for (int i = 0; i < byte; ++i) {
        const std::uint32_t b = static_cast<unsigned char>(d[pos + static_cast<std::size_t>(i)]);
        v |= big_endian ? b << (8 * (byte - 1 - i)) : b << (8 * i);
    }
    return v;
}

// The orientation in the first IFD of a TIFF structure.
std::optional<int> orientamento_tiff(std::string_view t) {
    if (t.size() < 8) return std::nullopt;
    bool be;
    if (t.substr(0, 2) == "II")
        be = false;
    else if (t.substr(0, 2) == "MM")
        be = true;
    else
        return std::nullopt;
    if (leggi(t, 2, 2, be) != 42) return std::nullopt;
    const std::uint64_t ifd = leggi(t, 4, 4, be);
    if (ifd + 2 > t.size()) return std::nullopt;
    const std::uint32_t voci = leggi(t, ifd, 2, be);
    for (std::uint32_t i = 0; i < voci; ++i) {
        const std::uint64_t v = ifd + 2 + std::uint64_t{i} * 12;
        if (v + 12 > t.size()) return std::nullopt;
        if (leggi(t, v, 2, be) != TAG_ORIENTAMENTO) continue;
        if (leggi(t, v + 2, 2, be) != TIPO_SHORT || leggi(t, v + 4, 4, be) < 1) return std::nullopt;
        const std::uint32_t valore = leggi(t, v + 8, 2, be);
        if (valore < 1 || valore > 8) return std::nullopt;
        return static_cast<int>(valore);
    }
    return std::nullopt;
}

constexpr std::string_view PREFISSO_EXIF("Exif\0\0", 6);

// APP1 segments before the image data; the first one holding EXIF decides.
std::optional<int> da_jpeg(std::string_view d) {
    std::size_t pos = 2;  // after SOI
    while (pos + 4 <= d.size()) {
        if (static_cast<unsigned char>(d[pos]) != 0xFF) return std::nullopt;
        const unsigned char marcatore = static_cast<unsigned char>(d[pos + 1]);
        if (marcatore == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marcatore == 0xDA || marcatore == 0xD9) return std::nullopt;  // image data, or the end
        if (marcatore == 0x01 || (marcatore >= 0xD0 && marcatore <= 0xD8)) {  // no length
            pos += 2;
            continue;
        }
        const std::size_t lunghezza = leggi(d, pos + 2, 2, true);
        if (lunghezza < 2 || pos + 2 + lunghezza > d.size()) return std::nullopt;
        const std::string_view segmento = d.substr(pos + 4, lunghezza - 2);
        if (marcatore == 0xE1 && segmento.substr(0, PREFISSO_EXIF.size()) == PREFISSO_EXIF)
            return orientamento_tiff(segmento.substr(PREFISSO_EXIF.size()));
        pos += 2 + lunghezza;
    }
    return std::nullopt;
}

// The eXIf chunk, wherever it stands before IEND.
std::optional<int> da_png(std::string_view d) {
    std::size_t pos = 8;  // after the signature
    while (pos + 12 <= d.size()) {
        const std::uint64_t lunghezza = leggi(d, pos, 4, true);
        if (lunghezza > d.size() - pos - 12) return std::nullopt;
        const std::string_view tipo = d.substr(pos + 4, 4);
        if (tipo == "eXIf") return orientamento_tiff(d.substr(pos + 8, lunghezza));
        if (tipo == "IEND") return std::nullopt;
        pos += 12 + lunghezza;
    }
    return std::nullopt;
}

// The EXIF chunk of a RIFF container; some writers keep the JPEG prefix in it.
std::optional<int> da_webp(std::string_view d) {
    std::size_t pos = 12;  // after "RIFF", the size and "WEBP"
    while (pos + 8 <= d.size()) {
        const std::uint64_t lunghezza = leggi(d, pos + 4, 4, false);
        if (lunghezza > d.size() - pos - 8) return std::nullopt;
        if (d.substr(pos, 4) == "EXIF") {
            std::string_view exif = d.substr(pos + 8, lunghezza);
            if (exif.substr(0, PREFISSO_EXIF.size()) == PREFISSO_EXIF) exif.remove_prefix(PREFISSO_EXIF.size());
            return orientamento_tiff(exif);
        }
        pos += 8 + lunghezza + (lunghezza & 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> orientamento_exif(std::string_view dati, Formato formato) {
    switch (formato) {
        case Formato::Jpeg: return da_jpeg(dati);
        case Formato::Png: return da_png(dati);
        case Formato::Webp: return da_webp(dati);
        case Formato::Gif:
        case Formato::Bmp:
        case Formato::Tiff: break;
    }
    return std::nullopt;
}

}  // namespace carvesta::immagini
