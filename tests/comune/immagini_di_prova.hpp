/*
 * Builds small RGBA images in memory and encodes them as complete PNG, JPEG, WebP, GIF and BMP
 * files held in strings, so that a decoder's output can be checked against known pixels. The
 * encoders share one layout: four bytes a pixel, rows top to bottom, no padding. One integer
 * writer serves the hand-built headers in either byte order. The EXIF functions use it to make a
 * bare TIFF block, which each container then wraps in its own way. A failure reported by an
 * encoding library becomes a std::runtime_error.
 */
#pragma once
// Pictures for tests, encoded here with the same libraries the program
// decodes with (PNG written by hand over zlib, so that bit depths, palettes
// and chunk order are ours to choose), and the EXIF bytes written by hand.

#include <gif_lib.h>
#include <turbojpeg.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/immagine.hpp"

namespace carvesta::prova {

// ---------------------------------------------------------------------------
// Images.

struct Rgba {
    std::uint8_t r, g, b, a;
    // Alpha counts too: two fully transparent pixels of different colours are unequal.
    bool operator==(const Rgba&) const = default;
};

// The caller keeps x and y inside the image. With a width of 3, pixel (1, 2) starts at byte (2 * 3
// + 1) * 4 = 28; y is widened first so that the product is not cut to 32 bits.
inline Rgba pixel_di(const ImmagineColore& im, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = im.rgba.data() + (std::size_t{y} * im.larghezza + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline void imposta(ImmagineColore& im, std::uint32_t x, std::uint32_t y, Rgba c) {
    std::uint8_t* p = im.rgba.data() + (std::size_t{y} * im.larghezza + x) * 4;
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

// Rows top to bottom, each a list of pixels.
inline ImmagineColore da_righe(const std::vector<std::vector<Rgba>>& righe) {
    // The first row sets the width, and an empty list throws std::out_of_range through at(0).
    ImmagineColore im{static_cast<std::uint32_t>(righe.at(0).size()), static_cast<std::uint32_t>(righe.size()), {}};
    im.rgba.resize(std::size_t{im.larghezza} * im.altezza * 4);
    // A row shorter than the first throws through at(x); the extra pixels of a longer one are
    // ignored.
    for (std::uint32_t y = 0; y < im.altezza; ++y)
        for (std::uint32_t x = 0; x < im.larghezza; ++x) imposta(im, x, y, righe[y].at(x));
    return im;
}

// Every pixel of one colour.
inline ImmagineColore tinta_unita(std::uint32_t l, std::uint32_t a, Rgba c) {
    ImmagineColore im{l, a, std::vector<std::uint8_t>(std::size_t{l} * a * 4)};
    for (std::uint32_t y = 0; y < a; ++y)
        for (std::uint32_t x = 0; x < l; ++x) imposta(im, x, y, c);
    return im;
}

// ---------------------------------------------------------------------------
// EXIF: a TIFF structure whose first IFD holds one entry.

inline void aggiungi_intero(std::string& s, std::uint32_t v, int byte, bool big_endian) {
    // Writes the low `byte` bytes of v, at most 4. With v = 0x0112 and two bytes, big endian
    // shifts by 8 then 0 and gives 01 12; little endian shifts by 0 then 8 and gives 12 01.
    for (int i = 0; i < byte; ++i) {
        const int spostamento = big_endian ? 8 * (byte - 1 - i) : 8 * i;
        s.push_back(static_cast<char>((v >> spostamento) & 0xFF));
    }
}

// The fields are written as they stand, with no check that type, count and value suit the tag, so
// a test can also describe an entry that a reader should not accept.
struct VoceTiff {
    std::uint16_t tag = 0x0112;  // orientation
    std::uint16_t tipo = 3;      // SHORT
    std::uint32_t quanti = 1;
    std::uint32_t valore = 1;
};

// The result is 26 bytes: a header of 8, the entry count in 2, one entry of 12 and the next-IFD
// offset in 4. Offsets count from the "II" or "MM".
inline std::string exif_tiff(VoceTiff voce, bool big_endian = false) {
    std::string t = big_endian ? "MM" : "II";
    aggiungi_intero(t, 42, 2, big_endian);
    aggiungi_intero(t, 8, 4, big_endian);  // the first IFD follows
    aggiungi_intero(t, 1, 2, big_endian);
    aggiungi_intero(t, voce.tag, 2, big_endian);
    aggiungi_intero(t, voce.tipo, 2, big_endian);
    aggiungi_intero(t, voce.quanti, 4, big_endian);
    // A SHORT sits in the first two bytes of the value field.
    if (voce.tipo == 3) {
        // The position matters in big endian: orientation 6 must be 00 06 00 00, since a four-byte
        // 00 00 00 06 would read as the SHORT 0.
        aggiungi_intero(t, voce.valore, 2, big_endian);
        aggiungi_intero(t, 0, 2, big_endian);
    } else {
        aggiungi_intero(t, voce.valore, 4, big_endian);
    }
    aggiungi_intero(t, 0, 4, big_endian);  // no next IFD
    return t;
}

inline std::string exif_orientamento(int orientamento, bool big_endian = false) {
    return exif_tiff(VoceTiff{0x0112, 3, 1, static_cast<std::uint32_t>(orientamento)}, big_endian);
}

// The explicit length keeps the two NULs, which a plain C string conversion would drop.
inline const std::string PREFISSO_EXIF("Exif\0\0", 6);

// ---------------------------------------------------------------------------
// PNG.

inline std::string chunk_png(std::string_view tipo, std::string_view dati) {
    // The length counts `dati` alone, while the CRC covers type and data but not the length. Empty
    // data is valid, as IEND shows. `tipo` must be four characters.
    std::string c;
    aggiungi_intero(c, static_cast<std::uint32_t>(dati.size()), 4, true);
    std::string corpo = std::string(tipo) + std::string(dati);
    c += corpo;
    const auto crc = ::crc32(0, reinterpret_cast<const Bytef*>(corpo.data()), static_cast<uInt>(corpo.size()));
    aggiungi_intero(c, static_cast<std::uint32_t>(crc), 4, true);
    return c;
}

// Depth and colour type are only declared in the header; the rows given to png_grezzo must already
// be packed to match. The two strings hold whole chunks, made with chunk_png, and are inserted
// unchanged.
struct OpzioniPng {
    std::uint8_t profondita = 8;
    std::uint8_t tipo_colore = 6;      // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    std::string prima_dei_dati;        // chunks between IHDR and IDAT (PLTE, tRNS, eXIf...)
    std::string dopo_i_dati;           // chunks between IDAT and IEND
};

// `righe`: the packed rows of the image, without their filter bytes.
inline std::string png_grezzo(std::uint32_t l, std::uint32_t a, const std::vector<std::string>& righe,
                              const OpzioniPng& o) {
    std::string ihdr;
    aggiungi_intero(ihdr, l, 4, true);
    aggiungi_intero(ihdr, a, 4, true);
    ihdr += static_cast<char>(o.profondita);
    ihdr += static_cast<char>(o.tipo_colore);
    ihdr += std::string(3, '\0');  // deflate, adaptive filters, no interlace
    std::string filtrate;
    // Each row is preceded by filter type 0, which means its bytes are stored unfiltered.
    for (const std::string& r : righe) filtrate += '\0' + r;
    uLongf n = compressBound(static_cast<uLong>(filtrate.size()));
    std::string compressi(n, '\0');
    if (compress(reinterpret_cast<Bytef*>(compressi.data()), &n, reinterpret_cast<const Bytef*>(filtrate.data()),
                 static_cast<uLong>(filtrate.size())) != Z_OK)
        throw std::runtime_error("zlib");
    // compress() has replaced the upper bound in n with the real size; without the cut, the spare
    // zero bytes would end up in IDAT.
    compressi.resize(n);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk_png("IHDR", ihdr) + o.prima_dei_dati +
           chunk_png("IDAT", compressi) + o.dopo_i_dati + chunk_png("IEND", "");
}

inline std::string png_rgba(const ImmagineColore& im, const OpzioniPng& o = {}) {
    std::vector<std::string> righe;
    for (std::uint32_t y = 0; y < im.altezza; ++y)
        righe.emplace_back(reinterpret_cast<const char*>(im.rgba.data()) + std::size_t{y} * im.larghezza * 4,
                           std::size_t{im.larghezza} * 4);
    // Only the extra chunks of `o` are kept: the rows are 8-bit RGBA, so depth and colour type are
    // forced to agree with them.
    OpzioniPng rgba = o;
    rgba.profondita = 8;
    rgba.tipo_colore = 6;
    return png_grezzo(im.larghezza, im.altezza, righe, rgba);
}

// The eXIf chunk takes the bare TIFF block, without the "Exif" prefix that JPEG needs.
inline std::string png_con_exif(const ImmagineColore& im, int orientamento) {
    return png_rgba(im, OpzioniPng{8, 6, chunk_png("eXIf", exif_orientamento(orientamento)), {}});
}

// ---------------------------------------------------------------------------
// JPEG.

inline std::string jpeg(const ImmagineColore& im, int qualita = 95, int sottocampionamento = TJSAMP_444) {
    tjhandle h = tjInitCompress();
    unsigned char* uscita = nullptr;
    unsigned long dimensione = 0;
    // A pitch of 0 means rows without padding. The null output pointer lets TurboJPEG allocate the
    // buffer, hence tjFree below. JPEG has no alpha, so that byte is lost.
    const int esito = tjCompress2(h, im.rgba.data(), static_cast<int>(im.larghezza), 0, static_cast<int>(im.altezza),
                                  TJPF_RGBA, &uscita, &dimensione, sottocampionamento, qualita, 0);
    tjDestroy(h);
    if (esito != 0) throw std::runtime_error("jpeg");
    std::string dati(reinterpret_cast<const char*>(uscita), dimensione);
    tjFree(uscita);
    return dati;
}

// An APP1 segment with `tiff` right after the start of the image.
inline std::string jpeg_con_app1(const std::string& dati, const std::string& contenuto) {
    // The segment length includes its own two bytes but not the marker: the 6-byte prefix and 26
    // bytes of TIFF give 32 + 2 = 34. `contenuto` goes in as it is, so the caller supplies any
    // prefix.
    std::string segmento = "\xFF\xE1";
    aggiungi_intero(segmento, static_cast<std::uint32_t>(contenuto.size() + 2), 2, true);
    segmento += contenuto;
    return dati.substr(0, 2) + segmento + dati.substr(2);
}

inline std::string jpeg_con_exif(const ImmagineColore& im, int orientamento, bool big_endian = false) {
    return jpeg_con_app1(jpeg(im), PREFISSO_EXIF + exif_orientamento(orientamento, big_endian));
}

// ---------------------------------------------------------------------------
// WebP (lossless, so that pixels can be compared exactly).

inline std::string webp(const ImmagineColore& im) {
    std::uint8_t* uscita = nullptr;
    const std::size_t n = WebPEncodeLosslessRGBA(im.rgba.data(), static_cast<int>(im.larghezza),
                                                 static_cast<int>(im.altezza), static_cast<int>(im.larghezza * 4),
                                                 &uscita);
    if (n == 0) throw std::runtime_error("webp");
    std::string dati(reinterpret_cast<const char*>(uscita), n);
    WebPFree(uscita);
    return dati;
}

inline std::string webp_con_exif(const ImmagineColore& im, const std::string& exif) {
    const std::string semplice = webp(im);
    WebPData ingresso{reinterpret_cast<const std::uint8_t*>(semplice.data()), semplice.size()};
    // The 1 asks the mux to copy its input; a WebPData by itself only points at the string's
    // bytes.
    WebPMux* mux = WebPMuxCreate(&ingresso, 1);
    WebPData blocco{reinterpret_cast<const std::uint8_t*>(exif.data()), exif.size()};
    WebPData assemblato{};
    if (!mux || WebPMuxSetChunk(mux, "EXIF", &blocco, 1) != WEBP_MUX_OK ||
        WebPMuxAssemble(mux, &assemblato) != WEBP_MUX_OK)
        throw std::runtime_error("webpmux");
    WebPMuxDelete(mux);
    std::string dati(reinterpret_cast<const char*>(assemblato.bytes), assemblato.size);
    WebPDataClear(&assemblato);
    return dati;
}

// ---------------------------------------------------------------------------
// GIF: an indexed frame on a logical screen.

struct FotogrammaGif {
    std::uint16_t schermo_l, schermo_a;
    // The frame may be smaller than the screen and placed anywhere on it. `indici` stays in
    // display order even when interlaced, since gif() does the reordering; a negative
    // `trasparente` means no transparent colour.
    std::uint16_t sinistra, alto, l, a;
    std::vector<Rgba> tavolozza;        // opaque colours (alpha ignored)
    std::vector<std::uint8_t> indici;   // l × a, rows top to bottom
    int trasparente = -1;
    bool interlacciato = false;
};

inline std::string gif(const FotogrammaGif& f) {
    std::string dati;
    // giflib's output callback: UserData is the &dati given to EGifOpen, and returning n reports
    // that all the bytes were taken.
    auto scrivi = [](GifFileType* g, const GifByteType* b, int n) {
        static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(b), static_cast<std::size_t>(n));
        return n;
    };
    int errore = 0;
    GifFileType* g = EGifOpen(&dati, scrivi, &errore);
    if (!g) throw std::runtime_error("gif");
    // A GIF colour table has a power of two of entries, so 5 colours give a table of 8 whose last
    // 3 stay black.
    int colori = 2;
    while (colori < static_cast<int>(f.tavolozza.size())) colori *= 2;
    std::vector<GifColorType> voci(static_cast<std::size_t>(colori), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < f.tavolozza.size(); ++i) voci[i] = {f.tavolozza[i].r, f.tavolozza[i].g, f.tavolozza[i].b};
    ColorMapObject* mappa = GifMakeMapObject(colori, voci.data());
    // Transparency needs GIF89a, and the version must be set before the screen descriptor, which
    // writes it out.
    EGifSetGifVersion(g, true);
    bool ok = EGifPutScreenDesc(g, f.schermo_l, f.schermo_a, 8, 0, mappa) != GIF_ERROR;
    // The control extension applies to the image that follows it, so it goes before the image
    // descriptor.
    if (f.trasparente >= 0) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.DelayTime = 0;
        gcb.TransparentColor = f.trasparente;
        GifByteType blocco[4];
        EGifGCBToExtension(&gcb, blocco);
        ok = ok && EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, blocco) != GIF_ERROR;
    }
    ok = ok && EGifPutImageDesc(g, f.sinistra, f.alto, f.l, f.a, f.interlacciato, nullptr) != GIF_ERROR;
    std::vector<int> ordine;
    if (f.interlacciato) {
        // giflib writes lines in the order they are given, so the four interlace passes are laid
        // out here. For 10 rows: 0 8, then 4, then 2 6, then 1 3 5 7 9.
        for (int y = 0; y < f.a; y += 8) ordine.push_back(y);
        for (int y = 4; y < f.a; y += 8) ordine.push_back(y);
        for (int y = 2; y < f.a; y += 4) ordine.push_back(y);
        for (int y = 1; y < f.a; y += 2) ordine.push_back(y);
    } else {
        for (int y = 0; y < f.a; ++y) ordine.push_back(y);
    }
    for (int y : ordine) {
        std::vector<GifPixelType> riga(f.indici.begin() + y * f.l, f.indici.begin() + (y + 1) * f.l);
        ok = ok && EGifPutLine(g, riga.data(), f.l) != GIF_ERROR;
    }
    // The close comes first in the expression so that it runs even after an earlier failure; it
    // also writes the trailer, so `dati` is complete only after it.
    ok = EGifCloseFile(g, &errore) != GIF_ERROR && ok;
    GifFreeMapObject(mappa);
    if (!ok) throw std::runtime_error("gif");
    return dati;
}

// ---------------------------------------------------------------------------
// BMP: 24-bit rows bottom to top, or 32-bit BGRA top to bottom.

inline std::string bmp(const ImmagineColore& im, bool trentadue_bit) {
    const std::uint32_t byte_pixel = trentadue_bit ? 4 : 3;
    // Rows are padded to a multiple of 4 bytes: 2 pixels of 24 bits take 6 bytes, and (6 + 3) / 4
    // * 4 = 8.
    const std::uint32_t riga = (im.larghezza * byte_pixel + 3) / 4 * 4;
    const std::uint32_t pixel = riga * im.altezza;
    std::string b = "BM";
    // The pixels start at 54, after a file header of 14 bytes and an info header of 40.
    aggiungi_intero(b, 54 + pixel, 4, false);
    aggiungi_intero(b, 0, 4, false);
    aggiungi_intero(b, 54, 4, false);
    aggiungi_intero(b, 40, 4, false);
    aggiungi_intero(b, im.larghezza, 4, false);
    // A negative height tells the reader that the first stored row is the top one.
    const std::int32_t altezza = trentadue_bit ? -static_cast<std::int32_t>(im.altezza)
                                               : static_cast<std::int32_t>(im.altezza);
    aggiungi_intero(b, static_cast<std::uint32_t>(altezza), 4, false);
    aggiungi_intero(b, 1, 2, false);
    aggiungi_intero(b, byte_pixel * 8, 2, false);
    aggiungi_intero(b, 0, 4, false);  // BI_RGB
    aggiungi_intero(b, pixel, 4, false);
    for (int i = 0; i < 4; ++i) aggiungi_intero(b, 0, 4, false);
    for (std::uint32_t r = 0; r < im.altezza; ++r) {
        // In a 24-bit file of 3 rows, stored rows 0, 1, 2 are image rows 2, 1, 0.
        const std::uint32_t y = trentadue_bit ? r : im.altezza - 1 - r;
        std::string dati;
        for (std::uint32_t x = 0; x < im.larghezza; ++x) {
            const Rgba c = pixel_di(im, x, y);
            dati += static_cast<char>(c.b);
            dati += static_cast<char>(c.g);
            dati += static_cast<char>(c.r);
            if (trentadue_bit) dati += static_cast<char>(c.a);
        }
        dati.resize(riga, '\0');
        b += dati;
    }
    return b;
}

}  // namespace carvesta::prova
