/*
 * Draws a two-colour strip by cutting the rect into columns and giving their corners blended
 * colours. UpdateGradientMaterial runs on enabling and in every PostUpdate and copies changed
 * settings into the material; PopulateMesh reads them back from there, so a changed band setting
 * shows only after such a push. PopulateMesh first collects the column edges where the colour
 * slope or the sprite slice changes, then emits a quad per column and row.
 */
#include "widgets/GradientColorImage.h"

#include <algorithm>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

namespace {
constexpr const char* kBack = "_BackColor";
constexpr const char* kFore = "_ForeColor";
constexpr const char* kProps = "_ForeColorProperties";
// Squared distance, which saves a square root: the 1e-10 limit used below means a distance of 1e-5
// over all four channels together.
float Sq(math::Color a, math::Color b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b) +
           (a.a - b.a) * (a.a - b.a);
}
float Sq(math::Vector4 a, math::Vector4 b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z) +
           (a.w - b.w) * (a.w - b.w);
}
}  // namespace

void GradientColorImage::Reflect(core::Fields<GradientColorImage>& f) {
    f.Base<ui::Image>()
        .Field("backColor", &GradientColorImage::backColor)
        .Field("foreColor", &GradientColorImage::foreColor)
        .Field("foreColorPosition", &GradientColorImage::foreColorPosition)
        .Field("foreColorWidth", &GradientColorImage::foreColorWidth)
        .Field("foreColorSolidifyFactor", &GradientColorImage::foreColorSolidifyFactor);
}

render::Material* GradientColorImage::renderMaterial() {
    if (!_renderMaterial) {
        _renderMaterial = std::make_shared<render::Material>("UI/Gradient");
        _renderMaterial->name = "GradientColorImage";
    }
    return _renderMaterial.get();
}

bool GradientColorImage::UpdateGradientMaterial() {
    render::Material* m = renderMaterial();
    const math::Vector4 props{foreColorPosition, foreColorWidth, foreColorSolidifyFactor, 0};
    // A material without the back colour has not been written yet, so the first push skips the
    // comparison.
    const bool first = !m->HasProperty(kBack);
    if (!first && Sq(backColor, m->GetColor(kBack)) < 1e-10f && Sq(foreColor, m->GetColor(kFore)) < 1e-10f &&
        Sq(props, m->GetVector(kProps)) < 1e-10f)
        return false;
    m->SetColor(kBack, backColor);
    m->SetColor(kFore, foreColor);
    m->SetVector(kProps, props);
    ++_rebuilds;
    return true;
}

void GradientColorImage::OnEnable() {
    UpdateGradientMaterial();
}

void GradientColorImage::PostUpdate() {
    // The settings are plain public fields with no setter to report a change, so they are compared
    // again here.
    UpdateGradientMaterial();
}

