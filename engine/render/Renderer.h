// The renderer: an engine service that draws the frame at Phase::Render into its own framebuffer
// (multisampled, the size of core::Screen) or straight into the window's, for every enabled camera
// by depth: a shadow map from the sun (unless shadows are off), the clear (sky, colour, depth or
// nothing), opaque meshes with the lit shader, inverted-hull outlines for materials with "_OutlineWidth" > 0,
// transparent meshes back to front, trails and particles; then the UI draw list and the debug overlay. With
// no camera in the scene it draws the sky alone.
//
// It needs a current GL context (a window's, or an OffscreenContext); without InitGl it draws
// nothing, so headless runs that take no screenshot touch no GL at all.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Matrix4x4.h"

namespace pw::engine::core {
class Camera;
}

namespace pw::engine::render {

class Material;
class MeshRenderer;

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    int uiCommands = 0;
    double cpuMs = 0;  // time spent building and submitting the frame
    // With pass timing on (SetPassTiming), the time of each pass up to its glFinish.
    double shadowMs = 0, opaqueMs = 0, skyMs = 0, effectsMs = 0, uiMs = 0, resolveMs = 0;
};

class Renderer : public core::Service {
public:
    Renderer();
    ~Renderer() override;

    static Renderer* Current() { return current_; }

    // Compiles the programs in the current context; false (reason in `error`) when it cannot.
    bool InitGl(std::string& error);
    bool ready() const { return ready_; }

    // Draws in the engine's render phase when set (a window); else only on RenderFrame calls.
    void SetAutoRender(bool on) { autoRender_ = on; }
    // Multisampling of the frame target; -1 (the default) picks 4 on a GPU and none on a software
    // rasteriser, where resolving and shading every sample costs more than the frame itself.
    void SetMsaaSamples(int samples) { msaa_ = samples; }
    int msaaSamples() const;
    // Whether the GL renderer is a software rasteriser (llvmpipe, softpipe, swrast).
    bool softwareGl() const { return softwareGl_; }
    void SetShadowMapSize(int size) { shadowSize_ = size; }
    // Checks glGetError after each frame and logs what it finds (debug runs).
    void SetCheckErrors(bool on) { checkErrors_ = on; }
    // Waits for the GPU after each pass and records its time in the stats (benchmarks only: it
    // stalls the pipeline).
    void SetPassTiming(bool on) { passTiming_ = on; }
    int glErrorCount() const { return glErrors_; }

    // Lets frames go straight into the window's framebuffer 0 of `width` x `height` (which needs a
    // depth and stencil buffer) whenever nothing needs the offscreen target: the frame has that size,
    // no multisampling, no post-processing or backdrop blur. Such a frame costs no copy in Present.
    // 0 x 0 (the default) draws every frame offscreen.
    void SetWindowFramebuffer(int width, int height);
    // Draws one frame into the offscreen target (the size of core::Screen), or into the window's.
    void RenderFrame();
    // Whether the last frame went straight into the window's framebuffer.
    bool drewIntoWindow() const { return drewIntoWindow_; }
    // Shows the last frame in the window's framebuffer 0, scaled to fit `width` x `height` (a copy
    // unless the frame was drawn there).
    void Present(int width, int height);
    // The last frame as RGBA rows, top row first (before the window's buffers are swapped).
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    const FrameStats& stats() const { return stats_; }

    void Step(core::Phase phase) override;
    bool Wants(core::Phase phase) const override { return phase == core::Phase::Render; }

    // For the parts that draw themselves (trails, particles, UI).
    struct Impl;

private:
    static inline Renderer* current_ = nullptr;
    std::unique_ptr<Impl> impl_;
    bool ready_ = false;
    bool autoRender_ = false;
    bool checkErrors_ = false;
    bool passTiming_ = false;
    int glErrors_ = 0;
    int msaa_ = -1;
    bool softwareGl_ = false;
    int shadowSize_ = 2048;
    int windowWidth_ = 0, windowHeight_ = 0;
    bool windowHasDepthStencil_ = false;
    bool drewIntoWindow_ = false;
    FrameStats stats_;
};

}  // namespace pw::engine::render
