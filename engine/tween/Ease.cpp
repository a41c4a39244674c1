/*
 * Computes eased fractions with one closed formula per Ease value and translates between eases and
 * their names. Evaluate settles the ends of the range first, so the formulas only see t strictly
 * between 0 and 1. The InOut cases double t and join two half-size curves at 0.5. Names and enum
 * values are tied together only by position in kNames.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace pw::engine::tween {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;

// Must follow the order of the Ease enum: EaseName indexes it by the enum value and EaseFromName
// casts the index back. A new ease needs its name at the same position here, a larger array size
// and an entry in the header's PW_ENUM_NAMES list.
constexpr std::array<const char*, 31> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};

float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float InBounce(float t) {
    // The Out curve turned about its centre: OutBounce(0.5) is 0.765625, so InBounce(0.5) is
    // 0.234375.
    return 1.0f - OutBounce(1.0f - t);
}

// Elastic phase shift for amplitude `a` (at least 1) and period `p`.
float ElasticShift(float& a, float p) {
    // Raises `a` in the caller too, which then uses it as the amplitude. A quarter period is what
    // the formula below gives for a = 1; a smaller `a` would put asin out of its domain. The shift
    // makes OutElastic start at 0, since there a * sin(-asin(1 / a)) + 1 = 0.
    if (a < 1.0f) {
        a = 1.0f;
        return p / 4.0f;
    }
    return p / (2.0f * kPi) * std::asin(1.0f / a);
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot, float period) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    // The formulas do not all reach the ends by themselves: OutExpo would stop at 1 - 1/1024 and
    // InExpo would begin at 1/1024.
    if (t >= 1.0f) return 1.0f;
    const float s = overshoot != 0.0f ? overshoot : kBack;
    float a = overshoot;  // elastic amplitude; below 1 means 1
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u;
            // The second half restarts u at 0: t = 0.75 gives u = 0.5 and a result of 0.875, the
            // mirror of 0.125 at t = 0.25.
            u -= 1.0f;
            return -0.5f * (u * (u - 2.0f) - 1.0f);
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u;
            // u now runs from -1 to 0, so the cube climbs to 0 and the result from 0.5 to 1.
            u -= 2.0f;
            return 0.5f * (u * u * u + 2.0f);
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.0f;
            // An even power loses the sign of u, so it is subtracted here, where OutCubic and
            // OutQuint add theirs.
            return -(u * u * u * u - 1.0f);
        }
        case Ease::InOutQuart: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u;
            u -= 2.0f;
            return -0.5f * (u * u * u * u - 2.0f);
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u * u;
            u -= 2.0f;
            return 0.5f * (u * u * u * u * u + 2.0f);
        }
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (u - 1.0f));
            // Both halves give 0.5 at u = 1, so the curve has no jump in the middle.
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (u - 1.0f)));
        }
        case Ease::InCirc:
            return -(std::sqrt(1.0f - t * t) - 1.0f);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            float u = t * 2.0f;
            if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
            u -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InBack:
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            float u = t - 1.0f;
            // With the default overshoot the peak is about 1.1, near t = 0.58, before it settles
            // back to 1.
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // The larger factor makes up for the halving below: with the default overshoot the
            // curve still passes its ends by about 0.1, as InBack and OutBack do.
            float k = s * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
            u -= 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }
        case Ease::InElastic: {
            float p = period != 0.0f ? period : 0.3f;
            float sh = ElasticShift(a, p);
            float u = t - 1.0f;
            return -(a * std::pow(2.0f, 10.0f * u) * std::sin((u - sh) * (2.0f * kPi) / p));
        }
        case Ease::OutElastic: {
            float p = period != 0.0f ? period : 0.3f;
            float sh = ElasticShift(a, p);
            return a * std::pow(2.0f, -10.0f * t) * std::sin((t - sh) * (2.0f * kPi) / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            float p = period != 0.0f ? period : 0.3f * 1.5f;
            float sh = ElasticShift(a, p);
            // u runs from -1 to 1 and changes sign at the midpoint, where both branches give 0.5.
            float u = t * 2.0f - 1.0f;
            if (u < 0.0f)
                return -0.5f * (a * std::pow(2.0f, 10.0f * u) * std::sin((u - sh) * (2.0f * kPi) / p));
            return a * std::pow(2.0f, -10.0f * u) * std::sin((u - sh) * (2.0f * kPi) / p) * 0.5f + 1.0f;
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half is a whole bounce at half height: t = 0.25 gives 0.234375 / 2 = 0.1171875.
            if (t < 0.5f) return InBounce(t * 2.0f) * 0.5f;
            return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    // Reached only by a value outside the enum, which then acts as Linear.
    return t;
}

const char* EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    // A value outside the table gets a valid name instead of reading past the end.
    return i < kNames.size() ? kNames[i] : "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<Ease>(i);
    return std::nullopt;
}

Ease EaseFromNameOr(std::string_view name, Ease fallback, std::string_view context) {
    if (auto e = EaseFromName(name)) return *e;
    // With context "menu" the message reads: Unknown ease "outback" in menu; using OutQuad. An
    // empty name counts as unknown and is logged too.
    std::string where = context.empty() ? std::string() : " in " + std::string(context);
    core::Log::Error("Unknown ease \"" + std::string(name) + "\"" + where + "; using " + EaseName(fallback) +
                     ".");
    return fallback;
}

}  // namespace pw::engine::tween
