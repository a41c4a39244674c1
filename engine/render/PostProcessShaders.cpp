/*
 * Holds the GLSL ES 3.00 text of the stack's passes as plain strings, with nothing compiled here.
 * The full-screen fragment sources are built by pasting string literals together: a shared head
 * with the inputs and depth helpers, a velocity packing block where motion is involved, then the
 * pass's own main. They run on the triangle from kVertex, while object motion has a vertex shader
 * of its own and draws meshes. The passes are linked by their uniform names and by the velocity
 * packing, so a change to either must be made in the writers and the readers together.
 */
#include "engine/render/PostProcessShaders.h"

namespace pw::engine::render::postshaders {

// One triangle covers the screen without a vertex buffer, its corners coming from gl_VertexID
// alone. Vertex 0 gives p = (0,0), vertex 1 gives (2,0) and vertex 2 gives (0,2), which land at
// (-1,-1), (3,-1) and (-1,3) in clip space. The part inside the screen has vUv running from 0 to
// 1, and the rest is clipped away. A single triangle also has no diagonal seam where two would
// meet. It must be drawn as three vertices with a vertex array bound, and no attributes are
// needed.
const char* kVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Head of the full-screen fragment sources. It has to come first in the string, because #version
// must open a GLSL ES 3.00 shader. The C++ side sets _MainTex to texture unit 0 and
// _CameraDepthTexture to unit 1, and uTexel is the size of one pixel in vUv units. LinearEyeDepth
// turns a stored depth of 0..1 into distance from the camera: in perspective d = 0 gives 2nf / 2f
// = uNear and d = 1 gives 2nf / 2n = uFar, while an orthographic depth is already linear and is
// only scaled. kObjectMotion repeats this function, so keep the two alike.
#define PW_POST_COMMON                                                       \
    "#version 300 es\n"                                                      \
    "precision highp float;\n"                                               \
    "precision highp sampler2D;\n"                                           \
    "in vec2 vUv;\n"                                                         \
    "out vec4 fragColor;\n"                                                  \
    "uniform sampler2D _MainTex;\n"                                          \
    "uniform sampler2D _CameraDepthTexture;\n"                               \
    "uniform vec2 uTexel;\n"                                                 \
    "uniform float uNear;\n"                                                 \
    "uniform float uFar;\n"                                                  \
    "uniform float uOrtho;\n"                                                \
    "float LinearEyeDepth(float d) {\n"                                      \
    "    if (uOrtho > 0.5) return uNear + d * (uFar - uNear);\n"             \
    "    float z = d * 2.0 - 1.0;\n"                                         \
    "    return 2.0 * uNear * uFar / (uFar + uNear - z * (uFar - uNear));\n" \
    "}\n"                                                                    \
    "float EyeDepth(vec2 uv) { return LinearEyeDepth(texture(_CameraDepthTexture, uv).r); }\n"

// Writes the source colour unchanged and sets alpha to 1, as the other passes that output a
// picture do, so whatever alpha the scene left behind does not travel on. A custom effect can get
// it through GetSheet under the name it has in the stack's shader table. Source and destination
// must be different textures, since reading the one being drawn to is undefined in GL.
const char* kCopy = PW_POST_COMMON R"(
void main() { fragColor = vec4(texture(_MainTex, vUv).rgb, 1.0); }
)";

// Darkens creases and contacts: for pairs of samples on opposite sides of each pixel, within a disc
// of `uRadius` world units, a pixel lying deeper than the surface the pair spans (compared in
// inverse depth, which is linear across a plane on screen) is in a crease. Flat surfaces stay clear.
const char* kAmbientOcclusion = PW_POST_COMMON R"(
uniform float uIntensity;
uniform float uRadius;
uniform float uProjScale;  // pixels per world unit at distance 1
uniform vec4 uColor;
void main() {
    vec3 col = texture(_MainTex, vUv).rgb;
    float raw = texture(_CameraDepthTexture, vUv).r;
    if (raw >= 0.99999) { fragColor = vec4(col, 1.0); return; }
    float d = EyeDepth(vUv);
    float rpx = clamp(uRadius * uProjScale / d, 2.0, 64.0);
    float occ = 0.0;
    const int N = 8;
    for (int i = 0; i < N; ++i) {
        float a = float(i) * 2.39996 + 0.3;
        float r = (0.35 + 0.65 * float(i) / float(N - 1)) * rpx;
        vec2 o = vec2(cos(a), sin(a)) * r * uTexel;
        float s1 = EyeDepth(vUv + o), s2 = EyeDepth(vUv - o);
        float across = 2.0 / (1.0 / s1 + 1.0 / s2);  // the depth the pair's surface has here
        float deeper = d - across;
        float inRange = 1.0 - smoothstep(uRadius * 2.0, uRadius * 4.0, max(d - s1, d - s2));
        float floorDepth = max(uRadius * 0.05, d * 0.004);  // depth precision falls with distance
        occ += smoothstep(floorDepth, floorDepth + uRadius * 0.5, deeper) * inRange;
    }
    float ao = clamp(occ / float(N) * uIntensity, 0.0, 1.0);
    fragColor = vec4(mix(col, uColor.rgb, ao), 1.0);
}
)";

