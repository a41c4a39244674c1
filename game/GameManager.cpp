/*
 * Drives the loop from one level to the next around GeneralSaveData::PlayerLinearLevelIndex.
 * OnStart wires the level controller's events and makes sure gameData exists, so it has to run
 * before InitializeAfterLoading, which applies the remote values and begins play. A finished or
 * failed level may pass through an interstitial, then its Continue method logs and saves.
 * FullyFinishGameplay decides on a further interstitial, and FullyFinish enters the special-level
 * state or builds the level the index points to. Wins and skips move the index before that choice,
 * retries do not.
 */
#include "game/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/Haptics.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/Store.h"
#include "game/BaseMiniGame.h"
#include "game/DebugPanel.h"
#include "game/GameData.h"
#include "game/GameMarketing.h"
#include "game/GeneralSaveData.h"
#include "game/MiniGameController.h"
#include "game/RemoteConfigs.h"
#include "game/RenderSettingsChangerBase.h"
#include "utility/InputHandler.h"
#include "utility/SaveManager.h"

using namespace pw::engine::core;
using pw::engine::platform::Haptics;
using pw::engine::store::Store;
using Tandrel::Utility::GenericUtilities::DynamicSettings;

void GameManager::Reflect(Fields<GameManager>& f) {
    f.Field("dynamicSettings", &GameManager::dynamicSettings)
        .Field("miniGameController", &GameManager::miniGameController)
        .Field("renderSettingsChanger", &GameManager::renderSettingsChanger);
}

void GameManager::OnCreate() {
    if (instance_ && instance_ != this) {
        Log::Error("There is already a GameManager in the scene; destroying the second one.");
        // A duplicate leaves before it claims the pointer or subscribes, so it never reacts to the
        // debug panel. The instance checks in OnStart and OnDestroy keep it from wiring events or
        // clearing the first manager's pointer.
        gameObject().scene().Destroy(this);
        return;
    }
    instance_ = this;
    DebugPanel::OnVisibilityChanged.Subscribe(
        *this, [](bool visible) { Time::SetTimeScale(visible ? 0.0f : 1.0f); });
}

void GameManager::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void GameManager::OnStart() {
    if (instance_ != this) return;
    if (!gameData) {
        Log::Error("GameManager: no game data was given; using the built-in defaults.");
        gameData = std::make_shared<GameData>();
    }
    gameData->RestoreCurrency();
    // Called only for its side effect: a negative stored index is set to 0 before anything uses
    // it.
    LinearIndex();
    if (DynamicSettings* ds = dynamicSettings.get())
        ds->OnTestFinished.Subscribe(*this, [this](bool passed) { OnPerformanceTestFinished(passed); });
    if (MiniGameController* mgc = miniGameController.get()) {
        mgc->OnMiniGamePrepared.Subscribe(*this, [this](BaseMiniGame* m) { OnLevelPrepared(m); });
        mgc->OnMiniGameStarted.Subscribe(*this, [this](BaseMiniGame* m) { OnLevelStarted(m); });
        mgc->OnMiniGameFinished.Subscribe(*this, [this](BaseMiniGame* m) { OnLevelFinished(m); });
        mgc->OnMiniGameFailed.Subscribe(*this, [this](BaseMiniGame* m) { OnLevelFailed(m); });
        mgc->OnVibrationRequested.Subscribe(*this, [this](HapticKind k) { Vibrate(k); });
    } else {
        Log::Error("GameManager: no level controller is set; no level can be built.");
    }
    // Pushes the stored preference to the haptics layer at startup, because SetIsVibrationEnabled
    // returns early when the value does not change.
    Haptics::SetHapticsActive(IsVibrationEnabled());
    ChangeCurrentGameState(GameState::Loading);
    if (MiniGameController* mgc = miniGameController.get()) {
        // Test mode is switched off at every start. While enableLevelTesting is on, level events,
        // index advances and the rate-us request are all skipped.
        mgc->enableLevelTesting = false;
        mgc->enableSpecificLevelTesting = false;
    }
}

void GameManager::OnDisable() {
    if (RenderSettingsChangerBase* r = renderSettingsChanger.get()) r->SetDefaultRenderSettings();
}

