// Tile decoding with libjpeg-turbo's TurboJPEG interface and libpng's
// simplified reader, both of which report errors by return value.

#include "map/decodifica_tile.hpp"

#include <png.h>
#include <turbojpeg.h>

#include <cstdint>
#include <memory>

#include "map/geo.hpp"

namespace carvesta {

namespace {

using Decodifica = Risultato<ImmagineColore, ErroreDecodifica>;

constexpr std::string_view FIRMA_JPEG = "\xFF\xD8\xFF";
constexpr std::string_view FIRMA_PNG = "\x89PNG\r\n\x1A\n";

ImmagineColore vuota() {
    return {LATO_TILE, LATO_TILE, std::vector<std::uint8_t>(std::size_t{LATO_TILE} * LATO_TILE * 4)};
}

Decodifica jpeg(std::string_view dati) {
    std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
    if (!decoder) return ErroreDecodifica::Dati;
    const auto* byte = reinterpret_cast<const unsigned char*>(dati.data());
    int larghezza = 0, altezza = 0, campionamento = 0, colori = 0;
    if (tjDecompressHeader3(decoder.get(), byte, dati.size(), &larghezza, &altezza, &campionamento, &colori) != 0)
        return ErroreDecodifica::Dati;
    // A header cut short can read as a picture of no size.
    if (larghezza <= 0 || altezza <= 0) return ErroreDecodifica::Dati;
    if (larghezza != static_cast<int>(LATO_TILE) || altezza != static_cast<int>(LATO_TILE))
        return ErroreDecodifica::Dimensioni;
    ImmagineColore img = vuota();
    // A warning (data cut short, a damaged segment) fails the tile too; the
    // scan limit keeps a hostile progressive file from taking forever.
    if (tjDecompress2(decoder.get(), byte, dati.size(), img.rgba.data(), larghezza, 0, altezza, TJPF_RGBA,
                      TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
        return ErroreDecodifica::Dati;
    return img;
}

Decodifica png(std::string_view dati) {
    png_image lettura{};
    lettura.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&lettura, dati.data(), dati.size())) return ErroreDecodifica::Dati;
    if (lettura.width != LATO_TILE || lettura.height != LATO_TILE) {
        png_image_free(&lettura);
        return ErroreDecodifica::Dimensioni;
    }
    lettura.format = PNG_FORMAT_RGBA;
    ImmagineColore img = vuota();
    if (!png_image_finish_read(&lettura, nullptr, img.rgba.data(), 0, nullptr)) {
        png_image_free(&lettura);
        return ErroreDecodifica::Dati;
    }
    return img;
}

}  // namespace

Risultato<ImmagineColore, ErroreDecodifica> decodifica_tile(std::string_view dati) {
    if (dati.starts_with(FIRMA_JPEG)) return jpeg(dati);
    if (dati.starts_with(FIRMA_PNG)) return png(dati);
    return ErroreDecodifica::Formato;
}

}  // namespace carvesta
