/*
 * Draws coloured lines along brightness edges in a single full-screen pass. Register gives the
 * render stack the shader and a factory for the settings, and CreateRenderer binds a renderer to
 * those settings by reference, so they must outlive it.
 */
#include "recording/SobelOutline.h"

#include "engine/core/Screen.h"
#include "engine/render/PostProcessStack.h"

namespace Tandrel::Creative::VideoRecording {

using namespace pw::engine;

namespace {

// Compares the brightness of the eight neighbours around each pixel. A sharp vertical edge from
// black to white gives gx = 4 and gy = 0, which is doubled and clamped to 1; a flat area gives 0.
// The outline's alpha scales the blend, and max keeps the divisors at 1 or more when the
// resolution is 0.
const char* kSobelShader = R"(#version 300 es
precision highp float;
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform float _ResX;
uniform float _ResY;
uniform vec4 _Outline;
float Luma(vec2 uv) { return dot(texture(_MainTex, uv).rgb, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 t = vec2(1.0 / max(_ResX, 1.0), 1.0 / max(_ResY, 1.0));
    float tl = Luma(vUv + vec2(-t.x, t.y)), tc = Luma(vUv + vec2(0.0, t.y)), tr = Luma(vUv + t);
    float ml = Luma(vUv + vec2(-t.x, 0.0)), mr = Luma(vUv + vec2(t.x, 0.0));
    float bl = Luma(vUv - t), bc = Luma(vUv - vec2(0.0, t.y)), br = Luma(vUv + vec2(t.x, -t.y));
    float gx = (tr + 2.0 * mr + br) - (tl + 2.0 * ml + bl);
    float gy = (tl + 2.0 * tc + tr) - (bl + 2.0 * bc + br);
    float edge = clamp(sqrt(gx * gx + gy * gy) * 2.0, 0.0, 1.0);
    vec3 col = texture(_MainTex, vUv).rgb;
    fragColor = vec4(mix(col, _Outline.rgb, edge * _Outline.a), 1.0);
}
)";

}  // namespace

bool SobelOutline::IsEnabledAndSupported(const render::PostProcessRenderContext& context) const {
    (void)context;
    // A fully transparent outline would leave the picture unchanged, so the effect counts as
    // disabled.
    return enabled && outlineColor.a > 0;
}

std::unique_ptr<render::PostProcessEffectRenderer> SobelOutline::CreateRenderer() const {
    return std::make_unique<SobelOutlineRenderer>(*this);
}

void SobelOutline::Register() {
    render::RegisterPostProcessShader(ShaderName, kSobelShader);
    render::RegisterPostProcessEffect({MenuName, true, [] { return std::make_shared<SobelOutline>(); }});
}

void SobelOutlineRenderer::Render(render::PostProcessRenderContext& context) {
    render::PropertySheet* sheet = context.GetSheet(SobelOutline::ShaderName);
    if (!sheet) return;
    // The sampling step is the inverse of this value: on a screen 1000 wide, 0.5 gives 1/500, two
    // pixels, and so a thicker line.
    sheet->SetFloat("_ResX", settings_.sobelResolution * static_cast<float>(core::Screen::width()));
    sheet->SetFloat("_ResY", settings_.sobelResolution * static_cast<float>(core::Screen::height()));
    sheet->SetColor("_Outline", settings_.outlineColor);
    context.BlitFullscreenTriangle(context.source(), context.destination(), *sheet, 0);
}

}  // namespace Tandrel::Creative::VideoRecording