bool GameManager::IsShowInterReasonRewardedBalloon() const {
    return gameData && InterstitialRules::BalloonGate(gameData->isShowInterstitialAfterRewardedBalloon,
                                                      gameData->IsWatchedRewardedFromBalloon);
}

// Vibration counts as on when the key was never stored or no store exists; a stored value other
// than 1 means off.
bool GameManager::IsVibrationEnabled() const {
    Store* s = Store::Current();
    return (s ? s->GetInt(IsVibrationEnabledKey, 1) : 1) == 1;
}

void GameManager::SetIsVibrationEnabled(bool enabled) {
    if (enabled == IsVibrationEnabled()) return;
    if (Store* s = Store::Current()) s->SetInt(IsVibrationEnabledKey, enabled ? 1 : 0);
    Haptics::SetHapticsActive(enabled);
}

// The new state is set before the event, so subscribers that ask for CurrentGameState already see
// it. This method does not run fadeAction itself but hands it to the subscribers, one of which has
// to call it for the action to happen.
void GameManager::ChangeCurrentGameState(GameState newGameState, FadeAction fadeAction) {
    GameState old = _currentGameState;
    _currentGameState = newGameState;
    Trace::Record("state", TraceFields{{"from", GameStateName(old)}, {"to", GameStateName(newGameState)}});
    OnGameStateChanged.Raise(old, newGameState, std::move(fadeAction));
}

void GameManager::InitializeAfterLoading() {
    Time::SetTargetFrameRate(RemoteConfigs::TargetFrameRate);
    GameMarketing::SetRemoteConfigLoadingCompleted();
    if (DynamicSettings* ds = dynamicSettings.get()) ds->Initialize(RemoteConfigs::PerformanceMinFPS, 0);
    // Must come before the controller is initialized, so that the controller is handed game data
    // that already carries the remote values. It dereferences gameData, which OnStart guarantees.
    SetFirebaseValues();
    MiniGameController* mgc = miniGameController.get();
    if (!mgc) {
        Log::Error("GameManager: no level controller is set; no level can be built.");
        return;
    }
    mgc->InitializeAfterLoading(gameData.get());
    SpecialLevelInfo info;
    // A special level that is due at launch is skipped, not offered. SkipSpecialLevel logs it as
    // started and skipped, advances the index and lets FullyFinishGameplay choose what follows;
    // passing true for isFirstSkip keeps an interstitial from showing on the way.
    if (TryGetSpecialLevel(info)) {
        mgc->ClearLevel();
        ChangeCurrentGameState(GameState::SpecialLevel);
        SkipSpecialLevel(info.levelId, true);
    } else {
        CreateCurrentLevel(GetLevelIDFromLinearLevelIndex());
    }
}

void GameManager::SetFirebaseValues() {
    GameMarketing::LogGenericEventWithParams(
        "LevelOrderID", {{"LevelOrderID", Tandrel::MarketingSDK::Core::Analytics::AnalyticsValue(
                                              RemoteConfigs::LevelOrderID)}});
    GameMarketing::SetUserProperty("LevelOrderID", std::to_string(RemoteConfigs::LevelOrderID));
    GameData& d = *gameData;
    d.levelOrder = RemoteConfigs::LevelOrder;
    d.currencyForLevel = RemoteConfigs::CurrencyForLevel;
    d.rewardedBalloonType = static_cast<RewardedBalloonType>(RemoteConfigs::RewardedBalloonType);
    d.rewardedBalloonFirstCooldown = RemoteConfigs::RewardedBalloonFirstCooldown;
    d.rewardedBalloonCooldown = RemoteConfigs::RewardedBalloonCooldown;
    d.rewardedBalloonCurrency = RemoteConfigs::RewardedBalloonCurrency;
    d.chestRoomRewards = RemoteConfigs::ChestRoomRewards;
    d.currencyForSpecialLevel = RemoteConfigs::CurrencyForSpecialLevel;
    d.isShowInterstitialAtSuccess = RemoteConfigs::IsShowAutomaticInterstitialAtSuccess;
    d.isShowInterstitialBeforeOffer = RemoteConfigs::IsShowInterstitialBeforeOffer;
    d.isShowInterstitialAfterRewardedBalloon = RemoteConfigs::IsShowInterstitialAfterRewardedBalloon;
}

