/*
 * Puts together the scene a run plays in and registers the types of the engine and game modules.
 * AssembleScene works in order of need: the remote values, the game flow, the UI built on that
 * flow, the sounds that use its game manager, then the optional playable ad and autoplayer. The
 * sounds and the playable ad are built on inactive objects, which are switched on once their
 * fields are filled.
 */
#include "app/Autoplayer.h"
#include "app/Game.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UITypes.h"
#include "engine/render/RenderTypes.h"
#include "game/GameScene.h"
#include "game/GameSounds.h"
#include "game/GameTypes.h"
#include "marketing/core/MarketingTypes.h"
#include "marketing/production/FileRemoteConfigPlatform.h"
#include "playable/PlayableController.h"
#include "playable/PlayableTypes.h"
#include "puzzle/PuzzleAutoplayer.h"
#include "puzzle/RenderSettingsChanger.h"
#include "ui/GameUIBuilder.h"
#include "ui/GameUITypes.h"
#include "ui/UIManager.h"
#include "puzzle/PuzzleTypes.h"
#include "recording/RecordingTypes.h"
#include "utility/InputHandlerTypes.h"
#include "utility/UtilityTypes.h"
#include "widgets/WidgetTypes.h"

namespace pw::app {

void AssembleScene(engine::core::Engine& engine, const Options& options) {
    // Without --remote-config the build's own remote values (assets/RemoteConfig.json) stand in
    // for the remote service.
    std::string remote = options.remoteConfig;
    // A path given in the options wins. When neither it nor the shipped file is there, an empty
    // source is passed on.
    if (remote.empty())
        if (auto shipped = engine::core::Assets::Resolve("RemoteConfig", ".json", true)) remote = shipped->string();
    Tandrel::MarketingSDK::Production::RemoteConfig::FileRemoteConfigPlatform::SetSource(remote);
    if (options.playable) PlayableController::UseMarketingSettings();
    engine::core::Scene& scene = engine.scene();
    auto* changer = scene.CreateGameObject("RenderSettingsChanger")->AddComponent<RenderSettingsChanger>();
    GameSceneRefs refs;
    // The changer is created before the flow because BuildGameFlow receives it through refs.
    refs.renderSettingsChanger = changer;
    GameFlow flow = BuildGameFlow(scene, refs);
    UIManager* ui = BuildGameUI(scene, flow);
    if (ui) {
        ui->skipLoadingWait = options.skipLoadingWait;
        // The playable ad has no loading wait either: its first level is there at once.
        ui->startOnGameplay = options.startOnGameplay || options.playable;
    }
    // The audio service is in place before the GameSounds object below is switched on.
    engine.GetOrAddService<engine::audio::AudioService>();
    engine::core::GameObject* sounds = scene.CreateGameObject("GameSounds");
    // Inactive while the component is added and filled, so that activation finds gameManager and
    // playMusic already set.
    sounds->SetActive(false);
    auto* gameSounds = sounds->AddComponent<GameSounds>();
    gameSounds->gameManager = flow.gameManager;
    gameSounds->playMusic = options.gameMusic;
    sounds->SetActive(true);
    if (options.playable) {
        engine::core::GameObject* host = scene.CreateGameObject("Playable");
        host->SetActive(false);  // settings first, then created
        auto* playable = host->AddComponent<PlayableController>();
        playable->settings = PlayableSettings::Load();
        // The loaded settings are the base, and an option replaces one only when it was given:
        // playableSeconds of 20 sets playSeconds to 20, while 0 keeps the loaded value.
        if (!options.playableLevels.empty()) playable->settings.levelIds = options.playableLevels;
        if (options.playableSeconds > 0) playable->settings.playSeconds = static_cast<float>(options.playableSeconds);
        if (!options.storeUrl.empty()) playable->settings.storeUrl = options.storeUrl;
        playable->uiManager = ui;
        host->SetActive(true);
    }
    if (options.autoplay) {
        engine::core::GameObject* player = scene.CreateGameObject("Autoplayer");
        auto* autoplayer = player->AddComponent<Autoplayer>();
        // These fields are filled after AddComponent returns, so code run inside that call still
        // sees their defaults.
        autoplayer->levelsToPlay = options.levels;
        autoplayer->playable = options.playable;
        player->AddComponent<PuzzleAutoplayer>();
    }
}

// The browser start-up calls this before it creates the Engine. A module that brings new types
// needs its own call here.
void RegisterAllTypes() {
    engine::core::RegisterCoreTypes();
    engine::physics::RegisterPhysicsTypes();
    engine::ui::RegisterUITypes();
    engine::render::RegisterRenderTypes();
    Tandrel::Utility::GenericUtilities::RegisterInputHandlerTypes();
    Tandrel::Utility::GenericUtilities::RegisterUtilityTypes();
    Tandrel::MarketingSDK::Core::RegisterMarketingTypes();
    RegisterGameTypes();
    RegisterPuzzleTypes();
    RegisterGameUITypes();
    Tandrel::UI::Widgets::RegisterWidgetTypes();
    Tandrel::Creative::VideoRecording::RegisterRecordingTypes();
    RegisterPlayableTypes();
}

}  // namespace pw::app
