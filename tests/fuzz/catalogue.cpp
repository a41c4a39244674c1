// The level catalogue "MiniGamesInfo", read from the assets root and handed to the level controller.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/MiniGameController.h"
#include "game/MiniGamesInfo.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pw::fuzz::SetUpGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Besides writing the file, this makes the scratch folder the assets root, so the Load below
    // reads the input.
    pw::fuzz::WriteScratchFile("MiniGamesInfo.json", data, size);
    auto info = MiniGamesInfo::Load();
    if (!info) return 0;
    pw::engine::core::Engine engine;
    auto* go = engine.scene().CreateGameObject("MiniGameController");
    // Switched off before the controller is added, and left off, so the test drives it through the
    // calls below.
    go->SetActive(false);
    auto* controller = go->AddComponent<MiniGameController>();
    // The catalogue goes in first because the level order is matched against it.
    controller->LoadCatalogue(*info);
    controller->ParseSpecialLevelList("");
    engine.scene().DestroyAll();
    return 0;
}