int GameManager::LinearIndex() {
    if (GeneralSaveData::PlayerLinearLevelIndex < 0) {
        Log::Error("The stored PlayerLinearLevelIndex " +
                   std::to_string(GeneralSaveData::PlayerLinearLevelIndex) +
                   " is negative; playing from index 0.");
        GeneralSaveData::PlayerLinearLevelIndex = 0;
    }
    return GeneralSaveData::PlayerLinearLevelIndex;
}

// Returns -1 when there is no controller or its list is empty; CreateCurrentLevel does not filter
// that value out beforehand.
int GameManager::GetLevelIDFromLinearLevelIndex() {
    MiniGameController* mgc = miniGameController.get();
    int n = mgc ? static_cast<int>(mgc->LevelIdList.size()) : 0;
    if (n == 0) {
        Log::Error("The level list is empty; there is no level to play.");
        return -1;
    }
    // The index grows without bound while the list repeats: with four entries, index 6 gives 6 % 4
    // = 2, the third entry. LinearIndex never returns a negative number, so the remainder is a
    // valid position.
    return mgc->LevelIdList[static_cast<size_t>(LinearIndex() % n)];
}

bool GameManager::TryGetSpecialLevel(SpecialLevelInfo& info) {
    return IsSpecialLevelAt(LinearIndex(), info);
}

bool GameManager::IsSpecialLevel(int levelIndex) {
    SpecialLevelInfo info;
    return IsSpecialLevelAt(levelIndex, info);
}

bool GameManager::IsSpecialLevelAt(int levelIndex, SpecialLevelInfo& info) const {
    MiniGameController* mgc = miniGameController.get();
    return mgc && mgc->TryGetSpecialLevel(levelIndex, info);
}

bool GameManager::IsLevelTesting() const {
    MiniGameController* mgc = miniGameController.get();
    return mgc && mgc->enableLevelTesting;
}

// Only requests the Gameplay state; the level is built inside the fade action, when a subscriber
// runs it. The action holds a Ref and looks everything up again, because the manager or controller
// may be gone by then.
void GameManager::CreateCurrentLevel(int levelID) {
    Ref<GameManager> self(this);
    ChangeCurrentGameState(GameState::Gameplay, [self, levelID] {
        GameManager* gm = self.get();
        if (!gm) return;
        MiniGameController* mgc = gm->miniGameController.get();
        if (!mgc) return;
        mgc->CreateLevel(levelID);
        BaseMiniGame* level = mgc->ActiveMiniGame.get();
        // CreateLevel reports no result here, so success is judged by the active level: it must
        // exist, carry the requested ID and not be waiting for destruction. Otherwise an earlier
        // level could be prepared in its place.
        if (!level || level->ID != levelID || level->IsDestroyRequested()) {
            Log::Error("Level " + std::to_string(levelID) + " was not built; nothing to prepare.");
            return;
        }
        gm->SetGameCamera(level);
        mgc->PrepareLevel();
        if (mgc->enableLevelTesting) GeneralSaveData::GamePoints = mgc->testLevelGamePoints;
        // The balloon flag belongs to one level. It is cleared only here, after the interstitial
        // decisions for the previous level have read it through the balloon gate.
        if (gm->gameData) gm->gameData->IsWatchedRewardedFromBalloon = false;
    });
}

void GameManager::OnLevelPrepared(BaseMiniGame* level) {
    if (RenderSettingsChangerBase* r = renderSettingsChanger.get()) {
        // Going back to the defaults first makes each level's settings build on the same base
        // instead of on what the previous level left.
        r->SetDefaultRenderSettings();
        r->ChangeRenderSettings(level->renderSettings);
    }
}

void GameManager::OnLevelStarted(BaseMiniGame* level) {
    if (IsLevelTesting()) return;
    GameMarketing::LogLevelEvent(GeneralSaveData::After(LinearIndex()), std::to_string(level->ID),
                                 GameLevelStatus::Start, std::nullopt);
}

