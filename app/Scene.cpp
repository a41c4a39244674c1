#include "app/Game.h"
#include "engine/core/Engine.h"

namespace pw::app {

void AssembleScene(engine::core::Engine& engine, const Options& options) {
    (void)engine;
    (void)options;
}

void RegisterAllTypes() {}

}  // namespace pw::app
