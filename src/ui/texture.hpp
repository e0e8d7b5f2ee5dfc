#pragma once
// Textures of the GUI toolkit as the preview cache sees them: made by a
// factory the window supplies, released when the object is destroyed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/immagine.hpp"

namespace carvesta {

enum class FiltroTexture { Lineare, Vicino };
enum class BordoTexture { Blocca, Ripeti };

struct OpzioniTexture {
    FiltroTexture ingrandimento = FiltroTexture::Lineare;
    FiltroTexture riduzione = FiltroTexture::Lineare;
    BordoTexture bordo = BordoTexture::Blocca;
    bool mipmap = false;

    bool operator==(const OpzioniTexture&) const = default;
};

class Texture {
public:
    virtual ~Texture() = default;  // releases the texture in the toolkit
    // What the toolkit draws with (e.g. an OpenGL texture name).
    virtual std::uintptr_t maniglia() const = 0;
    virtual std::uint32_t larghezza() const = 0;
    virtual std::uint32_t altezza() const = 0;
};

// Called on the GUI thread only. May give none when the toolkit refuses.
using FabbricaTexture = std::function<std::unique_ptr<Texture>(
    const std::string& nome, const ImmagineColore& immagine, const OpzioniTexture& opzioni)>;

}  // namespace carvesta
