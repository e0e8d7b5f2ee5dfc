#pragma once
// Decoding pictures into 8-bit RGBA: format recognition, size checks made on
// the header before anything is decoded, the EXIF orientation, and the block
// average sampler that shrinks or enlarges an image. No GUI: the preview
// loaders and the map's tile layers use it on their own threads.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "piattaforma/risultato.hpp"
#include "ui/immagine.hpp"

namespace carvesta::immagini {

enum class Formato { Png, Jpeg, Webp, Gif, Bmp, Tiff };

// The format the first bytes show; none when they show none of ours.
std::optional<Formato> formato_da_firma(std::string_view inizio);
// The format a file name's extension names, letter case ignored.
std::optional<Formato> formato_da_estensione(std::string_view nome_file);
// The signature wins over the name's extension.
std::optional<Formato> riconosci_formato(std::string_view dati, std::string_view nome_file);

enum class ErroreImmagine {
    FormatoSconosciuto,   // neither the bytes nor the name tell the format
    SenzaDecodificatore,  // recognised, but not one we decode (TIFF)
    TroppoGrande,         // the header's size is over the limit
    NonValida,            // the decoder refused the data
};

struct Dimensioni {
    std::uint32_t larghezza = 0;
    std::uint32_t altezza = 0;
    bool operator==(const Dimensioni&) const = default;
};

// The most decoded RGBA bytes an image may take, and the most bytes read
// from one file: a hostile or broken file must not exhaust memory.
inline constexpr std::uint64_t LIMITE_BYTE_DECODIFICATI = 512ull * 1024 * 1024;
inline constexpr std::size_t LIMITE_BYTE_FILE = 200'000'000;

// Not empty, and width × height × 4 within LIMITE_BYTE_DECODIFICATI.
bool entro_il_limite(Dimensioni dimensioni);

// The size the header gives, without decoding the pixels.
Risultato<Dimensioni, ErroreImmagine> dimensioni_immagine(std::string_view dati, Formato formato);

// How a decoder takes a file that is damaged but still gives pixels.
enum class Rigore {
    Tollerante,  // photos: a warning (stray bytes, data ending early) keeps what was decoded
    Rigoroso,    // map tiles: any warning fails, and a progressive JPEG's scans are limited
};

// The pixels as stored (no orientation applied). The size is checked
// against the limit before the pixels are allocated. GIF gives its first
// frame on the logical screen; grey, palettes and 16-bit channels become
// 8-bit RGBA; a missing alpha is opaque.
Risultato<ImmagineColore, ErroreImmagine> decodifica(std::string_view dati, Formato formato,
                                                     Rigore rigore = Rigore::Tollerante);

// The EXIF orientation (1 to 8) stored in a JPEG APP1 segment, a PNG eXIf
// chunk or a WebP EXIF chunk; none when there is none or it cannot be read.
std::optional<int> orientamento_exif(std::string_view dati, Formato formato);

// A picture as stored, with the EXIF orientation that turns it upright (1
// when there is none).
struct ImmagineLetta {
    ImmagineColore pixel;
    int orientamento = 1;
};

// Recognises the format (signature, else the name's extension), decodes the
// pixels and reads the orientation.
Risultato<ImmagineLetta, ErroreImmagine> leggi_immagine(std::string_view dati, std::string_view nome_file);

// The size of the image once upright: orientations 5 to 8 swap the sides.
Dimensioni dimensioni_orientate(Dimensioni dimensioni, int orientamento);

// Turns and mirrors the image as the EXIF orientation asks; a value outside
// 1 to 8 leaves it as it is.
ImmagineColore orienta(const ImmagineColore& immagine, int orientamento);

// The image turned upright as `orientamento` asks, then resampled to
// `nuove` (each side at least 1): where an output pixel covers one source
// pixel or more in a direction it is the plain average of the block it
// covers (block bounds rounded up, channels and straight alpha each on its
// own); where it covers less, it is interpolated linearly between the two
// nearest source pixels in that direction. Shrinking reads the stored
// pixels once, without an upright copy.
ImmagineColore ridimensiona(const ImmagineColore& sorgente, Dimensioni nuove, int orientamento = 1);

}  // namespace carvesta::immagini
