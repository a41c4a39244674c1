// Four-component float vector.
#pragma once
#include <cmath>

#include "engine/math/Vector3.h"

namespace pw::engine::math {

// Adds, scales and compares four floats as one plain value; each operator returns a new vector and
// leaves its operands alone. The arithmetic treats w like the other components, so Dot and
// Magnitude count it too, and xyz() drops it without dividing by it.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr bool operator==(const Vector4&) const = default;
    constexpr Vector3 xyz() const { return {x, y, z}; }
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Clamping t first keeps the result between a and b: from 2 to 6, t = 0.25 gives 3 and t = 1.5
    // gives 6.
    static Vector4 Lerp(Vector4 a, Vector4 b, float t) { t = Clamp01(t); return a + (b - a) * t; }
    float Magnitude() const { return std::sqrt(Dot(*this, *this)); }
};

}  // namespace pw::engine::math
