// Tile decoding: JPEG and PNG tiles of 256 by 256 into RGBA; every other
// size, damaged or cut data and anything else is a failed tile.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "immagini_prova.hpp"
#include "map/decodifica_tile.hpp"

namespace carvesta {
namespace {

using prova::codifica_jpeg;
using prova::codifica_png;
using prova::immagine_prova;

// Encodes generated images in memory, hands the bytes to decodifica_tile and checks either the
// pixels or the kind of error. Two helpers rewrite the size in a real file's header, which tests
// huge declared sizes without building huge images. The failing inputs sit in tables whose names
// go into the trace. The function here turns a result into a word for failure messages, and asks
// for the error only once success is ruled out.
std::string descrivi(const Risultato<ImmagineColore, ErroreDecodifica>& r) {
    if (r) return "decoded";
    switch (r.errore_completo()) {
        case ErroreDecodifica::Formato: return "Formato";
        case ErroreDecodifica::Dimensioni: return "Dimensioni";
        case ErroreDecodifica::Dati: return "Dati";
    }
    return "?";
}

// The encoder halves the colour resolution both ways (4:2:0), so even at quality 95 the bytes
// cannot be compared one by one.
TEST(DecodificaTile, JpegInRgba) {
    const ImmagineColore originale = immagine_prova(256, 256);
    const auto r = decodifica_tile(codifica_jpeg(originale, 95));
    // Must stop the test on failure, because the value is read right after it.
    ASSERT_TRUE(r) << descrivi(r);
    const ImmagineColore& img = r.valore();
    EXPECT_EQ(img.larghezza, 256u);
    EXPECT_EQ(img.altezza, 256u);
    ASSERT_EQ(img.rgba.size(), 256u * 256u * 4u);
    // Lossy, but close on average; opaque everywhere.
    long long differenza = 0;
    // The fourth byte of a pixel is alpha and must be exactly 255; it is kept out of the sum,
    // which would otherwise look better than the colours are.
    for (std::size_t i = 0; i < img.rgba.size(); ++i) {
        if (i % 4 == 3) ASSERT_EQ(img.rgba[i], 255) << i;
        else differenza += std::abs(int(img.rgba[i]) - int(originale.rgba[i]));
    }
    // The mean is over 196,608 colour samples, so the total difference must stay below 1,179,648.
    EXPECT_LT(static_cast<double>(differenza) / (256.0 * 256.0 * 3.0), 6.0);
}

// Alpha runs through all its values here. Pixel (0, 0) has red 250 and alpha 0, so a decoder that
// multiplied colours by alpha would return 0 and fail.
TEST(DecodificaTile, PngInRgbaSenzaPerdite) {
    const ImmagineColore originale = immagine_prova(256, 256, true);
    const auto r = decodifica_tile(codifica_png(originale));
    ASSERT_TRUE(r) << descrivi(r);
    EXPECT_EQ(r.valore().larghezza, 256u);
    EXPECT_EQ(r.valore().altezza, 256u);
    EXPECT_EQ(r.valore().rgba, originale.rgba);
}

TEST(DecodificaTile, PngGrigioDiventaRgba) {
    std::vector<std::uint8_t> grigio(256 * 256);
    // 251 does not divide the row length of 256, so neighbouring rows differ: row 1 starts at 5,
    // not 0. A row shifted or repeated would show.
    for (std::size_t i = 0; i < grigio.size(); ++i) grigio[i] = static_cast<std::uint8_t>(i % 251);
    const auto r = decodifica_tile(codifica_png(256, 256, grigio.data(), PNG_FORMAT_GRAY));
    ASSERT_TRUE(r) << descrivi(r);
    const auto& rgba = r.valore().rgba;
    for (std::size_t i = 0; i < grigio.size(); ++i) {
        ASSERT_EQ(rgba[i * 4], grigio[i]);
        ASSERT_EQ(rgba[i * 4 + 1], grigio[i]);
        ASSERT_EQ(rgba[i * 4 + 2], grigio[i]);
        ASSERT_EQ(rgba[i * 4 + 3], 255);
    }
}

// The JPEG's frame header with another size written into it.
std::string jpeg_dichiarato(std::uint16_t larghezza, std::uint16_t altezza) {
    std::string dati = codifica_jpeg(immagine_prova(256, 256));
    // Finds the baseline frame marker; without it there is no size to rewrite, hence the throw.
    const auto sof = dati.find("\xFF\xC0");
    if (sof == std::string::npos) throw std::runtime_error("no SOF0");
    // After the marker come two bytes of length and one of precision, then the height before the
    // width, high byte first: 60000 is written as EA 60.
    dati[sof + 5] = static_cast<char>(altezza >> 8);
    dati[sof + 6] = static_cast<char>(altezza & 0xFF);
    dati[sof + 7] = static_cast<char>(larghezza >> 8);
    dati[sof + 8] = static_cast<char>(larghezza & 0xFF);
    return dati;
}

// Bitwise CRC-32 as PNG uses it. The loop variable is unsigned because a negative char would
// spread its sign over the upper 24 bits. Subtracting the low bit from zero gives a mask of all
// ones or all zeros, which applies the polynomial without a branch.
std::uint32_t crc32(const std::string& dati) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : dati) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The PNG's IHDR with another size, its checksum made to match.
std::string png_dichiarato(std::uint32_t larghezza, std::uint32_t altezza) {
    std::string dati = codifica_png(immagine_prova(256, 256));
    // PNG numbers are big-endian: 1,000,000 goes in as 00 0F 42 40.
    auto scrivi32 = [&](std::size_t pos, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) dati[pos + i] = static_cast<char>(v >> (24 - 8 * i));
    };
    // Signature (8), length (4), "IHDR" (4), width and height.
    scrivi32(16, larghezza);
    scrivi32(20, altezza);
    // The checksum covers the chunk's type and its 13 data bytes, 17 from offset 12, and is stored
    // right after them at 29. It has to be computed after both sizes are in place.
    scrivi32(29, crc32(dati.substr(12, 17)));
    return dati;
}

