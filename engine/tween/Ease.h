// Easing curves: the Penner set (Linear; In, Out and InOut of Sine, Quad, Cubic, Quart, Quint, Expo,
// Circ, Back, Elastic, Bounce), evaluated on normalised time, and found by name ("OutBack") for data.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Types.h"

namespace pw::engine::tween {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// 0 selects each ease's own default: Back overshoot 1.70158, Elastic amplitude 1 and period 0.3
// (0.45 for InOutElastic).
inline constexpr float kDefaultOvershoot = 0.0f;
inline constexpr float kDefaultPeriod = 0.0f;

// Eased fraction of `t` in [0, 1] (clamped); exactly 0 at 0 and 1 at 1. `overshoot` shapes Back (how
// far it overshoots) and Elastic (its amplitude, at least 1); `period` shapes Elastic.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = kDefaultPeriod);

const char* EaseName(Ease ease);                          // "OutBack"
std::optional<Ease> EaseFromName(std::string_view name);  // exact name; nullopt when unknown
// Like EaseFromName but logs an error naming `context` and gives the default ease when unknown.
Ease EaseFromNameOr(std::string_view name, Ease fallback = kDefaultEase, std::string_view context = {});

}  // namespace pw::engine::tween

PW_ENUM_NAMES(pw::engine::tween::Ease, {"Linear", 0}, {"InSine", 1}, {"OutSine", 2}, {"InOutSine", 3},
              {"InQuad", 4}, {"OutQuad", 5}, {"InOutQuad", 6}, {"InCubic", 7}, {"OutCubic", 8},
              {"InOutCubic", 9}, {"InQuart", 10}, {"OutQuart", 11}, {"InOutQuart", 12}, {"InQuint", 13},
              {"OutQuint", 14}, {"InOutQuint", 15}, {"InExpo", 16}, {"OutExpo", 17}, {"InOutExpo", 18},
              {"InCirc", 19}, {"OutCirc", 20}, {"InOutCirc", 21}, {"InBack", 22}, {"OutBack", 23},
              {"InOutBack", 24}, {"InElastic", 25}, {"OutElastic", 26}, {"InOutElastic", 27},
              {"InBounce", 28}, {"OutBounce", 29}, {"InOutBounce", 30})
