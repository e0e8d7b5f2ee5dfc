// PNG through libpng: palettes, grey and transparency expanded to RGBA,
// 16-bit channels scaled to 8 bits, interlaced images assembled.

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "immagini/decodificatori.hpp"

namespace carvesta::immagini::dettaglio {

namespace {

std::uint32_t u32_be(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

struct Lettura {
    const unsigned char* dati;
    std::size_t dimensione;
    std::size_t posizione = 0;
};

void leggi(png_structp png, png_bytep destinazione, png_size_t quanti) {
    auto* l = static_cast<Lettura*>(png_get_io_ptr(png));
    if (quanti > l->dimensione - l->posizione) png_error(png, "fine dei dati");
    std::memcpy(destinazione, l->dati + l->posizione, quanti);
    l->posizione += quanti;
}

// libpng's own handlers print to stderr; ours say nothing.
[[noreturn]] void errore(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void avviso(png_structp, png_const_charp) {}

struct Png {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Png() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Everything libpng may jump out of lives in the caller's frame: no object
// with a destructor is skipped by the jump.
bool leggi_pixel(Png& p, Lettura& lettura, Img& esito, std::vector<png_bytep>& righe) {
    if (setjmp(png_jmpbuf(p.png))) return false;
    png_set_read_fn(p.png, &lettura, &leggi);
    png_read_info(p.png, p.info);
    const Dimensioni d{png_get_image_width(p.png, p.info), png_get_image_height(p.png, p.info)};
    esito = nuova_immagine(d);
    if (!esito) return true;  // over the limit: refused before any pixel is read

    const int tipo = png_get_color_type(p.png, p.info);
    if (png_get_bit_depth(p.png, p.info) == 16) png_set_scale_16(p.png);
    if (tipo == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(p.png);
    if (tipo == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(p.png, p.info) < 8) png_set_expand_gray_1_2_4_to_8(p.png);
    if (png_get_valid(p.png, p.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(p.png);
    if (tipo == PNG_COLOR_TYPE_GRAY || tipo == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(p.png);
    png_set_add_alpha(p.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(p.png);
    png_read_update_info(p.png, p.info);
    if (png_get_rowbytes(p.png, p.info) != std::size_t{d.larghezza} * 4) {
        esito = ErroreImmagine::NonValida;
        return true;
    }
    ImmagineColore& immagine = esito.valore();
    righe.resize(d.altezza);
    for (std::uint32_t y = 0; y < d.altezza; ++y) righe[y] = immagine.rgba.data() + std::size_t{y} * d.larghezza * 4;
    png_read_image(p.png, righe.data());
    return true;
}

}  // namespace

Dim dimensioni_png(std::string_view dati) {
    // The signature, then IHDR's length and type, then width and height.
    const unsigned char* b = byte(dati);
    if (dati.size() < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) return ErroreImmagine::NonValida;
    return dimensioni_ammesse(u32_be(b + 16), u32_be(b + 20));
}

Img decodifica_png(std::string_view dati) {
    Png p;
    p.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &errore, &avviso);
    if (!p.png) return ErroreImmagine::NonValida;
    p.info = png_create_info_struct(p.png);
    if (!p.info) return ErroreImmagine::NonValida;
    Lettura lettura{byte(dati), dati.size()};
    Img esito = ErroreImmagine::NonValida;
    std::vector<png_bytep> righe;
    if (!leggi_pixel(p, lettura, esito, righe)) return ErroreImmagine::NonValida;
    return esito;
}

}  // namespace carvesta::immagini::dettaglio
