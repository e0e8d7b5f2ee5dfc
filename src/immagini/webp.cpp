// WebP through libwebp, still images (lossy, lossless, with alpha).

#include <webp/decode.h>

#include "immagini/decodificatori.hpp"

namespace carvesta::immagini::dettaglio {

// Takes the size from the WebP header, then decodes the pixels to RGBA. decodifica_webp starts
// with dimensioni_webp, so bytes without a valid header or a size that dimensioni_ammesse refuses
// end there, before nuova_immagine is called.
Dim dimensioni_webp(std::string_view dati) {
    int larghezza = 0, altezza = 0;
    if (!WebPGetInfo(byte(dati), dati.size(), &larghezza, &altezza)) return ErroreImmagine::NonValida;
    return dimensioni_ammesse(larghezza, altezza);
}

Img decodifica_webp(std::string_view dati) {
    auto d = dimensioni_webp(dati);
    if (!d) return d.errore_completo();
    Img esito = nuova_immagine(d.valore());
    if (!esito) return esito;
    ImmagineColore& immagine = esito.valore();
    // The last argument is the row length in bytes, four per pixel: 400 for a width of 100.
    if (!WebPDecodeRGBAInto(byte(dati), dati.size(), immagine.rgba.data(), immagine.rgba.size(),
                            static_cast<int>(immagine.larghezza * 4)))
        return ErroreImmagine::NonValida;
    return esito;
}

}  // namespace carvesta::immagini::dettaglio
