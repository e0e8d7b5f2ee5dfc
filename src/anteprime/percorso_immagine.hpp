#pragma once
// Which path shows a job's preview: its own image, else its folder.

#include <optional>
#include <string>
#include <string_view>

#include "model/archivio.hpp"

namespace carvesta {

namespace percorsi_windows {
std::optional<std::string> percorso_immagine(std::string_view archivio_base, const Lavoro& lavoro);
}
namespace percorsi_posix {
std::optional<std::string> percorso_immagine(std::string_view archivio_base, const Lavoro& lavoro);
}

// The rules of the platform we run on; none when the job has neither folder
// nor image.
std::optional<std::string> percorso_immagine(std::string_view archivio_base, const Lavoro& lavoro);

}  // namespace carvesta
