// BMP through stb_image, built here with its BMP decoder alone and kept
// private to this file.

#include <climits>
#include <cstdlib>
#include <cstring>

#include "immagini/decodificatori.hpp"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_THREAD_LOCALS
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace carvesta::immagini::dettaglio {

namespace {

// Owns the buffer stb_image returns and frees it on every way out, including a failed load, where
// the pointer is null. It must not be copied, or the buffer would be freed twice.
struct PixelStb {
    stbi_uc* p = nullptr;
    ~PixelStb() { stbi_image_free(p); }
};

}  // namespace

Dim dimensioni_bmp(std::string_view dati) {
    // stb_image takes the length as an int, so larger input is refused before the cast.
    if (dati.size() > static_cast<std::size_t>(INT_MAX)) return ErroreImmagine::NonValida;
    int larghezza = 0, altezza = 0, canali = 0;
    if (!stbi_info_from_memory(byte(dati), static_cast<int>(dati.size()), &larghezza, &altezza, &canali))
        return ErroreImmagine::NonValida;
    // Rows stored top to bottom show as a negative height here.
    return dimensioni_ammesse(larghezza, std::abs(std::int64_t{altezza}));
}

// The header is checked first, so an image over the limit is refused before any pixels are
// allocated or decoded.
Img decodifica_bmp(std::string_view dati) {
    auto d = dimensioni_bmp(dati);
    if (!d) return d.errore_completo();
    Img esito = nuova_immagine(d.valore());
    if (!esito) return esito;
    int larghezza = 0, altezza = 0, canali = 0;
    // The final 4 asks for RGBA whatever the file holds; `canali` receives the file's own channel
    // count.
    PixelStb pixel{stbi_load_from_memory(byte(dati), static_cast<int>(dati.size()), &larghezza, &altezza, &canali, 4)};
    ImmagineColore& immagine = esito.valore();
    // The copy below takes its length from our image, so both sizes must agree: 3 by 2 pixels
    // means 24 bytes on each side.
    if (!pixel.p || static_cast<std::uint32_t>(larghezza) != immagine.larghezza ||
        static_cast<std::uint32_t>(altezza) != immagine.altezza)
        return ErroreImmagine::NonValida;
    std::memcpy(immagine.rgba.data(), pixel.p, immagine.rgba.size());
    return esito;
}

}  // namespace carvesta::immagini::dettaglio
