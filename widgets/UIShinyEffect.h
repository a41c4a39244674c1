// A shine that sweeps across a UI graphic: a slanted light band drawn over the graphic's mesh at
// `location` (0: just before the left edge, 1: just past the right edge), clipped to the graphic's
// bounds. Changing the location is picked up the next time the UI is drawn.
#pragma once
#include "engine/core/Types.h"
#include "engine/math/Color.h"
#include "engine/ui/MeshEffect.h"

namespace Tandrel::UI::Widgets {

class UIShinyEffect : public pw::engine::ui::MeshEffect {
public:
    float location = 0;   // sweep position 0..1
    float width = 0.22f;  // band width, share of the graphic's width
    float slant = 0.35f;  // horizontal shift of the band's top against its bottom, share of the width
    pw::engine::math::Color shineColor{1, 1, 1, 0.45f};

    static void Reflect(pw::engine::core::Fields<UIShinyEffect>& f);

    // The sweep position; values outside 0..1 wrap.
    void SetLocation(float value);
    // Asks for a redraw (the UI rebuilds every frame, so this only counts requests).
    void SetVerticesDirty() { ++_redraws; }
    int RedrawRequests() const { return _redraws; }

    void ModifyMesh(pw::engine::ui::MeshBuilder& mesh) const override;

private:
    int _redraws = 0;
};

}  // namespace Tandrel::UI::Widgets
