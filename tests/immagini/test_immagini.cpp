// Picture decoding: format recognition, every decoder's pixels, the size
// limit checked before pixels are allocated, the EXIF orientation in each
// container and applied pixel by pixel, and the resampler.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "comune/immagini_di_prova.hpp"
#include "immagini/immagini.hpp"

// Every allocation through operator new records its size, so that a test can
// show that a huge image was refused before its pixels were allocated.
namespace {
// Holds the largest single request, not a sum. It is atomic because any thread may allocate, and
// its constant initialisation makes it ready for allocations that happen before main.
std::atomic<std::size_t> allocazione_massima{0};
}

// Replaces the global operator for the whole test executable. The standard array form ends up here
// too, so vectors, strings and new[] are all recorded, but not memory taken directly from malloc.
void* operator new(std::size_t n) {
    std::size_t prima = allocazione_massima.load();
    // A failed exchange reloads `prima` with the current maximum, so the condition is tested again
    // and the body stays empty. With 100 stored and n = 500, another thread may store 800 first:
    // `prima` becomes 800 and the loop ends without lowering it.
    while (n > prima && !allocazione_massima.compare_exchange_weak(prima, n)) {
    }
    // malloc(0) may return null, which would look like exhausted memory here, so a request for
    // zero bytes asks for one.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the operator above comes from malloc, so both the plain and the sized delete must
// give it back with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace carvesta::immagini {
namespace {

using prova::da_righe;
using prova::pixel_di;
using prova::Rgba;

// Channels are only 0 or 255 and no two colours are equal, so a swapped channel or a misplaced
// pixel cannot pass unnoticed. F alone is half transparent, to show whether a format keeps alpha.
constexpr Rgba A{255, 0, 0, 255}, B{0, 255, 0, 255}, C{0, 0, 255, 255};
constexpr Rgba D{255, 255, 0, 255}, E{0, 255, 255, 255}, F{255, 0, 255, 128};

// 3 × 2, no two pixels alike: any turn or mirror shows.
ImmagineColore asimmetrica() { return da_righe({{A, B, C}, {D, E, F}}); }

// Nested rows let one EXPECT_EQ compare height, width and every pixel: a 2 × 3 result differs from
// a 3 × 2 one even with the same pixels in sequence.
std::vector<std::vector<Rgba>> righe_di(const ImmagineColore& im) {
    std::vector<std::vector<Rgba>> righe(im.altezza);
    for (std::uint32_t y = 0; y < im.altezza; ++y)
        for (std::uint32_t x = 0; x < im.larghezza; ++x) righe[y].push_back(pixel_di(im, x, y));
    return righe;
}

// Decoded and turned upright, as a viewer shows it.
Risultato<ImmagineColore, ErroreImmagine> diritta(std::string_view dati, std::string_view nome_file) {
    // The reader returns the pixels as stored with the orientation beside them; nothing is turned
    // until `orienta` runs. A read error is passed on unchanged, so tests can check its exact
    // value.
    auto letta = leggi_immagine(dati, nome_file);
    if (!letta) return letta.errore_completo();
    return orienta(letta.valore().pixel, letta.valore().orientamento);
}

// Formats are compared as words so that a failed expectation prints "png" or "nessuno" rather than
// a raw enum value.
std::string nome(const std::optional<Formato>& f) {
    if (!f) return "nessuno";
    switch (*f) {
        case Formato::Png: return "png";
        case Formato::Jpeg: return "jpeg";
        case Formato::Webp: return "webp";
        case Formato::Gif: return "gif";
        case Formato::Bmp: return "bmp";
        case Formato::Tiff: return "tiff";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a format is added and not named here.
    return "?";
}

// ---------------------------------------------------------------------------
// Which decoder.

TEST(Formato, LaFirmaPrimaDellEstensione) {
    // Whole encoded files are used for these two; the other cases need only the first bytes, since
    // nothing is decoded in this test.
    const std::string png = prova::png_rgba(asimmetrica());
    const std::string jpeg = prova::jpeg(asimmetrica());
    struct Caso {
        const char* caso;
        std::string dati;
        std::string nome_file;
        std::optional<Formato> atteso;
    };
    // Signatures containing zero bytes are built with an explicit length, because a plain literal
    // would end at the first zero. RIFF alone does not make a WebP: with "WAVE" at byte 8 the file
    // name decides. The name also decides for empty or unknown content, whatever its letter case,
    // and only the text after the last dot counts.
    const std::vector<Caso> casi = {
        {"png_in_un_jpg", png, "foto.jpg", Formato::Png},
        {"jpeg_in_un_png", jpeg, "foto.png", Formato::Jpeg},
        {"gif", "GIF89a....", "x.bmp", Formato::Gif},
        {"gif87", "GIF87a....", "x", Formato::Gif},
        {"webp", std::string("RIFF\0\0\0\0WEBPVP8L", 16), "x.png", Formato::Webp},
        {"riff_non_webp_segue_il_nome", std::string("RIFF\0\0\0\0WAVEfmt ", 16), "x.png", Formato::Png},
        {"bmp", "BM\x10\0\0\0", "x.gif", Formato::Bmp},
        {"tiff_intel", std::string("II*\0\x08\0\0\0", 8), "foto.jpg", Formato::Tiff},
        {"tiff_motorola", std::string("MM\0*\0\0\0\x08", 8), "foto.png", Formato::Tiff},
        {"sconosciuto_segue_il_nome", "ciao", "FOTO.JPEG", Formato::Jpeg},
        {"nome_con_maiuscole", "ciao", "a.WebP", Formato::Webp},
        {"nome_tif", "ciao", "scansione.tif", Formato::Tiff},
        {"vuoto_con_nome", "", "foto.jpg", Formato::Jpeg},
        {"vuoto_senza_estensione", "", "foto", std::nullopt},
        {"estensione_ignota", "ciao", "foto.txt", std::nullopt},
        {"solo_l_ultima_estensione", "ciao", "foto.png.bak", std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(nome(riconosci_formato(c.dati, c.nome_file)), nome(c.atteso));
    }
}

TEST(Formato, DecodificaSecondoLaFirma) {
    const ImmagineColore im = asimmetrica();
    struct Caso {
        const char* caso;
        std::string dati;
        std::string nome_file;
        std::optional<ErroreImmagine> errore;  // none: decodes to `im`'s size
    };
    // The error tells how far reading got. A TIFF is recognised but has no decoder; an empty
    // "foto.jpg" gets the JPEG decoder from its name, which then finds no image; an empty "foto"
    // gets no format at all. The PNG cut at 40 bytes still has its signature and IHDR, 33 bytes
    // together, but not its pixel data.
    const std::vector<Caso> casi = {
        {"png_in_foto_jpg", prova::png_rgba(im), "foto.jpg", std::nullopt},
        {"jpeg_in_foto_png", prova::jpeg(im), "foto.png", std::nullopt},
        {"tiff_senza_decodificatore", std::string("II*\0\x08\0\0\0\0\0", 10), "foto.jpg",
         ErroreImmagine::SenzaDecodificatore},
        {"file_vuoto_jpg", "", "foto.jpg", ErroreImmagine::NonValida},
        {"file_vuoto_senza_nome", "", "foto", ErroreImmagine::FormatoSconosciuto},
        {"testo_in_un_png", "non sono un'immagine", "foto.png", ErroreImmagine::NonValida},
        {"png_troncato", prova::png_rgba(im).substr(0, 40), "foto.png", ErroreImmagine::NonValida},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        auto r = diritta(c.dati, c.nome_file);
        if (c.errore) {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.errore_completo(), *c.errore);
        } else {
            // Only the size is checked here because the JPEG case does not give back exact
            // colours.
            ASSERT_TRUE(r);
            EXPECT_EQ(r.valore().larghezza, 3u);
            EXPECT_EQ(r.valore().altezza, 2u);
        }
    }
    // The PNG in "foto.jpg" gives its exact pixels, not a JPEG's approximation.
    EXPECT_EQ(righe_di(diritta(prova::png_rgba(im), "foto.jpg").valore()), righe_di(im));
}

// ---------------------------------------------------------------------------
// Pixels of every decoder, as 8-bit RGBA.

std::string riga(std::initializer_list<int> byte) {
    // Taking ints lets callers write 255 or 0xFF without a narrowing error; the cast keeps the bit
    // pattern even where char is signed.
    std::string r;
    for (int b : byte) r.push_back(static_cast<char>(b));
    return r;
}

TEST(Decodifica, PixelDiOgniFormato) {
    const ImmagineColore im = asimmetrica();
    ImmagineColore opaca = im;
    // Byte 3 of each four is alpha. GIF and BMP cases are expected to come out opaque, so F's 128
    // has to become 255 in the reference image.
    for (std::size_t i = 3; i < opaca.rgba.size(); i += 4) opaca.rgba[i] = 255;
    using prova::chunk_png;
    using prova::OpzioniPng;

    prova::FotogrammaGif fotogramma{3, 2, 0, 0, 3, 2, {A, B, C, D, E, F}, {0, 1, 2, 3, 4, 5}};
    // A 2 × 1 frame at (1, 1) of a 3 × 2 screen, its index 1 transparent.
    prova::FotogrammaGif spostato{3, 2, 1, 1, 2, 1, {A, B}, {0, 1}, 1};
    // An interlaced GIF stores these rows in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9. Ten rows make
    // every pass occur and the first pass hold two rows; the decoder must return them from top to
    // bottom.
    prova::FotogrammaGif interlacciato{1, 10, 0, 0, 1, 10, {A, B, C, D, E, F}, {0, 1, 2, 3, 4, 5, 0, 1, 2, 3}, -1, true};

    // Expected both where the frame does not cover the screen and where it uses its transparent
    // index. For `spostato` that leaves A at (1, 1) as the only visible pixel.
    const Rgba nulla{0, 0, 0, 0};
    // F as a GIF palette gives it back: the palette holds no alpha, so the 128 is lost.
    const Rgba opF{255, 0, 255, 255};
    struct Caso {
        const char* caso;
        std::string dati;
        Formato formato;
        std::vector<std::vector<Rgba>> attese;
    };
    // In the one-bit case 0b10100000 is read from the top bit: 1, 0, 1 give 255, 0, 255 and the
    // other five bits are padding. The tRNS chunk covers two of three palette entries, so the
    // third stays opaque. In 16 bits, 0x0080 / 257 is 0.498 and gives 0, while 0x0081 / 257 is
    // 0.502 and gives 1; keeping just the high byte would give 0 for both.
    const std::vector<Caso> casi = {
        {"png_rgba", prova::png_rgba(im), Formato::Png, righe_di(im)},
        {"png_rgb_diventa_opaco",
         prova::png_grezzo(2, 1, {riga({255, 0, 0, 0, 0, 255})}, OpzioniPng{8, 2, {}, {}}), Formato::Png,
         {{A, C}}},
        {"png_grigio", prova::png_grezzo(2, 1, {riga({0, 200})}, OpzioniPng{8, 0, {}, {}}), Formato::Png,
         {{Rgba{0, 0, 0, 255}, Rgba{200, 200, 200, 255}}}},
        {"png_grigio_un_bit", prova::png_grezzo(3, 1, {riga({0b10100000})}, OpzioniPng{1, 0, {}, {}}),
         Formato::Png, {{Rgba{255, 255, 255, 255}, Rgba{0, 0, 0, 255}, Rgba{255, 255, 255, 255}}}},
        {"png_grigio_con_alfa", prova::png_grezzo(1, 1, {riga({90, 30})}, OpzioniPng{8, 4, {}, {}}), Formato::Png,
         {{Rgba{90, 90, 90, 30}}}},
        {"png_tavolozza_con_trasparenza",
         prova::png_grezzo(3, 1, {riga({0, 1, 2})},
                           OpzioniPng{8, 3, chunk_png("PLTE", riga({255, 0, 0, 0, 255, 0, 0, 0, 255})) +
                                                chunk_png("tRNS", riga({255, 0})),
                                      {}}),
         Formato::Png, {{A, Rgba{0, 255, 0, 0}, C}}},
        // 16-bit channels scaled to 8 bits, rounded.
        {"png_16_bit",
         prova::png_grezzo(2, 1, {riga({0xFF, 0xFF, 0x80, 0x80, 0x12, 0x34, 0x00, 0x80, 0x7F, 0x7F, 0x00, 0x81,
                                        0x00, 0x00, 0xFF, 0xFF})},
                           OpzioniPng{16, 6, {}, {}}),
         Formato::Png, {{Rgba{255, 128, 18, 0}, Rgba{127, 1, 0, 255}}}},
        {"webp_senza_perdita", prova::webp(im), Formato::Webp, righe_di(im)},
        {"gif", prova::gif(fotogramma), Formato::Gif, righe_di(opaca)},
        {"gif_fotogramma_spostato_e_trasparente", prova::gif(spostato), Formato::Gif,
         {{nulla, nulla, nulla}, {nulla, A, nulla}}},
        {"gif_interlacciata", prova::gif(interlacciato), Formato::Gif,
         {{A}, {B}, {C}, {D}, {E}, {opF}, {A}, {B}, {C}, {D}}},
        {"bmp_24_bit", prova::bmp(opaca, false), Formato::Bmp, righe_di(opaca)},
        {"bmp_32_bit_dall_alto", prova::bmp(opaca, true), Formato::Bmp, righe_di(opaca)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        auto r = decodifica(c.dati, c.formato);
        ASSERT_TRUE(r);
        EXPECT_EQ(righe_di(r.valore()), c.attese);
        // The size asked for separately must agree with what the decoder produces, for every
        // format in the table, including the GIF whose frame is smaller than its screen.
        auto d = dimensioni_immagine(c.dati, c.formato);
        ASSERT_TRUE(d);
        EXPECT_EQ(d.valore(), (Dimensioni{r.valore().larghezza, r.valore().altezza}));
    }
}

TEST(Decodifica, JpegVicinoAiColoriCodificati) {
    // Blocks of one colour survive lossy coding within a few levels.
    const std::vector<Rgba> colori = {A, B, C, Rgba{128, 128, 128, 255}};
    ImmagineColore im = prova::tinta_unita(64, 16, A);
    // Each colour fills 16 columns, the width of a coding unit at 4:2:0, so no unit mixes two
    // colours: x = 15 is still red and x = 16 is green.
    for (std::uint32_t x = 0; x < 64; ++x)
        for (std::uint32_t y = 0; y < 16; ++y) prova::imposta(im, x, y, colori[x / 16]);
    for (const int sottocampionamento : {TJSAMP_444, TJSAMP_420, TJSAMP_GRAY}) {
        SCOPED_TRACE(sottocampionamento);
        auto r = decodifica(prova::jpeg(im, 95, sottocampionamento), Formato::Jpeg);
        ASSERT_TRUE(r);
        ASSERT_EQ(r.valore().larghezza, 64u);
        ASSERT_EQ(r.valore().altezza, 16u);
        for (std::uint32_t i = 0; i < 4; ++i) {
            const Rgba atteso = colori[i];
            // Luma with weights in thousandths; adding 500 rounds to nearest. Pure red gives
            // (76245 + 500) / 1000 = 76, green 150 and blue 29.
            const int grigio = (299 * atteso.r + 587 * atteso.g + 114 * atteso.b + 500) / 1000;
            // Samples the middle of each block, x = 8, 24, 40 and 56, away from the edges where
            // reduced chroma from the neighbouring colour can bleed in.
            const Rgba letto = pixel_di(r.valore(), i * 16 + 8, 8);
            const auto vicino = [](int a, int b) { return std::abs(a - b) <= 6; };
            if (sottocampionamento == TJSAMP_GRAY) {
                // A grey JPEG must still arrive as RGBA, with the same level in all three colour
                // channels and not only in red.
                EXPECT_TRUE(vicino(letto.r, grigio) && letto.r == letto.g && letto.g == letto.b) << i;
            } else {
                EXPECT_TRUE(vicino(letto.r, atteso.r) && vicino(letto.g, atteso.g) && vicino(letto.b, atteso.b)) << i;
            }
            // JPEG has no alpha, so the decoder has to fill in full opacity.
            EXPECT_EQ(letto.a, 255);
        }
    }
}

// ---------------------------------------------------------------------------
// Sizes over the limit.

TEST(Limite, LarghezzaPerAltezzaPerQuattro) {
    struct Caso {
        Dimensioni d;
        bool entro;
    };
    // The limit itself is allowed: 16384 × 8192 × 4 is 536,870,912 bytes, and one more row of
    // 65,536 bytes is refused. A zero side is refused as well. In 32-bit arithmetic 0xFFFFFFFF
    // squared would wrap to 1 and seem tiny.
    const std::vector<Caso> casi = {
        {{1, 1}, true},
        {{0, 10}, false},
        {{10, 0}, false},
        {{16384, 8192}, true},  // exactly 512 MiB
        {{16384, 8193}, false},
        {{8192, 16385}, false},
        {{100000, 100000}, false},
        {{0xFFFFFFFF, 0xFFFFFFFF}, false},  // the product must not wrap
        {{0xFFFFFFFF, 1}, false},
        {{134217728, 1}, true},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(entro_il_limite(c.d), c.entro) << c.d.larghezza << " x " << c.d.altezza;
}

// Puts a big-endian 16- or 32-bit value at `pos`.
void scrivi_be(std::string& s, std::size_t pos, std::uint32_t v, int byte) {
    // Overwrites in place, most significant byte first, so `pos + byte` must not exceed the
    // string's size. 65000 is 0xFDE8: with two bytes, 0xFD goes to `pos` and 0xE8 after it.
    for (int i = 0; i < byte; ++i) s[pos + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * (byte - 1 - i)));
}

TEST(Limite, IntestazioneEnormeRifiutataPrimaDiAllocare) {
    // Real small files are encoded from this and then only their size fields are changed, so the
    // rest of each header stays acceptable and the size is the reason for refusal.
    const ImmagineColore piccola = prova::tinta_unita(4, 4, A);

    // PNG: IHDR says 100,000 × 100,000 (40 GB of RGBA), followed by one row.
    const std::string png =
        prova::png_grezzo(100000, 100000, {std::string(400000, 'x')}, prova::OpzioniPng{8, 6, {}, {}});
    // BMP: the same in its info header.
    std::string bmp = prova::bmp(piccola, false);
    // Bytes 18 and 22 are where the width and height start, both little-endian: 100000 is
    // 0x000186A0, written as A0 86 01 00.
    for (std::size_t pos : {18u, 22u})
        for (int i = 0; i < 4; ++i) bmp[pos + static_cast<std::size_t>(i)] = static_cast<char>(100000 >> (8 * i));
    // JPEG: its frame header holds at most 65,535 a side (17 GB).
    std::string jpeg = prova::jpeg(piccola);
    // Finds the baseline frame header. After the two marker bytes come two of length and one of
    // precision, so the height is at +5 and the width at +7.
    const std::size_t sof = jpeg.find("\xFF\xC0");
    // Without a match, npos + 5 would wrap round to a small index and overwrite unrelated bytes.
    ASSERT_NE(sof, std::string::npos);
    scrivi_be(jpeg, sof + 5, 65000, 2);
    scrivi_be(jpeg, sof + 7, 65000, 2);
    // GIF: a 65,535 × 65,535 screen around a 1 × 1 frame.
    const std::string gif = prova::gif({65535, 65535, 0, 0, 1, 1, {A}, {0}});
    // WebP lossless: 16,384 × 16,384 (1 GiB), the most its header holds.
    std::string webp = prova::webp(piccola);
    // The offsets below hold only when the lossless chunk comes directly after the 12-byte RIFF
    // header: name at 12, length at 16, signature byte at 20, packed size from 21.
    ASSERT_EQ(webp.substr(12, 4), "VP8L");
    // Width and height are stored minus one in 14 bits each, width lowest, so 16383 stands for
    // 16384.
    const std::uint32_t bit = 16383u | (16383u << 14);
    // The 28 size bits end in the middle of byte 24. Its upper four bits hold the alpha flag and
    // version, so they are taken from the existing byte; clearing or setting them would change
    // more than the size.
    for (int i = 0; i < 4; ++i) webp[21 + static_cast<std::size_t>(i)] = static_cast<char>(
        (bit >> (8 * i)) | (i == 3 ? static_cast<unsigned char>(webp[24]) & 0xF0 : 0));

    struct Caso {
        const char* caso;
        std::string dati;
        Formato formato;
    };
    const std::vector<Caso> casi = {{"png", png, Formato::Png},   {"bmp", bmp, Formato::Bmp},
                                    {"jpeg", jpeg, Formato::Jpeg}, {"gif", gif, Formato::Gif},
                                    {"webp", webp, Formato::Webp}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        auto d = dimensioni_immagine(c.dati, c.formato);
        ASSERT_FALSE(d);
        EXPECT_EQ(d.errore_completo(), ErroreImmagine::TroppoGrande);
        // Reset right before the call, because building the cases has already allocated strings of
        // 400,000 bytes and more.
        allocazione_massima = 0;
        auto r = decodifica(c.dati, c.formato);
        // Read before any assertion, so that allocations made by the test framework cannot enter
        // the figure.
        const std::size_t massima = allocazione_massima.load();
        ASSERT_FALSE(r);
        EXPECT_EQ(r.errore_completo(), ErroreImmagine::TroppoGrande);
        // One mebibyte leaves room for the decoder's own working memory, yet is far below the
        // smallest picture claimed here, the WebP's 1 GiB.
        EXPECT_LT(massima, std::size_t{1} << 20);
    }
}

// ---------------------------------------------------------------------------
// EXIF orientation.

TEST(Orientamento, LettoDaOgniContenitore) {
    const ImmagineColore im = asimmetrica();
    using prova::exif_orientamento;
    using prova::exif_tiff;
    using prova::PREFISSO_EXIF;
    using prova::VoceTiff;
    const std::string jpeg = prova::jpeg(im);
    // Places extra chunks before or after the pixel data, since a PNG may carry its EXIF in either
    // place and the reader must not stop at the pixels.
    const auto png_con = [&](const std::string& prima, const std::string& dopo) {
        return prova::png_rgba(im, prova::OpzioniPng{8, 6, prima, dopo});
    };
    // An eXIf chunk holds the TIFF data bare, whereas a JPEG's APP1 puts a prefix in front of it.
    // For WebP both forms are tried below.
    const auto exif_png = [](const std::string& tiff) { return prova::chunk_png("eXIf", tiff); };
    struct Caso {
        const char* caso;
        std::string dati;
        Formato formato;
        std::optional<int> atteso;
    };
    // Only tag 0x0112 as one SHORT (type 3, count 1) with a value from 1 to 8 counts. Anything
    // else gives nullopt, neither an error nor a default of 1. In the truncated case 16 bytes
    // cannot hold the 8-byte header, the 2-byte count and a 12-byte entry; in the last JPEG case
    // the segment length 0xFFFF points past the end of the data.
    const std::vector<Caso> casi = {
        {"jpeg_intel", prova::jpeg_con_exif(im, 6), Formato::Jpeg, 6},
        {"jpeg_motorola", prova::jpeg_con_exif(im, 8, true), Formato::Jpeg, 8},
        {"jpeg_senza_exif", jpeg, Formato::Jpeg, std::nullopt},
        // An APP1 that holds something else (XMP) comes first.
        {"jpeg_dopo_un_app1_xmp",
         prova::jpeg_con_app1(prova::jpeg_con_app1(jpeg, PREFISSO_EXIF + exif_orientamento(3)), "http://ns.adobe"),
         Formato::Jpeg, 3},
        {"png_prima_dei_dati", png_con(exif_png(exif_orientamento(5)), ""), Formato::Png, 5},
        {"png_dopo_i_dati", png_con("", exif_png(exif_orientamento(7, true))), Formato::Png, 7},
        {"png_senza_exif", png_con("", ""), Formato::Png, std::nullopt},
        {"webp", prova::webp_con_exif(im, exif_orientamento(2)), Formato::Webp, 2},
        {"webp_con_prefisso_exif", prova::webp_con_exif(im, PREFISSO_EXIF + exif_orientamento(4)), Formato::Webp, 4},
        {"webp_senza_exif", prova::webp(im), Formato::Webp, std::nullopt},
        // Unreadable: none, and the image stays as decoded.
        {"valore_zero", png_con(exif_png(exif_orientamento(0)), ""), Formato::Png, std::nullopt},
        {"valore_nove", png_con(exif_png(exif_orientamento(9)), ""), Formato::Png, std::nullopt},
        {"tipo_long", png_con(exif_png(exif_tiff(VoceTiff{0x0112, 4, 1, 6})), ""), Formato::Png, std::nullopt},
        {"nessun_valore", png_con(exif_png(exif_tiff(VoceTiff{0x0112, 3, 0, 6})), ""), Formato::Png, std::nullopt},
        {"altro_tag", png_con(exif_png(exif_tiff(VoceTiff{0x0110, 3, 1, 6})), ""), Formato::Png, std::nullopt},
        {"ifd_troncato", png_con(exif_png(exif_orientamento(6).substr(0, 16)), ""), Formato::Png, std::nullopt},
        {"ordine_dei_byte_ignoto", png_con(exif_png("XX" + exif_orientamento(6).substr(2)), ""), Formato::Png,
         std::nullopt},
        {"ifd_fuori_dai_dati", png_con(exif_png(std::string("II*\0\xFF\xFF\0\0", 8)), ""), Formato::Png,
         std::nullopt},
        {"jpeg_app1_lungo_oltre_la_fine", jpeg.substr(0, 2) + std::string("\xFF\xE1\xFF\xFF", 4) + "Exif",
         Formato::Jpeg, std::nullopt},
        {"gif_non_ne_ha", prova::gif({1, 1, 0, 0, 1, 1, {A}, {0}}), Formato::Gif, std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(orientamento_exif(c.dati, c.formato), c.atteso);
    }
}

TEST(Orientamento, OttoValoriPixelPerPixel) {
    // The stored image A B C / D E F as each orientation shows it.
    const std::vector<std::vector<std::vector<Rgba>>> attese = {
        {{A, B, C}, {D, E, F}},  // 1: as stored
        {{C, B, A}, {F, E, D}},  // 2: mirrored left to right
        {{F, E, D}, {C, B, A}},  // 3: turned 180°
        {{D, E, F}, {A, B, C}},  // 4: mirrored top to bottom
        {{A, D}, {B, E}, {C, F}},  // 5: mirrored on the main diagonal
        {{D, A}, {E, B}, {F, C}},  // 6: turned 90° clockwise
        {{F, C}, {E, B}, {D, A}},  // 7: mirrored on the other diagonal
        {{C, F}, {B, E}, {A, D}},  // 8: turned 90° anticlockwise
    };
    const ImmagineColore im = asimmetrica();
    // EXIF values start at 1, hence `o - 1` as index. Each value is checked on the turn alone and
    // then through a PNG and a WebP file; both keep exact pixels, so the same table serves all
    // three.
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE("orientamento " + std::to_string(o));
        EXPECT_EQ(righe_di(orienta(im, o)), attese[static_cast<std::size_t>(o - 1)]);
        auto png = diritta(prova::png_con_exif(im, o), "x.png");
        ASSERT_TRUE(png);
        EXPECT_EQ(righe_di(png.valore()), attese[static_cast<std::size_t>(o - 1)]);
        auto webp = diritta(prova::webp_con_exif(im, prova::exif_orientamento(o)), "x.webp");
        ASSERT_TRUE(webp);
        EXPECT_EQ(righe_di(webp.valore()), attese[static_cast<std::size_t>(o - 1)]);
    }
    // An unreadable value keeps the image as decoded.
    EXPECT_EQ(righe_di(diritta(prova::png_con_exif(im, 9), "x.png").valore()), attese[0]);
    // The turn itself must also accept a value outside 1 to 8 and return the image as it is.
    EXPECT_EQ(righe_di(orienta(im, 0)), attese[0]);

    // A JPEG's APP1 turns it too: 16 × 8 stands as 8 × 16.
    auto jpeg = diritta(prova::jpeg_con_exif(prova::tinta_unita(16, 8, A), 6), "x.jpg");
    ASSERT_TRUE(jpeg);
    // Only the sides are compared, since a picture of one colour shows the quarter turn in nothing
    // else.
    EXPECT_EQ((Dimensioni{jpeg.valore().larghezza, jpeg.valore().altezza}), (Dimensioni{8, 16}));
}

TEST(Orientamento, ImmagineGrandeAQuartiDiGiro) {
    // Larger than the tiles the turn works in, and not a multiple of them.
    ImmagineColore im = prova::tinta_unita(150, 70, A);
    // Each pixel stores its own position, x in red and y in green. Both sides are below 256, so no
    // two pixels are alike and a misplaced one tells where it came from.
    for (std::uint32_t y = 0; y < 70; ++y)
        for (std::uint32_t x = 0; x < 150; ++x)
            prova::imposta(im, x, y, Rgba{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
    const ImmagineColore girata = orienta(im, 6);
    ASSERT_EQ(girata.larghezza, 70u);
    ASSERT_EQ(girata.altezza, 150u);
    // A clockwise quarter turn makes column u of the result from source row 69 - u: the top left
    // pixel (0, 0) comes from (0, 69), the source's bottom left. ASSERT stops at the first
    // mismatch instead of reporting up to 10,500.
    for (std::uint32_t v = 0; v < 150; ++v)
        for (std::uint32_t u = 0; u < 70; ++u)
            ASSERT_EQ(pixel_di(girata, u, v), pixel_di(im, v, 69 - u)) << u << "," << v;
    // Orientation 8 undoes 6, and 1 must change nothing, so the stored image has to come back
    // exactly.
    EXPECT_EQ(righe_di(orienta(orienta(girata, 8), 1)), righe_di(im));
}

// ---------------------------------------------------------------------------
// Resampling.

ImmagineColore grigi(std::vector<std::vector<int>> valori) {
    // Values must lie in 0 to 255, as the cast would wrap larger ones. All three colour channels
    // get the same value and alpha is full.
    std::vector<std::vector<Rgba>> righe;
    for (const auto& r : valori) {
        righe.emplace_back();
        for (int v : r) righe.back().push_back(Rgba{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
                                                    static_cast<std::uint8_t>(v), 255});
    }
    return da_righe(righe);
}

// Red alone is enough for images built by `grigi`, whose colour channels are equal.
std::vector<std::vector<int>> rossi(const ImmagineColore& im) {
    std::vector<std::vector<int>> r(im.altezza);
    for (std::uint32_t y = 0; y < im.altezza; ++y)
        for (std::uint32_t x = 0; x < im.larghezza; ++x) r[y].push_back(pixel_di(im, x, y).r);
    return r;
}

TEST(Ridimensiona, MediaDeiBlocchiEInterpolazione) {
    struct Caso {
        const char* caso;
        std::vector<std::vector<int>> sorgente;
        Dimensioni nuove;
        std::vector<std::vector<int>> attese;
    };
    // Shrinking averages whole pixels, with no fractional weights at block bounds, and halves
    // round up: in seven to three, (9 + 12) / 2 = 10.5 gives 11. Enlarging interpolates and holds
    // the edge value outside the outer centres. In "misto" the columns average to 10 and 50, then
    // output row 1 has its centre at 1.5 × 2 / 4 - 0.5 = 0.25, giving 10 + 0.25 × 100 = 35.
    const std::vector<Caso> casi = {
        {"stessa_dimensione", {{1, 2}, {3, 4}}, {2, 2}, {{1, 2}, {3, 4}}},
        {"blocchi_due_per_due", {{0, 10, 20, 30}, {40, 50, 60, 70}}, {2, 1}, {{25, 45}}},
        // 5 → 2: bounds 2.5 rounded up give the blocks [0, 3) and [3, 5).
        {"bordi_arrotondati_per_eccesso", {{10, 20, 30, 40, 50}}, {2, 1}, {{20, 45}}},
        {"bordi_per_eccesso_in_verticale", {{10}, {20}, {30}, {40}, {50}}, {1, 2}, {{20}, {45}}},
        // 7 → 3: bounds 2.33 and 4.67 give [0, 3), [3, 5), [5, 7).
        {"sette_in_tre", {{0, 3, 6, 9, 12, 15, 18}}, {3, 1}, {{3, 11, 17}}},
        {"mezzo_arrotondato_in_su", {{0, 1}}, {1, 1}, {{1}}},
        {"tutto_in_un_pixel", {{0, 100}, {200, 255}}, {1, 1}, {{139}}},
        // Enlarging: each output's centre between the source's centres.
        {"ingrandita_due_in_quattro", {{0, 100}}, {4, 1}, {{0, 25, 75, 100}}},
        {"ingrandita_in_verticale", {{0}, {100}}, {1, 4}, {{0}, {25}, {75}, {100}}},
        {"un_pixel_ingrandito", {{77}}, {3, 2}, {{77, 77, 77}, {77, 77, 77}}},
        // Shrunk across, enlarged down.
        {"misto", {{0, 20, 40, 60}, {100, 120, 140, 160}}, {2, 4}, {{10, 50}, {35, 75}, {85, 125}, {110, 150}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        const ImmagineColore r = ridimensiona(grigi(c.sorgente), c.nuove);
        ASSERT_EQ(r.larghezza, c.nuove.larghezza);
        ASSERT_EQ(r.altezza, c.nuove.altezza);
        EXPECT_EQ(rossi(r), c.attese);
    }
}

TEST(Ridimensiona, OrientamentoNellaStessaPassata) {
    // Sizes whose block bounds fall inside pixels, and an enlargement.
    ImmagineColore im = prova::tinta_unita(37, 23, A);
    // A fixed seed gives the same noise on every run, so a failure can be repeated. The unsigned
    // product wraps by definition, and bits from 16 up are used because the low bits of such a
    // generator repeat quickly.
    std::uint32_t seme = 1;
    for (std::uint8_t& b : im.rgba) b = static_cast<std::uint8_t>((seme = seme * 1103515245 + 12345) >> 16);
    for (int o = 1; o <= 8; ++o) {
        // The size asked for is that of the upright result. For orientations 5 to 8 the 37 × 23
        // source stands as 23 × 37, so 50 × 70 enlarges both sides in either position and the
        // block bounds must follow the turned axes.
        for (const Dimensioni nuove : {Dimensioni{5, 4}, Dimensioni{11, 17}, Dimensioni{50, 70}, Dimensioni{1, 1}}) {
            SCOPED_TRACE(std::to_string(o) + ": " + std::to_string(nuove.larghezza) + " x " +
                         std::to_string(nuove.altezza));
            // Turning while resampling must match turning first and resampling afterwards byte for
            // byte, alpha included; a rounding difference of one level fails.
            EXPECT_EQ(ridimensiona(im, nuove, o).rgba, ridimensiona(orienta(im, o), nuove).rgba);
        }
    }
}

TEST(Ridimensiona, CanaliEAlfaMediatiOgnunoPerSe) {
    // Straight alpha: colours are not weighted by it.
    const ImmagineColore im = da_righe({{Rgba{255, 0, 0, 255}, Rgba{0, 0, 255, 0}}});
    // Each channel is (255 + 0) / 2 = 127.5, rounded up to 128. Weighting by alpha would instead
    // leave pure red, because the blue pixel is fully transparent.
    EXPECT_EQ(pixel_di(ridimensiona(im, {1, 1}), 0, 0), (Rgba{128, 0, 128, 128}));
}

}  // namespace
}  // namespace carvesta::immagini