// Thin-lens blur: the circle of confusion from the pixel's depth, gathered on a disc.
const char* kDepthOfField = PW_POST_COMMON R"(
uniform float uFocus;
uniform float uAperture;
uniform float uFocal;      // metres
uniform float uMaxCoc;     // pixels
uniform float uHeight;     // pixels
float Coc(vec2 uv) {
    float d = EyeDepth(uv);
    float f = uFocal;
    float s = max(uFocus, f + 0.001);
    float coc = f * f / (uAperture * (s - f)) * abs(d - s) / max(d, 0.0001);
    return min(coc / 0.024 * uHeight * 0.5, uMaxCoc);
}
void main() {
    float coc = Coc(vUv);
    vec3 sum = texture(_MainTex, vUv).rgb;
    float wsum = 1.0;
    if (coc > 0.5) {
        const int N = 16;
        for (int i = 0; i < N; ++i) {
            float a = float(i) * 2.39996;
            float r = sqrt((float(i) + 0.5) / float(N)) * coc;
            vec2 uv = vUv + vec2(cos(a), sin(a)) * r * uTexel;
            float w = clamp(Coc(uv) - r + 1.0, 0.0, 1.0) + 0.05;
            sum += texture(_MainTex, uv).rgb * w;
            wsum += w;
        }
    }
    fragColor = vec4(sum / wsum, 1.0);
}
)";

// Velocities in pixels (the whole blur of a pixel, shutter applied), at most `uMaxBlur` long,
// packed 16 bits per axis into RGBA8 so any GLES 3.0 target can hold them.
#define PW_POST_VELOCITY                                                     \
    "uniform float uMaxBlur;\n"                                              \
    "vec4 EncodeVelocity(vec2 px) {\n"                                       \
    "    float len = length(px);\n"                                          \
    "    if (len > uMaxBlur) px *= uMaxBlur / len;\n"                        \
    "    vec2 e = clamp(px / (2.0 * uMaxBlur) + 0.5, 0.0, 1.0) * 255.0;\n"   \
    "    vec2 hi = floor(e);\n"                                              \
    "    return vec4(hi.x / 255.0, e.x - hi.x, hi.y / 255.0, e.y - hi.y);\n" \
    "}\n"                                                                    \
    "vec2 DecodeVelocity(vec4 t) {\n"                                        \
    "    vec2 e = vec2(t.x, t.z) + vec2(t.y, t.w) / 255.0;\n"                \
    "    return (e - 0.5) * 2.0 * uMaxBlur;\n"                               \
    "}\n"

// What the camera's own movement makes of each pixel: its world point (from the depth) projected
// with last frame's camera.
const char* kCameraMotion = PW_POST_COMMON PW_POST_VELOCITY R"(
uniform mat4 uInvViewProj;
uniform mat4 uPrevViewProj;
uniform float uShutter;  // shutter angle / 360
void main() {
    float raw = texture(_CameraDepthTexture, vUv).r;
    vec4 world = uInvViewProj * vec4(vUv * 2.0 - 1.0, raw * 2.0 - 1.0, 1.0);
    world /= world.w;
    vec4 prev = uPrevViewProj * world;
    vec2 px = vec2(0.0);
    if (prev.w > 1e-4) px = (vUv - (prev.xy / prev.w * 0.5 + 0.5)) / uTexel * uShutter;
    fragColor = EncodeVelocity(px);
}
)";

// A mesh that moved since last frame, drawn with both frames' matrices.
const char* kObjectMotionVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uPrevModel;
uniform mat4 uViewProj;
uniform mat4 uPrevViewProj;
out vec4 vCur;
out vec4 vPrev;
void main() {
    vCur = uViewProj * uModel * vec4(aPosition, 1.0);
    vPrev = uPrevViewProj * uPrevModel * vec4(aPosition, 1.0);
    gl_Position = vCur;
}
)";

