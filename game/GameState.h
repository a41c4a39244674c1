// The game states of the game manager, and the kinds of haptic pulse a level asks for.
#pragma once
#include <string>

#include "engine/core/Types.h"
#include "engine/platform/Haptics.h"

enum class GameState {
    None = 0,
    Loading = 1,
    Menu = 2,
    Gameplay = 3,
    FinishSuccess = 4,
    FinishFail = 5,
    SpecialLevel = 6
};

PW_ENUM_NAMES(GameState, {"None", 0}, {"Loading", 1}, {"Menu", 2}, {"Gameplay", 3}, {"FinishSuccess", 4},
              {"FinishFail", 5}, {"SpecialLevel", 6})

// The haptics stand-in's pulse kinds are the game's: Selection = 0 ... None = 9.
using HapticKind = pw::engine::platform::HapticType;

// "Gameplay" for GameState::Gameplay; the number as text for a value without a name.
std::string GameStateName(GameState state);
