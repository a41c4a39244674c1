/*
 * Runs the ad from creation to end card. OnCreate writes the chosen levels and the ad's switches
 * into RemoteConfigs and builds the tutorial hand, OnStart drops unknown levels and subscribes to
 * game state changes, and Update counts play time once loading is over. Finished levels and the
 * play clock both lead to ShowEndCard, and whichever gets there first wins. From then on a set
 * _endCard stops the clock, the tutorial and the automatic move to the next level. The lifecycle
 * methods act only for the controller held in _instance.
 */
#include "playable/PlayableController.h"

#include <climits>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/json/Templates.h"
#include "game/GameManager.h"
#include "game/MiniGameController.h"
#include "game/RemoteConfigs.h"
#include "marketing/core/MarketingSDK.h"
#include "playable/StorePage.h"
#include "puzzle/ExplodedPuzzleMiniGame.h"
#include "ui/UIManager.h"

using namespace pw::engine;
using core::Log;
using core::Trace;
using core::TraceFields;

void PlayableController::UseMarketingSettings() {
    using Tandrel::MarketingSDK::Core::MarketingSDK;
    Tandrel::MarketingSDK::Core::Settings loaded;
    if (!core::Assets::Exists(PlayableSettings::MarketingSettingsAsset, ".json") ||
        !json::LoadDataAsset(PlayableSettings::MarketingSettingsAsset, loaded)) {
        Log::Error(std::string("Could not read the playable's marketing settings '") +
                   PlayableSettings::MarketingSettingsAsset +
                   "'; the marketing layer uses its usual settings.");
        return;
    }
    // Reached only after a complete load, so a failed read never hands partly filled settings to
    // the marketing layer.
    MarketingSDK::UseSettings(std::move(loaded));
}

void PlayableController::OnCreate() {
    // A second controller leaves before it touches RemoteConfigs or the script command. OnStart,
    // Update and OnDestroy compare _instance with this for the same reason: destroying the
    // duplicate must not clear the first one's pointer or its "viewable" handler.
    if (_instance && _instance != this) {
        Log::Error("There is already a playable controller in the scene; destroying the second one.");
        gameObject().scene().Destroy(this);
        return;
    }
    _instance = this;
    // This has to come before LevelOrder is overwritten below, since DefaultLevels can fall back
    // on that very value. An empty list left as it is would also let the first finished level
    // satisfy the level count in OnGameStateChanged.
    if (settings.levelIds.empty()) settings.levelIds = PlayableSettings::DefaultLevels();
    RemoteConfigs::LevelOrder = settings.LevelOrderText();
    RemoteConfigs::RewardedBalloonType = 0;
    RemoteConfigs::IsShowAutomaticInterstitialAtSuccess = false;
    RemoteConfigs::IsShowInterstitialBeforeOffer = false;
    RemoteConfigs::IsShowInterstitialAfterRewardedBalloon = false;
    RemoteConfigs::IsGameplayInterruptPanelActive = false;
    RemoteConfigs::RateUsAfterLevel = INT_MAX;

    core::GameObject* hand = gameObject().scene().CreateGameObject("PlayableTutorial", &transform());
    _tutorial = hand->AddComponent<PlayableTutorial>();
    _tutorial->Build(settings.tutorialHand);
    // Both callbacks below hold this reference and test it before use, since they are stored in
    // other objects that can call them at a later time.
    core::Ref<PlayableController> self(this);
    _tutorial->IsWanted = [self] { return self && self->IsTutorialWanted(); };

    input::ScriptPlayer::SetCommandHandler("viewable", [self](const std::vector<std::string>& args) {
        // Any first argument other than "on" counts as not viewable; a command without arguments
        // changes nothing.
        if (self && !args.empty()) self->SetViewable(args[0] == "on");
    });
}

void PlayableController::OnStart() {
    if (_instance != this) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Log::Error("Playable: no game manager; the playable cannot follow the game.");
        return;
    }
    // Levels the game does not have are removed, and the level order text is rewritten to match.
    // With {2, 999, 3} and no level 999, the list becomes {2, 3} and the order "2,3". The list's
    // size is also the number of wins that brings up the end card, so an unplayable id left in it
    // would ask for a win that cannot come.
    if (MiniGameController* mgc = gm->miniGameController.get()) {
        std::vector<int> known;
        for (int id : settings.levelIds) {
            if (mgc->HasMiniGameId(id))
                known.push_back(id);
            else
                Log::Error("Playable: there is no level " + std::to_string(id) + "; it is left out.");
        }
        if (known.empty()) known = PlayableSettings::DefaultLevels();
        if (known != settings.levelIds) {
            settings.levelIds = known;
            RemoteConfigs::LevelOrder = settings.LevelOrderText();
        }
    }
    gm->OnGameStateChanged.Subscribe(*this, [this](GameState, GameState newState, GameManager::FadeAction) {
        OnGameStateChanged(newState);
    });
}

