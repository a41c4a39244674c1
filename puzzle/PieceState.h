// The state of one puzzle piece: in its exploded place, sitting on its target, fixed, or in flight.
#pragma once
#include "engine/core/Types.h"

enum class PieceState { DefaultState = 0, Mounted = 1, Stable = 2, Moving = 3 };

PW_ENUM_NAMES(PieceState, {"DefaultState", 0}, {"Mounted", 1}, {"Stable", 2}, {"Moving", 3})
