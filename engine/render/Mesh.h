// A triangle mesh: positions, normals, UVs, optional vertex colours and smoothed "outline" normals
// (one normal per position, so an inverted-hull outline has no gaps at hard edges), with 32-bit
// indices. The GPU copy is made lazily by the renderer and refreshed when `version` changes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace pw::engine::render {

using math::Bounds;
using math::Color;
using math::Vector2;
using math::Vector3;

class Mesh {
public:
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;            // optional; empty means white
    std::vector<Vector3> outlineNormals;  // filled by RecalculateOutlineNormals
    std::vector<uint32_t> indices;
    uint64_t version = 1;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    const Bounds& bounds() const { return bounds_; }

    void RecalculateBounds();
    // Averages the normals of vertices that share a position (within a small distance).
    void RecalculateOutlineNormals();
    // Face normals, area weighted, per vertex.
    void RecalculateNormals();
    // Bounds and outline normals; bumps the version.
    void Finish();

    // Appends another mesh, transformed by the given offset and scale.
    void Append(const Mesh& other, Vector3 offset = {}, Vector3 scale = {1, 1, 1});

    // Renderer-owned GPU copy; released with the mesh.
    mutable std::shared_ptr<void> rendererData;

private:
    Bounds bounds_{};
};

}  // namespace pw::engine::render