// Copies what the Continue methods need, because the level object may no longer exist when an
// interstitial ends and they finally run.
GameManager::LevelFacts GameManager::FactsOf(const BaseMiniGame& level) {
    return {level.ID, level.miniGameType, level.LevelTime, level.BlockInterstitialAfterFinish};
}

void GameManager::OnLevelFinished(BaseMiniGame* level) {
    LevelFacts facts = FactsOf(*level);
    // The index still points at the finished level, as FinishContinue advances it later, so the
    // following position is the one to check.
    bool nextSpecial = IsSpecialLevel(GeneralSaveData::After(LinearIndex()));
    // With S on and B off, a special level coming next suppresses the interstitial here; with B
    // on, it may show if the balloon gate is open and the level does not block it.
    if (InterstitialRules::AtLevelFinished(
            gameData->isShowInterstitialAtSuccess, gameData->isShowInterstitialBeforeOffer,
            IsShowInterReasonRewardedBalloon(), facts.blockInterstitialAfterFinish, nextSpecial))
        ShowInterstitialThen([this, facts] { FinishContinue(facts); });
    else
        FinishContinue(facts);
}

// A regular level stops at FinishSuccess, and FullyFinishGameplay is left to a later call. Other
// types have no such stop and go straight on to it.
void GameManager::FinishContinue(const LevelFacts& level) {
    if (level.type == MiniGameType::Regular) ChangeCurrentGameState(GameState::FinishSuccess);
    if (!IsLevelTesting()) {
        // Logged before the index moves, so Success carries the same progress number that Start
        // did. The save comes after the move, so it stores the new position.
        GameMarketing::LogLevelEvent(GeneralSaveData::After(LinearIndex()), std::to_string(level.id),
                                     GameLevelStatus::Success, level.levelTime);
        GeneralSaveData::PlayerLinearLevelIndex = GeneralSaveData::After(LinearIndex());
    }
    SaveAllClasses();
    if (level.type != MiniGameType::Regular)
        FullyFinishGameplay(true,
                            InterstitialRules::CanShowAfterNonRegular(gameData->isShowInterstitialAtSuccess,
                                                                      level.blockInterstitialAfterFinish));
}

void GameManager::OnLevelFailed(BaseMiniGame* level) {
    LevelFacts facts = FactsOf(*level);
    if (InterstitialRules::AtLevelFailed(gameData->isShowInterstitialBeforeOffer,
                                         IsShowInterReasonRewardedBalloon()))
        ShowInterstitialThen([this, facts] { FailedContinue(facts); });
    else
        FailedContinue(facts);
}

void GameManager::FailedContinue(const LevelFacts& level) {
    ChangeCurrentGameState(GameState::FinishFail);
    if (!IsLevelTesting())
        GameMarketing::LogLevelEvent(GeneralSaveData::After(LinearIndex()), std::to_string(level.id),
                                     GameLevelStatus::Fail, level.levelTime);
    SaveAllClasses();
}

// Expects the index to be at its final position already, since it decides what comes next.
// endAction runs exactly once on either path, after the interstitial if there is one and before
// the next state is entered.
void GameManager::FullyFinishGameplay(bool isPassLevel, bool canShowInterstitial,
                                      std::function<void()> endAction) {
    SpecialLevelInfo info;
    bool nextSpecial = TryGetSpecialLevel(info);
    if (InterstitialRules::AtFullyFinishGameplay(canShowInterstitial, IsShowInterReasonRewardedBalloon(),
                                                 nextSpecial)) {
        ShowInterstitialThen([this, isPassLevel, endAction = std::move(endAction)] {
            if (endAction) endAction();
            // The rule allows an interstitial only when no special level is next, so false is the
            // known answer here.
            FullyFinish(isPassLevel, false);
        });
    } else {
        if (endAction) endAction();
        FullyFinish(isPassLevel, nextSpecial);
    }
}

