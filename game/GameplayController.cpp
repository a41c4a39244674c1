/*
 * Polls the pointer on each update while active and ends the round on a press; if both buttons go
 * down together, button 0 wins.
 */
#include "game/GameplayController.h"

#include "engine/input/Input.h"
#include "engine/platform/Haptics.h"

using pw::engine::input::Input;
using pw::engine::platform::Haptics;
using pw::engine::platform::HapticType;

void GameplayController::Update() {
    if (!_isActive) return;
    if (Input::GetMouseButtonDown(0))
        FinishGameplay(true);
    else if (Input::GetMouseButtonDown(1))
        FinishGameplay(false);
}

void GameplayController::FinishGameplay(bool success) {
    // Cleared before the event is raised, so a handler that calls RetryGameplay leaves the round
    // active.
    _isActive = false;
    Haptics::Play(success ? HapticType::Success : HapticType::Failure);
    OnGameplayFinished.Raise(success);
}
