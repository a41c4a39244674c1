/*
 * Creates the objects the game flow runs on and hands the caller a struct of pointers to the ones
 * it needs later. The level controller is built first, then a single manager object that carries
 * the settings, the debug panel and the game manager, which is finally given its references. Data
 * assets that can't be read are logged and do not stop the setup.
 */
#include "game/GameScene.h"

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/Templates.h"
#include "game/DebugPanel.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/MiniGameController.h"
#include "game/RenderSettingsChangerBase.h"
#include "marketing/core/MarketingSDK.h"
#include "utility/DynamicSettings.h"
#include "utility/InputHandler.h"
#include "utility/SaveManager.h"

using namespace pw::engine::core;
using Tandrel::Utility::GenericUtilities::DynamicSettings;
using Tandrel::Utility::GenericUtilities::InputHandler;

GameFlow BuildGameFlow(Scene& scene, const GameSceneRefs& refs) {
    GameFlow flow;

    scene.CreateGameObject("SaveManager")->AddComponent<Tandrel::Utility::GenericUtilities::SaveManager>();
    scene.CreateGameObject("MarketingSDK")->AddComponent<Tandrel::MarketingSDK::Core::MarketingSDK>();
    scene.CreateGameObject("InputHandler")->AddComponent<InputHandler>();

    flow.gameData = std::make_shared<GameData>();
    // A failed load is only logged; the flow goes on with the GameData object created just above.
    if (!pw::engine::json::LoadDataAsset(refs.gameDataAsset, *flow.gameData))
        Log::Error("The game data asset '" + refs.gameDataAsset +
                   "' could not be read; using the built-in values.");

    GameObject* controllerObject = scene.CreateGameObject("MiniGameController");
    // MiniGameController::OnCreate builds its special-level lookup from specialLevelData, so the
    // object stays inactive until that data has been read.
    controllerObject->SetActive(false);
    flow.miniGameController = controllerObject->AddComponent<MiniGameController>();
    // A missing asset is accepted silently; only one that exists but fails to load is logged.
    if (Assets::Exists(refs.specialLevelDataAsset, ".json") &&
        !pw::engine::json::LoadDataAsset(refs.specialLevelDataAsset,
                                         flow.miniGameController->specialLevelData))
        Log::Error("The special-level data '" + refs.specialLevelDataAsset + "' could not be read in full.");
    controllerObject->SetActive(true);

    GameObject* managerObject = scene.CreateGameObject("GameManager");
    flow.dynamicSettings = managerObject->AddComponent<DynamicSettings>();
    flow.debugPanel = managerObject->AddComponent<DebugPanel>();
    flow.gameManager = managerObject->AddComponent<GameManager>();
    flow.gameManager->dynamicSettings = flow.dynamicSettings;
    flow.gameManager->miniGameController = flow.miniGameController;
    // The manager gets the same GameData object that the returned struct holds, so a change made
    // through one is seen through the other.
    flow.gameManager->gameData = flow.gameData;
    flow.gameManager->renderSettingsChanger = refs.renderSettingsChanger;
    return flow;
}
