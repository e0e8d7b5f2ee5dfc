#pragma once
// Decoding a downloaded tile (JPEG or PNG, told by its first bytes) into
// RGBA on the download thread. Only 256 by 256 tiles are taken; the size is
// read from the header before any pixel is decoded.

#include <string_view>

#include "piattaforma/risultato.hpp"
#include "ui/immagine.hpp"

namespace carvesta {

enum class ErroreDecodifica {
    Formato,     // neither JPEG nor PNG
    Dimensioni,  // not 256 by 256
    Dati,        // damaged or cut short
};

Risultato<ImmagineColore, ErroreDecodifica> decodifica_tile(std::string_view dati);

}  // namespace carvesta