// Written only where the mesh is the surface the scene shows (its depth against the scene's).
const char* kObjectMotion = R"(#version 300 es
precision highp float;
precision highp sampler2D;
in vec4 vCur;
in vec4 vPrev;
out vec4 fragColor;
uniform sampler2D _CameraDepthTexture;
uniform vec2 uTexel;
uniform float uNear;
uniform float uFar;
uniform float uOrtho;
uniform float uShutter;
float LinearEyeDepth(float d) {
    if (uOrtho > 0.5) return uNear + d * (uFar - uNear);
    float z = d * 2.0 - 1.0;
    return 2.0 * uNear * uFar / (uFar + uNear - z * (uFar - uNear));
}
)" PW_POST_VELOCITY R"(
void main() {
    float scene = LinearEyeDepth(texture(_CameraDepthTexture, gl_FragCoord.xy * uTexel).r);
    if (LinearEyeDepth(gl_FragCoord.z) > scene * 1.002 + 0.01) discard;
    vec2 px = vec2(0.0);
    if (vPrev.w > 1e-4) px = (vCur.xy / vCur.w - vPrev.xy / vPrev.w) * 0.5 / uTexel * uShutter;
    fragColor = EncodeVelocity(px);
}
)";

// The longest velocity of `uTile` texels along `uStep`, per output texel (keeps the packing).
const char* kTileMax = PW_POST_COMMON PW_POST_VELOCITY R"(
uniform ivec2 uStep;
uniform int uTile;
void main() {
    ivec2 size = textureSize(_MainTex, 0);
    ivec2 base = ivec2(gl_FragCoord.xy) * (ivec2(1) + uStep * (uTile - 1));
    vec4 best = texelFetch(_MainTex, min(base, size - 1), 0);
    float bestLen = dot(DecodeVelocity(best), DecodeVelocity(best));
    for (int i = 1; i < 256; ++i) {
        ivec2 p = base + uStep * i;
        if (i >= uTile || p.x >= size.x || p.y >= size.y) break;
        vec4 t = texelFetch(_MainTex, p, 0);
        vec2 v = DecodeVelocity(t);
        if (dot(v, v) > bestLen) {
            bestLen = dot(v, v);
            best = t;
        }
    }
    fragColor = best;
}
)";

// The longest velocity among a tile and its eight neighbours.
const char* kNeighborMax = PW_POST_COMMON PW_POST_VELOCITY R"(
void main() {
    ivec2 size = textureSize(_MainTex, 0);
    ivec2 c = ivec2(gl_FragCoord.xy);
    vec4 best = texelFetch(_MainTex, c, 0);
    float bestLen = -1.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) {
            vec4 t = texelFetch(_MainTex, clamp(c + ivec2(x, y), ivec2(0), size - 1), 0);
            vec2 v = DecodeVelocity(t);
            if (dot(v, v) > bestLen) {
                bestLen = dot(v, v);
                best = t;
            }
        }
    fragColor = best;
}
)";

// Motion blur by each pixel's own velocity: samples along the longest velocity around the pixel,
// each weighted by whether its own blur (in front) or this pixel's blur covers the distance, so a
// moving object smears over what lies behind it and still pixels with nothing moving near keep
// their colour exactly.
const char* kMotionBlur = PW_POST_COMMON PW_POST_VELOCITY R"(
uniform sampler2D uVelocity;
uniform sampler2D uNeighborMax;
uniform int uTile;
uniform int uSamples;
float Cone(float d, float r) { return clamp(1.0 - d / r, 0.0, 1.0); }
float Cylinder(float d, float r) { return 1.0 - smoothstep(0.95 * r, 1.05 * r, d); }
float NotBehind(float za, float zb, float soft) { return clamp(1.0 - (za - zb) / soft, 0.0, 1.0); }
void main() {
    vec3 centre = texture(_MainTex, vUv).rgb;
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 size = textureSize(uVelocity, 0);
    vec2 reach = DecodeVelocity(texelFetch(uNeighborMax, p / uTile, 0)) * 0.5;
    float reachLen = length(reach);
    if (reachLen < 0.5) {
        fragColor = vec4(centre, 1.0);
        return;
    }
    float rx = max(length(DecodeVelocity(texelFetch(uVelocity, p, 0))) * 0.5, 0.5);
    float zx = EyeDepth(vUv);
    float soft = max(0.05, zx * 0.02);
    float weight = 1.0 / rx;
    vec3 sum = centre * weight;
    float jitter = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    int n = clamp(int(reachLen), max(uSamples, 2), 32);
    for (int i = 0; i < 32; ++i) {
        if (i >= n) break;
        float t = mix(-1.0, 1.0, (float(i) + jitter) / float(n));
        vec2 offset = reach * t;
        float d = length(offset);
        vec2 uv = vUv + offset * uTexel;
        ivec2 q = clamp(ivec2(uv / uTexel), ivec2(0), size - 1);
        float ry = max(length(DecodeVelocity(texelFetch(uVelocity, q, 0))) * 0.5, 0.5);
        float zy = EyeDepth(uv);
        float a = NotBehind(zy, zx, soft) * Cone(d, ry) + NotBehind(zx, zy, soft) * Cone(d, rx) +
                  Cylinder(d, ry) * Cylinder(d, rx) * 2.0;
        sum += texture(_MainTex, uv).rgb * a;
        weight += a;
    }
    fragColor = vec4(sum / weight, 1.0);
}
)";

