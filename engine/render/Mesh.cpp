/*
 * Derives the data a triangle mesh needs from its positions and indices, and merges one mesh into
 * another. Finish runs the steps in dependency order: outline normals are summed from the normals,
 * so those are settled first, and the version rises last. Append changes only the raw arrays, so
 * bounds, outline normals and version stay as they were until Finish runs.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <unordered_map>

namespace pw::engine::render {

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds_ = Bounds{};
        return;
    }
    Vector3 mn = positions[0], mx = positions[0];
    for (const Vector3& p : positions) {
        mn = Vector3::Min(mn, p);
        mx = Vector3::Max(mx, p);
    }
    bounds_.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3{});
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // The cross product is left at its full length, twice the triangle's area, so larger faces
        // pull the shared normal harder.
        Vector3 n = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // A vertex that no triangle uses, or only zero-area ones, sums to about zero and cannot be
    // normalised, so it gets up.
    for (Vector3& n : normals) n = n.Magnitude() > 1e-12f ? n.Normalized() : Vector3::up();
}

void Mesh::RecalculateOutlineNormals() {
    struct Key {
        int64_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            return static_cast<size_t>(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
        }
    };
    auto keyOf = [](Vector3 p) {
        // Positions snap to a grid of 0.0001 units: 0.50001 and 0.50004 both become 5000 and
        // merge, while 0.50006 becomes 5001 and stays apart.
        const float q = 1e4f;
        return Key{std::llround(p.x * q), std::llround(p.y * q), std::llround(p.z * q)};
    };
    std::unordered_map<Key, Vector3, Hash> sums;
    sums.reserve(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        Vector3 n = i < normals.size() ? normals[i] : Vector3::up();
        sums[keyOf(positions[i])] += n;
    }
    outlineNormals.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        Vector3 s = sums[keyOf(positions[i])];
        // Opposite normals at one position cancel out, so such a vertex keeps its own normal.
        outlineNormals[i] =
            s.Magnitude() > 1e-6f ? s.Normalized() : (i < normals.size() ? normals[i] : Vector3::up());
    }
}

void Mesh::Finish() {
    // Only a count mismatch triggers a rebuild, so supplied normals of the right length are kept.
    if (normals.size() != positions.size()) RecalculateNormals();
    if (uvs.size() != positions.size()) uvs.resize(positions.size());
    RecalculateBounds();
    RecalculateOutlineNormals();
    ++version;
}

void Mesh::Append(const Mesh& other, Vector3 offset, Vector3 scale) {
    // Taken before any vertex is added, since the other mesh's indices start from zero.
    auto base = static_cast<uint32_t>(positions.size());
    bool withColors = !colors.empty() || !other.colors.empty();
    if (withColors && colors.size() < positions.size()) colors.resize(positions.size(), Color::white());
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vector3::Scale(other.positions[i], scale) + offset);
        Vector3 n = i < other.normals.size() ? other.normals[i] : Vector3::up();
        // Normals take the inverse scale to stay perpendicular to a stretched surface: scale
        // (2,1,1) turns (1,1,0) into (0.5,1,0) before normalising.
        Vector3 inv{scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0,
                    scale.z != 0 ? 1 / scale.z : 0};
        n = Vector3::Scale(n, inv);
        normals.push_back(n.Magnitude() > 1e-12f ? n.Normalized() : Vector3::up());
        uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vector2{});
        if (withColors) colors.push_back(i < other.colors.size() ? other.colors[i] : Color::white());
    }
    for (uint32_t idx : other.indices) indices.push_back(base + idx);
}

}  // namespace pw::engine::render
