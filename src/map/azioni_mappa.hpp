#pragma once
// What a click on the map asks of the program: the map's part of the action
// queue (app/nucleo/azione.hpp holds the whole of it). The jobs layer returns
// these; the map panel puts them in the frame's queue.

#include <cstdint>
#include <variant>

namespace carvesta {

namespace azione {
struct ApriCartella {
    std::uint64_t id = 0;
    bool operator==(const ApriCartella&) const = default;
};
struct SpostaPin {
    double lon = 0.0;
    double lat = 0.0;
    std::uint64_t id = 0;
    bool operator==(const SpostaPin&) const = default;
};
struct NuovoLavoroQui {
    double lon = 0.0;
    double lat = 0.0;
    bool operator==(const NuovoLavoroQui&) const = default;
};
struct ZoomAvanti {
    bool operator==(const ZoomAvanti&) const = default;
};
struct ZoomIndietro {
    bool operator==(const ZoomIndietro&) const = default;
};
struct VistaIntera {
    bool operator==(const VistaIntera&) const = default;
};
}  // namespace azione

using AzioneMappa = std::variant<azione::ApriCartella, azione::SpostaPin, azione::NuovoLavoroQui,
                                 azione::ZoomAvanti, azione::ZoomIndietro, azione::VistaIntera>;

}  // namespace carvesta
