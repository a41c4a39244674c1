// Runs the game with the parsed options: sets up assets, trace, store and the engine, assembles the
// scene and drives the frame loop (headless at a fixed step, or in a window).
#pragma once
#include "app/Options.h"

namespace pw::engine::core {
class Engine;
}

namespace pw::app {

int RunGame(const Options& options);

// Builds the game's scene into the engine (one of each manager, every panel wired).
void AssembleScene(engine::core::Engine& engine, const Options& options);
// Registers every type that templates and data assets name.
void RegisterAllTypes();
// The default assets folder: next to the executable, else the source tree's.
std::string DefaultAssetsDir();

}  // namespace pw::app
