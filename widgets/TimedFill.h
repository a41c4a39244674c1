// The timed fill shared by the fill widgets: a fill that runs towards its target at a speed per
// second and lands exactly on it, and the "NN%" label of a fill amount.
#pragma once
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/math/Mathf.h"

namespace Tandrel::UI::Widgets {

// Direction sign (-1 or 1) of a fill going from `current` to `target`.
inline int TimedFillDirection(float current, float target) {
    return target - current < 0 ? -1 : 1;
}

struct TimedFillStep {
    float value;   // the fill to show now
    bool arrived;  // it landed on the target this step
};

// One step of `speed` per second over `deltaTime` from `fill` towards `target`; nullopt when the fill
// already sits on its target.
inline std::optional<TimedFillStep> StepTimedFill(float fill, float target, int directionSign, float speed,
                                                  float deltaTime) {
    namespace math = pw::engine::math;
    if (math::Approximately(fill, target)) return std::nullopt;
    const float step = speed * deltaTime;
    const float next = directionSign < 0 ? std::max(fill - step, target) : std::min(fill + step, target);
    const bool arrived = math::Approximately(next, target);
    return TimedFillStep{arrived ? target : next, arrived};
}

inline std::string FillPercentText(float fillAmount) {
    return std::to_string(static_cast<int>(std::floor(fillAmount * 100.0f))) + "%";
}

}  // namespace Tandrel::UI::Widgets
