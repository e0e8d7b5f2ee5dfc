// OpenGL textures.

#include "app/interfaccia/texture_gl.hpp"

#include <GL/gl.h>

#include <cstdint>

namespace carvesta::interfaccia {

namespace {

// Owns one OpenGL texture name from construction until its destructor deletes it. Copying is
// disabled because two objects holding the same name would delete it twice. The destructor calls
// OpenGL, so the context must still be current when the last owner lets go.
class TextureGl final : public Texture {
public:
    TextureGl(GLuint nome, std::uint32_t larghezza, std::uint32_t altezza)
        : nome_(nome), larghezza_(larghezza), altezza_(altezza) {}
    ~TextureGl() override { glDeleteTextures(1, &nome_); }
    TextureGl(const TextureGl&) = delete;
    TextureGl& operator=(const TextureGl&) = delete;

    std::uintptr_t maniglia() const override { return nome_; }
    std::uint32_t larghezza() const override { return larghezza_; }
    std::uint32_t altezza() const override { return altezza_; }

private:
    GLuint nome_;
    std::uint32_t larghezza_;
    std::uint32_t altezza_;
};

// Neither result is a mipmap filter, which matters because only level 0 is uploaded: with a mipmap
// filter the texture would be incomplete.
GLint filtro(FiltroTexture f) { return f == FiltroTexture::Vicino ? GL_NEAREST : GL_LINEAR; }

}  // namespace

FabbricaTexture fabbrica_texture_gl() {
    return [](const std::string&, const ImmagineColore& immagine,
              const OpzioniTexture& opzioni) -> std::unique_ptr<Texture> {
        GLint massimo = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &massimo);
        // glTexImage2D trusts the pointer it gets, so the buffer must hold exactly four bytes per
        // pixel: 256 × 256 needs 262144. Widening to size_t before multiplying keeps the product
        // out of 32-bit arithmetic.
        if (immagine.larghezza == 0 || immagine.altezza == 0 || massimo <= 0 ||
            immagine.larghezza > static_cast<std::uint32_t>(massimo) ||
            immagine.altezza > static_cast<std::uint32_t>(massimo) ||
            immagine.rgba.size() != std::size_t{immagine.larghezza} * immagine.altezza * 4)
            return nullptr;
        GLuint nome = 0;
        glGenTextures(1, &nome);
        if (nome == 0) return nullptr;
        GLint prima = 0;
        // The binding found here is put back after the upload, on success and on failure alike, so
        // the caller's bound texture is not disturbed.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &prima);
        glBindTexture(GL_TEXTURE_2D, nome);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtro(opzioni.riduzione));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtro(opzioni.ingrandimento));
        const GLint bordo = opzioni.bordo == BordoTexture::Ripeti ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, bordo);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, bordo);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(immagine.larghezza),
                     static_cast<GLsizei>(immagine.altezza), 0, GL_RGBA, GL_UNSIGNED_BYTE, immagine.rgba.data());
        const bool riuscita = glGetError() == GL_NO_ERROR;
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prima));
        // No TextureGl owns the name yet, so it has to be deleted by hand here.
        if (!riuscita) {
            glDeleteTextures(1, &nome);
            return nullptr;
        }
        return std::make_unique<TextureGl>(nome, immagine.larghezza, immagine.altezza);
    };
}

}  // namespace carvesta::interfaccia
