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
    UpdateGradientMaterial();
}

void GradientColorImage::PopulateMesh(ui::MeshBuilder& mesh) const {
    const render::Material* m = _renderMaterial.get();
    const math::Color back = m ? m->GetColor(kBack, backColor) : backColor;
    const math::Color fore = m ? m->GetColor(kFore, foreColor) : foreColor;
    const math::Vector4 p =
        m ? m->GetVector(kProps, {foreColorPosition, foreColorWidth, foreColorSolidifyFactor, 0})
          : math::Vector4{foreColorPosition, foreColorWidth, foreColorSolidifyFactor, 0};
    const float centre = p.x, half = std::max(0.0f, p.y) * 0.5f, solid = math::Clamp01(p.z);
    // Band strength along the width: 1 within solid * half of the centre, 0 beyond half, linear between.
    std::vector<float> stops = {
        0, 1, centre - half, centre - half * solid, centre, centre + half * solid, centre + half};
    for (float& s : stops) s = math::Clamp01(s);
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    auto strength = [&](float u) {
        if (half <= 0) return 0.0f;
        const float d = std::fabs(u - centre);
        if (d <= half * solid) return 1.0f;
        if (d >= half || solid >= 1) return 0.0f;
        return 1.0f - (d - half * solid) / (half - half * solid);
    };
    auto colorAt = [&](float u) {
        math::Color c = math::Color::Lerp(back, fore, strength(u));
        return math::Color{c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
    };
    const math::Rect r = rectTransform()->rect();
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        const float u0 = stops[i], u1 = stops[i + 1];
        const float x0 = r.x + r.width * u0, x1 = r.x + r.width * u1;
        std::vector<ui::MeshVertex> quad = {
            {{x0, r.y}, {0.5f, 0.5f}, colorAt(u0)},
            {{x1, r.y}, {0.5f, 0.5f}, colorAt(u1)},
            {{x1, r.y + r.height}, {0.5f, 0.5f}, colorAt(u1)},
            {{x0, r.y + r.height}, {0.5f, 0.5f}, colorAt(u0)},
        };
        mesh.AddFan(nullptr, quad);
    }
}

}  // namespace Tandrel::UI::Widgets
