/*
 * Gathers the frame's triangles into shared vertex and index arrays, extending the last command
 * when possible so that fewer draws are needed. Only the last command is considered, which
 * preserves draw order.
 */
#include "engine/ui/UIDrawList.h"

namespace pw::engine::ui {

void UIDrawList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
}

void UIDrawList::AddTriangles(const Texture* texture, const UIVertex* verts, size_t vertexCount,
                              const uint32_t* idx, size_t indexCount, bool clipped, const math::Rect& clip,
                              int sortingOrder) {
    if (vertexCount == 0 || indexCount == 0) return;
    // Replaced before the comparison below, so untextured graphics merge with those that use
    // White() explicitly.
    if (!texture) texture = Texture::White().get();
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts, verts + vertexCount);
    const auto start = static_cast<uint32_t>(indices.size());
    // Makes indices absolute: with 4 vertices already stored, 0, 1, 2 become 4, 5, 6.
    for (size_t i = 0; i < indexCount; ++i) indices.push_back(base + idx[i]);
    if (!commands.empty()) {
        UIDrawCommand& last = commands.back();
        // The clip rect matters only when clipping is on. A custom command in between prevents
        // merging.
        if (last.kind == UIDrawKind::Triangles && last.texture == texture && last.clipped == clipped &&
            (!clipped || last.clipRect == clip) && last.sortingOrder == sortingOrder &&
            last.indexStart + last.indexCount == start) {
            last.indexCount += static_cast<uint32_t>(indexCount);
            return;
        }
    }
    UIDrawCommand c;
    c.kind = UIDrawKind::Triangles;
    c.texture = texture;
    c.clipped = clipped;
    c.clipRect = clip;
    c.indexStart = start;
    c.indexCount = static_cast<uint32_t>(indexCount);
    c.sortingOrder = sortingOrder;
    commands.push_back(c);
}

void UIDrawList::AddCustom(const UIDrawCommand& custom) {
    commands.push_back(custom);
    commands.back().kind = UIDrawKind::Custom;
}

}  // namespace pw::engine::ui