void GameManager::FullyFinish(bool isPassLevel, bool isNextSpecialLevel) {
    if (!IsLevelTesting()) {
        Store* s = Store::Current();
        bool shownBefore = s && s->GetInt(IsShownRateUsKey, 0) != 0;
        // On a win the index has already advanced, so with RateUsAfterLevel at 3 the request is
        // made once the new index is 3 or more. The stored flag then prevents further requests.
        if (InterstitialRules::RequestRateUs(isPassLevel, shownBefore, LinearIndex(),
                                             RemoteConfigs::RateUsAfterLevel)) {
            GameMarketing::ShowRateUsPopup();
            if (s) s->SetInt(IsShownRateUsKey, 1);
        }
    }
    if (isNextSpecialLevel)
        ChangeCurrentGameState(GameState::SpecialLevel);
    else
        CreateCurrentLevel(GetLevelIDFromLinearLevelIndex());
    SaveAllClasses();
}

// The index is left alone, so after a failure the same position is played again. No interstitial
// is allowed when the retry came from a reward or when B is on, as that switch already covers the
// moment of failure.
void GameManager::RetryGameplay(bool fromReward, bool isInstantRestart) {
    (void)isInstantRestart;
    FullyFinishGameplay(
        false, InterstitialRules::CanShowAtRetry(gameData->isShowInterstitialBeforeOffer, fromReward));
}

void GameManager::SkipGameplay() {
    MiniGameController* mgc = miniGameController.get();
    BaseMiniGame* level = mgc ? mgc->ActiveMiniGame.get() : nullptr;
    if (!IsLevelTesting()) {
        // Without an active level, the event falls back to the ID the index points to.
        GameMarketing::LogLevelEvent(GeneralSaveData::After(LinearIndex()),
                                     std::to_string(level ? level->ID : GetLevelIDFromLinearLevelIndex()),
                                     GameLevelStatus::Skip, std::nullopt);
        GeneralSaveData::PlayerLinearLevelIndex = GeneralSaveData::After(LinearIndex());
    }
    SaveAllClasses();
    FullyFinishGameplay(true, InterstitialRules::CanShowAtSkip(gameData->isShowInterstitialBeforeOffer));
}

void GameManager::StartSpecialLevel(int levelID) {
    CreateCurrentLevel(levelID);
}

void GameManager::SkipSpecialLevel(int levelId, bool isFirstSkip) {
    if (!IsLevelTesting()) {
        // The level is never built on this path, so no controller event reports its start. Start
        // and Skip are logged as a pair with the same progress number before the index moves.
        GameMarketing::LogLevelEvent(GeneralSaveData::After(LinearIndex()), std::to_string(levelId),
                                     GameLevelStatus::Start, std::nullopt);
        GameMarketing::LogLevelEvent(GeneralSaveData::After(LinearIndex()), std::to_string(levelId),
                                     GameLevelStatus::Skip, std::nullopt);
        GeneralSaveData::PlayerLinearLevelIndex = GeneralSaveData::After(LinearIndex());
    }
    SaveAllClasses();
    FullyFinishGameplay(
        true, InterstitialRules::CanShowAtSpecialSkip(gameData->isShowInterstitialBeforeOffer, isFirstSkip));
}

void GameManager::Vibrate(HapticKind kind) {
    Haptics::Play(kind);
}

void GameManager::OnPerformanceTestFinished(bool testPassed) {
    if (testPassed) return;
    Log::Info("The frame-rate test failed; shadows are switched off.");
    pw::engine::render::RenderSettings::SetShadows(false);
}

// The Ref check drops the continuation if the manager is gone, which is what allows callers to
// capture a raw this in it.
void GameManager::ShowInterstitialThen(std::function<void()> then) {
    Ref<GameManager> self(this);
    GameMarketing::ShowInterstitial([self, then = std::move(then)] {
        if (self) then();
    });
}

void GameManager::SaveAllClasses() {
    // Currency is a public field, so it is copied again here to include changes that did not go
    // through SetCurrency.
    if (gameData) GeneralSaveData::Currency = gameData->Currency;
    Tandrel::Utility::GenericUtilities::SaveManager::SaveAllClasses();
}

void GameManager::SetGameCamera(BaseMiniGame* level) {
    Tandrel::Utility::GenericUtilities::InputHandler::SetGameCamera(level->miniGameCamera.get());
}
