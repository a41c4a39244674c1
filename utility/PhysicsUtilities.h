// Geometry helpers of the generic utilities.
#pragma once
#include "engine/math/Vector3.h"

namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Physics {

// Whether segments a1-a2 and b1-b2 cross in the XZ plane (ends included; parallel or collinear
// segments never do). The hit lies on segment a, its y included; (0, 0, 0) when there is none.
bool LineLineIntersection(pw::engine::math::Vector3 a1, pw::engine::math::Vector3 a2,
                          pw::engine::math::Vector3 b1, pw::engine::math::Vector3 b2,
                          pw::engine::math::Vector3& hitPosition);

}  // namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Physics
