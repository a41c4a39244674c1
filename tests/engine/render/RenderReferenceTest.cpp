// Renders a fixed test scene offscreen (EGL surfaceless) and compares it with the stored reference
// image. PW_UPDATE_RENDER_REFERENCE=1 rewrites the reference instead of comparing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/GlContext.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pw::test {

using namespace pw::engine;
using math::Color;
using math::Vector3;

namespace {

// The stored image must have this size too, so changing either number means rewriting the
// reference.
constexpr int kW = 270, kH = 480;

std::string ReferencePath() {
    return std::string(PW_SOURCE_DIR) + "/tests/engine/render/reference/test_scene.png";
}

// The outline properties are set only for a positive width; with 0 the material keeps whatever it
// starts with. The renderer is returned so that the caller can adjust it further, as the ground
// does to stop casting shadows.
render::MeshRenderer* Part(core::Scene& scene, const render::MeshShape& shape, Vector3 pos, Color color,
                           float outline = 0, Vector3 euler = {}) {
    auto* go = scene.CreateGameObject("Part");
    go->transform().SetPosition(pos);
    go->transform().SetEulerAngles(euler);
    go->AddComponent<render::MeshFilter>()->SetShape(shape);
    auto* r = go->AddComponent<render::MeshRenderer>();
    r->material()->SetColor("_Color", color);
    if (outline > 0) {
        r->material()->SetFloat("_OutlineWidth", outline);
        r->material()->SetColor("_OutlineColor", Color(0.05f, 0.05f, 0.1f, 1));
    }
    return r;
}

// Lit box, sphere, outlined cube on a ground, a sun and a caption.
void BuildTestScene(core::Scene& scene) {
    auto* cam = scene.CreateGameObject("Camera");
    cam->transform().SetPosition({0, 3.5f, -7});
    cam->transform().LookAt({0, 0.8f, 0});
    cam->AddComponent<core::Camera>()->fieldOfView = 55;
    auto* sun = scene.CreateGameObject("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<render::Light>();
    using S = render::PrimitiveShape;
    Part(scene, {S::Plane, {20, 1, 20}}, {0, 0, 0}, Color(0.5f, 0.75f, 0.45f))->castShadows = false;
    Part(scene, {S::Box, {1.2f, 1.2f, 1.2f}}, {-1.6f, 0.6f, 0}, Color(1.0f, 0.45f, 0.35f), 0, {0, 30, 0});
    // The x of 0.1 is how ShadowMapFollowsAMovingCaster finds the sphere, so no other part may use
    // it. The height of 0.65 is half of 1.3, which rests the sphere on the ground.
    Part(scene, {S::Sphere, {1.3f, 1.3f, 1.3f}, 0, 32}, {0.1f, 0.65f, 1.0f}, Color(0.35f, 0.6f, 1.0f));
    Part(scene, {S::Box, {1.0f, 1.0f, 1.0f}}, {0.8f, 0.5f, -2.0f}, Color(1.0f, 0.85f, 0.3f), 0.01f,
         {0, -25, 0});

    auto* canvasGo = scene.CreateGameObject("Canvas", nullptr, std::make_unique<ui::RectTransform>());
    canvasGo->AddComponent<ui::Canvas>();
    auto* textGo =
        scene.CreateGameObject("Caption", &canvasGo->transform(), std::make_unique<ui::RectTransform>());
    // The cast holds because the object was created with a RectTransform just above.
    auto* rt = static_cast<ui::RectTransform*>(&textGo->transform());
    // The anchors span the parent's top edge, so a width delta of 0 means the full width. With the
    // pivot at its own top, the caption is a 60 high strip starting 20 below the edge.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetAnchoredPosition({0, -20});
    rt->SetSizeDelta({0, 60});
    auto* text = textGo->AddComponent<ui::Text>();
    text->text = "Level 1";
    text->fontSize = 40;
    text->alignment = ui::TextAnchor::MiddleCenter;
    text->color = Color(1, 1, 1, 1);
}

struct Diff {
    double mean = 0;
    double far = 0;  // fraction of pixels off by more than 48 in some channel
};

// Averages the absolute difference over red, green and blue, leaving alpha out. The first image
// sets the pixel count, so it must not be empty and the second must be at least as long. A single
// pixel off by 50, 0 and 10 gives a mean of 20 and a far of 1, since its worst channel exceeds 48.
Diff Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Diff d;
    size_t n = a.size() / 4, farCount = 0;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            int e = std::abs(int(a[i * 4 + c]) - int(b[i * 4 + c]));
            sum += e;
            worst = std::max(worst, e);
        }
        if (worst > 48) ++farCount;
    }
    d.mean = sum / double(n * 3);
    d.far = double(farCount) / double(n);
    return d;
}

}  // namespace

