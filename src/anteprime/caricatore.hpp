#pragma once
// The program's preview loader: finds a job's picture (the file itself, or
// the preview picture in its folder), decodes it, turns it upright and
// scales it to fit the preview box. Runs on a loader thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "immagini/immagini.hpp"
#include "ui/immagine.hpp"

namespace carvesta {

inline constexpr std::uint32_t LATO_ANTEPRIMA = 360;

// The preview's size: the image scaled to fit LATO_ANTEPRIMA × LATO_ANTEPRIMA
// keeping its aspect ratio (a smaller image is enlarged), each side rounded
// and at least 1.
immagini::Dimensioni dimensioni_anteprima(immagini::Dimensioni originali);

// The image turned upright as the EXIF orientation asks and resampled to
// its preview size.
ImmagineColore riduci_ad_anteprima(const ImmagineColore& immagine, int orientamento = 1);

// A folder entry that names a preview picture: the name without its last
// extension is "anteprima" (ASCII letter case ignored) and the extension,
// lower-cased, is jpeg, webp, jpg, png, bmp or gif.
bool nome_immagine_anteprima(std::string_view nome);

// The first entry in the folder's listing order that is a regular file
// (following links) named as above; none when there is none or the folder
// cannot be listed. The rest of the listing is not read.
std::optional<std::string> trova_immagine_anteprima(const std::string& cartella);

// The preview of a path (a picture, or a folder holding one); none when
// anything fails. A FIFO, a device or a socket is never waited on.
std::optional<ImmagineColore> carica_immagine_anteprima(const std::string& percorso);

}  // namespace carvesta
