/*
 * Builds float ranges, directions, signs and bell-curve values on the engine's generator; the
 * float helpers all draw through Range.
 */
#include "utility/RandomUtilities.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"

namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Random {

using pw::engine::core::Random;
using pw::engine::math::Vector2;

float Range(float min, float max) {
    // 24 random bits over 2^24 - 1 steps reach both ends exactly.
    const float unit = static_cast<float>(Random::NextUInt() >> 8) / 16777215.0f;
    return min + (max - min) * unit;
}

Vector2 OnUnitCircle() {
    const float theta = Range(0.0f, 2.0f * pw::engine::math::kPi);
    // Normalizing removes the rounding error left by cos and sin.
    return Vector2{std::cos(theta), std::sin(theta)}.Normalized();
}

int Sign() {
    return Random::Range(0, 2) != 0 ? 1 : -1;
}

bool Bool() {
    return Random::Range(0, 2) == 1;
}

float GetGaussianDistributedRandom(float mean, float sigma) {
    float u, w, s;
    // Draws again until the point lies inside the unit circle; s = 0 is refused because the
    // formula below divides by s and takes its logarithm.
    do {
        u = 2.0f * Range(0.0f, 1.0f) - 1.0f;
        w = 2.0f * Range(0.0f, 1.0f) - 1.0f;
        s = u * u + w * w;
    } while (s >= 1.0f || s == 0.0f);
    return u * std::sqrt(-2.0f * std::log(s) / s) * sigma + mean;
}

float GetGaussianDistributedRange(float min, float max) {
    // The ends lie 3.5 sigma from the mean: [0, 7] gives mean 3.5 and sigma 1.
    const float value = GetGaussianDistributedRandom((min + max) * 0.5f, (max - min) / 7.0f);
    return std::clamp(value, min, max);
}

}  // namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Random
