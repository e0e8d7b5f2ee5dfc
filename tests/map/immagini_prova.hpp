#pragma once
// Small images made on the spot and encoded with the same libraries the
// tile decoder reads them with, for the decoder's tests and benchmarks.

#include <png.h>
#include <turbojpeg.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "ui/immagine.hpp"

namespace carvesta::prova {

// A picture with gradients, edges and some noise, so that it compresses
// about as a map tile or an aerial photo does; alpha varies when asked.
inline ImmagineColore immagine_prova(std::uint32_t larghezza, std::uint32_t altezza, bool con_alfa = false) {
    ImmagineColore img{larghezza, altezza, std::vector<std::uint8_t>(std::size_t{larghezza} * altezza * 4)};
    std::uint32_t rumore = 12345;
    for (std::uint32_t y = 0; y < altezza; ++y) {
        for (std::uint32_t x = 0; x < larghezza; ++x) {
            rumore = rumore * 1103515245u + 12345u;
            std::uint8_t* p = &img.rgba[(std::size_t{y} * larghezza + x) * 4];
            const bool strada = (x / 16 + y / 24) % 7 == 0;
            p[0] = static_cast<std::uint8_t>(strada ? 250 : (x * 255 / (larghezza ? larghezza : 1)));
            p[1] = static_cast<std::uint8_t>(strada ? 240 : (y * 255 / (altezza ? altezza : 1)));
            p[2] = static_cast<std::uint8_t>(((x ^ y) & 0x3F) + ((rumore >> 24) & 0x1F));
            p[3] = con_alfa ? static_cast<std::uint8_t>((x + y) & 0xFF) : 255;
        }
    }
    return img;
}

inline std::string codifica_jpeg(const ImmagineColore& img, int qualita = 85) {
    std::unique_ptr<void, int (*)(tjhandle)> enc(tjInitCompress(), tjDestroy);
    unsigned char* uscita = nullptr;
    unsigned long lunghezza = 0;
    if (!enc || tjCompress2(enc.get(), img.rgba.data(), static_cast<int>(img.larghezza), 0,
                            static_cast<int>(img.altezza), TJPF_RGBA, &uscita, &lunghezza, TJSAMP_420, qualita,
                            0) != 0)
        throw std::runtime_error("JPEG encoding failed");
    std::string dati(reinterpret_cast<const char*>(uscita), lunghezza);
    tjFree(uscita);
    return dati;
}

// `formato` is one of libpng's PNG_FORMAT_* values and tells how `pixel`
// is laid out (RGBA for an ImmagineColore).
inline std::string codifica_png(std::uint32_t larghezza, std::uint32_t altezza, const std::uint8_t* pixel,
                                png_uint_32 formato) {
    png_image scrittura{};
    scrittura.version = PNG_IMAGE_VERSION;
    scrittura.width = larghezza;
    scrittura.height = altezza;
    scrittura.format = formato;
    png_alloc_size_t lunghezza = 0;
    if (!png_image_write_get_memory_size(scrittura, lunghezza, 0, pixel, 0, nullptr))
        throw std::runtime_error("PNG encoding failed");
    std::string dati(lunghezza, '\0');
    if (!png_image_write_to_memory(&scrittura, dati.data(), &lunghezza, 0, pixel, 0, nullptr))
        throw std::runtime_error("PNG encoding failed");
    dati.resize(lunghezza);
    return dati;
}

inline std::string codifica_png(const ImmagineColore& img) {
    return codifica_png(img.larghezza, img.altezza, img.rgba.data(), PNG_FORMAT_RGBA);
}

}  // namespace carvesta::prova
