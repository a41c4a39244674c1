// Half-line from an origin along a normalised direction.
#pragma once
#include "engine/math/Vector3.h"

namespace pw::engine::math {

struct Ray {
    Vector3 origin{};
    Vector3 direction = Vector3::forward();

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace pw::engine::math
