// Vector helpers of the generic utilities: planar distances and angles, rotation about a pivot and
// the figure-eight path.
#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Vector {

using pw::engine::math::Quaternion;
using pw::engine::math::Vector2;
using pw::engine::math::Vector3;

float DistanceXY(Vector3 a, Vector3 b);
float DistanceXZ(Vector3 a, Vector3 b);
Vector3 AngleToDirectionXY(float radians);    // (cos r, sin r, 0)
Vector3 AngleToDirectionXZ(float radians);    // (cos r, 0, sin r)
float DirectionXYToAngle(Vector3 direction);  // atan2(y, x), radians
float DirectionXZToAngle(Vector3 direction);  // atan2(z, x), radians
// pivot + rotation * (point - pivot); the Euler form takes degrees.
Vector3 RotatePointAroundPivot(Vector3 point, Vector3 pivot, Quaternion rotation);
Vector3 RotatePointAroundPivot(Vector3 point, Vector3 pivot, Vector3 angles);
// (shapeSize.x * sin(2 pi f), -shapeSize.y * sin(4 pi f)): once around a figure eight as f runs 0..1.
Vector2 SampleFromEightShape(Vector2 shapeSize, float factor);

}  // namespace Tandrel::Utility::GenericUtilities::TandrelHelpers::Vector