// Holds the GL context and the engine drawn with it. The context is declared first so that it is
// destroyed last, after the engine.
class RenderReference : public ::testing::Test {
protected:
    // A skip here keeps the test body from running, but TearDown still runs, which is why that one
    // checks for a null engine. The settings are static, so they are reset to keep one test's
    // shadow switch out of the next.
    void SetUp() override {
        std::string error;
        context = render::OffscreenContext::Create(error);
        if (!context) GTEST_SKIP() << "no offscreen GL: " << error;
        core::Screen::Set(kW, kH, 0);
        render::RenderSettings::Reset();
    }
    void TearDown() override {
        if (engine) engine->scene().DestroyAll();
        engine.reset();
        // The screen size is shared state as well, so later tests get a portrait 1080 by 1920
        // back.
        core::Screen::Set(1080, 1920, 0);
    }
    // Builds a new engine and scene, draws one frame and returns its RGBA bytes. The engine stays
    // alive so that tests can go on drawing with it. A test that calls this twice destroys the old
    // scene and engine first, because the assignment would otherwise create the new engine while
    // the old one still exists.
    std::vector<uint8_t> Render(bool shadows = true) {
        engine = std::make_unique<core::Engine>();
        BuildTestScene(engine->scene());
        auto& r = engine->GetOrAddService<render::Renderer>();
        std::string error;
        EXPECT_TRUE(r.InitGl(error)) << error;
        r.SetCheckErrors(true);
        render::RenderSettings::SetShadows(shadows);
        // One fixed step instead of real time, so each run draws the same moment.
        engine->Step(1.0 / 60);
        r.RenderFrame();
        EXPECT_EQ(r.glErrorCount(), 0);
        drawCalls = r.stats().drawCalls;
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(r.ReadPixels(rgba, w, h));
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        return rgba;
    }
    std::unique_ptr<render::OffscreenContext> context;
    std::unique_ptr<core::Engine> engine;
    int drawCalls = 0;
};

TEST_F(RenderReference, TestSceneMatchesStoredImage) {
    std::vector<uint8_t> frame = Render();
    std::string error;
    // Only the exact value 1 rewrites the image; anything else, such as 0 or true, compares as
    // usual.
    if (const char* upd = std::getenv("PW_UPDATE_RENDER_REFERENCE"); upd && std::string(upd) == "1") {
        ASSERT_TRUE(render::WritePng(ReferencePath(), frame, kW, kH, error)) << error;
        // Reported as skipped, not passed, because nothing was compared.
        GTEST_SKIP() << "reference rewritten: " << ReferencePath();
    }
    std::vector<uint8_t> ref;
    int w = 0, h = 0;
    ASSERT_TRUE(render::ReadPng(ReferencePath(), ref, w, h))
        << "missing reference " << ReferencePath() << " (PW_UPDATE_RENDER_REFERENCE=1 makes it)";
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    Diff d = Compare(frame, ref);
    // The same limits as the expectations below, so the picture is written just when one of them
    // fails. The far limit of 0.01 allows 1296 of the 129600 pixels.
    if (d.mean > 2.0 || d.far > 0.01) {
        render::WritePng(std::filesystem::temp_directory_path().string() + "/pw_render_actual.png", frame, kW,
                         kH, error);
    }
    EXPECT_LE(d.mean, 2.0) << "mean channel difference; the frame is in the temp dir as pw_render_actual.png";
    EXPECT_LE(d.far, 0.01);
}

