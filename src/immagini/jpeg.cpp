// JPEG through TurboJPEG, decoded at full size straight into RGBA.

#include <turbojpeg.h>

#include "immagini/decodificatori.hpp"

namespace carvesta::immagini::dettaglio {

namespace {

struct Decompressore {
    tjhandle h = tjInitDecompress();
    ~Decompressore() {
        if (h) tjDestroy(h);
    }
};

struct Intestazione {
    Dimensioni dimensioni;
    int spazio_colore = 0;
};

Risultato<Intestazione, ErroreImmagine> intestazione(tjhandle h, std::string_view dati) {
    int larghezza = 0, altezza = 0, sottocampionamento = 0, spazio = 0;
    if (tjDecompressHeader3(h, byte(dati), static_cast<unsigned long>(dati.size()), &larghezza, &altezza,
                            &sottocampionamento, &spazio) != 0)
        return ErroreImmagine::NonValida;
    auto d = dimensioni_ammesse(larghezza, altezza);
    if (!d) return d.errore_completo();
    return Intestazione{d.valore(), spazio};
}

}  // namespace

Dim dimensioni_jpeg(std::string_view dati) {
    Decompressore tj;
    if (!tj.h) return ErroreImmagine::NonValida;
    auto i = intestazione(tj.h, dati);
    if (!i) return i.errore_completo();
    return i.valore().dimensioni;
}

Img decodifica_jpeg(std::string_view dati, Rigore rigore) {
    Decompressore tj;
    if (!tj.h) return ErroreImmagine::NonValida;
    auto i = intestazione(tj.h, dati);
    if (!i) return i.errore_completo();
    // The library has no conversion from CMYK to RGB.
    if (i.valore().spazio_colore == TJCS_CMYK || i.valore().spazio_colore == TJCS_YCCK)
        return ErroreImmagine::NonValida;
    Img esito = nuova_immagine(i.valore().dimensioni);
    if (!esito) return esito;
    ImmagineColore& immagine = esito.valore();
    // The scan limit keeps a hostile progressive file from taking forever.
    const int opzioni = rigore == Rigore::Rigoroso ? TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS : 0;
    if (tjDecompress2(tj.h, byte(dati), static_cast<unsigned long>(dati.size()), immagine.rgba.data(),
                      static_cast<int>(immagine.larghezza), 0, static_cast<int>(immagine.altezza), TJPF_RGBA,
                      opzioni) != 0 &&
        (rigore == Rigore::Rigoroso || tjGetErrorCode(tj.h) != TJERR_WARNING))
        return ErroreImmagine::NonValida;
    // Tolerant: a warning (extra bytes before a marker, as some cameras
    // write, or data ending early) still leaves a whole image.
    return esito;
}

}  // namespace carvesta::immagini::dettaglio
