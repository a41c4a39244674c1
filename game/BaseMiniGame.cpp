/*
 * Drives the level lifecycle by setting the state flags first, then raising the event, then
 * calling the subclass hook. Finish and fail clear the flags at once but report later through the
 * scene's delayed calls.
 */
#include "game/BaseMiniGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace pw::engine::core;

void BaseMiniGame::Reflect(Fields<BaseMiniGame>& f) {
    f.Field("miniGameType", &BaseMiniGame::miniGameType)
        .Field("miniGameCamera", &BaseMiniGame::miniGameCamera)
        .Field("renderSettings", &BaseMiniGame::renderSettings);
}

void BaseMiniGame::PrepareMiniGame(GameData* gameData) {
    IsPrepared = true;
    // Stored before the event and the hook, so both can already read gameData().
    GameData_ = gameData;
    OnMiniGamePrepared.Raise(this);
    OnMiniGamePrepare();
}

void BaseMiniGame::StartMiniGame() {
    IsActive = true;
    LevelStartTime = Time::time();
    OnMiniGameStarted.Raise(this);
    OnMiniGameStart();
}

void BaseMiniGame::FinishMiniGame(float delay, std::function<void()> endAction) {
    // Finishing and failing both clear IsActive, so whichever comes first wins and a later call of
    // either does nothing.
    if (!IsActive) return;
    IsPrepared = false;
    IsActive = false;
    Vibrate(HapticKind::Success);
    OnMiniGamePreFinished.Raise(this);
    gameObject().scene().delayedCalls().Schedule(
        delay,
        [this, endAction = std::move(endAction)] {
            // Measured when the delayed call runs, so the wait counts too: start at 10, finish at
            // 40 and report at 42 gives 32. It is set before endAction and the event so both can
            // read it.
            LevelTime = Time::time() - LevelStartTime;
            if (endAction) endAction();
            OnMiniGameFinished.Raise(this);
        },
        this, true);
}

void BaseMiniGame::FailMiniGame(float delay) {
    if (!IsActive) return;
    IsPrepared = false;
    IsActive = false;
    Vibrate(HapticKind::Failure);
    gameObject().scene().delayedCalls().Schedule(
        delay,
        [this] {
            LevelTime = Time::time() - LevelStartTime;
            OnMiniGameFailed.Raise(this);
        },
        this, true);
}