const char* kUber = PW_POST_COMMON R"(
uniform int uGrading;
uniform vec4 uFilter;
uniform float uHue;        // turns
uniform float uSaturation; // factor
uniform float uBrightness; // factor
uniform float uContrast;   // factor
uniform int uVignette;
uniform vec4 uVigColor;
uniform vec4 uVigCenter;  // xy
uniform float uVigIntensity;
uniform float uVigSmoothness;
uniform float uAspect;
vec3 RgbToHsv(vec3 c) {
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}
vec3 HsvToRgb(vec3 c) {
    vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    vec3 p = abs(fract(c.xxx + K.xyz) * 6.0 - K.www);
    return c.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), c.y);
}
void main() {
    vec3 col = texture(_MainTex, vUv).rgb;
    if (uGrading != 0) {
        col *= uFilter.rgb;
        if (uHue != 0.0) {
            vec3 hsv = RgbToHsv(col);
            hsv.x = fract(hsv.x + uHue);
            col = HsvToRgb(hsv);
        }
        float luma = dot(col, vec3(0.2126, 0.7152, 0.0722));
        col = mix(vec3(luma), col, uSaturation);
        col *= uBrightness;
        col = (col - 0.5) * uContrast + 0.5;
        col = clamp(col, 0.0, 1.0);
    }
    if (uVignette != 0) {
        vec2 d = abs(vUv - uVigCenter.xy) * uVigIntensity * 2.0;
        d.x *= uAspect;
        float v = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), max(uVigSmoothness, 0.01) * 5.0);
        col = mix(uVigColor.rgb, col, v);
    }
    fragColor = vec4(col, 1.0);
}
)";

// One direction of a separable Gaussian: 25 samples per pass, where a square kernel would take
// 625. The samples spread evenly from -uRadius to +uRadius pixels, so a radius of 24 puts them 2
// pixels apart with sigma 12, and the outermost weigh exp(-2), about 0.14. Sigma never drops below
// 0.5, so a radius of 0 does not divide by zero: each sample then hits the pixel itself and the
// picture is unchanged. Dividing by wsum keeps the brightness. uAmount mixes the blur with this
// pass's own input, and 0 returns that input.
#define PW_POST_BLUR(AXIS)                                         \
    PW_POST_COMMON                                                 \
    "uniform float uRadius;\n"                                     \
    "uniform float uAmount;\n"                                     \
    "void main() {\n"                                              \
    "    vec3 base = texture(_MainTex, vUv).rgb;\n"                \
    "    vec3 sum = vec3(0.0); float wsum = 0.0;\n"                \
    "    float sigma = max(uRadius * 0.5, 0.5);\n"                 \
    "    for (int i = -12; i <= 12; ++i) {\n"                      \
    "        float x = float(i) / 12.0 * uRadius;\n"               \
    "        float w = exp(-0.5 * x * x / (sigma * sigma));\n"     \
    "        sum += texture(_MainTex, vUv + " AXIS                 \
    " * x * uTexel).rgb * w; wsum += w;\n"                         \
    "    }\n"                                                      \
    "    fragColor = vec4(mix(base, sum / wsum, uAmount), 1.0);\n" \
    "}\n"

// AXIS is pasted into the GLSL text, so it must be a quoted vec2 expression. Multiplying it by x
// and uTexel turns a pixel distance into a vUv offset along that axis alone. This pass runs first
// and reads the finished picture, after grading and any other effects.
const char* kBlurH = PW_POST_BLUR("vec2(1.0, 0.0)");
// Reads what the horizontal pass wrote, which is what makes the two add up to a blur in both
// directions. Both need the same uRadius and uAmount, or the blur gets longer along one axis than
// the other. Sources that use the shared macros must stand above the #undef lines below.
const char* kBlurV = PW_POST_BLUR("vec2(0.0, 1.0)");

#undef PW_POST_BLUR
#undef PW_POST_VELOCITY
#undef PW_POST_COMMON

}  // namespace pw::engine::render::postshaders
