// GLSL ES 3.00 sources of the renderer's programs (valid WebGL2 shaders too).
#pragma once
#include <string>

namespace pw::engine::render::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
// `source` (kLitVertex or kLitFragment) as a fixed variant: the fog mode (0 off, 1 linear, 2 exp,
// 3 exp2), shadow receiving, unlit and texturing compiled in rather than read from uniforms.
std::string LitVariant(const char* source, int fogMode, bool shadows, bool unlit, bool textured);
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
constexpr int kSkyGridCells = 8 * 32;  // kSkyVertex's grid
extern const char* const kSkySunVertex;
extern const char* const kSkySunFragment;
extern const char* const kSpriteVertex;  // particles and trails (world space, coloured)
extern const char* const kSpriteFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kUiPremultipliedFragment;  // for textures with premultiplied alpha

}  // namespace pw::engine::render::shaders
