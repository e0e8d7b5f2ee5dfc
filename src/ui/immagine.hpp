#pragma once
// A decoded colour image: 8-bit RGBA, rows top to bottom, alpha not premultiplied.

#include <cstdint>
#include <vector>

namespace carvesta {

struct ImmagineColore {
    std::uint32_t larghezza = 0;
    std::uint32_t altezza = 0;
    std::vector<std::uint8_t> rgba;  // larghezza * altezza * 4 bytes
};

}  // namespace carvesta
