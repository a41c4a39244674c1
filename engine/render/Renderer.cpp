/*
 * Draws a whole frame with OpenGL, from scene components to a finished picture. Step starts
 * RenderFrame in the render phase, which settles the sun, redraws the shadow map if needed, runs
 * one pass per camera (sky, opaque, transparent, trails and particles) and ends with
 * post-processing, the UI and the debug overlay. The picture goes straight into the window or into
 * an own target, which Present then copies; ReadPixels reads whichever was used. InitGl must
 * succeed first, as the drawing methods do nothing until it has set ready_. Impl holds the
 * programs, targets and lists shared between these steps.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/Gl.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessStack.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shaders.h"
#include "engine/render/SplineFollower.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UIPass.h"

namespace pw::engine::render {

using core::Camera;
using math::Matrix4x4;
using math::Quaternion;
using math::Vector3;

namespace {

// A point is on the inner side when a*x + b*y + c*z + d is at least 0. With (a, b, c) of unit
// length that sum is the distance in world units.
struct Plane4 {
    float a, b, c, d;
};

// Frustum planes (inward) of a view-projection matrix.
std::array<Plane4, 6> FrustumPlanes(const Matrix4x4& m) {
    auto row = [&](int r) { return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    std::array<Plane4, 6> p{};
    for (int i = 0; i < 6; ++i) {
        // A point is in view when x, y and z lie between -w and w, so each plane is row 3 plus or
        // minus one other row: i = 0 gives w + x >= 0, i = 1 gives w - x >= 0, and so on to w - z
        // >= 0 for i = 5.
        const auto& r = i < 2 ? r0 : (i < 4 ? r1 : r2);
        float s = (i % 2 == 0) ? 1.0f : -1.0f;
        Plane4 q{r3[0] + s * r[0], r3[1] + s * r[1], r3[2] + s * r[2], r3[3] + s * r[3]};
        float len = std::sqrt(q.a * q.a + q.b * q.b + q.c * q.c);
        // Normalised so that SphereVisible can compare the result with a radius. A plane without a
        // direction stays as it is, to avoid dividing by 0.
        if (len > 0) q = {q.a / len, q.b / len, q.c / len, q.d / len};
        p[static_cast<size_t>(i)] = q;
    }
    return p;
}

// Rejects a sphere only when it lies wholly outside one plane. Near a frustum corner an unseen
// sphere may pass, which costs a draw but never drops a visible mesh.
bool SphereVisible(const std::array<Plane4, 6>& planes, Vector3 c, float r) {
    for (const Plane4& p : planes)
        if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -r) return false;
    return true;
}

std::array<float, 9> NormalMatrix(const Matrix4x4& model) {
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale: a scale
    // of (2, 1, 1) halves the normal's x instead of doubling it. Lengths change, so the result is
    // not a unit vector. The nine values are listed column by column, as OpenGL expects.
    Matrix4x4 inv = model.Inverse().Transpose();
    return {inv.at(0, 0), inv.at(1, 0), inv.at(2, 0), inv.at(0, 1), inv.at(1, 1),
            inv.at(2, 1), inv.at(0, 2), inv.at(1, 2), inv.at(2, 2)};
}

// The screen rectangle (NDC) where the sun's disc shows: the bounds of the cone around `sunDir` in
// which s^400 adds at least one step of colour. False when all of it is off screen.
bool SunDiscRect(const Matrix4x4& viewProj, Vector3 sunDir, math::Rect& out) {
    constexpr float kHalfAngle = 9.5f * math::kDeg2Rad;  // 0.6 s^400 > 1/255 within about 9 degrees
    Vector3 d = sunDir.Normalized();
    // Builds two axes square to the sun direction. When the sun is nearly overhead the cross
    // product with up would shrink towards zero, so right is used instead.
    Vector3 a = Vector3::Cross(d, std::fabs(d.y) < 0.9f ? Vector3::up() : Vector3::right()).Normalized();
    Vector3 b = Vector3::Cross(d, a);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    int behind = 0;
    for (int i = 0; i < 8; ++i) {
        float phi = static_cast<float>(i) * (math::kPi / 4);
        // Eight directions on the rim of the cone, 45 degrees apart.
        Vector3 e = d * std::cos(kHalfAngle) + (a * std::cos(phi) + b * std::sin(phi)) * std::sin(kHalfAngle);
        // With a last component of 0 the vector is a direction, so the camera's position drops out
        // and the sun stays infinitely far away. An orthographic projection gives w = 0 here for
        // all eight, so it gets no disc.
        math::Vector4 c = viewProj * math::Vector4(e.x, e.y, e.z, 0);
        // Dividing by a w that is zero or negative would blow the point up or mirror it to the
        // other side of the screen, so such points are only counted.
        if (c.w <= 1e-4f) {
            ++behind;
            continue;
        }
        const float k = 1.0f / c.w;
        x0 = std::min(x0, c.x * k);
        y0 = std::min(y0, c.y * k);
        x1 = std::max(x1, c.x * k);
        y1 = std::max(y1, c.y * k);
    }
    if (behind == 8) return false;  // the sun is behind the camera
    if (behind > 0) {               // the cone crosses the camera's plane: the whole screen
        out = math::Rect::MinMax(-1, -1, 1, 1);
        return true;
    }
    // A margin: the cone's outline bends outwards between the eight points.
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Between points 45 degrees apart a circle reaches 1 / cos(22.5 degrees), about 1.08 times as
    // far as the chord, so 1.15 leaves some room. Bounds of -0.2 to 0.2 become -0.23 to 0.23, then
    // are cut to the screen.
    x0 = std::max(-1.0f, cx + (x0 - cx) * 1.15f);
    x1 = std::min(1.0f, cx + (x1 - cx) * 1.15f);
    y0 = std::max(-1.0f, cy + (y0 - cy) * 1.15f);
    y1 = std::min(1.0f, cy + (y1 - cy) * 1.15f);
    // After the cut to the screen an empty range means that the disc lies beyond one edge.
    if (x0 >= x1 || y0 >= y1) return false;
    out = math::Rect::MinMax(x0, y0, x1, y1);
    return true;
}

Vector3 Rgb(math::Color c) {
    return {c.r, c.g, c.b};
}

}  // namespace

// The GL objects live as long as the renderer, while the vectors are refilled per frame or per
// camera and keep their capacity, which saves allocations.
struct Renderer::Impl {
    // The general lit program takes fog, shadow, texture and unlit switches as uniforms. It stands
    // in for a variant that fails to build and also draws the meshes in the UI.
    Program lit, outline, shadow, sky, skySun, sprite;
    // Fixed variants of the lit program by LitKey, built on first use; `stamp` says for which
    // camera pass the shared uniforms were last set.
    struct LitVariant {
        Program program;
        bool tried = false, ok = false;
        // 0 never matches a running pass, because passStamp is raised to 1 before its first use.
        uint64_t stamp = 0;
    };
    // One slot for each key: two bits of fog mode and one bit each for shadow, unlit and textured,
    // 4 * 2 * 2 * 2 = 32.
    std::array<LitVariant, 32> litVariants;
    uint64_t litGeneralStamp = 0;
    uint64_t passStamp = 0;
    UIPass ui;
    RenderTarget target;
    ShadowMap shadowMap;
    DynamicBuffer spriteBuffer;
    // The sky draws have no vertex buffers, but a core profile context still requires a bound
    // vertex array.
    GLuint emptyVao = 0;
    bool haveShadows = false;
    Matrix4x4 lightViewProj;
    Vector3 sunDir{0.3f, 0.8f, -0.5f};  // towards the sun
    Vector3 sunColor{1, 1, 1};
    float shadowStrength = 0.6f;
    std::vector<SpriteVertex> spriteVerts;
    std::vector<uint32_t> spriteIdx;
    // One mesh to draw in the current camera's pass. The pointers are borrowed, so the list must
    // not be used after the scene changes; each camera clears and refills it.
    struct Item {
        MeshRenderer* renderer;
        Material* material;
        GpuMesh* mesh;
        float distance;
        int queue;
    };
    std::vector<Item> items;
    std::vector<DrawnMesh> mainOpaque;  // what the main camera drew opaque, for motion vectors
    // Shadow casters of this frame, and what the shadow map last drawn shows.
    struct Caster {
        MeshRenderer* renderer;
        // Shared ownership keeps the mesh alive while it is listed; the renderer pointer beside it
        // is only borrowed.
        std::shared_ptr<Mesh> mesh;
    };
    std::vector<Caster> casters;
    // These describe the last shadow map drawn, and all have to match for it to be used again.
    uint64_t shadowSignature = 0, shadowEpoch = 0;
    GLuint shadowTexture = 0;
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    // The first renderer constructed becomes the current one. A later one does not replace it, and
    // the destructor clears the pointer only if it is its own.
    if (!current_) current_ = this;
}

Renderer::~Renderer() {
    if (current_ == this) current_ = nullptr;
}

bool Renderer::InitGl(std::string& error) {
    Impl& s = *impl_;
    // Comes before any GL object is made: RenderFrame compares this epoch with that of its last
    // shadow map, so a map from an earlier context is not taken for a current one.
    NewGlEpoch();
    // The chain stops at the first failure, so `error` tells of the program or UI step that failed
    // and the later ones are not attempted.
    bool ok = s.lit.Build("lit", shaders::kLitVertex, shaders::kLitFragment, error) &&
              s.outline.Build("outline", shaders::kOutlineVertex, shaders::kOutlineFragment, error) &&
              s.shadow.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error) &&
              s.sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) &&
              s.skySun.Build("sky sun", shaders::kSkySunVertex, shaders::kSkySunFragment, error) &&
              s.sprite.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, error) &&
              s.ui.Init(error);
    if (!ok) return false;
    glGenVertexArrays(1, &s.emptyVao);
    s.spriteBuffer.Init(true);
    // glGetString may return null, and building a std::string from null is undefined.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string renderer = name ? name : "";
    // These are the names that Mesa's software rasterisers report. On them msaaSamples defaults to
    // 0, as every extra sample costs processor time.
    softwareGl_ = renderer.find("llvmpipe") != std::string::npos ||
                  renderer.find("softpipe") != std::string::npos ||
                  renderer.find("swrast") != std::string::npos;
    std::string e = DrainGlErrors();
    if (!e.empty()) {
        error = "GL errors while setting up the renderer: " + e;
        return false;
    }
    ready_ = true;
    return true;
}

// A negative msaa_ means automatic: none in software, 4 otherwise. A result of 0 is also one of
// the conditions for drawing straight into the window.
int Renderer::msaaSamples() const {
    if (msaa_ >= 0) return msaa_;
    return softwareGl_ ? 0 : 4;
}

void Renderer::Step(core::Phase phase) {
    if (phase != core::Phase::Render) return;
    // Hidden spline followers hold their start pose whether or not anything is drawn.
    SplineFollower::PoseHidden();
    DebugOverlay::Tick();
    if (autoRender_ && ready_) RenderFrame();
}

namespace {

// Sets every uniform that stays the same for all lit meshes of one camera pass, and leaves `p` in
// use. useLit calls it once per program and pass, so anything that varies by object must be set in
// drawLit instead.
void SetLitCommon(Program& p, const Renderer::Impl& s, Vector3 cameraPos, const Matrix4x4& viewProj) {
    p.Use();
    p.SetMat4("uViewProj", viewProj);
    p.SetVec3("uCameraPos", cameraPos);
    p.SetVec3("uSunDir", s.sunDir);
    p.SetVec3("uSunColor", s.sunColor);
    // The intensity is multiplied into the three colours here, so the shader needs no uniform for
    // it.
    float k = RenderSettings::ambientIntensity();
    Vector3 sky, eq, ground;
    switch (RenderSettings::ambientMode()) {
        case AmbientMode::Trilight:
            sky = Rgb(RenderSettings::ambientSkyColor());
            eq = Rgb(RenderSettings::ambientEquatorColor());
            ground = Rgb(RenderSettings::ambientGroundColor());
            break;
        case AmbientMode::Skybox: {
            auto m = RenderSettings::skybox();
            sky = Rgb(m ? m->GetColor("_TopColor", RenderSettings::skyTopColor())
                        : RenderSettings::skyTopColor());
            eq = Rgb(m ? m->GetColor("_HorizonColor", RenderSettings::skyHorizonColor())
                       : RenderSettings::skyHorizonColor());
            ground = Rgb(m ? m->GetColor("_BottomColor", RenderSettings::skyBottomColor())
                           : RenderSettings::skyBottomColor()) *
                     0.6f;
            break;
        }
        // Flat and Custom both use the single ambient colour from all directions.
        default:
            sky = eq = ground = Rgb(RenderSettings::ambientLight());
            break;
    }
    p.SetVec3("uAmbSky", sky * k);
    p.SetVec3("uAmbEquator", eq * k);
    p.SetVec3("uAmbGround", ground * k);
    // 0 stands for no fog, which is free because the FogMode values start at 1.
    int fogMode = RenderSettings::fog() ? static_cast<int>(RenderSettings::fogMode()) : 0;
    p.SetInt("uFogMode", fogMode);
    p.SetVec3("uFogColor", Rgb(RenderSettings::fogColor()));
    p.SetVec3("uFogParams", {RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                             RenderSettings::fogDensity()});
    p.SetInt("uShadowOn", s.haveShadows ? 1 : 0);
    p.SetMat4("uLightViewProj", s.lightViewProj);
    p.SetFloat("uShadowStrength", s.shadowStrength);
    // The width of one shadow map texel in texture coordinates, 1/1024 for a map of 1024, so that
    // the shader can step to neighbouring texels.
    float texel = s.shadowMap.size > 0 ? 1.0f / static_cast<float>(s.shadowMap.size) : 0.0f;
    p.SetVec2("uShadowTexel", {texel, texel});
    p.SetInt("uShadowMap", 1);
    p.SetInt("uMainTex", 0);
    // The shadow map sits on unit 1 and unit 0 is made active again, so the colour textures bound
    // later do not displace it.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.shadowMap.texture);
    glActiveTexture(GL_TEXTURE0);
}

constexpr uint64_t kFnvOffset = 1469598103934665603ull;

// One FNV-1a run over raw bytes. Passing the last result in as `h` chains several values into one
// hash, and their order matters. Only data without padding should go in, as stray bytes would
// change the result.
uint64_t Fnv(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Renders the casters listed in `s.casters` into the shadow map from the sun.
void DrawShadowMap(Renderer::Impl& s, FrameStats& stats) {
    // Leaves this framebuffer and its viewport bound; RenderFrame sets its own again afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowMap.fbo);
    glViewport(0, 0, s.shadowMap.size, s.shadowMap.size);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // glClear obeys the depth mask and the scissor test, so both are reset before the clear;
    // otherwise old depths could remain.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The engine's meshes are clockwise seen from outside, the reverse of OpenGL's default.
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep slopes, so that lit
    // surfaces do not shadow themselves in stripes.
    glPolygonOffset(1.5f, 3.0f);
    s.shadow.Use();
    s.shadow.SetMat4("uViewProj", s.lightViewProj);
    for (const Renderer::Impl::Caster& c : s.casters) {
        GpuMesh* g = GpuMesh::For(*c.mesh);
        s.shadow.SetMat4("uModel", c.renderer->transform().LocalToWorld());
        g->Draw();
        ++stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace

// The order matters: the shadow map has to exist before the camera passes sample it,
// post-processing must see the scene without the UI, and the resolve comes after the last draw.
void Renderer::RenderFrame() {
    if (!ready_) return;
    auto start = std::chrono::steady_clock::now();
    Impl& s = *impl_;
    stats_ = FrameStats{};
    // Pass timing: each lap waits for the GPU and adds the time since the last lap to `slot`.
    auto lapStart = start;
    auto lap = [&](double& slot) {
        // Without pass timing nothing waits for the GPU, since glFinish would stall every frame.
        // Slots add up, so several cameras share skyMs and opaqueMs, and uiMs covers both building
        // and drawing the UI.
        if (!passTiming_) return;
        glFinish();
        auto now = std::chrono::steady_clock::now();
        slot += std::chrono::duration<double, std::milli>(now - lapStart).count();
        lapStart = now;
    };
    // At least 1 by 1, since a size of 0 would give an empty target and a division by zero in the
    // aspect ratio.
    int width = std::max(1, core::Screen::width()), height = std::max(1, core::Screen::height());
    // Straight into the window when nothing needs a frame of its own: no copy to show it.
    drewIntoWindow_ = windowHasDepthStencil_ && width == windowWidth_ && height == windowHeight_ &&
                      msaaSamples() == 0 && !PostProcessStack::Shared().ReadsFrame();
    if (drewIntoWindow_)
        s.target.Release();
    else
        s.target.Ensure(width, height, msaaSamples());
    // Framebuffer 0 is the window itself.
    const GLuint frameFbo = drewIntoWindow_ ? 0 : s.target.drawFbo;

    // Sun.
    Light* sun = RenderSettings::EffectiveSun();
    if (sun) {
        // The light's direction is the way its rays travel, while the shaders want the vector
        // towards the sun, hence the minus sign.
        s.sunDir = (-sun->direction()).Normalized();
        s.sunColor = Rgb(sun->color) * sun->intensity;
        s.shadowStrength = sun->shadows == LightShadows::None ? 0.0f : sun->shadowStrength;
    } else {
        // Without a sun the meshes get a fixed, nearly white light from above so that they keep
        // some shape, but no shadows and no sun disc in the sky.
        s.sunDir = Vector3{0.3f, 0.8f, -0.5f}.Normalized();
        s.sunColor = {0.9f, 0.9f, 0.9f};
        s.shadowStrength = 0;
    }

    // Built before the camera passes, which ask s.ui which objects are its own and leave those to
    // it. The drawing itself comes last.
    s.ui.Build(width, height);
    lap(stats_.uiMs);
    std::vector<Camera*> cameras = Camera::allCameras();
    Camera* mainCam = Camera::main();
    s.mainOpaque.clear();

    // Shadow map, fitted around the casters the main camera can see.
    s.haveShadows = false;
    // One map serves every camera, but its casters are chosen by the main camera alone, so without
    // a main camera there are no shadows.
    if (RenderSettings::shadows() && sun && s.shadowStrength > 0 && mainCam) {
        math::Bounds casters;
        bool any = false;
        s.casters.clear();
        for (MeshRenderer* r : MeshRenderer::All()) {
            // Only the layer is tested, not the frustum: a mesh outside the view can still throw
            // its shadow into it.
            if (!r->castShadows || !((mainCam->cullingMask >> r->gameObject().layer()) & 1u)) continue;
            Material* m = r->drawnMaterial();
            // Transparent and additive meshes cast none, as a depth map can only hold solid
            // shadows.
            if (!m || m->blend != BlendMode::Opaque) continue;
            math::Bounds b = r->worldBounds();
            if (!any)
                casters = b, any = true;
            else
                casters.Encapsulate(b);
            MeshFilter* f = r->filter();
            if (f && f->mesh()) s.casters.push_back({r, f->mesh()});
        }
        if (any) {
            Vector3 centre = casters.center;
            // The half diagonal of the box is the radius of a sphere around it, so the map covers
            // the casters whatever the light's angle. Extents of (3, 4, 0) give 5 + 0.5 = 5.5.
            float radius = casters.extents.Magnitude() + 0.5f;
            // A large scene would spread the map's texels too thinly, so the area is capped at 60
            // units across and centred 12 units ahead of the camera. Casters beyond it throw no
            // shadow.
            if (radius > 30.0f) {
                centre = mainCam->transform().position() + mainCam->transform().forward() * 12.0f;
                radius = 30.0f;
            }
            Vector3 dir = -s.sunDir;
            // LookRotation needs an up vector that is not parallel to the direction, so a nearly
            // vertical light uses forward.
            Quaternion rot =
                Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
            // The eye stands two radii back, so the casters' sphere fills the middle of the depth
            // range: with a radius of 10 it spans 10 to 30 of a range that ends at 40.
            Matrix4x4 view = Matrix4x4::TRS(centre - dir * (radius * 2.0f), rot, Vector3::one()).Inverse();
            Matrix4x4 proj = Matrix4x4::Orthographic(-radius, radius, -radius, radius, 0.05f, radius * 4.0f);
            s.lightViewProj = proj * view;
            s.shadowMap.Ensure(shadowSize_);
            // The map is drawn again only when the light or a caster changed since the last one.
            uint64_t signature = kFnvOffset;
            // Everything that shapes the map goes into the hash: light matrix, map size, and each
            // caster's mesh, mesh version and transform. Anything new that affects shadows must be
            // added here, or the old map stays in use.
            signature = Fnv(signature, s.lightViewProj.m.data(), sizeof(float) * 16);
            signature = Fnv(signature, &s.shadowMap.size, sizeof s.shadowMap.size);
            for (const Impl::Caster& c : s.casters) {
                const Matrix4x4& model = c.renderer->transform().LocalToWorld();
                const Mesh* mesh = c.mesh.get();
                signature = Fnv(signature, &mesh, sizeof mesh);
                signature = Fnv(signature, &mesh->version, sizeof mesh->version);
                signature = Fnv(signature, model.m.data(), sizeof(float) * 16);
            }
            // A matching hash is not enough, since it says nothing about which texture or GL
            // context the last map was drawn in.
            bool current = s.shadowTexture == s.shadowMap.texture && s.shadowEpoch == GlEpoch() &&
                           s.shadowSignature == signature;
            s.shadowTexture = s.shadowMap.texture;
            s.shadowEpoch = GlEpoch();
            s.shadowSignature = signature;
            // Set for a reused map too: it says that the map can be sampled, not that it was drawn
            // this frame.
            s.haveShadows = true;
            if (!current) DrawShadowMap(s, stats_);
        }
    }
    if (!s.haveShadows) s.shadowMap.Ensure(1);  // a valid texture for the sampler
    lap(stats_.shadowMs);

    // The shadow pass may have left its own framebuffer and viewport bound. Scissor and write
    // masks are reset as well, because the clears below obey them.
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    // The sky fills the viewport before anything else, with no depth test: on a software rasteriser
    // a plain fill of every pixel costs less than testing each against the meshes drawn first.
    auto drawSky = [&](const Matrix4x4& viewProj) {
        auto m = RenderSettings::skybox();
        math::Color top = RenderSettings::skyTopColor(), hor = RenderSettings::skyHorizonColor(),
                    bot = RenderSettings::skyBottomColor();
        float exponent = 0.8f;
        // With a material, each gradient colour that it lacks falls back on its tint, and the tint
        // on its main colour. One plain colour therefore gives an even sky.
        if (m) {
            math::Color tint = m->GetColor("_Tint", m->color());
            top = m->GetColor("_TopColor", tint);
            hor = m->GetColor("_HorizonColor", tint);
            bot = m->GetColor("_BottomColor", tint);
            exponent = m->GetFloat("_Exponent", exponent);
        }
        // The sky writes no depth, so the cleared far value remains and every mesh drawn later
        // passes in front of it.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        s.sky.Use();
        s.sky.SetMat4("uInvViewProj", viewProj.Inverse());
        s.sky.SetVec3("uTop", Rgb(top));
        s.sky.SetVec3("uHorizon", Rgb(hor));
        s.sky.SetVec3("uBottom", Rgb(bot));
        // Keeps a zero or negative exponent from the material out of the gradient's power curve.
        s.sky.SetFloat("uExponent", std::max(0.05f, exponent));
        s.sky.SetVec3("uSunDir", s.sunDir);
        s.sky.SetVec3("uSunColor", sun ? s.sunColor : Vector3{});
        glBindVertexArray(s.emptyVao);
        // The vertex shader works out positions from the vertex number alone: two triangles, 6
        // vertices, per grid cell.
        glDrawArrays(GL_TRIANGLES, 0, shaders::kSkyGridCells * 6);
        ++stats_.drawCalls;
        math::Rect disc;
        // The sun's glow is a second draw that adds its light to the gradient, limited to the
        // rectangle where it can change a pixel, so the rest of the sky does not pay for it.
        if (sun && SunDiscRect(viewProj, s.sunDir, disc)) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            s.skySun.Use();
            s.skySun.SetMat4("uInvViewProj", viewProj.Inverse());
            s.skySun.SetVec4("uRect", {disc.xMin(), disc.yMin(), disc.xMax(), disc.yMax()});
            s.skySun.SetVec3("uSunDir", s.sunDir);
            s.skySun.SetVec3("uSunColor", s.sunColor);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            ++stats_.drawCalls;
            glDisable(GL_BLEND);
        }
        // Turned back on for the meshes, and for later depth clears, which do nothing while the
        // mask is off.
        glDepthMask(GL_TRUE);
    };

    // With no camera the sky is drawn from a fixed viewpoint, so the frame does not show leftover
    // contents. The UI is still drawn on top.
    if (cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Matrix4x4 proj = Matrix4x4::Perspective(60, float(width) / float(height), 0.3f, 100.0f);
        Matrix4x4 view = Matrix4x4::TRS({0, 1, -10}, Quaternion::Euler(-5, 0, 0), Vector3::one()).Inverse();
        drawSky(proj * view);
    }

    for (Camera* cam : cameras) {
        ++stats_.cameras;
        math::Rect pr = cam->pixelRect();
        int vx = static_cast<int>(std::lround(pr.x)), vy = static_cast<int>(std::lround(pr.y));
        int vw = std::max(1, static_cast<int>(std::lround(pr.width))),
            vh = std::max(1, static_cast<int>(std::lround(pr.height)));
        glViewport(vx, vy, vw, vh);
        // The viewport does not limit glClear, only the scissor does. Without it, a camera on part
        // of the screen would wipe the pictures of the others.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        Matrix4x4 view = cam->worldToCameraMatrix();
        Matrix4x4 viewProj = cam->projectionMatrix() * view;
        Vector3 camPos = cam->transform().position();
        // Skybox leaves out the colour clear because the sky covers every pixel, and Depth keeps
        // the colours of earlier cameras so that this one draws over them. The stencil is wiped
        // along with depth because the outline marks start from 1 again for each camera.
        switch (cam->clearFlags) {
            case core::CameraClear::Skybox:
                glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                drawSky(viewProj);
                break;
            case core::CameraClear::Depth:
                glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                break;
            case core::CameraClear::SolidColor: {
                math::Color c = cam->backgroundColor;
                glClearColor(c.r, c.g, c.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                break;
            }
            case core::CameraClear::Nothing:
                break;
        }

        lap(stats_.skyMs);

        auto planes = FrustumPlanes(viewProj);
        s.items.clear();
        for (MeshRenderer* r : MeshRenderer::All()) {
            if (!((cam->cullingMask >> r->gameObject().layer()) & 1u)) continue;
            if (s.ui.IsUiObject(r->gameObject())) continue;
            Material* m = r->drawnMaterial();
            MeshFilter* f = r->filter();
            // Only drawable meshes go further, so the loops below use an item's mesh and material
            // without checking.
            if (!m || !f || !f->mesh() || f->mesh()->indices.empty()) continue;
            math::Bounds b = r->worldBounds();
            if (!SphereVisible(planes, b.center, b.extents.Magnitude())) continue;
            // Measured to the centre of the bounds and not to the pivot, which may lie far from
            // the visible mesh.
            float d = (b.center - camPos).Magnitude();
            s.items.push_back({r, m, GpuMesh::For(*f->mesh()), d, m->EffectiveQueue()});
        }
        // The queue decides first. Transparent items then follow sortingOrder and go from far to
        // near, so that they blend correctly; the others go from near to far, so that the depth
        // test rejects hidden pixels before they are shaded. A stable sort keeps ties in list
        // order, which prevents flicker between frames.
        std::stable_sort(s.items.begin(), s.items.end(), [](const Impl::Item& a, const Impl::Item& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.queue >= static_cast<int>(RenderQueue::Transparent)) {
                if (a.renderer->sortingOrder != b.renderer->sortingOrder)
                    return a.renderer->sortingOrder < b.renderer->sortingOrder;
                return a.distance > b.distance;
            }
            return a.distance < b.distance;
        });

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        // A new number makes the shared uniforms of every lit program out of date, so each one
        // sets them again on its first use in this pass.
        ++s.passStamp;
        // Clamped to 0 to 3 because it fills the lowest two bits of the variant key; a larger
        // value would run into the shadow bit.
        const int fogMode =
            RenderSettings::fog() ? std::clamp(static_cast<int>(RenderSettings::fogMode()), 0, 3) : 0;
        Program* current = nullptr;  // the lit program in use, null after another program
        // The lit variant for a draw, with this pass's shared uniforms set and in use; the general
        // program when a variant does not build.
        auto useLit = [&](bool shadow, bool unlit, bool textured) -> Program& {
            // Linear fog with shadow and a texture gives 1 + 4 + 16 = 21. The largest key is 3 + 4
            // + 8 + 16 = 31, the last slot of litVariants.
            int key = fogMode | (shadow ? 4 : 0) | (unlit ? 8 : 0) | (textured ? 16 : 0);
            Impl::LitVariant& v = s.litVariants[static_cast<size_t>(key)];
            if (!v.tried) {
                // Set before the build, so a variant that fails is logged once and not compiled
                // again for every mesh.
                v.tried = true;
                std::string error;
                std::string vs = shaders::LitVariant(shaders::kLitVertex, fogMode, shadow, unlit, textured);
                std::string fs = shaders::LitVariant(shaders::kLitFragment, fogMode, shadow, unlit, textured);
                v.ok = v.program.Build("lit variant " + std::to_string(key), vs.c_str(), fs.c_str(), error);
                if (!v.ok) core::Log::Error("The renderer falls back on the general lit program: " + error);
            }
            Program& p = v.ok ? v.program : s.lit;
            uint64_t& stamp = v.ok ? v.stamp : s.litGeneralStamp;
            // The first use in a pass sets all shared uniforms. After that the program only has to
            // be bound again, and only if another one was used in between.
            if (stamp != s.passStamp) {
                stamp = s.passStamp;
                SetLitCommon(p, s, camPos, viewProj);
            } else if (current != &p) {
                p.Use();
            }
            current = &p;
            return p;
        };
        // Half the height of the view in world units: everywhere for an orthographic camera, at
        // distance 1 for a perspective one, where 60 degrees give tan(30) = 0.577. The outline
        // shader uses it with uPerspective to relate its width to the screen.
        float ndcToWorld =
            cam->orthographic ? cam->orthographicSize : std::tan(cam->fieldOfView * math::kDeg2Rad * 0.5f);

        auto drawLit = [&](const Impl::Item& it) {
            Material& m = *it.material;
            auto tex = m.GetTexture("_MainTex");
            bool unlit = m.shader == "Unlit";
            // Unlit materials take no shadow, so they also skip the cost of sampling the map.
            bool shadow = !unlit && s.haveShadows && it.renderer->receiveShadows;
            Program& p = useLit(shadow, unlit, tex != nullptr);
            const Matrix4x4& model = it.renderer->transform().LocalToWorld();
            p.SetMat4("uModel", model);
            p.SetMat3("uNormalMatrix", NormalMatrix(model));
            p.SetColor("uColor", m.color());
            math::Color e = m.GetColor("_EmissionColor", math::Color::black());
            p.SetVec3("uEmission", Rgb(e));
            p.SetFloat("uGloss", m.GetFloat("_Glossiness", 0.15f));
            p.SetFloat("uRim", m.GetFloat("_RimPower", 0.35f));
            // Variants have these choices compiled in; only the general program reads them as
            // uniforms, and it needs them for each mesh because the previous one may have
            // differed.
            if (&p == &s.lit) {
                p.SetFloat("uUnlit", unlit ? 1.0f : 0.0f);
                p.SetInt("uShadowOn", shadow ? 1 : 0);
                p.SetInt("uHasTex", tex ? 1 : 0);
            }
            if (tex) BindUiTexture(*tex, 0);
            it.mesh->Draw();
            ++stats_.drawCalls;
            stats_.triangles += it.mesh->indexCount / 3;
        };
        auto outlineWidth = [](const Impl::Item& it) { return it.material->GetFloat("_OutlineWidth", 0); };
        // The outline shell is drawn just after its object, front faces (they cover all of a closed
        // shell's outline; the object itself shows only its front faces too), depth tested and written,
        // wherever the stencil does not hold the object's own mark: the rim around what shows of the
        // object. Depth-correct in any order, so the opaque meshes go front to back.
        auto drawOutline = [&](const Impl::Item& it, int mark) {
            const Matrix4x4& model = it.renderer->transform().LocalToWorld();
            s.outline.Use();
            s.outline.SetMat4("uViewProj", viewProj);
            s.outline.SetMat4("uModel", model);
            s.outline.SetMat3("uNormalMatrix", NormalMatrix(model));
            s.outline.SetFloat("uWidth", outlineWidth(it));
            s.outline.SetFloat("uNdcToWorld", ndcToWorld);
            s.outline.SetFloat("uPerspective", cam->orthographic ? 0.0f : 1.0f);
            s.outline.SetColor("uColor", it.material->GetColor("_OutlineColor", math::Color::black()));
            // Passes only where the object did not leave its mark, and changes no stencil value,
            // so what remains of the shell is the rim.
            glStencilFunc(GL_NOTEQUAL, mark, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            it.mesh->Draw();
            ++stats_.drawCalls;
            // Another program is bound now, so the next useLit must bind its own again.
            current = nullptr;
        };

        // Opaque front to back; an outlined mesh marks its pixels in the stencil for its shell.
        glDisable(GL_BLEND);
        // Splits the sorted list at the first item with a transparent queue or a blending
        // material. Everything from there on is drawn blended and without depth writes; if there
        // is no such item, the whole list is opaque.
        size_t firstTransparent = s.items.size();
        for (size_t i = 0; i < s.items.size(); ++i)
            if (s.items[i].queue >= static_cast<int>(RenderQueue::Transparent) ||
                s.items[i].material->blend != BlendMode::Opaque) {
                firstTransparent = i;
                break;
            }
        if (cam == mainCam)
            for (size_t i = 0; i < firstTransparent; ++i)
                s.mainOpaque.push_back({s.items[i].renderer, s.items[i].mesh});
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        int mark = 0;
        for (size_t i = 0; i < firstTransparent; ++i) {
            const Impl::Item& it = s.items[i];
            if (outlineWidth(it) > 0) {
                // Marks run from 1 to 255 and then start again, since 255 % 255 + 1 = 1. 0 is left
                // for pixels without a mark.
                mark = mark % 255 + 1;
                glStencilFunc(GL_ALWAYS, mark, 0xFF);
                // Only pixels that pass the depth test get the mark, so hidden parts of the object
                // are not counted as its own.
                glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
                drawLit(it);
                drawOutline(it, mark);
            } else {
                // Plain meshes leave the stencil alone. A mark only has to last until its own
                // shell is drawn, which is straight after the mesh.
                glStencilFunc(GL_ALWAYS, 0, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                drawLit(it);
            }
        }
        glDisable(GL_STENCIL_TEST);
        lap(stats_.opaqueMs);

        // Transparent, back to front.
        glEnable(GL_BLEND);
        // The depth test stays on, so opaque meshes still hide these, but they do not hide each
        // other; their order comes from the sort.
        glDepthMask(GL_FALSE);
        for (size_t i = firstTransparent; i < s.items.size(); ++i) {
            const Impl::Item& it = s.items[i];
            // Additive light ignores what is behind it. For normal blending, alpha has factors of
            // its own so that an opaque frame stays opaque: 0.5 over 1 gives 0.5 + 0.5 = 1, where
            // the colour factors would give 0.25 + 0.5 = 0.75.
            if (it.material->blend == BlendMode::Additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            drawLit(it);
        }

        // Trails and particles.
        glDisable(GL_CULL_FACE);
        // The camera's own axes, with which particles are turned to face it.
        Vector3 right = cam->transform().right(), up = cam->transform().up();
        auto drawSprites = [&](const MaterialRef& mref, bool defaultAdditive, bool round) {
            if (s.spriteIdx.empty()) return;
            const Material* m = mref.get().get();
            // A missing or opaque material does not say how a sprite should blend, so the caller's
            // default decides: additive for particles, normal for trails. Any other blend mode of
            // the material wins.
            bool additive =
                m ? m->blend == BlendMode::Additive || (m->blend == BlendMode::Opaque && defaultAdditive)
                  : defaultAdditive;
            if (additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            s.sprite.Use();
            s.sprite.SetMat4("uViewProj", viewProj);
            s.sprite.SetColor("uTint", math::Color::white());
            auto tex = m ? m->GetTexture("_MainTex") : nullptr;
            s.sprite.SetInt("uHasTex", tex ? 1 : 0);
            s.sprite.SetInt("uRound", round ? 1 : 0);
            s.sprite.SetInt("uMainTex", 0);
            if (tex) BindUiTexture(*tex, 0);
            s.spriteBuffer.DrawSprites(s.spriteVerts, s.spriteIdx);
            ++stats_.drawCalls;
        };
        for (TrailRenderer* t : TrailRenderer::All()) {
            if (!((cam->cullingMask >> t->gameObject().layer()) & 1u)) continue;
            // One pair of buffers serves all trails and particle systems in turn, so each must be
            // emptied, filled and drawn before the next.
            s.spriteVerts.clear();
            s.spriteIdx.clear();
            t->BuildVertices(camPos, s.spriteVerts, s.spriteIdx);
            drawSprites(t->materialRef, false, false);
        }
        for (ParticleSystem* p : ParticleSystem::All()) {
            if (!((cam->cullingMask >> p->gameObject().layer()) & 1u)) continue;
            if (s.ui.IsUiObject(p->gameObject())) continue;  // drawn by the UI pass in canvas order
            s.spriteVerts.clear();
            s.spriteIdx.clear();
            p->BuildVertices(right, up, camPos, s.spriteVerts, s.spriteIdx);
            drawSprites(p->materialRef, true, true);
        }
        // The next camera's depth clear would have no effect while depth writes are off.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        lap(stats_.effectsMs);
    }

    // The main camera's post-processing, under the UI.
    PostProcessStack::Shared().Apply(frameFbo, width, height, stats_.drawCalls, s.mainOpaque);

    // UI over everything, then the debug overlay.
    glDisable(GL_SCISSOR_TEST);
    // The last camera may have left a smaller viewport.
    glViewport(0, 0, width, height);
    // Meshes in the UI draw with the general lit program: light, ambient and material defaults
    // (the UI pass sets its own matrices, colour and switches).
    SetLitCommon(s.lit, s, Vector3{}, Matrix4x4());
    // The same defaults that drawLit uses for materials that do not set them. The SetLitCommon
    // call above replaced this program's camera uniforms without changing its stamp; the next
    // camera pass raises passStamp, so useLit sets them again.
    s.lit.SetFloat("uGloss", 0.15f);
    s.lit.SetFloat("uRim", 0.35f);
    UIPass::Context ctx{&s.lit, &s.outline, &s.sprite, &s.spriteBuffer, s.sunDir, s.sunColor, frameFbo};
    stats_.uiCommands = s.ui.Draw(width, height, ctx, stats_.drawCalls);
    // The overlay is drawn before the frame is over, so resolveMs and cpuMs are still 0 in the
    // figures it gets here; RecordFrame receives them complete.
    DebugOverlay::Draw(s.ui, width, height, stats_);
    lap(stats_.uiMs);

    // Present and ReadPixels read the resolved picture, so nothing may be drawn into the target
    // after this.
    if (!drewIntoWindow_) s.target.Resolve();
    lap(stats_.resolveMs);
    auto end = std::chrono::steady_clock::now();
    // Wall time of the whole call, which includes the waits for the GPU when pass timing is on.
    stats_.cpuMs = std::chrono::duration<double, std::milli>(end - start).count();
    DebugOverlay::RecordFrame(stats_);
    if (checkErrors_) {
        std::string e = DrainGlErrors();
        if (!e.empty()) {
            ++glErrors_;
            // A fault that recurs every frame would flood the log, so only the first five are
            // written while the count goes on.
            if (glErrors_ <= 5) core::Log::Error("GL error in frame: " + e);
        }
    }
}

// Tells the renderer the window's size and finds out whether frames can be drawn straight into it.
// Call it after InitGl and again when the size changes: until then, or when the sizes differ,
// RenderFrame uses its own target.
void Renderer::SetWindowFramebuffer(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
    windowHasDepthStencil_ = false;
    if (!ready_ || width <= 0 || height <= 0) return;
    // Starting at 0 means that a query which fails counts as having no such buffer.
    GLint depth = 0, stencil = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &depth);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                          &stencil);
    // The outline marks go up to 255 and need all 8 stencil bits.
    windowHasDepthStencil_ = depth >= 16 && stencil >= 8;
}

void Renderer::Present(int width, int height) {
    if (!ready_ || drewIntoWindow_) return;
    Impl& s = *impl_;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.target.resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Blits and clears are cut by the scissor rectangle, which may still be on from earlier
    // drawing.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    if (width == s.target.width && height == s.target.height) {  // a plain copy
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    // Blackens the bars that the fitted picture leaves uncovered.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Fit, keeping the aspect ratio.
    float sx = float(width) / float(s.target.width), sy = float(height) / float(s.target.height);
    // The smaller ratio makes the whole picture fit. A frame of 800 x 600 in a window of 1600 x
    // 900 has ratios 2 and 1.5, so it becomes 1200 x 900 with bars of 200 pixels left and right.
    float k = std::min(sx, sy);
    int w = static_cast<int>(s.target.width * k), h = static_cast<int>(s.target.height * k);
    int x = (width - w) / 2, y = (height - h) / 2;
    glBlitFramebuffer(0, 0, s.target.width, s.target.height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies the last frame out as RGBA rows from top to bottom. It returns false with the outputs
// untouched when no frame has been drawn yet. A frame drawn into the window has to be read before
// the buffers are swapped, as its contents are undefined afterwards.
bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    Impl& s = *impl_;
    if (!ready_ || (!drewIntoWindow_ && s.target.width == 0)) return false;
    width = drewIntoWindow_ ? windowWidth_ : s.target.width;
    height = drewIntoWindow_ ? windowHeight_ : s.target.height;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drewIntoWindow_ ? 0 : s.target.resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
    // OpenGL delivers the bottom row first, so the rows are copied in reverse: with a height of 3,
    // row 0 comes from raw row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<size_t>(y) * row);
    // The alpha left behind by blending has no meaning in a picture of the screen, so every pixel
    // is made opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    // Also false when an earlier GL call left an error pending; the pixels have been filled in by
    // then.
    return DrainGlErrors().empty();
}

}  // namespace pw::engine::render
