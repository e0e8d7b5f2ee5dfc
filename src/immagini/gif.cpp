// GIF through giflib: the first frame, placed on the logical screen, which
// is transparent where the frame does not cover it.

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "immagini/decodificatori.hpp"

namespace carvesta::immagini::dettaglio {

namespace {

// A read cursor over bytes it doesn't own, which must outlive it. posizione never passes
// dimensione, so the subtraction in leggi can't wrap.
struct Lettura {
    const unsigned char* dati;
    std::size_t dimensione;
    std::size_t posizione = 0;
};

// giflib's input callback. It copies what is left when less remains than asked: with 10 bytes left
// and 255 wanted it returns 10, then 0, and giflib takes the short count as a read error. A
// negative request is treated as 0 instead of turning into a huge size.
int leggi(GifFileType* gif, GifByteType* destinazione, int quanti) {
    auto* l = static_cast<Lettura*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(quanti, 0)),
                                                l->dimensione - l->posizione);
    std::memcpy(destinazione, l->dati + l->posizione, n);
    l->posizione += n;
    return static_cast<int>(n);
}

// Owns the giflib handle together with the cursor it reads through. giflib keeps the address of
// lettura, so a copy would share the handle, close it twice and still read through the first
// object; hence no copying.
struct Gif {
    Lettura lettura;
    GifFileType* file = nullptr;
    explicit Gif(std::string_view dati) : lettura{byte(dati), dati.size()} {
        int errore = 0;
        // DGifOpen already calls leggi to read the header and screen descriptor, so lettura must
        // be initialised before this. On failure file stays null, which both callers test first.
        file = DGifOpen(&lettura, &leggi, &errore);
    }
    ~Gif() {
        int errore = 0;
        if (file) DGifCloseFile(file, &errore);
    }
    Gif(const Gif&) = delete;
    Gif& operator=(const Gif&) = delete;
};

bool ha_schermo(const GifFileType* gif) { return gif->SWidth > 0 && gif->SHeight > 0; }

// The canvas: the logical screen, or the first frame for a GIF that gives
// no screen (known once its descriptor is read).
Dim tela(const GifFileType* gif) {
    if (ha_schermo(gif)) return dimensioni_ammesse(gif->SWidth, gif->SHeight);
    return dimensioni_ammesse(gif->Image.Width, gif->Image.Height);
}

// Reads records up to the first frame's descriptor; the transparent colour
// index of that frame, -1 when it has none.
bool fino_al_primo_fotogramma(GifFileType* gif, int& trasparente) {
    // -1 can't equal a pixel index, as those run from 0 to 255.
    trasparente = -1;
    for (;;) {
        GifRecordType tipo;
        if (DGifGetRecordType(gif, &tipo) == GIF_ERROR) return false;
        // Once this succeeds, gif->Image describes the frame and the next thing to read is its
        // pixel rows.
        if (tipo == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) != GIF_ERROR;
        if (tipo == TERMINATE_RECORD_TYPE) return false;
        if (tipo != EXTENSION_RECORD_TYPE) continue;
        int codice = 0;
        GifByteType* blocco = nullptr;
        if (DGifGetExtension(gif, &codice, &blocco) == GIF_ERROR) return false;
        // giflib puts the block's length in byte 0 and its data after it: bit 0 of byte 1 says
        // whether a transparent colour is set, byte 4 is its index. If several such blocks precede
        // the frame, the last one decides, even by resetting to -1.
        if (codice == GRAPHICS_EXT_FUNC_CODE && blocco && blocco[0] >= 4)
            trasparente = (blocco[1] & 0x01) ? blocco[4] : -1;
        // The remaining sub-blocks must be consumed, until giflib gives a null block, before the
        // next record type can be read.
        while (blocco)
            if (DGifGetExtensionNext(gif, &blocco) == GIF_ERROR) return false;
    }
}

}  // namespace

