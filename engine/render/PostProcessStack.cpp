/*
 * Draws the post-processing over a finished frame. Each run picks the main camera's profile,
 * copies the frame's colour and depth into textures, gathers the passes that are switched on, then
 * runs them in turn between two colour targets, the last one writing straight back into the frame.
 * Shaders are found by name in a table shared by the program, and are built on first use into
 * sheets that keep their uniform values until drawn. GL objects belong to one context epoch, and a
 * new epoch makes the stack forget them and start over. The camera matrix kept on the layer
 * carries motion from one frame to the next.
 */
#include "engine/render/PostProcessStack.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/PostProcessShaders.h"
#include "engine/render/PostProcessVolume.h"

namespace pw::engine::render {

namespace {

// Function-local so the table exists on first use, even when a static initialiser in another file
// registers a shader.
std::map<std::string, std::string>& ShaderSources() {
    static std::map<std::string, std::string> sources = {
        {"Hidden/PostProcess/Copy", postshaders::kCopy},
        {"Hidden/PostProcess/AmbientOcclusion", postshaders::kAmbientOcclusion},
        {"Hidden/PostProcess/DepthOfField", postshaders::kDepthOfField},
        {"Hidden/PostProcess/MotionBlur", postshaders::kMotionBlur},
        {"Hidden/PostProcess/Uber", postshaders::kUber},
        {"Hidden/PostProcess/BlurH", postshaders::kBlurH},
        {"Hidden/PostProcess/BlurV", postshaders::kBlurV},
    };
    return sources;
}

// Function-local for the same reason as the shader table: registration may come before this file's
// statics are set up.
std::vector<PostProcessEffectInfo>& EffectMenu() {
    static std::vector<PostProcessEffectInfo> menu;
    return menu;
}

// A colour texture and the framebuffer that draws into it; 0 means not created.
struct Target {
    GLuint texture = 0, fbo = 0;
};

}  // namespace

// Register before the name is first used: a sheet already built, or a name already marked broken,
// is kept until a new GL context clears both.
void RegisterPostProcessShader(const std::string& name, const char* fragmentSource) {
    ShaderSources()[name] = fragmentSource;
}

// A second registration under the same menu name replaces the first in place, so the menu keeps
// its order and holds no duplicates.
void RegisterPostProcessEffect(PostProcessEffectInfo info) {
    for (auto& e : EffectMenu())
        if (e.menuName == info.menuName) {
            e = std::move(info);
            return;
        }
    EffectMenu().push_back(std::move(info));
}

// The result points into the menu's vector, so it holds only until the next registration, which
// may move the entries. Null means the name is unknown.
const PostProcessEffectInfo* FindPostProcessEffect(const std::string& menuName) {
    for (const auto& e : EffectMenu())
        if (e.menuName == menuName) return &e;
    return nullptr;
}

// Looks only at the switches. Run may still drop an effect, for example ambient occlusion with
// intensity 0, and so end with no passes at all.
bool PostProcessProfile::AnyEnabled() const {
    if (colorGrading.enabled || ambientOcclusion.enabled || depthOfField.enabled || motionBlur.enabled ||
        vignette.enabled)
        return true;
    for (const auto& e : customEffects)
        if (e && e->enabled) return true;
    return false;
}

// ---- volumes and layers

void PostProcessVolume::Reflect(core::Fields<PostProcessVolume>& f) {
    // sharedProfile is not among these fields, and ActiveProfile skips a volume until it has one.
    f.Field("isGlobal", &PostProcessVolume::isGlobal)
        .Field("priority", &PostProcessVolume::priority)
        .Field("weight", &PostProcessVolume::weight);
}

void PostProcessLayer::Reflect(core::Fields<PostProcessLayer>& f) {
    f.Field("volumeTrigger", &PostProcessLayer::volumeTrigger)
        .Field("volumeLayer", &PostProcessLayer::volumeLayer);
}

void PostProcessVolume::OnEnable() {
    // The order of enabling matters: ActiveProfile gives a tie in priority to the volume that
    // comes first.
    enabled_.push_back(this);
}

void PostProcessVolume::OnDisable() {
    // ActiveProfile dereferences the listed volumes, so one must leave the list before it is
    // destroyed.
    enabled_.erase(std::remove(enabled_.begin(), enabled_.end(), this), enabled_.end());
}

// ReadsFrame and Run ignore the layer until this has succeeded. A later call with invalid
// resources turns it off again.
bool PostProcessLayer::Init(const PostProcessResources& resources) {
    initialized_ = resources.valid();
    if (!initialized_) core::Log::Error("The post-processing layer has no resources and stays off.");
    return initialized_;
}

// Picks one volume and never blends: weight only has to be above 0. Returns null when no volume
// qualifies.
const PostProcessProfile* PostProcessLayer::ActiveProfile() const {
    const PostProcessVolume* best = nullptr;
    for (const PostProcessVolume* v : PostProcessVolume::all()) {
        if (!v->isGlobal || v->weight <= 0 || !v->sharedProfile) continue;
        // volumeLayer is a bit mask: a volume on layer 8 counts only if bit 8 (256) is set.
        if (!((volumeLayer >> v->gameObject().layer()) & 1u)) continue;
        if (!v->gameObject().activeInHierarchy()) continue;
        // Strictly greater, so priorities 1, 3, 3 pick the second volume, not the third.
        if (!best || v->priority > best->priority) best = v;
    }
    return best ? best->sharedProfile.get() : nullptr;
}

// ---- sheets

void PropertySheet::Apply() {
    // Uniforms go to the program in use, so this has to come before the values are set.
    program_.Use();
    for (auto& [n, v] : floats_) program_.SetFloat(n.c_str(), v);
    for (auto& [n, v] : ints_) program_.SetInt(n.c_str(), v);
    for (auto& [n, v] : vectors_) glUniform4f(program_.Location(n.c_str()), v.x, v.y, v.z, v.w);
    for (auto& [n, m] : matrices_) program_.SetMat4(n.c_str(), m);
    for (auto& [n, t] : textures_) {
        // The pair is texture unit and GL texture name; the sampler uniform takes the unit, not
        // the name.
        program_.SetInt(n.c_str(), t.first);
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(t.first));
        glBindTexture(GL_TEXTURE_2D, t.second);
    }
    glActiveTexture(GL_TEXTURE0);
    // Units 0 and 1 are reserved for the source and the depth, so a sheet's own textures belong on
    // unit 2 and up.
    program_.SetInt("_MainTex", 0);
    program_.SetInt("_CameraDepthTexture", 1);
}

