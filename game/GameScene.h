// Creates the game-flow objects of the scene in start-up order: the save manager (it loads every save
// class as it is created), the marketing facade, the input handler, then the game manager with its
// references (frame-rate test, level controller, game data, render-settings changer) and the debug
// panel. The UI manager and its panels are created by the caller afterwards; the UI manager ends the
// loading screen by calling GameManager::InitializeAfterLoading.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

class DebugPanel;
class GameData;
class GameManager;
class MiniGameController;
class RenderSettingsChangerBase;
namespace Tandrel::Utility::GenericUtilities {
class DynamicSettings;
}

struct GameSceneRefs {
    // The scene's per-level look switcher; none: levels keep the scene's look.
    pw::engine::core::Ref<RenderSettingsChangerBase> renderSettingsChanger;
    // Data assets read by name; a missing game data asset falls back to the built-in defaults.
    std::string gameDataAsset = "GameData";
    std::string specialLevelDataAsset = "SpecialLevelData";
};

struct GameFlow {
    GameManager* gameManager = nullptr;
    MiniGameController* miniGameController = nullptr;
    Tandrel::Utility::GenericUtilities::DynamicSettings* dynamicSettings = nullptr;
    DebugPanel* debugPanel = nullptr;
    std::shared_ptr<GameData> gameData;
};

GameFlow BuildGameFlow(pw::engine::core::Scene& scene, const GameSceneRefs& refs);
