/*
 * Holds the GLSL ES 3.00 sources for the frame's passes as string constants, and builds
 * specialised copies of the lit pair. Each vertex source feeds a fragment source through varyings
 * that must match in name and type, so edit the two together. Attribute locations are fixed in the
 * sources, and the vertex layouts must follow them. The sky pair and the sun pair read no
 * attributes: they derive corners from gl_VertexID, so the full sky grid takes 8 x 32 x 6 = 1536
 * vertices and the sun's rectangle takes 6.
 */
#include "engine/render/Shaders.h"

#include <string>

namespace pw::engine::render::shaders {

// The lit program comes in two forms: the general one, where uniforms pick the fog mode, shadows,
// unlit and texturing per draw, and fixed variants (LIT_FIXED with LIT_FOG, LIT_SHADOW, LIT_UNLIT
// and LIT_TEX defined) where those are constants, so the branches and varyings they do not use
// are compiled away. A software rasteriser runs every branch of a uniform condition.
const char* const kLitVertex = R"(#version 300 es
#ifndef LIT_FIXED
#define LIT_SHADOW 1
#define LIT_TEX 1
#endif
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
#if LIT_TEX
out vec2 vUv;
#endif
#if LIT_SHADOW
uniform mat4 uLightViewProj;
out vec4 vShadowPos;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
#if LIT_TEX
    vUv = aUv;
#endif
#if LIT_SHADOW
    vShadowPos = uLightViewProj * world;
#endif
    gl_Position = uViewProj * world;
}
)";

// Sunlight wraps past the terminator: at ndl = 0, wrap is 0.35 / 1.35 = 0.26 and the smoothstep
// gives diff = 0.17 instead of black. Shadows scale diff by strength but cut the highlight fully;
// points outside the shadow map count as lit. The depth bias grows from 0.0015 facing the sun to
// 0.0055 edge-on, against self-shadowing. Lit colour above 0.8 is compressed, so 1.0 becomes about
// 0.93. Emission comes after that and also reaches unlit surfaces. Fog is last and leaves alpha
// alone; linear fog from 10 to 50 at distance 30 keeps half the colour.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
#ifdef LIT_FIXED
#define FOG_MODE LIT_FOG
#define SHADOW_ON LIT_SHADOW
#define UNLIT LIT_UNLIT
#define HAS_TEX LIT_TEX
#else
#define LIT_SHADOW 1
#define LIT_TEX 1
uniform int uFogMode;      // 0 off, 1 linear, 2 exp, 3 exp2
uniform int uShadowOn;
uniform float uUnlit;
uniform int uHasTex;
#define FOG_MODE uFogMode
#define SHADOW_ON uShadowOn
#define UNLIT (uUnlit > 0.5 ? 1 : 0)
#define HAS_TEX uHasTex
#endif
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
#if LIT_TEX
in vec2 vUv;
uniform sampler2D uMainTex;
#endif
#if LIT_SHADOW
in vec4 vShadowPos;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
#endif
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform float uRim;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;      // towards the sun
uniform vec3 uSunColor;    // colour x intensity
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform vec3 uFogColor;
uniform vec3 uFogParams;   // start, end, density
out vec4 fragColor;

#if LIT_SHADOW
float shadowFactor(vec3 n) {
    if (SHADOW_ON == 0) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.004 * (1.0 - clamp(dot(n, uSunDir), 0.0, 1.0));
    float s = 0.0;
    // Four bilinear compare taps: a soft 4x4 texel filter.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            s += texture(uShadowMap, vec3(p.xy + (vec2(float(x), float(y)) - 0.5) * uShadowTexel * 1.5, p.z - bias));
    return s * 0.25;
}
#endif

