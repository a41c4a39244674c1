// Random helpers of the generic utilities, drawing from the engine's seeded generator. Float
// ranges include both ends; int ranges include the lower end only.
#pragma once
#include "engine/math/Vector2.h"

namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Random {

// A float in [min, max], both ends included.
float Range(float min, float max);
// A random direction on the unit circle.
pw::engine::math::Vector2 OnUnitCircle();
// +1 or -1 with equal chance.
int Sign();
bool Bool();
// Normally distributed (polar method; the second deviate is not used).
float GetGaussianDistributedRandom(float mean, float sigma);
// Normal around the middle of [min, max] with a seventh of its width as sigma, clamped to it.
float GetGaussianDistributedRange(float min, float max);

}  // namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Random
