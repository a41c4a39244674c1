// Frames drawn straight into a window's framebuffer (a pbuffer stands for it here): the same picture
// as drawn offscreen, and only while nothing needs a target of its own; and UI triangles that are
// fully transparent are left out without changing the picture.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/PostProcessScene.h"

namespace pw::test {

namespace {

constexpr int kW = 180, kH = 320;

// An image over the anchors [x0, x1] x [y0, y1] of a canvas made for it.
void AddImage(engine::core::Scene& scene, engine::math::Color color, float x0, float y0, float x1, float y1) {
    auto* canvas = scene.CreateGameObject("Canvas", nullptr, std::make_unique<engine::ui::RectTransform>());
    canvas->AddComponent<engine::ui::Canvas>();
    auto* go =
        scene.CreateGameObject("Image", &canvas->transform(), std::make_unique<engine::ui::RectTransform>());
    auto* rt = static_cast<engine::ui::RectTransform*>(&go->transform());
    rt->SetAnchors({x0, y0}, {x1, y1});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta({0, 0});
    go->AddComponent<engine::ui::Image>()->color = color;
}

}  // namespace

class WindowFrame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!scene.Open(kW, kH, error, true)) GTEST_SKIP() << "no offscreen GL with a pbuffer: " << error;
        scene.Step();
    }
    PostProcessScene scene;
};

TEST_F(WindowFrame, GoesStraightIntoTheWindowOnlyWhenNothingNeedsItsOwnTarget) {
    auto& r = scene.renderer();
    r.SetMsaaSamples(0);
    Picture offscreen = scene.Render();
    EXPECT_FALSE(r.drewIntoWindow());
    r.SetWindowFramebuffer(kW, kH);
    Picture direct = scene.Render();
    EXPECT_TRUE(r.drewIntoWindow());
    ASSERT_EQ(direct.width, kW);
    ASSERT_EQ(direct.height, kH);
    PictureDiff d = Compare(direct, offscreen);
    EXPECT_LT(d.mean, 0.05);
    EXPECT_EQ(d.far, 0);

    struct Case {
        const char* what;
        int windowWidth;
        int samples;
        bool vignette;
        bool backdrop;
    };
    for (const Case& c :
         {Case{"another size", kW + 2, 0, false, false}, Case{"multisampled", kW, 4, false, false},
          Case{"a post effect", kW, 0, true, false}, Case{"a backdrop blur", kW, 0, false, true}}) {
        r.SetWindowFramebuffer(c.windowWidth, kH);
        r.SetMsaaSamples(c.samples);
        scene.profile().vignette.enabled = c.vignette;
        scene.profile().vignette.intensity = c.vignette ? 0.5f : 0;
        engine::render::PostProcessStack::Shared().SetBackdropBlur(c.backdrop ? 8 : 0, c.backdrop ? 1 : 0);
        scene.Step();
        Picture p = scene.Render();
        EXPECT_FALSE(r.drewIntoWindow()) << c.what;
        EXPECT_EQ(p.width, kW) << c.what;
    }
    engine::render::PostProcessStack::Shared().SetBackdropBlur(0, 0);
    EXPECT_EQ(scene.glErrors(), 0);
}

TEST_F(WindowFrame, FullyTransparentUiIsNotDrawnAndChangesNothing) {
    auto& world = scene.engine().scene();
    AddImage(world, engine::math::Color(1, 0, 1, 1), 0.25f, 0.25f, 0.5f, 0.5f);
    scene.Step();
    scene.Render();  // draws the shadow map, which the next frames reuse
    Picture visible = scene.Render();
    const int draws = scene.renderer().stats().drawCalls;
    AddImage(world, engine::math::Color(0, 1, 0, 0), 0, 0, 1, 1);  // a hidden panel over everything
    scene.Step();
    Picture withHidden = scene.Render();
    EXPECT_EQ(scene.renderer().stats().drawCalls, draws);
    EXPECT_EQ(withHidden.rgba, visible.rgba);
    const uint8_t* magenta = visible.At(kW * 3 / 8, kH * 5 / 8);  // rows from the top
    EXPECT_GT(magenta[0], 240);
    EXPECT_LT(magenta[1], 15);
    EXPECT_EQ(scene.glErrors(), 0);
}

}  // namespace pw::test
