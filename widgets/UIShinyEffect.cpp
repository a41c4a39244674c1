/*
 * Adds one slanted quad to the graphic's mesh, placed from the bounds of the vertices already in
 * it. The location sets how far the quad has travelled, and its corners are clamped to those
 * bounds.
 */
#include "widgets/UIShinyEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

void UIShinyEffect::Reflect(core::Fields<UIShinyEffect>& f) {
    f.Field("location", &UIShinyEffect::location)
        .Field("width", &UIShinyEffect::width)
        .Field("slant", &UIShinyEffect::slant)
        .Field("shineColor", &UIShinyEffect::shineColor);
}

// Keeps the fraction only: 1.25 gives 0.25, -0.25 gives 0.75, and exactly 1 gives 0, where nothing
// is drawn.
void UIShinyEffect::SetLocation(float value) {
    location = value - std::floor(value);
}

void UIShinyEffect::ModifyMesh(ui::MeshBuilder& mesh) const {
    if (!IsActiveAndEnabled() || mesh.Empty() || location <= 0) return;
    math::Vector2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (const ui::MeshRun& run : mesh.runs)
        for (const ui::MeshVertex& v : run.vertices) {
            mn = {std::min(mn.x, v.position.x), std::min(mn.y, v.position.y)};
            mx = {std::max(mx.x, v.position.x), std::max(mx.y, v.position.y)};
        }
    const float w = mx.x - mn.x, h = mx.y - mn.y;
    // Also catches runs without vertices, whose bounds are still inverted, and so keeps the clamp
    // limits below in order.
    if (w <= 0 || h <= 0) return;
    // For a graphic from x = 0 to 100 with the default width and slant, band is 22 and shift 35.
    // Location 0.5 then puts the bottom edge at 32.5 to 54.5 and the top edge at 67.5 to 89.5.
    const float band = width * w, shift = slant * w;
    // The band's bottom-left x runs from fully left of the graphic to fully right of it.
    const float x0 = mn.x - band - shift + location * (w + 2 * band + shift);
    const float alpha = shineColor.a * (gameObject().GetComponent<ui::Graphic>() ? 1.0f : 0.0f);
    auto clampX = [&](float x) { return std::clamp(x, mn.x, mx.x); };
    // Corners: bottom-left, bottom-right, top-right, top-left of the slanted band.
    const float xs[4] = {clampX(x0), clampX(x0 + band), clampX(x0 + band + shift), clampX(x0 + shift)};
    // Both edges have collapsed to a point, so the band lies outside the graphic.
    if (xs[0] == xs[1] && xs[2] == xs[3]) return;
    math::Color c = shineColor;
    c.a = alpha;
    std::vector<ui::MeshVertex> quad = {
        {{xs[0], mn.y}, {0.5f, 0.5f}, c},
        {{xs[1], mn.y}, {0.5f, 0.5f}, c},
        {{xs[2], mx.y}, {0.5f, 0.5f}, c},
        {{xs[3], mx.y}, {0.5f, 0.5f}, c},
    };
    mesh.AddFan(nullptr, quad);
}

}  // namespace Tandrel::UI::Widgets