void main() {
    vec4 albedo = uColor * vColor;
#if LIT_TEX
    if (HAS_TEX == 1) albedo *= texture(uMainTex, vUv);
#endif
    vec3 col;
    if (UNLIT == 1) {
        col = albedo.rgb;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uCameraPos - vWorldPos);
        float ndl = dot(n, uSunDir);
        float wrap = clamp((ndl + 0.35) / 1.35, 0.0, 1.0);
        float diff = wrap * wrap * (3.0 - 2.0 * wrap);
#if LIT_SHADOW
        float sh = shadowFactor(n);
        diff *= mix(1.0, sh, uShadowStrength);
#else
        float sh = 1.0;
#endif
        vec3 amb = n.y >= 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, -n.y);
        vec3 h = normalize(uSunDir + v);
        float highlight = pow(max(dot(n, h), 0.0), 12.0 + 90.0 * uGloss) * (0.08 + 0.5 * uGloss) * sh;
        float edge = 1.0 - max(dot(n, v), 0.0);
        float rim = edge * edge * edge * uRim;
        col = albedo.rgb * (amb + uSunColor * diff * 0.75) + uSunColor * highlight + (uAmbSky + 0.25) * rim * 0.4;
        vec3 over = max(col - 0.8, 0.0);
        col = min(col, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
    }
    col += uEmission;
    if (FOG_MODE != 0) {
        float d = length(vWorldPos - uCameraPos);
        float f;
        if (FOG_MODE == 1) f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0);
        else if (FOG_MODE == 2) f = exp(-uFogParams.z * d);
        else f = exp(-(uFogParams.z * d) * (uFogParams.z * d));
        col = mix(uFogColor, col, f);
    }
    fragColor = vec4(col, albedo.a);
}
)";

// Builds one fixed form of either lit source. Call it with the same arguments for kLitVertex and
// kLitFragment, because LIT_TEX and LIT_SHADOW decide which varyings exist on both sides.
// `fogMode` uses the numbers listed at uFogMode, 0 to 3. The switch uniforms such as uFogMode and
// uHasTex are not declared in a fixed form, so looking up their locations yields -1.
std::string LitVariant(const char* source, int fogMode, bool shadows, bool unlit, bool textured) {
    std::string s = source;
    // GLSL requires #version to come before everything else but comments and white space, so the
    // defines go in just after the first line. They still precede the #ifdef LIT_FIXED tests that
    // read them.
    size_t eol = s.find('\n');
    std::string defines = "#define LIT_FIXED 1\n#define LIT_FOG " + std::to_string(fogMode) +
                          "\n#define LIT_SHADOW " + (shadows ? "1" : "0") + "\n#define LIT_UNLIT " +
                          (unlit ? "1" : "0") + "\n#define LIT_TEX " + (textured ? "1" : "0") + "\n";
    s.insert(eol == std::string::npos ? s.size() : eol + 1, defines);
    return s;
}

// In perspective the clip w grows with distance, and multiplying by it cancels the later divide.
// With uWidth 0.01, uNdcToWorld 0.577 and w 10, the shell moves out 0.0577 world units, which
// projects back to about 0.01 of half the viewport height. In orthographic views the factor is 1.
// Clamping w at 0 stops vertices behind the camera from being pushed inwards. Location 4 holds a
// separate normal from the lit one, so the shell need not split where shading normals do.
const char* const kOutlineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec3 aOutlineNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform float uWidth;        // in units of half the viewport height
uniform float uNdcToWorld;   // world units per half viewport height at distance 1 (ortho: in total)
uniform float uPerspective;  // 1 perspective, 0 orthographic
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 nw = normalize(uNormalMatrix * aOutlineNormal);
    float w = (uViewProj * world).w;
    float scale = uWidth * uNdcToWorld * mix(1.0, max(w, 0.0), uPerspective);
    // A shell inflated along the smoothed normals, as wide on screen at any distance.
    gl_Position = uViewProj * vec4(world.xyz + nw * scale, 1.0);
}
)";

