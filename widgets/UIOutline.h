// A black outline for any UI graphic: four copies of its triangles, offset by effectDistance
// towards each diagonal, drawn behind it. Each axis of the distance is limited to
// +-kMaxEffectDistance. With useGraphicAlpha the copies take each vertex's alpha.
#pragma once
#include <vector>

#include "engine/core/Types.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/MeshEffect.h"

namespace Tandrel::UI::Widgets {

class UIOutline : public pw::engine::ui::MeshEffect {
public:
    static constexpr float kMaxEffectDistance = 600;

    static void Reflect(pw::engine::core::Fields<UIOutline>& f);

    pw::engine::math::Vector2 effectDistance() const { return m_EffectDistance; }
    void SetEffectDistance(pw::engine::math::Vector2 value);
    bool useGraphicAlpha() const { return m_UseGraphicAlpha; }
    void SetUseGraphicAlpha(bool value);
    // Times the graphic's mesh was marked for rebuild by a setting change.
    int RebuildRequests() const { return _rebuilds; }

    void ModifyMesh(pw::engine::ui::MeshBuilder& mesh) const override;
    // For each vertex in [start, end): appends a copy at the end, then moves the vertex by (x, y)
    // and gives it `color` (alpha scaled by the vertex's with useGraphicAlpha).
    void ApplyShadowZeroAlloc(std::vector<pw::engine::ui::MeshVertex>& verts, pw::engine::math::Color color,
                              size_t start, size_t end, float x, float y) const;

private:
    pw::engine::math::Vector2 m_EffectDistance{1, -1};
    bool m_UseGraphicAlpha = true;
    int _rebuilds = 0;
};

}  // namespace Tandrel::UI::Widgets
