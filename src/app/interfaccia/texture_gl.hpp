#pragma once
// Textures on the window's OpenGL context, for the preview cache and the tile
// layers. Made and released on the GUI thread only.

#include "ui/texture.hpp"

namespace carvesta::interfaccia {

// Uploads RGBA images; none when OpenGL refuses (an image it cannot hold).
FabbricaTexture fabbrica_texture_gl();

}  // namespace carvesta::interfaccia
