/*
 * Solves for the crossing of two segments seen from above.
 */
#include "utility/PhysicsUtilities.h"

namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Physics {

using pw::engine::math::Vector3;

bool LineLineIntersection(Vector3 a1, Vector3 a2, Vector3 b1, Vector3 b2, Vector3& hitPosition) {
    hitPosition = Vector3{};
    const float sx = a2.x - a1.x, sz = a2.z - a1.z;
    const float rx = b2.x - b1.x, rz = b2.z - b1.z;
    const float den = sx * rz - sz * rx;
    if (den == 0.0f) return false;
    const float dx = b1.x - a1.x, dz = b1.z - a1.z;
    // t and w are fractions along a and b: in (x, z), a from (0, 0) to (4, 0) and b from (1, -1)
    // to (1, 1) give den 8, t 0.25 and w 0.5.
    const float t = (dx * rz - dz * rx) / den;
    if (t < 0 || t > 1) return false;
    const float w = (sz * dx - sx * dz) / den;
    if (w < 0 || w > 1) return false;
    hitPosition = a1 + (a2 - a1) * t;
    return true;
}

}  // namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Physics
