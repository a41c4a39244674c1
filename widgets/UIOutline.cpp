/*
 * Rebuilds each mesh run as a plain triangle list holding four shifted, recoloured copies followed
 * by the original triangles. The setters only store values and count rebuild requests; the
 * geometry is made in ModifyMesh.
 */
#include "widgets/UIOutline.h"

#include <algorithm>
#include <cmath>

#include "widgets/ObjectPool.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

namespace {
// Rounds to the nearest step, so 0.5 becomes 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void UIOutline::Reflect(core::Fields<UIOutline>& f) {
    f.Field("effectDistance", &UIOutline::m_EffectDistance)
        .Field("useGraphicAlpha", &UIOutline::m_UseGraphicAlpha);
}

void UIOutline::SetEffectDistance(math::Vector2 value) {
    value.x = std::clamp(value.x, -kMaxEffectDistance, kMaxEffectDistance);
    value.y = std::clamp(value.y, -kMaxEffectDistance, kMaxEffectDistance);
    // Compared after clamping, so asking for 700 when the axis already sits at 600 counts as no
    // change.
    if ((m_EffectDistance - value).SqrMagnitude() < 1e-10f) return;
    m_EffectDistance = value;
    ++_rebuilds;
}

void UIOutline::SetUseGraphicAlpha(bool value) {
    m_UseGraphicAlpha = value;
    ++_rebuilds;
}

void UIOutline::ApplyShadowZeroAlloc(std::vector<ui::MeshVertex>& verts, math::Color color, size_t start,
                                     size_t end, float x, float y) const {
    for (size_t i = start; i < end; ++i) {
        // The append may reallocate the list, so the reference to the vertex is taken only
        // afterwards.
        verts.push_back(verts[i]);
        ui::MeshVertex& v = verts[i];
        v.position = v.position + math::Vector2{x, y};
        // Integer division on the byte values: a vertex alpha of 0.5 with an opaque colour gives
        // 128 / 255, about 0.502.
        const float alpha =
            m_UseGraphicAlpha ? static_cast<float>(Byte(v.color.a) * Byte(color.a) / 255) / 255.0f : color.a;
        v.color = {color.r, color.g, color.b, alpha};
    }
}

void UIOutline::ModifyMesh(ui::MeshBuilder& mesh) const {
    if (!IsActiveAndEnabled()) return;
    const math::Color black = math::Color::black();
    const float x = m_EffectDistance.x, y = m_EffectDistance.y;
    for (ui::MeshRun& run : mesh.runs) {
        std::vector<ui::MeshVertex>* verts = ListPool<ui::MeshVertex>::Get();
        // Shared vertices are written out once per index, so a quad with 4 vertices and 6 indices
        // gives n = 6 and 30 vertices in the end. The ranges below start at 0, so the pooled list
        // has to arrive empty.
        for (uint32_t index : run.indices) verts->push_back(run.vertices[index]);
        const size_t n = verts->size();
        verts->reserve(n * 5);
        // Each pass turns the block it is given into a shadow and leaves untouched copies behind
        // it for the next pass. The originals therefore end up last, on top of the four shadows.
        ApplyShadowZeroAlloc(*verts, black, 0, n, x, y);
        ApplyShadowZeroAlloc(*verts, black, n, 2 * n, x, -y);
        ApplyShadowZeroAlloc(*verts, black, 2 * n, 3 * n, -x, y);
        ApplyShadowZeroAlloc(*verts, black, 3 * n, 4 * n, -x, -y);
        run.vertices.assign(verts->begin(), verts->end());
        run.indices.resize(run.vertices.size());
        for (size_t i = 0; i < run.indices.size(); ++i) run.indices[i] = static_cast<uint32_t>(i);
        ListPool<ui::MeshVertex>::Release(verts);
    }
}

}  // namespace Tandrel::UI::Widgets
