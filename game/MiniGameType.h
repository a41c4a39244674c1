// The kind of a level, and when the rewarded balloon of the gameplay screen becomes available.
#pragma once
#include "engine/core/Types.h"

enum class MiniGameType { Regular = 0, ChestRoom = 1, Bonus = 2, FortuneWheel = 3 };

PW_ENUM_NAMES(MiniGameType, {"Regular", 0}, {"ChestRoom", 1}, {"Bonus", 2}, {"FortuneWheel", 3})

enum class RewardedBalloonType { None = 0, Cooldown = 1, EverySession = 2, EveryLevel = 3 };

PW_ENUM_NAMES(RewardedBalloonType, {"None", 0}, {"Cooldown", 1}, {"EverySession", 2}, {"EveryLevel", 3})
