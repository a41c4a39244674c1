// The GL API the renderer uses: OpenGL ES 3.0, kept to what WebGL2 also offers.
#pragma once
#include <GLES3/gl3.h>

#include <string>

namespace pw::engine::render {

// Drains glGetError; returns the error names seen ("" when none).
std::string DrainGlErrors();

}  // namespace pw::engine::render
