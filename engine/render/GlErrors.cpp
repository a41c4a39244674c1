/*
 * Empties the GL error queue into one comma-separated string of names, or an empty string when
 * nothing is recorded.
 */
#include "engine/render/Gl.h"

namespace pw::engine::render {

std::string DrainGlErrors() {
    std::string out;
    // One glGetError call reports one error, so several may be needed; the cap ends the loop even
    // if GL keeps reporting errors.
    for (int guard = 0; guard < 16; ++guard) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        const char* name = "GL_ERROR";
        switch (e) {
            case GL_INVALID_ENUM:
                name = "GL_INVALID_ENUM";
                break;
            case GL_INVALID_VALUE:
                name = "GL_INVALID_VALUE";
                break;
            case GL_INVALID_OPERATION:
                name = "GL_INVALID_OPERATION";
                break;
            case GL_INVALID_FRAMEBUFFER_OPERATION:
                name = "GL_INVALID_FRAMEBUFFER_OPERATION";
                break;
            case GL_OUT_OF_MEMORY:
                name = "GL_OUT_OF_MEMORY";
                break;
            default:
                break;
        }
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

}  // namespace pw::engine::render
