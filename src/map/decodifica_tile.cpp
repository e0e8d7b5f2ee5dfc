// Tile decoding: only JPEG and PNG, only 256 × 256, any damage a failure
// (a half-grey tile would stay on the map), through the image library.

#include "map/decodifica_tile.hpp"

#include "immagini/immagini.hpp"
#include "map/geo.hpp"

namespace carvesta {

Risultato<ImmagineColore, ErroreDecodifica> decodifica_tile(std::string_view dati) {
    const std::optional<immagini::Formato> formato = immagini::formato_da_firma(dati);
    if (formato != immagini::Formato::Jpeg && formato != immagini::Formato::Png) return ErroreDecodifica::Formato;
    const auto dimensioni = immagini::dimensioni_immagine(dati, *formato);
    if (!dimensioni) {
        return dimensioni.errore_completo() == immagini::ErroreImmagine::TroppoGrande ? ErroreDecodifica::Dimensioni
                                                                                      : ErroreDecodifica::Dati;
    }
    if (dimensioni.valore().larghezza != LATO_TILE || dimensioni.valore().altezza != LATO_TILE)
        return ErroreDecodifica::Dimensioni;
    auto immagine = immagini::decodifica(dati, *formato, immagini::Rigore::Rigoroso);
    if (!immagine) return ErroreDecodifica::Dati;
    return std::move(immagine).valore();
}

}  // namespace carvesta