Dim dimensioni_gif(std::string_view dati) {
    Gif gif(dati);
    if (!gif.file) return ErroreImmagine::NonValida;
    int trasparente;
    // With a screen size in the header no record is read at all; otherwise the frame's descriptor
    // has to be loaded before tela can use it.
    if (!ha_schermo(gif.file) && !fino_al_primo_fotogramma(gif.file, trasparente)) return ErroreImmagine::NonValida;
    return tela(gif.file);
}

Img decodifica_gif(std::string_view dati) {
    Gif gif(dati);
    if (!gif.file) return ErroreImmagine::NonValida;
    GifFileType* g = gif.file;
    // A screen over the limit is refused before any frame is read.
    if (ha_schermo(g)) {
        if (Dim d = tela(g); !d) return d.errore_completo();
    }
    int trasparente;
    if (!fino_al_primo_fotogramma(g, trasparente)) return ErroreImmagine::NonValida;
    const GifImageDesc& f = g->Image;
    // A frame's own colour table takes precedence over the file's global one.
    const ColorMapObject* tavolozza = f.ColorMap ? f.ColorMap : g->SColorMap;
    if (!tavolozza || f.Width <= 0 || f.Height <= 0) return ErroreImmagine::NonValida;

    Dim d = tela(g);
    if (!d) return d.errore_completo();
    Img esito = nuova_immagine(d.valore());
    if (!esito) return esito;
    ImmagineColore& immagine = esito.valore();
    // One row buffer, reused throughout: each DGifGetLine overwrites it, so disegna must run
    // before the next read.
    std::vector<GifPixelType> riga(static_cast<std::size_t>(f.Width));
    const auto disegna = [&](int y) {
        // Frame rows are shifted by the frame's offset: with Top 5, row 3 lands on canvas row 8.
        // Rows outside the canvas are dropped only after decoding, because the compressed data
        // can't be skipped by row.
        const long yy = long{f.Top} + y;
        if (yy < 0 || yy >= long{immagine.altezza}) return;
        for (int x = 0; x < f.Width; ++x) {
            const long xx = long{f.Left} + x;
            const int indice = riga[static_cast<std::size_t>(x)];
            // Skipped pixels keep the zeros from nuova_immagine and so stay transparent. This
            // covers columns off the canvas, the transparent index and indices beyond the colour
            // table.
            if (xx < 0 || xx >= long{immagine.larghezza} || indice == trasparente || indice >= tavolozza->ColorCount)
                continue;
            const GifColorType& c = tavolozza->Colors[indice];
            std::uint8_t* p = immagine.rgba.data() + (static_cast<std::size_t>(yy) * immagine.larghezza + static_cast<std::size_t>(xx)) * 4;
            p[0] = c.Red;
            p[1] = c.Green;
            p[2] = c.Blue;
            p[3] = 0xFF;
        }
    };
    if (f.Interlace) {
        // Rows 0, 8, 16..., then 4, 12..., then 2, 6..., then 1, 3...
        static constexpr int inizio[] = {0, 4, 2, 1};
        static constexpr int passo[] = {8, 8, 4, 2};
        // The file stores rows in pass order, so y is where each one belongs. For a height of 10
        // they arrive as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
        for (int passata = 0; passata < 4; ++passata)
            for (int y = inizio[passata]; y < f.Height; y += passo[passata]) {
                if (DGifGetLine(g, riga.data(), f.Width) == GIF_ERROR) return ErroreImmagine::NonValida;
                disegna(y);
            }
    } else {
        for (int y = 0; y < f.Height; ++y) {
            // A row that fails to decode rejects the whole picture; rows already drawn are
            // discarded.
            if (DGifGetLine(g, riga.data(), f.Width) == GIF_ERROR) return ErroreImmagine::NonValida;
            disegna(y);
        }
    }
    return esito;
}

}  // namespace carvesta::immagini::dettaglio