void PlayableController::OnDestroy() {
    if (_instance != this) return;
    _instance = nullptr;
    input::ScriptPlayer::SetCommandHandler("viewable", nullptr);
    // Time scale and mute are global and outlast this component. If it goes while the ad is out of
    // view, they would stay at zero and muted, so the saved scale and the sound are put back here.
    if (!_viewable) {
        core::Time::SetTimeScale(_timeScaleWhileViewable);
        audio::AudioDevice::SetMuted(false);
    }
}

void PlayableController::Update() {
    if (_instance != this) return;
    if (!_started) {
        // Play time counts from the end of loading (which the UI manager cuts short for the ad).
        GameManager* gm = GameManager::Instance();
        if (!gm || !gm->IsLoadingFinished()) return;
        _started = true;
        Trace::Record("playable", TraceFields{{"event", "started"},
                                              {"levels", settings.LevelOrderText()},
                                              {"seconds", settings.playSeconds}});
    }
    if (_endCard) return;
    // This is scaled game time, so it adds nothing while SetViewable holds the time scale at 0;
    // time spent out of view does not use up playSeconds.
    _playedSeconds += core::Time::deltaTime();
    if (_playedSeconds >= settings.playSeconds) ShowEndCard("time");
}

// The tutorial asks this on each of its updates, so the hand follows the state without being told
// of changes. The count of finished levels limits it to the first level, and the solved check
// takes the hand away as soon as the puzzle is done, even if the game state is still Gameplay.
bool PlayableController::IsTutorialWanted() const {
    GameManager* gm = GameManager::Instance();
    auto* level = MiniGame::TestMiniGame::ExplodedPuzzleMiniGame::instance.get();
    return _started && !_endCard && _levelsFinished == 0 && gm &&
           gm->CurrentGameState() == GameState::Gameplay && level && !level->IsPuzzleSolved();
}

void PlayableController::HideGameUI() {
    UIManager* ui = uiManager.get();
    if (!ui) return;
    ui->HideAllPanels(false);
    if (auto* hud = ui->currencyHudWidget.get()) hud->gameObject().SetActive(false);
    if (auto* general = ui->generalPanel.get()) general->gameObject().SetActive(false);
}

void PlayableController::OnGameStateChanged(GameState newState) {
    if (_endCard) {
        HideGameUI();  // a level that ends under the card shows no screen of its own
        return;
    }
    // Only successes count; other state changes pass without effect. With two levels, the first
    // success makes the count 1 and schedules the next level, and the second makes it 2 and shows
    // the card at once, with no routine started.
    if (newState != GameState::FinishSuccess) return;
    ++_levelsFinished;
    if (_levelsFinished >= static_cast<int>(settings.levelIds.size())) {
        ShowEndCard("levels");
        return;
    }
    StartRoutine(NextLevelAfter(settings.nextLevelDelay));
}

core::Routine PlayableController::NextLevelAfter(float seconds) {
    co_await core::WaitSeconds(seconds);
    GameManager* gm = GameManager::Instance();
    UIManager* ui = uiManager.get();
    // Everything is checked again because the game runs on during the wait: the time limit may
    // have brought up the card, or the player may have pressed the button already and left
    // FinishSuccess. Pressing it then would act on a screen that is no longer current.
    if (_endCard || !gm || gm->CurrentGameState() != GameState::FinishSuccess || !ui) co_return;
    // As the player would: the level-complete screen's done button moves on (once per showing).
    if (FinishSuccessPanel* panel = ui->finishSuccessPanel.get())
        if (ui::Button* done = panel->doneButton.get()) done->Press();
}

void PlayableController::ShowEndCard(const std::string& reason) {
    // The first caller's reason is the one traced; a later call, such as the time limit after the
    // last level, does nothing.
    if (_endCard) return;
    core::Ref<PlayableController> self(this);
    _endCard = PlayableEndCard::Show(transform(), settings.endCardTemplate, settings.gameIcon, [self] {
        if (self) self->OpenStore();
    });
    HideGameUI();
    Trace::Record("playable", TraceFields{{"event", "end_card"},
                                          {"reason", reason},
                                          {"levels", _levelsFinished},
                                          {"seconds", _playedSeconds}});
}

void PlayableController::OpenStore() {
    if (settings.storeUrl.empty()) {
        Log::Error("Playable: no store address is set; the PlayButton opens nothing.");
        return;
    }
    OpenStorePage(settings.storeUrl);
}

void PlayableController::SetViewable(bool viewable) {
    // Repeated reports must stop here. A second "off" would save the current scale of 0 as the one
    // to return to, and the next "on" would leave the game frozen. With the check, a scale of 1
    // followed by off, off, on is saved once and comes back as 1.
    if (viewable == _viewable) return;
    _viewable = viewable;
    if (!viewable) {
        _timeScaleWhileViewable = core::Time::timeScale();
        core::Time::SetTimeScale(0);
    } else {
        core::Time::SetTimeScale(_timeScaleWhileViewable);
    }
    audio::AudioDevice::SetMuted(!viewable);
    Trace::Record("playable", TraceFields{{"event", "viewable"}, {"value", viewable}});
}
