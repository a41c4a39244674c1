// The shipped level with the most pieces, set up as the game shows it once the object has blown
// apart (its own sky, sun and fog, its camera, the renderer's default multisampling): what the render
// and memory benchmarks draw. Needs a current GL context.
#pragma once
#include <string>

#include "puzzle/LevelSandbox.h"

namespace pw::engine::render {
class Renderer;
}

namespace bench {

// Every type the game's levels use, registered once, and the assets root.
void RegisterAllTypes();
// The template name of the shipped level with the most pieces ("" when the catalogue does not load).
std::string LargestLevel();
// Builds `name` in `box` with its render settings and `shadows`, starts a renderer that draws every
// frame, blows the object apart and steps until the pieces rest. Null with the reason in `error`.
pw::engine::render::Renderer* SetUpLevel(LevelSandbox& box, const std::string& name, bool shadows,
                                         std::string& error);
// The number of pieces of the level built in `box`.
size_t PieceCount(const LevelSandbox& box);

}  // namespace bench