// Outlines take one flat colour: no lighting, fog or texture is applied, so a distant outline
// keeps its full colour even where its mesh fades into fog.
const char* const kOutlineFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// The uViewProj here has to be the matrix the lit pass receives as uLightViewProj. shadowFactor
// compares depths from the two transforms, and a mismatch would shift or lose the shadows.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// The colour is a constant because the lit pass compares only depth, which the rasteriser supplies
// without any shader output.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The sky's gradient and the sun's wide glow change slowly across the screen, so they are worked out
// at the corners of a coarse grid over the far plane and blended in between: per pixel the sky costs
// a colour read, less than any lit mesh. The sun's small sharp disc is a pass of its own over the
// rectangle around it (kSkySun...).
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec3 vColor;
const int kCols = 8;  // kSkyGridCells in all: kCols x 32 cells of two triangles
const ivec2 kCorner[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
void main() {
    int cell = gl_VertexID / 6;
    ivec2 g = ivec2(cell % kCols, cell / kCols) + kCorner[gl_VertexID % 6];
    vec2 p = vec2(g) / vec2(float(kCols), 32.0) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w - near.xyz / near.w);
    float t = pow(abs(d.y), d.y >= 0.0 ? uExponent : 0.6);
    vec3 col = mix(uHorizon, d.y >= 0.0 ? uTop : uBottom, t);
    float s = max(dot(d, uSunDir), 0.0);
    float s4 = (s * s) * (s * s);
    vColor = col + uSunColor * (s4 * s4 * s4 * 0.12);  // the glow, s^12
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: behind everything drawn
}
)";

// Medium precision is enough because the direction and power arithmetic is already done per
// vertex; only a blended colour arrives here.
const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// The sun's disc, s^400, added over the screen rectangle `uRect` (NDC x0, y0, x1, y1) around it.
const char* const kSkySunVertex = R"(#version 300 es
uniform mat4 uInvViewProj;
uniform vec4 uRect;
out vec3 vDir;
const ivec2 kCorner[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
void main() {
    vec2 k = vec2(kCorner[gl_VertexID % 6]);
    vec2 p = mix(uRect.xy, uRect.zw, k);
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
    vDir = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Raises s to 400 by repeated squaring: s16 ends as s^16, s128 as s^128, and 256 + 128 + 16 = 400.
// Two degrees off the sun about 78% of the peak remains, at ten degrees about 0.2%. The clamp at 0
// matters because an even power would otherwise draw a second disc opposite the sun. The direction
// is normalised per pixel, and high precision is needed since the power magnifies small errors in
// s.
const char* const kSkySunFragment = R"(#version 300 es
precision highp float;
in vec3 vDir;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    float s = max(dot(normalize(vDir), uSunDir), 0.0);
    float s16 = s * s;
    s16 *= s16;
    s16 *= s16;
    s16 *= s16;
    float s128 = s16 * s16;
    s128 *= s128;
    s128 *= s128;
    float s256 = s128 * s128;
    fragColor = vec4(uSunColor * (s256 * s128 * s16 * 0.6), 1.0);  // s^400, added
}
)";

// Positions must already be in world space, as there is no model matrix. Locations 1 and 2 carry
// UV and colour here, while the lit program reads a normal and UV there, so the two vertex layouts
// are not interchangeable.
const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// A texture takes priority, and uRound counts only without one. The round falloff reaches zero at
// the edge of the quad's inscribed circle, so the corners vanish. The factor 1.6 widens the core:
// an opaque particle stays at alpha 1 or above up to r = 0.375 and falls to 0.8 at r = 0.5.
const char* const kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform int uHasTex;
uniform int uRound;        // soft round particle when untextured
uniform sampler2D uMainTex;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
    vec4 c = vColor * uTint;
    if (uHasTex == 1) c *= texture(uMainTex, vUv);
    else if (uRound == 1) {
        float r = length(vUv - 0.5) * 2.0;
        c.a *= clamp(1.0 - r, 0.0, 1.0) * 1.6;
    }
    fragColor = c;
}
)";

// Maps (0, 0) to the lower left of clip space and uScreen to the upper right, with no vertical
// flip; on a 1920 x 1080 screen, (960, 540) lands at the centre. Both components of uScreen must
// be non-zero.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Two programs rather than a uniform switch: a software rasteriser runs both sides of one.
const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv) * vColor;
}
)";

// For textures whose colour is already multiplied by alpha. The vertex colour is premultiplied as
// well, so fading scales colour and coverage together: texel (0.5, 0, 0, 0.5) under white at alpha
// 0.5 gives (0.25, 0, 0, 0.25). The output is premultiplied too, so the blend must take source
// colour at factor one, or alpha would be applied twice.
const char* const kUiPremultipliedFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

}  // namespace pw::engine::render::shaders
