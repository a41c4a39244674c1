// Two-component float vector.
#pragma once
#include <cmath>

#include "engine/math/Mathf.h"

namespace pw::engine::math {

// A plain value type whose operators work per component and return new vectors. Length-based
// helpers build on SqrMagnitude where the root can be avoided, and guard against vectors too short
// to have a direction. Angles go in and out in degrees.
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Unchecked: a zero divisor gives infinities or NaN, which is why Normalized tests the length
    // first.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        float m = Magnitude();
        // A vector of length 1e-5 or less becomes zero, so callers can test the result for zero to
        // detect a missing direction.
        return m > 1e-5f ? *this / m : zero();
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Clamp01(t); return a + (b - a) * t; }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Unsigned angle in degrees.
    static float Angle(Vector2 a, Vector2 b) {
        float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        // Rounding can push the ratio just past ±1, where acos returns NaN; the clamp prevents
        // that.
        return std::acos(Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
    }
    static float SignedAngle(Vector2 a, Vector2 b) {
        // The sign of the 2D cross product tells the turning direction: right() to up() gives 1,
        // hence +90, and the reverse -90. Opposite vectors give +180.
        float s = a.x * b.y - a.y * b.x;
        return Angle(a, b) * (s >= 0 ? 1.0f : -1.0f);
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float sq = v.SqrMagnitude();
        // Compares squares, so the root is taken just for vectors that need shortening: (3, 4)
        // limited to 2 has 25 > 4 and becomes (1.2, 1.6).
        return sq > maxLength * maxLength ? v.Normalized() * maxLength : v;
    }
};

inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
// The limit is on the squared distance, so points up to about 3.2e-5 apart count as equal.
inline bool Approximately(Vector2 a, Vector2 b) { return (a - b).SqrMagnitude() < 1e-9f; }

}  // namespace pw::engine::math
