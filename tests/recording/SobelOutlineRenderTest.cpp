// The Sobel outline effect drawn over a scene offscreen: edges turn the outline colour, flat areas
// stay as they were, a lower resolution draws thicker lines, and the picture matches its stored
// reference. PW_UPDATE_RENDER_REFERENCE=1 rewrites the reference.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Screenshot.h"
#include "recording/SobelOutline.h"
#include "tests/support/PostProcessScene.h"

namespace pw::test {

using Tandrel::Creative::VideoRecording::SobelOutline;

namespace {

int OutlinePixels(const Picture& p) {
    int n = 0;
    for (size_t i = 0; i < p.rgba.size(); i += 4)
        if (p.rgba[i] < 40 && p.rgba[i + 1] > 200 && p.rgba[i + 2] > 200) ++n;  // cyan lines
    return n;
}

}  // namespace

class SobelOutlineRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!scene.Open(180, 320, error)) GTEST_SKIP() << "no offscreen GL: " << error;
        SobelOutline::Register();
        scene.Step();
        off = scene.Render();
        sobel = scene.profile().AddSettings<SobelOutline>();
        sobel->outlineColor = {0, 1, 1, 1};
    }
    Picture With(float resolution) {
        sobel->enabled = true;
        sobel->sobelResolution = resolution;
        scene.Step();
        return scene.Render();
    }
    PostProcessScene scene;
    Picture off;
    SobelOutline* sobel = nullptr;
};

TEST_F(SobelOutlineRender, EdgesTakeTheOutlineColour) {
    Picture on = With(1.0f);
    EXPECT_EQ(scene.glErrors(), 0);
    EXPECT_EQ(OutlinePixels(off), 0);
    EXPECT_GT(OutlinePixels(on), 300);
    // The flat sky at the top and open ground at the bottom keep their colour.
    EXPECT_NEAR(on.MeanLuma(0.2f, 0.02f, 0.8f, 0.1f), off.MeanLuma(0.2f, 0.02f, 0.8f, 0.1f), 1.5f);
    EXPECT_NEAR(on.MeanLuma(0.2f, 0.88f, 0.8f, 0.98f), off.MeanLuma(0.2f, 0.88f, 0.8f, 0.98f), 1.5f);
    std::string path = std::string(PW_SOURCE_DIR) + "/tests/recording/reference/sobel_outline.png";
    std::string error;
    if (std::getenv("PW_UPDATE_RENDER_REFERENCE")) {
        ASSERT_TRUE(engine::render::WritePng(path, on.rgba, on.width, on.height, error)) << error;
        return;
    }
    Picture ref;
    ASSERT_TRUE(engine::render::ReadPng(path, ref.rgba, ref.width, ref.height)) << "missing " << path;
    PictureDiff d = Compare(on, ref);
    EXPECT_LT(d.mean, 3.0);
    EXPECT_LT(d.far, 0.02);
}

TEST_F(SobelOutlineRender, LowerResolutionDrawsThickerLines) {
    int fine = OutlinePixels(With(2.0f));
    int thick = OutlinePixels(With(0.5f));
    EXPECT_GT(thick, fine * 3 / 2);
}

TEST_F(SobelOutlineRender, TransparentOutlineColourSwitchesTheEffectOff) {
    sobel->outlineColor.a = 0;
    Picture on = With(1.0f);
    EXPECT_EQ(Compare(on, off).mean, 0.0);
    EXPECT_EQ(engine::render::PostProcessStack::Shared().stats().passes, 0);
}

}  // namespace pw::test