TEST_F(RenderReference, OutlineAndShadowsShowInTheFrame) {
    std::vector<uint8_t> withShadows = Render(true);
    int shadowDraws = drawCalls;
    // The outline colour of 0.05, 0.05, 0.1 is about 13, 13, 26 in bytes, well under these limits.
    auto dark = [&](const std::vector<uint8_t>& img) {
        int n = 0;
        for (size_t i = 0; i < img.size(); i += 4)
            if (img[i] < 40 && img[i + 1] < 40 && img[i + 2] < 60) ++n;
        return n;
    };
    // The 0.01 outline is over two pixels wide even at this small size: plenty of near-black pixels.
    EXPECT_GT(dark(withShadows), 250);
    engine->scene().DestroyAll();
    engine.reset();
    std::vector<uint8_t> noShadows = Render(false);
    EXPECT_LT(drawCalls, shadowDraws) << "switching shadows off skips the shadow pass";
    EXPECT_GT(Compare(withShadows, noShadows).mean, 0.2) << "shadows change the frame";
}

// The shadow map is kept while nothing changes and redrawn as soon as a caster moves: the moved
// frame matches a scene built with the caster in its new place from the start.
TEST_F(RenderReference, ShadowMapFollowsAMovingCaster) {
    // The sphere moves inside the casters' bounds, so the sun's view of them stays the same.
    auto movedSphere = [](core::Scene&) {
        // The search covers the renderers of all scenes, not just the one passed in, so only one
        // test scene may be alive. It works once per scene, as the sphere no longer has x 0.1
        // afterwards.
        for (render::MeshRenderer* r : render::MeshRenderer::All())
            if (std::fabs(r->transform().position().x - 0.1f) < 1e-4f) {
                // With a radius of 0.65 the sphere now spans x from -1.25 to 0.05, still short of
                // the left box's far side beyond -2.2.
                r->transform().SetPosition({-0.6f, 0.65f, 1.0f});
                return true;
            }
        return false;
    };
    std::vector<uint8_t> fresh;
    {
        // Built by hand instead of through Render(), because the sphere has to move before the
        // first frame is drawn.
        engine = std::make_unique<core::Engine>();
        BuildTestScene(engine->scene());
        ASSERT_TRUE(movedSphere(engine->scene()));
        auto& r = engine->GetOrAddService<render::Renderer>();
        std::string error;
        ASSERT_TRUE(r.InitGl(error)) << error;
        engine->Step(1.0 / 60);
        r.RenderFrame();
        int w = 0, h = 0;
        ASSERT_TRUE(r.ReadPixels(fresh, w, h));
        engine->scene().DestroyAll();
        engine.reset();
    }
    std::vector<uint8_t> first = Render();
    // The first frame of a new renderer includes the shadow pass, so this is the full count.
    int fullDraws = drawCalls;
    auto& r = *engine->GetService<render::Renderer>();
    r.RenderFrame();
    EXPECT_LT(r.stats().drawCalls, fullDraws) << "an unchanged shadow map is not drawn again";
    std::vector<uint8_t> still;
    int w = 0, h = 0;
    ASSERT_TRUE(r.ReadPixels(still, w, h));
    // Nothing moved between the two frames, so not even a small difference is accepted.
    EXPECT_EQ(Compare(still, first).mean, 0.0);

    ASSERT_TRUE(movedSphere(engine->scene()));
    engine->Step(1.0 / 60);
    r.RenderFrame();
    EXPECT_EQ(r.stats().drawCalls, fullDraws);
    std::vector<uint8_t> moved;
    ASSERT_TRUE(r.ReadPixels(moved, w, h));
    EXPECT_GT(Compare(moved, first).mean, 0.2);
    // A shadow left at the old place would pass the check above, since the sphere itself moved,
    // but not this one.
    EXPECT_LT(Compare(moved, fresh).mean, 0.05) << "the shadow moved with its caster";
}

}  // namespace pw::test
