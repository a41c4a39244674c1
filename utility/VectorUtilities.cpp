/*
 * Stateless helpers that measure distances and angles in the XY or XZ plane, ignoring the third
 * axis, rotate points about a pivot and trace a figure eight.
 */
#include "utility/VectorUtilities.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Vector {

using pw::engine::math::kPi;

float DistanceXY(Vector3 a, Vector3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}
float DistanceXZ(Vector3 a, Vector3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}
Vector3 AngleToDirectionXY(float radians) {
    return {std::cos(radians), std::sin(radians), 0};
}
Vector3 AngleToDirectionXZ(float radians) {
    return {std::cos(radians), 0, std::sin(radians)};
}
// The length of the direction does not matter; the result lies between -pi and pi.
float DirectionXYToAngle(Vector3 direction) {
    return std::atan2(direction.y, direction.x);
}
float DirectionXZToAngle(Vector3 direction) {
    return std::atan2(direction.z, direction.x);
}

Vector3 RotatePointAroundPivot(Vector3 point, Vector3 pivot, Quaternion rotation) {
    return pivot + rotation * (point - pivot);
}
Vector3 RotatePointAroundPivot(Vector3 point, Vector3 pivot, Vector3 angles) {
    return RotatePointAroundPivot(point, pivot, Quaternion::Euler(angles));
}

// The second sine runs twice as fast, so the path crosses the origin at 0, 0.5 and 1. At factor
// 0.125 the point is about (0.707 * x, -y).
Vector2 SampleFromEightShape(Vector2 shapeSize, float factor) {
    const float a = std::sin(2.0f * kPi * factor);
    const float b = std::sin(4.0f * kPi * factor);
    return {shapeSize.x * a, -shapeSize.y * b};
}

}  // namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Vector
