// Axis-aligned box: centre and extents (half the size).
#pragma once
#include "engine/math/Vector3.h"

namespace pw::engine::math {

// Stores a box as a centre and half sizes and derives its corners on demand. Growing works the
// other way round: Encapsulate stretches the current corners and SetMinMax turns them back into
// centre and extents. A default box is a point at the origin, so growing one keeps the origin
// inside; start from a box at the first point when that is not wanted.
struct Bounds {
    Vector3 center{};
    Vector3 extents{};

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    static constexpr Bounds FromCenterExtents(Vector3 c, Vector3 e) { Bounds b; b.center = c; b.extents = e; return b; }

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 mn, Vector3 mx) { extents = (mx - mn) * 0.5f; center = mn + extents; }
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) { Encapsulate(b.min()); Encapsulate(b.max()); }
    // `amount` is added to the full size, so Expand(2) moves each face out by 1.
    void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    constexpr bool Contains(Vector3 p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
               p.y <= center.y + extents.y && p.z >= center.z - extents.z && p.z <= center.z + extents.z;
    }
    // Comparisons are inclusive: boxes that merely share a face intersect.
    constexpr bool Intersects(const Bounds& o) const {
        return min().x <= o.max().x && max().x >= o.min().x && min().y <= o.max().y && max().y >= o.min().y &&
               min().z <= o.max().z && max().z >= o.min().z;
    }
    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace pw::engine::math
