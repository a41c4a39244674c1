// RGBA colour with float channels in [0, 1] (linear values as authored).
#pragma once
#include <cstdint>

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

namespace pw::engine::math {

// Holds a colour as four plain floats and does its arithmetic channel by channel, alpha included.
// Nothing clamps the results, so white() + black() has alpha 2 and scaling by 0.5 halves the
// opacity too. Blending does not weight by alpha either: halfway from clear() to white() is grey
// at half alpha.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    // 0xRRGGBB or 0xRRGGBBAA (when `withAlpha`).
    static constexpr Color Hex(uint32_t v, bool withAlpha = false) {
        // A six-digit value is moved up a byte and given full alpha, so one unpacking serves both
        // forms: 0xFF8000 becomes 0xFF8000FF, which gives about (1, 0.502, 0, 1).
        if (!withAlpha) v = (v << 8) | 0xFFu;
        return {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
                (v & 0xFF) / 255.0f};
    }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }

    // `t` is clamped, so the result stays between x and y; LerpUnclamped extrapolates instead.
    static Color Lerp(Color x, Color y, float t) { t = Clamp01(t); return x + (y - x) * t; }
    static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
};

// The tolerance applies to each channel separately. The default is finer than one 8-bit step
// (1/255, about 0.0039), so neighbouring Hex values compare as different.
inline bool Approximately(Color x, Color y, float tolerance = 1e-3f) {
    return std::fabs(x.r - y.r) <= tolerance && std::fabs(x.g - y.g) <= tolerance &&
           std::fabs(x.b - y.b) <= tolerance && std::fabs(x.a - y.a) <= tolerance;
}

}  // namespace pw::engine::math
