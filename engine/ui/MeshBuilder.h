// The geometry a graphic makes for one frame, in its rect's local space: runs of coloured, textured
// triangles, one run per texture (text spreads over atlas pages). Mesh effects (Shadow, Outline)
// rewrite it before the UI system moves it to the screen.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Texture.h"

namespace pw::engine::ui {

struct MeshVertex {
    math::Vector2 position;  // local units of the graphic's rect
    math::Vector2 uv;
    math::Color color;
};

struct MeshRun {
    const Texture* texture = nullptr;  // null: untextured (white)
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

class MeshBuilder {
public:
    std::vector<MeshRun> runs;
    // Size on screen of one local unit, in pixels (text picks its glyph raster size from it).
    float pixelsPerUnit = 1.0f;

    void Clear();
    // Starts a run with `texture` unless the current one already uses it.
    MeshRun& Run(const Texture* texture);
    // Quad with corners min/max and uv corners uvMin/uvMax (axis-aligned).
    void AddQuad(const Texture* texture, math::Vector2 min, math::Vector2 max, math::Vector2 uvMin, math::Vector2 uvMax,
                 math::Color color);
    // Convex polygon as a fan from its first vertex.
    void AddFan(const Texture* texture, const std::vector<MeshVertex>& polygon);
    size_t VertexCount() const;
    bool Empty() const { return VertexCount() == 0; }

private:
    std::vector<MeshRun> spare_;  // cleared runs kept for their storage
};

}  // namespace pw::engine::ui
