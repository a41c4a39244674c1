// The base of every level (mini-game): the common lifecycle prepare -> start -> finish or fail, the
// level time, and the events through which the game flow follows a level of any kind.
// The finish and fail reports come after a delay in real time and are bound to the level: a level
// destroyed before its report raises nothing.
#pragma once
#include <functional>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "game/CustomRenderSettings.h"
#include "game/GameState.h"
#include "game/MiniGameType.h"

class GameData;

class BaseMiniGame : public pw::engine::core::Component {
public:
    MiniGameType miniGameType = MiniGameType::Regular;
    pw::engine::core::Ref<pw::engine::core::Camera> miniGameCamera;
    CustomRenderSettings renderSettings;  // the level's own look, applied when it is prepared

    int ID = 0;
    bool HasCustomFinishPanel = false;
    bool BlockInterstitialAfterFinish = false;
    bool IsPrepared = false;
    bool IsActive = false;
    float LevelTime = 0;
    GameData* gameData() const { return GameData_; }
    float LevelStartTime = 0;

    pw::engine::core::Event<BaseMiniGame*> OnMiniGamePrepared;
    pw::engine::core::Event<BaseMiniGame*> OnMiniGameStarted;
    pw::engine::core::Event<BaseMiniGame*> OnMiniGamePreFinished;
    pw::engine::core::Event<BaseMiniGame*> OnMiniGameFinished;
    pw::engine::core::Event<BaseMiniGame*> OnMiniGameFailed;
    pw::engine::core::Event<HapticKind> OnVibrationRequested;
    pw::engine::core::Event<int> OnGamePointsChangeRequested;
    pw::engine::core::Event<float> OnProgressChanged;
    pw::engine::core::Event<> OnHideTutorialRequested;

    static void Reflect(pw::engine::core::Fields<BaseMiniGame>& f);

    void SetID(int miniGameId) { ID = miniGameId; }
    void PrepareMiniGame(GameData* gameData);
    void StartMiniGame();
    virtual void RetryMiniGame() {}
    virtual void SkipMiniGame() {}

protected:
    virtual void OnMiniGamePrepare() = 0;
    virtual void OnMiniGameStart() = 0;

    // Reports success after `delay` real seconds; ignored unless the level is active.
    void FinishMiniGame(float delay, std::function<void()> endAction = nullptr);
    // Reports failure after `delay` real seconds; ignored unless the level is active.
    void FailMiniGame(float delay);
    void Vibrate(HapticKind kind) { OnVibrationRequested.Raise(kind); }
    void GainGamePoints(int points) { OnGamePointsChangeRequested.Raise(points); }
    void LoseGamePoints(int points) { OnGamePointsChangeRequested.Raise(-points); }
    void SendProgress(float progress) { OnProgressChanged.Raise(progress); }

private:
    GameData* GameData_ = nullptr;
};
