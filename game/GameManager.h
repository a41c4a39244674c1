// The spine of the game: owns the game state, starts the game after loading, has the level
// controller build the level the player is due to play, and turns the level's events into state
// changes, analytics level events, interstitials, saves and the rate-us request.
// Every state change is recorded to the trace as kind "state" {"from", "to"}.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "game/GameState.h"
#include "game/MiniGameType.h"
#include "game/SpecialLevelData.h"
#include "utility/DynamicSettings.h"

class BaseMiniGame;
class GameData;
class MiniGameController;
class RenderSettingsChangerBase;

// The interstitial and rate-us rules, as pure decisions over the switches S (at success), B (before
// offer), the balloon gate G and the level's facts.
struct InterstitialRules {
    static bool AtLevelFinished(bool S, bool B, bool G, bool blockAfterFinish, bool nextIsSpecial) {
        return S && !(nextIsSpecial && !B) && G && !blockAfterFinish;
    }
    static bool AtLevelFailed(bool B, bool G) { return B && G; }
    static bool AtFullyFinishGameplay(bool canShowInterstitial, bool G, bool nextIsSpecial) {
        return !nextIsSpecial && canShowInterstitial && G;
    }
    static bool CanShowAfterNonRegular(bool S, bool blockAfterFinish) { return !S && !blockAfterFinish; }
    static bool CanShowAtRetry(bool B, bool fromReward) { return !B && !fromReward; }
    static bool CanShowAtSkip(bool B) { return !B; }
    static bool CanShowAtSpecialSkip(bool B, bool isFirstSkip) { return !isFirstSkip && !B; }
    static bool BalloonGate(bool showAfterBalloon, bool watchedBalloon) {
        return showAfterBalloon || !watchedBalloon;
    }
    static bool RequestRateUs(bool isPassLevel, bool shownBefore, int linearLevelIndex,
                              int rateUsAfterLevel) {
        return isPassLevel && !shownBefore && linearLevelIndex >= rateUsAfterLevel;
    }
};

class GameManager : public pw::engine::core::Component {
public:
    static constexpr const char* IsVibrationEnabledKey = "IsVibrationEnabled";
    static constexpr const char* IsShownRateUsKey = "IsShownRateUs";

    pw::engine::core::Ref<Tandrel::Utility::GenericUtilities::DynamicSettings> dynamicSettings;
    pw::engine::core::Ref<MiniGameController> miniGameController;
    std::shared_ptr<GameData> gameData;
    pw::engine::core::Ref<RenderSettingsChangerBase> renderSettingsChanger;

    using FadeAction = std::function<void()>;
    pw::engine::core::Event<GameState, GameState, FadeAction> OnGameStateChanged;  // old, new, fadeAction

    static GameManager* Instance() { return instance_; }
    static void Reflect(pw::engine::core::Fields<GameManager>& f);

    GameState CurrentGameState() const { return _currentGameState; }
    bool IsLoadingFinished() const {
        return _currentGameState != GameState::None && _currentGameState != GameState::Loading;
    }
    bool IsShowInterReasonRewardedBalloon() const;
    bool IsVibrationEnabled() const;
    void SetIsVibrationEnabled(bool enabled);

    void ChangeCurrentGameState(GameState newGameState, FadeAction fadeAction = nullptr);
    void InitializeAfterLoading();
    void CreateCurrentLevel(int levelID);
    int GetLevelIDFromLinearLevelIndex();
    void FullyFinishGameplay(bool isPassLevel, bool canShowInterstitial,
                             std::function<void()> endAction = nullptr);
    void RetryGameplay(bool fromReward, bool isInstantRestart = false);
    void SkipGameplay();
    void StartSpecialLevel(int levelID);
    void SkipSpecialLevel(int levelId, bool isFirstSkip);
    bool TryGetSpecialLevel(SpecialLevelInfo& info);
    bool IsSpecialLevel(int levelIndex);
    void Vibrate(HapticKind kind);

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct LevelFacts {
        int id = 0;
        MiniGameType type = MiniGameType::Regular;
        float levelTime = 0;
        bool blockInterstitialAfterFinish = false;
    };
    static LevelFacts FactsOf(const BaseMiniGame& level);

    void OnLevelPrepared(BaseMiniGame* level);
    void OnLevelStarted(BaseMiniGame* level);
    void OnLevelFinished(BaseMiniGame* level);
    void OnLevelFailed(BaseMiniGame* level);
    void FinishContinue(const LevelFacts& level);
    void FailedContinue(const LevelFacts& level);
    void FullyFinish(bool isPassLevel, bool isNextSpecialLevel);
    void OnPerformanceTestFinished(bool testPassed);
    void SetFirebaseValues();
    void SaveAllClasses();
    bool IsLevelTesting() const;
    int LinearIndex();  // PlayerLinearLevelIndex, a negative stored value mended to 0
    bool IsSpecialLevelAt(int levelIndex, SpecialLevelInfo& info) const;
    void SetGameCamera(BaseMiniGame* level);
    // Runs `then` once after an interstitial (or at once when none shows), while this manager lives.
    void ShowInterstitialThen(std::function<void()> then);

    static inline GameManager* instance_ = nullptr;
    GameState _currentGameState = GameState::None;
};
