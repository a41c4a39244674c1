// An offscreen OpenGL ES 3 context with no display at all (EGL's surfaceless platform), for headless
// screenshots, rendering tests and benchmarks. Made current on creation. Its framebuffer 0 is
// incomplete, or, when a size is given, a pbuffer of that size with depth and stencil: what a
// window's framebuffer is to the renderer.
#pragma once
#include <memory>
#include <string>

namespace pw::engine::render {

class OffscreenContext {
public:
    // Null (with the reason in `error`) when EGL or a GLES 3 capable device is not available.
    static std::unique_ptr<OffscreenContext> Create(std::string& error, int pbufferWidth = 0,
                                                    int pbufferHeight = 0);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    void MakeCurrent();
    const std::string& rendererName() const { return renderer_; }

private:
    OffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;  // the pbuffer, or null
    std::string renderer_;
};

}  // namespace pw::engine::render