PropertySheet* PostProcessRenderContext::GetSheet(const std::string& shaderName) {
    // Null when the context is not tied to a stack or the shader is unknown or did not build;
    // callers must check.
    return stack_ ? stack_->Sheet(shaderName) : nullptr;
}

void PostProcessRenderContext::BlitFullscreenTriangle(GLuint source, GLuint destination, PropertySheet& sheet,
                                                      int pass) {
    (void)pass;
    if (stack_) stack_->Blit(source, destination, sheet);
}

// ---- the stack

struct PostProcessStack::Targets {
    int width = 0, height = 0;
    GLuint depth = 0, depthFbo = 0;  // colour a + depth: what the frame is copied into
    Target a, b;
    void Release() {
        if (depthFbo) glDeleteFramebuffers(1, &depthFbo);
        if (depth) glDeleteTextures(1, &depth);
        for (Target* t : {&a, &b}) {
            if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
            if (t->texture) glDeleteTextures(1, &t->texture);
            *t = {};
        }
        depth = depthFbo = 0;
        width = height = 0;
    }
    void Ensure(int w, int h) {
        // Called every run, so it rebuilds only when the size changes or nothing has been created
        // yet.
        if (w == width && h == height && a.fbo) return;
        Release();
        width = w;
        height = h;
        for (Target* t : {&a, &b}) {
            glGenTextures(1, &t->texture);
            glBindTexture(GL_TEXTURE_2D, t->texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glGenFramebuffers(1, &t->fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->texture, 0);
        }
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        // GL ES blits depth only between matching formats, so this must stay the same as the depth
        // format of the frame Run copies from.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                     nullptr);
        // Depth textures cannot be filtered linearly in GL ES 3.0; with GL_LINEAR the texture
        // would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &depthFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, depthFbo);
        // Target a is shared with this framebuffer, so the copied frame is at once the first
        // pass's source. Depth is attached here only, which lets passes drawing into a or b sample
        // it.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, a.texture, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            core::Log::Error("The post-processing targets are incomplete.");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

PostProcessStack::PostProcessStack() : targets_(std::make_unique<Targets>()) {}

PostProcessStack::~PostProcessStack() {
    // After a context change the old names may belong to other objects, so nothing is deleted
    // unless the epoch still matches.
    if (epoch_ == GlEpoch()) {
        targets_->Release();
        if (vao_) glDeleteVertexArrays(1, &vao_);
    }
}

PostProcessStack& PostProcessStack::Shared() {
    // Never destroyed: at exit no GL context may be current any more.
    static auto* stack = std::make_unique<PostProcessStack>().release();
    return *stack;
}

// Builds a sheet on first request and returns the cached one after that. The stack owns it, and
// the pointer holds until a new context empties sheets_.
PropertySheet* PostProcessStack::Sheet(const std::string& name) {
    auto it = sheets_.find(name);
    if (it != sheets_.end()) return it->second.get();
    // Failures are remembered, so a bad shader logs its error once and not every frame.
    if (broken_.count(name)) return nullptr;
    auto src = ShaderSources().find(name);
    if (src == ShaderSources().end()) {
        core::Log::Error("No post-processing shader named '" + name + "'.");
        broken_[name] = true;
        return nullptr;
    }
    auto sheet = std::make_unique<PropertySheet>();
    std::string error;
    // Every source is linked with kVertex, so a registered fragment shader gets vUv as its only
    // input.
    if (!sheet->program_.Build(name, postshaders::kVertex, src->second.c_str(), error)) {
        core::Log::Error(error);
        broken_[name] = true;
        return nullptr;
    }
    return (sheets_[name] = std::move(sheet)).get();
}

// Destination must have the size of the targets, and source must not be the texture attached to
// it.
void PostProcessStack::Blit(GLuint source, GLuint destination, PropertySheet& sheet) {
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(0, 0, targets_->width, targets_->height);
    sheet.Apply();
    // Set after Apply, which has put this sheet's program in use.
    sheet.program_.SetVec2("uTexel", {1.0f / float(targets_->width), 1.0f / float(targets_->height)});
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, targets_->depth);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.passes;
}

// Makes the same choice as Run, without drawing: keep the two conditions in step.
bool PostProcessStack::ReadsFrame() const {
    if (BackdropOn()) return true;
    core::Camera* cam = core::Camera::main();
    PostProcessLayer* layer = cam ? cam->gameObject().GetComponent<PostProcessLayer>() : nullptr;
    if (!layer || !layer->enabled() || !layer->initialized()) return false;
    const PostProcessProfile* profile = layer->ActiveProfile();
    return profile && profile->AnyEnabled();
}

void PostProcessStack::Apply(GLuint frameFbo, int width, int height, int& drawCalls,
                             const std::vector<DrawnMesh>& drawn) {
    // When the backdrop waits for the interface it is left out here and drawn later by
    // ApplyBackdrop.
    Run(frameFbo, width, height, drawCalls, drawn, true, BackdropOn() && !BackdropWaitsForUi());
}

void PostProcessStack::ApplyBackdrop(GLuint frameFbo, int width, int height, int& drawCalls) {
    static const std::vector<DrawnMesh> kNone;
    // No effects in this run, so those already drawn by Apply are not applied a second time.
    if (BackdropOn()) Run(frameFbo, width, height, drawCalls, kNone, false, true);
}

void PostProcessStack::Run(GLuint frameFbo, int width, int height, int& drawCalls,
                           const std::vector<DrawnMesh>& drawn, bool withEffects, bool withBackdrop) {
    // A backdrop-only run adds to the counts of the run before it instead of clearing them.
    if (withEffects) stats_ = {};
    const int passesBefore = stats_.passes;
    core::Camera* cam = core::Camera::main();
    PostProcessLayer* layer = cam ? cam->gameObject().GetComponent<PostProcessLayer>() : nullptr;
    // A run without effects drops the layer, which also keeps it from overwriting the camera
    // matrix stored for motion blur.
    if (layer && (!layer->enabled() || !layer->initialized() || !withEffects)) layer = nullptr;
    math::Matrix4x4 viewProj =
        cam ? cam->projectionMatrix() * cam->worldToCameraMatrix() : math::Matrix4x4::identity();
    const PostProcessProfile* profile = layer ? layer->ActiveProfile() : nullptr;
    bool effects = profile && profile->AnyEnabled();
    bool backdrop = withBackdrop;
    if (!effects && !backdrop) {
        // The matrix is kept even while nothing is drawn, so motion blur switched on later starts
        // from the last frame's camera and not from an old one.
        if (layer) {
            layer->previousViewProj = viewProj;
            layer->hasPrevious = true;
        }
        return;
    }
    static const PostProcessProfile kEmpty;
    // With its effects all off by default, the empty profile lets the code below go without null
    // checks.
    if (!effects) profile = &kEmpty;
    if (epoch_ != GlEpoch()) {
        // A new context: names of the old one are gone.
        *targets_ = Targets{};
        motion_.reset();
        sheets_.clear();
        // Shaders that failed in the old context get another try in the new one.
        broken_.clear();
        vao_ = 0;
        epoch_ = GlEpoch();
    }
    if (!vao_) glGenVertexArrays(1, &vao_);
    targets_->Ensure(width, height);
    Targets& t = *targets_;

    // The scissor test would clip the blit below as well as the passes, so it goes off first.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // The passes read this copy, because the last one writes into the frame itself. A blit that
    // includes depth must use GL_NEAREST.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.depthFbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);

    // Passes run as a list of (sheet, set-up) so the last one can write straight into the frame.
    struct Pass {
        // One of the two is set. Neither is owned: sheets_ and renderers_ keep them alive through
        // the loop below.
        PropertySheet* sheet = nullptr;
        PostProcessEffectRenderer* custom = nullptr;
    };
    // A pass holds only a pointer to its sheet, whose values are read when it is drawn. Two passes
    // on one sheet would both use the values set last.
    std::vector<Pass> passes;
    PostProcessRenderContext ctx;
    ctx.width = width;
    ctx.height = height;
    ctx.camera = cam;
    ctx.depthTexture = t.depth;
    ctx.stack_ = this;

    float n = cam ? cam->nearClipPlane : 0.3f, f = cam ? cam->farClipPlane : 1000.0f;
    bool ortho = cam && cam->orthographic;
    auto common = [&](PropertySheet* s) {
        s->SetFloat("uNear", n);
        s->SetFloat("uFar", f);
        s->SetFloat("uOrtho", ortho ? 1.0f : 0.0f);
    };
    // Renderers are keyed by the effect's address. Dropping those of dead effects first keeps a
    // new effect at a reused address from getting the old one's renderer.
    std::erase_if(renderers_, [](const auto& entry) { return entry.second.effect.expired(); });
    auto addCustom = [&](PostProcessEvent when) {
        for (const auto& e : profile->customEffects) {
            if (!e || e->injectionPoint() != when || !e->IsEnabledAndSupported(ctx)) continue;
            EffectRenderer& r = renderers_[e.get()];
            // Made once and then reused. If CreateRenderer returns null the effect is skipped and
            // asked again next run.
            if (!r.renderer) {
                r.effect = e;
                r.renderer = e->CreateRenderer();
            }
            if (r.renderer) passes.push_back({nullptr, r.renderer.get()});
        }
    };
    addCustom(PostProcessEvent::BeforeStack);
    // A 60 degree camera gives tan(30) = 0.577, so in perspective a frame 1080 pixels high has
    // 1080 / 1.155, about 935 pixels per world unit at distance 1.
    float tanHalf = std::tan((cam ? cam->fieldOfView : 60.0f) * math::kDeg2Rad * 0.5f);
    if (profile->ambientOcclusion.enabled && profile->ambientOcclusion.intensity > 0) {
        if (PropertySheet* s = Sheet("Hidden/PostProcess/AmbientOcclusion")) {
            const auto& ao = profile->ambientOcclusion;
            common(s);
            s->SetFloat("uIntensity", ao.intensity);
            s->SetFloat("uRadius", std::max(0.01f, ao.radius));
            s->SetFloat("uProjScale",
                        ortho ? float(height) / (2 * cam->orthographicSize) : float(height) / (2 * tanHalf));
            s->SetColor("uColor", ao.color);
            passes.push_back({s, nullptr});
        }
    }
    if (profile->depthOfField.enabled) {
        if (PropertySheet* s = Sheet("Hidden/PostProcess/DepthOfField")) {
            const auto& d = profile->depthOfField;
            common(s);
            s->SetFloat("uFocus", std::max(0.01f, d.focusDistance));
            s->SetFloat("uAperture", std::max(0.1f, d.aperture));
            // Millimetres to metres, the unit the shader works in: 50 becomes 0.05.
            s->SetFloat("uFocal", std::max(1.0f, d.focalLength) / 1000.0f);
            // The limit is given for 1080 lines and scaled to keep its share of the picture: 16
            // becomes 32 at 2160.
            s->SetFloat("uMaxCoc", d.maxBlurPixels * float(height) / 1080.0f);
            s->SetFloat("uHeight", float(height));
            passes.push_back({s, nullptr});
        }
    }
    // Needs last frame's camera, so the layer's first frame has no motion blur.
    if (profile->motionBlur.enabled && layer && layer->hasPrevious && profile->motionBlur.shutterAngle > 0) {
        if (PropertySheet* s = Sheet("Hidden/PostProcess/MotionBlur")) {
            if (!motion_) motion_ = std::make_unique<MotionVectors>();
            MotionVectors::Frame mf;
            mf.width = width;
            mf.height = height;
            mf.depthTexture = t.depth;
            mf.viewProj = viewProj;
            mf.previousViewProj = layer->previousViewProj;
            mf.nearClip = n;
            mf.farClip = f;
            mf.orthographic = ortho;
            mf.shutter = profile->motionBlur.shutterAngle / 360.0f;
            // The velocity textures are drawn now, ahead of the listed passes, and need only the
            // depth copy and the matrices. If this fails the blur is left out.
            if (motion_->Draw(mf, drawn, stats_.motionMeshes, stats_.passes)) {
                common(s);
                s->SetTexture("uVelocity", 2, motion_->velocity());
                s->SetTexture("uNeighborMax", 3, motion_->neighborMax());
                s->SetInt("uTile", motion_->tileSize());
                s->SetFloat("uMaxBlur", motion_->maxBlur());
                // The shader clamps its count between uSamples and 32, and a GLSL clamp is
                // undefined when the lower bound is above the upper.
                s->SetInt("uSamples", std::clamp(profile->motionBlur.sampleCount, 2, 32));
                passes.push_back({s, nullptr});
            }
            drawCalls += stats_.motionMeshes;
        }
    }
    // These run after occlusion, depth of field and motion blur but still before grading and
    // vignette.
    addCustom(PostProcessEvent::AfterStack);
    const auto& cg = profile->colorGrading;
    const auto& vg = profile->vignette;
    // At intensity 0 the shader would return the picture unchanged, so the pass is saved.
    bool vignetteOn = vg.enabled && vg.intensity > 0;
    if (cg.enabled || vignetteOn) {
        if (PropertySheet* s = Sheet("Hidden/PostProcess/Uber")) {
            common(s);
            s->SetInt("uGrading", cg.enabled ? 1 : 0);
            s->SetInt("uVignette", vignetteOn ? 1 : 0);
            s->SetColor("uFilter", cg.colorFilter);
            s->SetFloat("uHue", cg.hueShift / 360.0f);
            // Percentages become factors: -100 gives 0, 0 gives 1 and 100 gives 2.
            s->SetFloat("uSaturation", 1.0f + std::clamp(cg.saturation, -100.0f, 100.0f) / 100.0f);
            s->SetFloat("uBrightness", 1.0f + std::clamp(cg.brightness, -100.0f, 100.0f) / 100.0f);
            s->SetFloat("uContrast", 1.0f + std::clamp(cg.contrast, -100.0f, 100.0f) / 100.0f);
            s->SetColor("uVigColor", vg.color);
            s->SetVector("uVigCenter", {vg.center.x, vg.center.y, 0, 0});
            s->SetFloat("uVigIntensity", std::clamp(vg.intensity, 0.0f, 1.0f));
            s->SetFloat("uVigSmoothness", std::clamp(vg.smoothness, 0.01f, 1.0f));
            s->SetFloat("uAspect", float(width) / float(height));
            passes.push_back({s, nullptr});
        }
    }
    if (backdrop) {
        // Last in the list, so the blur covers the graded picture. The two directions have
        // separate sheets and must both be present for an even blur.
        for (const char* dir : {"Hidden/PostProcess/BlurH", "Hidden/PostProcess/BlurV"})
            if (PropertySheet* s = Sheet(dir)) {
                s->SetFloat("uRadius", backdropRadius_ * float(height) / 1080.0f);
                s->SetFloat("uAmount", std::clamp(backdropAmount_, 0.0f, 1.0f));
                passes.push_back({s, nullptr});
            }
    }
    // Stored only now, after motion blur has read the previous value.
    if (layer) {
        layer->previousViewProj = viewProj;
        layer->hasPrevious = true;
    }
    // Possible when shaders failed to build or enabled effects had nothing to do. The frame was
    // only read, so restoring the state is enough.
    if (passes.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
        glDepthMask(GL_TRUE);
        return;
    }

    GLuint src = t.a.texture;
    for (size_t i = 0; i < passes.size(); ++i) {
        bool last = i + 1 == passes.size();
        // Always the target not being read. Three passes go a to b, b to a, then a to the frame; a
        // single pass goes from a to the frame.
        Target& next = (src == t.a.texture) ? t.b : t.a;
        GLuint dst = last ? frameFbo : next.fbo;
        if (passes[i].custom) {
            ctx.source_ = src;
            ctx.destination_ = dst;
            passes[i].custom->Render(ctx);
        } else {
            Blit(src, dst, *passes[i].sheet);
        }
        src = next.texture;
    }
    // Counts the full-screen passes of this run only, since stats_ may still hold those of an
    // earlier one.
    drawCalls += stats_.passes - passesBefore;
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glViewport(0, 0, width, height);
    // Clearing depth obeys this mask, so left off it would keep the next depth clear from working.
    glDepthMask(GL_TRUE);
}

}  // namespace pw::engine::render