void GradientColorImage::PopulateMesh(ui::MeshBuilder& mesh) const {
    const render::Material* m = _renderMaterial.get();
    const math::Color back = m ? m->GetColor(kBack, backColor) : backColor;
    const math::Color fore = m ? m->GetColor(kFore, foreColor) : foreColor;
    const math::Vector4 p =
        m ? m->GetVector(kProps, {foreColorPosition, foreColorWidth, foreColorSolidifyFactor, 0})
          : math::Vector4{foreColorPosition, foreColorWidth, foreColorSolidifyFactor, 0};
    // Position 0.5, width 0.25 and solidify 0.5 give half 0.125, so the band spans 0.375 to 0.625
    // and is at full strength from 0.4375 to 0.5625.
    const float centre = p.x, half = std::max(0.0f, p.y) * 0.5f, solid = math::Clamp01(p.z);
    // Band strength along the width: 1 within solid * half of the centre, 0 beyond half, linear between.
    std::vector<float> stops = {
        0, 1, centre - half, centre - half * solid, centre, centre + half * solid, centre + half};
    // Stops beyond the strip collapse onto its ends. Sorting must come before unique, which drops
    // only neighbouring duplicates.
    for (float& s : stops) s = math::Clamp01(s);
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    // Measured from the unclamped centre, so a band cut off by the strip's end keeps its slope.
    // With half 0.125 and solid 0.5, a point 0.09375 from the centre gets 1 - 0.03125 / 0.0625 =
    // 0.5.
    auto strength = [&](float u) {
        if (half <= 0) return 0.0f;
        const float d = std::fabs(u - centre);
        if (d <= half * solid) return 1.0f;
        // The solid test also keeps the division below from having a zero divisor.
        if (d >= half || solid >= 1) return 0.0f;
        return 1.0f - (d - half * solid) / (half - half * solid);
    };
    auto colorAt = [&](float u) {
        math::Color c = math::Color::Lerp(back, fore, strength(u));
        return math::Color{c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
    };
    const math::Rect r = rectTransform()->rect();
    // A bordered sprite gives the strip its shape (rounded ends): its slices are laid over the rect
    // as a 9-slice image's are, and the band's colours run across them.
    const auto s = sprite();
    const bool sliced = s && s->HasBorder() && r.width > 0 && r.height > 0;
    float l = 0, rr = 0, b = 0, t = 0;
    math::Rect uv{0, 0, 1, 1};
    float tw = 1, th = 1;
    if (sliced) {
        // Scales border pixels to rect units: at 200 pixels per unit and multiplier 1, k is 0.5
        // and a 20 pixel border becomes 10 units wide. Values of 0 or less fall back to 100 and 1.
        const float k = 100.0f / (s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f) /
                        (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
        l = s->border.x * k, b = s->border.y * k, rr = s->border.z * k, t = s->border.w * k;
        // Borders too large for the rect shrink in proportion: 20 + 20 in a width of 30 gives a
        // factor of 0.75, so 15 each.
        const float fx = l + rr > r.width ? r.width / (l + rr) : 1,
                    fy = b + t > r.height ? r.height / (b + t) : 1;
        l *= fx, rr *= fx, b *= fy, t *= fy;
        uv = s->uvRect();
        tw = s->texture && s->texture->width > 0 ? static_cast<float>(s->texture->width) : 1;
        th = s->texture && s->texture->height > 0 ? static_cast<float>(s->texture->height) : 1;
        // Texture coordinates run linearly inside a quad, so the slice edges need column edges of
        // their own.
        stops.push_back(l / r.width);
        stops.push_back(1 - rr / r.width);
        std::sort(stops.begin(), stops.end());
        stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    }
    // Texture coordinates of a point of the rect along each axis (the slices' mapping).
    auto sliceUv = [](float p, float size, float lo, float hi, float uvLo, float uvHi, float borderLo,
                      float borderHi) {
        // With size 100, both borders 20 wide, texture range 0 to 1 and texture borders 0.25,
        // point 10 maps to 0.125, 50 to 0.5 and 90 to 0.875.
        if (p <= lo) return uvLo + (lo > 0 ? p / lo : 0) * borderLo;
        if (p >= size - hi) return uvHi - (hi > 0 ? (size - p) / hi : 0) * borderHi;
        const float mid = size - lo - hi;
        return uvLo + borderLo + (mid > 0 ? (p - lo) / mid : 0) * (uvHi - uvLo - borderLo - borderHi);
    };
    auto uAt = [&](float x) {
        return sliced ? sliceUv(x, r.width, l, rr, uv.xMin(), uv.xMax(), s->border.x / tw, s->border.z / tw)
                      : 0.5f;
    };
    std::vector<float> ys = {0, r.height};
    if (sliced) ys = {0, b, r.height - t, r.height};
    auto vAt = [&](float y) {
        return sliced ? sliceUv(y, r.height, b, t, uv.yMin(), uv.yMax(), s->border.y / th, s->border.w / th)
                      : 0.5f;
    };
    const ui::Texture* tex = sliced ? s->texture.get() : nullptr;
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        const float u0 = stops[i], u1 = stops[i + 1];
        const float x0 = r.width * u0, x1 = r.width * u1;
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            const float y0 = ys[j], y1 = ys[j + 1];
            // The rows are not cleared of duplicates, so a border of zero height leaves an empty
            // row to skip here.
            if (y1 - y0 <= 0 || x1 - x0 <= 0) continue;
            std::vector<ui::MeshVertex> quad = {
                {{r.x + x0, r.y + y0}, {uAt(x0), vAt(y0)}, colorAt(u0)},
                {{r.x + x1, r.y + y0}, {uAt(x1), vAt(y0)}, colorAt(u1)},
                {{r.x + x1, r.y + y1}, {uAt(x1), vAt(y1)}, colorAt(u1)},
                {{r.x + x0, r.y + y1}, {uAt(x0), vAt(y1)}, colorAt(u0)},
            };
            mesh.AddFan(tex, quad);
        }
    }
}

}  // namespace Tandrel::UI::Widgets
