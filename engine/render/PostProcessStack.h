// The post-processing stack: full-screen passes drawn over the main camera's picture before the UI.
// The renderer calls Apply once per frame; when the main camera has no initialised
// PostProcessLayer or no effect is switched on, it returns at once and draws nothing.
//
// Order: custom effects injected before the stack, ambient occlusion, depth of field, motion blur,
// custom effects after the stack, then one final pass for colour grading and vignette. Each pass
// reads the previous one's colour (and the scene depth) and the last writes into the frame.
// GLES 3.0 only (WebGL2-safe): RGBA8 colour, a depth texture resolved by a blit.
#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/render/Gl.h"
#include "engine/render/GpuResources.h"
#include "engine/render/MotionVectors.h"

namespace pw::engine::core {
class Camera;
}

namespace pw::engine::render {

class PostProcessLayer;
class PostProcessProfile;

// Fragment shaders of the stack by name ("Hidden/PostProcess/Uber", "Maker/PostProcess/Effect").
// Sources are GLSL ES 3.00 fragment shaders that read `vUv`, `_MainTex` (unit 0) and, when they
// declare it, `_CameraDepthTexture` (unit 1), and write `fragColor`.
void RegisterPostProcessShader(const std::string& name, const char* fragmentSource);

// A shader with its uniforms, for one pass.
class PropertySheet {
public:
    void SetFloat(const char* name, float v) { floats_[name] = v; }
    void SetInt(const char* name, int v) { ints_[name] = v; }
    void SetColor(const char* name, math::Color c) { vectors_[name] = {c.r, c.g, c.b, c.a}; }
    void SetVector(const char* name, math::Vector4 v) { vectors_[name] = v; }
    void SetMatrix(const char* name, const math::Matrix4x4& m) { matrices_[name] = m; }
    // A texture for sampler `name` on texture unit `unit` (2 and up; 0 and 1 are the stack's).
    void SetTexture(const char* name, int unit, GLuint texture) { textures_[name] = {unit, texture}; }
    Program& program() { return program_; }
    void Apply();

private:
    friend class PostProcessStack;
    Program program_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, math::Vector4> vectors_;
    std::map<std::string, math::Matrix4x4> matrices_;
    std::map<std::string, std::pair<int, GLuint>> textures_;
};

class PostProcessRenderContext {
public:
    int width = 0, height = 0;
    core::Camera* camera = nullptr;
    GLuint depthTexture = 0;

    GLuint source() const { return source_; }            // texture
    GLuint destination() const { return destination_; }  // framebuffer
    // The sheet of a registered shader (built on first use); null when unknown or broken (logged once).
    PropertySheet* GetSheet(const std::string& shaderName);
    // Draws `source` into framebuffer `destination` through the sheet (pass 0 is the only pass).
    void BlitFullscreenTriangle(GLuint source, GLuint destination, PropertySheet& sheet, int pass = 0);

private:
    friend class PostProcessStack;
    GLuint source_ = 0, destination_ = 0;
    class PostProcessStack* stack_ = nullptr;
};

struct PostProcessStats {
    int passes = 0;
    int motionMeshes = 0;  // moving meshes drawn into the motion vectors
};

class PostProcessStack {
public:
    PostProcessStack();
    ~PostProcessStack();
    // Draws the effects of the main camera's layer over `frameFbo` (width x height); adds its draws.
    // `drawn` lists the opaque meshes the main camera drew (motion blur follows the ones that move).
    void Apply(GLuint frameFbo, int width, int height, int& drawCalls, const std::vector<DrawnMesh>& drawn);
    const PostProcessStats& stats() const { return stats_; }
    // Whether this frame's Apply or the UI's backdrop blur will read the frame back: the main
    // camera's layer has an effect on, or the backdrop blur is on.
    bool ReadsFrame() const;

    // A blur of the whole picture (an end card's background), drawn last and without needing a
    // layer: `radius` in pixels at 1080 pixels of height, mixed in by `amount` (0..1). By default it
    // blurs the 3D picture under all of the UI; with `underSortingOrder` the UI pass blurs the UI of
    // the canvases sorted below that order too (ApplyBackdrop), so only the card stays sharp.
    static constexpr int kUnderAllUi = std::numeric_limits<int>::min();
    void SetBackdropBlur(float radius, float amount, int underSortingOrder = kUnderAllUi) {
        backdropRadius_ = radius;
        backdropAmount_ = amount;
        backdropOrder_ = underSortingOrder;
    }
    float backdropAmount() const { return backdropAmount_; }
    bool BackdropWaitsForUi() const { return BackdropOn() && backdropOrder_ != kUnderAllUi; }
    int backdropSortingOrder() const { return backdropOrder_; }
    // The backdrop blur alone over the frame as drawn so far (the UI pass calls it mid-UI).
    void ApplyBackdrop(GLuint frameFbo, int width, int height, int& drawCalls);

    // The stack the renderer uses.
    static PostProcessStack& Shared();

private:
    friend class PostProcessRenderContext;
    struct Targets;
    bool BackdropOn() const { return backdropAmount_ > 0.001f && backdropRadius_ > 0; }
    void Run(GLuint frameFbo, int width, int height, int& drawCalls, const std::vector<DrawnMesh>& drawn,
             bool withEffects, bool withBackdrop);
    PropertySheet* Sheet(const std::string& name);
    void Blit(GLuint source, GLuint destination, PropertySheet& sheet);
    std::unique_ptr<Targets> targets_;
    std::unique_ptr<MotionVectors> motion_;
    std::map<std::string, std::unique_ptr<PropertySheet>> sheets_;
    std::map<std::string, bool> broken_;
    // Each custom effect's renderer, with the effect it was made for: an entry whose effect is gone
    // is dropped, so an effect made later at the same address never meets the old renderer.
    struct EffectRenderer {
        std::weak_ptr<class PostProcessEffectSettings> effect;
        std::unique_ptr<class PostProcessEffectRenderer> renderer;
    };
    std::map<const void*, EffectRenderer> renderers_;
    PostProcessStats stats_;
    float backdropRadius_ = 0, backdropAmount_ = 0;
    int backdropOrder_ = kUnderAllUi;
    GLuint vao_ = 0;
    uint64_t epoch_ = 0;
};

}  // namespace pw::engine::render
