// The level-order text (a remote value): parsed by the level controller against the shipped
// catalogue and special-level data, then asked for the special level at a few positions.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/json/Templates.h"
#include "game/MiniGameController.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
pw::engine::core::Engine* engine = nullptr;
MiniGameController* controller = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pw::fuzz::SetUpGame();
    pw::fuzz::UseShippedAssets();
    engine = new pw::engine::core::Engine();
    auto* go = engine->scene().CreateGameObject("MiniGameController");
    go->SetActive(false);
    controller = go->AddComponent<MiniGameController>();
    pw::engine::json::LoadDataAsset("SpecialLevelData", controller->specialLevelData);
    go->SetActive(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    controller->ParseSpecialLevelList(std::string(pw::fuzz::Text(data, size)));
    SpecialLevelInfo info;
    for (int index : {-1, 0, 1, 7, 1 << 30}) controller->TryGetSpecialLevel(index, info);
    return 0;
}
