/*
 * Enters the enums, data classes and components of the game flow in the type registry under fixed
 * text names. Two classes also go to the managers that work with them: the remote configs to
 * RemoteConfigManager and the saved progress to SaveManager. It has to run before BuildGameFlow,
 * which creates the save manager.
 */
#include "game/GameTypes.h"

#include "engine/core/Types.h"
#include "game/BaseMiniGameUI.h"
#include "game/CustomRenderSettings.h"
#include "game/DebugPanel.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/GameSounds.h"
#include "game/GameplayController.h"
#include "game/GeneralSaveData.h"
#include "game/MiniGameController.h"
#include "game/RemoteConfigs.h"
#include "game/SpecialLevelData.h"
#include "game/TestMiniGame.h"
#include "marketing/core/RemoteConfig/RemoteConfigManager.h"
#include "utility/DynamicSettings.h"
#include "utility/SaveManager.h"

using pw::engine::core::TypeRegistry;

void RegisterGameTypes() {
    TypeRegistry::Register<GameState>("GameState");
    TypeRegistry::Register<MiniGameType>("MiniGameType");
    TypeRegistry::Register<RewardedBalloonType>("RewardedBalloonType");
    TypeRegistry::Register<HapticKind>("HapticKind");
    TypeRegistry::Register<GameData>("GameData");
    TypeRegistry::Register<RemoteConfigs>("RemoteConfigs");
    Tandrel::MarketingSDK::Core::RemoteConfig::RemoteConfigManager::RegisterConfigClass<RemoteConfigs>();
    // The save manager loads the save classes as it is created, so this must come before that. The
    // name is also the storage key; under a changed name, progress already saved would not be
    // found.
    Tandrel::Utility::GenericUtilities::SaveManager::RegisterSaveClass<GeneralSaveData>("GeneralSaveData");
    TypeRegistry::Register<SpecialLevelData>("SpecialLevelData");
    // The registered name is independent of the C++ one: this class gets a prefix here, and
    // renaming the class would leave the text as it is.
    TypeRegistry::Register<CustomRenderSettings>("RenderSettingsChanger.CustomRenderSettings");
    TypeRegistry::Register<BaseMiniGame>("BaseMiniGame");
    TypeRegistry::Register<BaseMiniGameUI>("BaseMiniGameUI");
    TypeRegistry::Register<MiniGameController>("MiniGameController");
    TypeRegistry::Register<GameManager>("GameManager");
    TypeRegistry::Register<GameSounds>("GameSounds");
    TypeRegistry::Register<GameplayController>("GameplayController");
    TypeRegistry::Register<DebugPanel>("DebugPanel");
    // Namespaces are written with dots in the registered name, not with the C++ double colon.
    TypeRegistry::Register<MiniGame::TestMiniGame::TestMiniGame>("MiniGame.TestMiniGame.TestMiniGame");
    TypeRegistry::Register<MiniGame::TestMiniGame::Box>("MiniGame.TestMiniGame.Box");
    TypeRegistry::Register<Tandrel::Utility::GenericUtilities::TestResult>(
        "Tandrel.Utility.GenericUtilities.TestResult");
    TypeRegistry::Register<Tandrel::Utility::GenericUtilities::DynamicSettings>(
        "Tandrel.Utility.GenericUtilities.DynamicSettings");
}