TEST(DecodificaTile, LeAltreDimensioniNo) {
    struct Caso {
        std::string nome;
        std::string dati;
    };
    // The two forged files still carry the pixel data of a 256 by 256 image, yet the expected
    // error is Dimensioni and not Dati: the declared size decides.
    const std::vector<Caso> casi = {
        {"JPEG 255 by 256", codifica_jpeg(immagine_prova(255, 256))},
        {"JPEG 512 by 512", codifica_jpeg(immagine_prova(512, 512))},
        {"JPEG 1 by 1", codifica_jpeg(immagine_prova(1, 1))},
        {"JPEG declaring 60000 by 60000", jpeg_dichiarato(60000, 60000)},
        {"PNG 256 by 128", codifica_png(immagine_prova(256, 128))},
        {"PNG 512 by 512", codifica_png(immagine_prova(512, 512))},
        {"PNG declaring 1000000 by 1000000", png_dichiarato(1'000'000, 1'000'000)},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto r = decodifica_tile(c.dati);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.errore_completo(), ErroreDecodifica::Dimensioni) << descrivi(r);
    }
}

TEST(DecodificaTile, DatiGuastiOTroncati) {
    const std::string jpeg = codifica_jpeg(immagine_prova(256, 256));
    const std::string png = codifica_png(immagine_prova(256, 256));
    std::string png_guasto = png;
    png_guasto[png.size() / 2] ^= 0x55;  // inside the image data: its checksum no longer holds
    struct Caso {
        std::string nome;
        std::string dati;
        ErroreDecodifica atteso;
    };
    // Formato is for data with neither signature; once a JPEG or PNG signature is there, whatever
    // is wrong after it is Dati. Dropping the last two bytes of a JPEG removes only its end
    // marker, and that already counts. The 20 bytes cut from the PNG are the 12 of the closing
    // chunk, a 4-byte checksum and the last 4 bytes of image data.
    const std::vector<Caso> casi = {
        {"empty", "", ErroreDecodifica::Formato},
        {"text", "<html>Not found</html>", ErroreDecodifica::Formato},
        {"GIF", "GIF89a\x01\x00\x01\x00", ErroreDecodifica::Formato},
        {"JPEG signature alone", "\xFF\xD8\xFF", ErroreDecodifica::Dati},
        {"JPEG signature and garbage", std::string("\xFF\xD8\xFF") + std::string(500, 'g'), ErroreDecodifica::Dati},
        {"JPEG cut after its header", jpeg.substr(0, 700), ErroreDecodifica::Dati},
        {"JPEG cut in half", jpeg.substr(0, jpeg.size() / 2), ErroreDecodifica::Dati},
        {"JPEG without its end", jpeg.substr(0, jpeg.size() - 2), ErroreDecodifica::Dati},
        {"PNG signature alone", png.substr(0, 8), ErroreDecodifica::Dati},
        {"PNG signature and garbage", png.substr(0, 8) + std::string(500, 'g'), ErroreDecodifica::Dati},
        {"PNG cut in half", png.substr(0, png.size() / 2), ErroreDecodifica::Dati},
        {"PNG cut inside its last data", png.substr(0, png.size() - 20), ErroreDecodifica::Dati},
        {"PNG with a damaged byte", png_guasto, ErroreDecodifica::Dati},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto r = decodifica_tile(c.dati);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.errore_completo(), c.atteso) << descrivi(r);
    }
}

}  // namespace
}  // namespace carvesta
