// Level templates: a template file under the assets root instantiated into a scene with every game
// type registered, woken up for a frame, then destroyed.
#include "engine/json/Templates.h"
#include "engine/core/Engine.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pw::fuzz::SetUpGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pw::fuzz::WriteScratchFile("MiniGames/Fuzz.json", data, size);
    pw::engine::core::Engine engine;
    pw::engine::json::Templates::Instantiate(engine.scene(), "MiniGames/Fuzz");
    engine.Step(1.0 / 60.0);
    engine.scene().DestroyAll();
    return 0;
}
