// A small lit scene for post-processing pictures (ground, a red box, a blue sphere, a yellow box far
// behind, a sun), rendered offscreen through the renderer with a post-processing layer on the camera
// and one global volume whose profile the caller fills. Shared by the effect tests and benchmarks.
#pragma once
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/GlContext.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessStack.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace pw::test {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    float Luma(int x, int y) const {
        const uint8_t* p = At(x, y);
        return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
    }
    // Mean luminance of a rectangle of normalised coordinates (top-left origin).
    float MeanLuma(float x0, float y0, float x1, float y1) const {
        double sum = 0;
        int n = 0;
        for (int y = int(y0 * height); y < int(y1 * height); ++y)
            for (int x = int(x0 * width); x < int(x1 * width); ++x, ++n) sum += Luma(x, y);
        return n ? float(sum / n) : 0;
    }
    // Sum of squared luminance differences between neighbours in a rectangle: how sharp it is.
    double Detail(float x0, float y0, float x1, float y1) const {
        double sum = 0;
        for (int y = int(y0 * height); y < int(y1 * height) - 1; ++y)
            for (int x = int(x0 * width); x < int(x1 * width) - 1; ++x) {
                float a = Luma(x, y), b = Luma(x + 1, y), c = Luma(x, y + 1);
                sum += (a - b) * (a - b) + (a - c) * (a - c);
            }
        return sum;
    }
};

class PostProcessScene {
public:
    static constexpr int kVolumeLayer = 8;

    // Null context (reason in `error`) when no offscreen GL is available. With `windowFramebuffer`
    // the context's framebuffer 0 is a pbuffer of the frame's size standing for a window's.
    bool Open(int width, int height, std::string& error, bool windowFramebuffer = false) {
        context_ = windowFramebuffer ? engine::render::OffscreenContext::Create(error, width, height)
                                     : engine::render::OffscreenContext::Create(error);
        if (!context_) return false;
        engine::core::Screen::Set(width, height, 0);
        engine::render::RenderSettings::Reset();
        engine_ = std::make_unique<engine::core::Engine>();
        renderer_ = &engine_->GetOrAddService<engine::render::Renderer>();
        if (!renderer_->InitGl(error)) return false;
        renderer_->SetCheckErrors(true);
        Build();
        return true;
    }
    ~PostProcessScene() {
        if (engine_) engine_->scene().DestroyAll();
        engine_.reset();
        engine::core::Screen::Set(1080, 1920, 0);
    }

    engine::render::PostProcessProfile& profile() { return *volume_->sharedProfile; }
    engine::core::Camera& camera() { return *camera_; }
    engine::core::Transform& sphere() { return sphere_->transform(); }
    engine::core::Engine& engine() { return *engine_; }
    engine::render::Renderer& renderer() { return *renderer_; }
    int glErrors() const { return renderer_->glErrorCount(); }

    void Step() { engine_->Step(1.0 / 60); }
    Picture Render() {
        renderer_->RenderFrame();
        Picture p;
        renderer_->ReadPixels(p.rgba, p.width, p.height);
        return p;
    }

private:
    engine::render::MeshRenderer* Part(const engine::render::MeshShape& shape, engine::math::Vector3 pos,
                                       engine::math::Color color, engine::math::Vector3 euler = {}) {
        auto* go = engine_->scene().CreateGameObject("Part");
        go->transform().SetPosition(pos);
        go->transform().SetEulerAngles(euler);
        go->AddComponent<engine::render::MeshFilter>()->SetShape(shape);
        auto* r = go->AddComponent<engine::render::MeshRenderer>();
        r->material()->SetColor("_Color", color);
        return r;
    }
    void Build() {
        using engine::math::Color;
        using S = engine::render::PrimitiveShape;
        auto& scene = engine_->scene();
        auto* cam = scene.CreateGameObject("Camera");
        cam->transform().SetPosition({0, 2.2f, -5});
        cam->transform().LookAt({0, 0.6f, 0});
        camera_ = cam->AddComponent<engine::core::Camera>();
        camera_->fieldOfView = 55;
        camera_->farClipPlane = 60;
        auto* sun = scene.CreateGameObject("Sun");
        sun->transform().SetEulerAngles({50, -30, 0});
        sun->AddComponent<engine::render::Light>();
        Part({S::Plane, {30, 1, 30}}, {0, 0, 0}, Color(0.55f, 0.75f, 0.5f))->castShadows = false;
        Part({S::Box, {1.2f, 1.2f, 1.2f}}, {-1.0f, 0.6f, 0}, Color(0.95f, 0.2f, 0.15f), {0, 30, 0});
        sphere_ = Part({S::Sphere, {1.1f, 1.1f, 1.1f}, 0, 32}, {0.9f, 0.55f, 0.3f}, Color(0.2f, 0.4f, 1.0f));
        Part({S::Box, {2.0f, 2.0f, 2.0f}}, {1.5f, 1.0f, 14.0f}, Color(1.0f, 0.85f, 0.2f), {0, 20, 0});
        auto* layer = cam->AddComponent<engine::render::PostProcessLayer>();
        layer->volumeLayer = 1u << kVolumeLayer;
        layer->Init(engine::render::PostProcessResources::BuiltIn());
        auto* vol = scene.CreateGameObject("Volume");
        vol->SetLayer(kVolumeLayer);
        volume_ = vol->AddComponent<engine::render::PostProcessVolume>();
    }

    std::unique_ptr<engine::render::OffscreenContext> context_;
    std::unique_ptr<engine::core::Engine> engine_;
    engine::render::Renderer* renderer_ = nullptr;
    engine::core::Camera* camera_ = nullptr;
    engine::render::MeshRenderer* sphere_ = nullptr;
    engine::render::PostProcessVolume* volume_ = nullptr;
};

// Mean absolute channel difference and the share of pixels off by more than 48 in some channel.
struct PictureDiff {
    double mean = 0, far = 0;
};
inline PictureDiff Compare(const Picture& a, const Picture& b) {
    PictureDiff d;
    size_t n = a.rgba.size() / 4, farCount = 0;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            int e = std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
            sum += e;
            worst = std::max(worst, e);
        }
        if (worst > 48) ++farCount;
    }
    d.mean = sum / double(n * 3);
    d.far = double(farCount) / double(n);
    return d;
}

}  // namespace pw::test
