#pragma once
// The decoders behind immagini.hpp, one per format; only this library uses them.

#include <cstdint>
#include <string_view>

#include "immagini/immagini.hpp"

namespace carvesta::immagini::dettaglio {

using Dim = Risultato<Dimensioni, ErroreImmagine>;
using Img = Risultato<ImmagineColore, ErroreImmagine>;

// The size a header gives: refused when a side is not positive, or when it
// is over the limit.
Dim dimensioni_ammesse(std::int64_t larghezza, std::int64_t altezza);

// An image of that size with its pixels allocated (all zero), once the size
// has passed the limit.
Img nuova_immagine(Dimensioni dimensioni);

inline const unsigned char* byte(std::string_view dati) {
    return reinterpret_cast<const unsigned char*>(dati.data());
}

Dim dimensioni_png(std::string_view dati);
Img decodifica_png(std::string_view dati);
Dim dimensioni_jpeg(std::string_view dati);
Img decodifica_jpeg(std::string_view dati, Rigore rigore);
Dim dimensioni_webp(std::string_view dati);
Img decodifica_webp(std::string_view dati);
Dim dimensioni_gif(std::string_view dati);
Img decodifica_gif(std::string_view dati);
Dim dimensioni_bmp(std::string_view dati);
Img decodifica_bmp(std::string_view dati);

}  // namespace carvesta::immagini::dettaglio
