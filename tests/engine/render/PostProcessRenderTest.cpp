// Each post-processing effect drawn over the same scene offscreen (EGL surfaceless): the picture
// with the effect on differs from the one with it off as the effect should, and matches its stored
// reference within a tolerance. PW_UPDATE_RENDER_REFERENCE=1 rewrites the references.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>

#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/PostProcessScene.h"

namespace pw::test {

using engine::render::PostProcessProfile;

namespace {

constexpr int kW = 180, kH = 320;

std::string ReferencePath(const std::string& name) {
    return std::string(PW_SOURCE_DIR) + "/tests/engine/render/reference/post_" + name + ".png";
}

}  // namespace

class PostProcessRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!scene.Open(kW, kH, error)) GTEST_SKIP() << "no offscreen GL: " << error;
        scene.Step();
        off = scene.Render();
    }
    Picture On(const std::function<void(PostProcessProfile&)>& set) {
        set(scene.profile());
        scene.Step();
        Picture p = scene.Render();
        EXPECT_EQ(scene.glErrors(), 0);
        return p;
    }
    // The picture matches the stored reference (written instead when asked).
    void MatchesReference(const std::string& name, const Picture& p) {
        std::string error;
        if (std::getenv("PW_UPDATE_RENDER_REFERENCE")) {
            ASSERT_TRUE(engine::render::WritePng(ReferencePath(name), p.rgba, p.width, p.height, error))
                << error;
            return;
        }
        Picture ref;
        ASSERT_TRUE(engine::render::ReadPng(ReferencePath(name), ref.rgba, ref.width, ref.height))
            << "missing reference " << ReferencePath(name) << " (PW_UPDATE_RENDER_REFERENCE=1 makes it)";
        ASSERT_EQ(ref.width, p.width);
        ASSERT_EQ(ref.height, p.height);
        PictureDiff d = Compare(p, ref);
        EXPECT_LT(d.mean, 3.0) << name;
        EXPECT_LT(d.far, 0.02) << name;
    }
    PostProcessScene scene;
    Picture off;
};

TEST_F(PostProcessRender, NothingSwitchedOnDrawsNoPass) {
    Picture again = On([](PostProcessProfile&) {});
    EXPECT_EQ(engine::render::PostProcessStack::Shared().stats().passes, 0);
    EXPECT_EQ(Compare(again, off).mean, 0.0);
}

TEST_F(PostProcessRender, VignetteDarkensTheCorners) {
    Picture on = On([](PostProcessProfile& p) {
        p.vignette.enabled = true;
        p.vignette.intensity = 0.6f;
        p.vignette.smoothness = 0.6f;
    });
    for (auto [x0, y0] : {std::pair{0.0f, 0.0f}, {0.9f, 0.0f}, {0.0f, 0.93f}, {0.9f, 0.93f}})
        EXPECT_LT(on.MeanLuma(x0, y0, x0 + 0.1f, y0 + 0.07f),
                  0.6f * off.MeanLuma(x0, y0, x0 + 0.1f, y0 + 0.07f));
    EXPECT_NEAR(on.MeanLuma(0.45f, 0.45f, 0.55f, 0.55f), off.MeanLuma(0.45f, 0.45f, 0.55f, 0.55f), 2.0f);
    MatchesReference("vignette", on);
}

TEST_F(PostProcessRender, ColorGrading) {
    struct Case {
        const char* name;
        std::function<void(PostProcessProfile&)> set;
        std::function<void(const Picture& on, const Picture& off)> check;
    };
    auto spread = [](const Picture& p) {
        int worst = 0;
        for (size_t i = 0; i < p.rgba.size(); i += 4)
            worst = std::max(worst, std::max({p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]}) -
                                        std::min({p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]}));
        return worst;
    };
    // The red box sits left of the middle, a little below it.
    const int bx = kW * 30 / 100, by = kH * 58 / 100;
    const Case cases[] = {
        {"saturation", [](PostProcessProfile& p) { p.colorGrading.saturation = -100; },
         [&](const Picture& on, const Picture& o) {
             EXPECT_GT(spread(o), 100);
             EXPECT_LE(spread(on), 2);  // grey everywhere
         }},
        {"hue", [](PostProcessProfile& p) { p.colorGrading.hueShift = 180; },
         [&](const Picture& on, const Picture& o) {
             ASSERT_GT(o.At(bx, by)[0], o.At(bx, by)[1] + 60);    // red before
             EXPECT_GT(on.At(bx, by)[1], on.At(bx, by)[0] + 40);  // cyan after
         }},
        {"brightness", [](PostProcessProfile& p) { p.colorGrading.brightness = -50; },
         [&](const Picture& on, const Picture& o) {
             EXPECT_NEAR(on.MeanLuma(0, 0, 1, 1), 0.5f * o.MeanLuma(0, 0, 1, 1), 4.0f);
         }},
        {"contrast", [](PostProcessProfile& p) { p.colorGrading.contrast = 60; },
         [&](const Picture& on, const Picture& o) {
             EXPECT_GT(on.Detail(0, 0, 1, 1), 1.5 * o.Detail(0, 0, 1, 1));
         }},
        {"filter",
         [](PostProcessProfile& p) {
             p.colorGrading.colorFilter = {1, 0, 0, 1};
         },
         [&](const Picture& on, const Picture&) {
             for (size_t i = 0; i < on.rgba.size(); i += 4) {
                 ASSERT_LE(on.rgba[i + 1], 1);
                 ASSERT_LE(on.rgba[i + 2], 1);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.profile() = PostProcessProfile{};
        Picture on = On([&](PostProcessProfile& p) {
            p.colorGrading.enabled = true;
            c.set(p);
        });
        c.check(on, off);
        MatchesReference(std::string("grading_") + c.name, on);
    }
}

TEST_F(PostProcessRender, AmbientOcclusionDarkensContactsOnly) {
    Picture on = On([](PostProcessProfile& p) {
        p.ambientOcclusion.enabled = true;
        p.ambientOcclusion.intensity = 2;
        p.ambientOcclusion.radius = 0.4f;
    });
    // Where the box meets the ground, and the open ground in front of the camera.
    const int x = kW * 22 / 100, y = kH * 68 / 100;
    float contactOff = off.MeanLuma(0.12f, 0.64f, 0.32f, 0.70f),
          contactOn = on.MeanLuma(0.12f, 0.64f, 0.32f, 0.70f);
    EXPECT_LT(contactOn, contactOff - 4) << "at " << x << "," << y;
    EXPECT_NEAR(on.MeanLuma(0.3f, 0.9f, 0.7f, 1.0f), off.MeanLuma(0.3f, 0.9f, 0.7f, 1.0f), 1.5f);
    MatchesReference("ambient_occlusion", on);
}

TEST_F(PostProcessRender, DepthOfFieldBlursWhatIsOutOfFocus) {
    Picture on = On([](PostProcessProfile& p) {
        p.depthOfField.enabled = true;
        p.depthOfField.focusDistance = 5.5f;  // the near objects
        p.depthOfField.aperture = 1.4f;
        p.depthOfField.focalLength = 85;
    });
    // The far yellow box and the horizon lose detail; the near boxes keep most of theirs.
    double farOff = off.Detail(0.45f, 0.17f, 0.75f, 0.33f), farOn = on.Detail(0.45f, 0.17f, 0.75f, 0.33f);
    double nearOff = off.Detail(0.1f, 0.5f, 0.9f, 0.72f), nearOn = on.Detail(0.1f, 0.5f, 0.9f, 0.72f);
    EXPECT_LT(farOn, 0.6 * farOff);
    EXPECT_GT(nearOn / nearOff, farOn / farOff);
    MatchesReference("depth_of_field", on);
}

TEST_F(PostProcessRender, MotionBlurSmearsAlongTheCameraMovement) {
    auto moveAndRender = [&] {
        auto& t = scene.camera().transform();
        t.SetPosition(t.position() + engine::math::Vector3{0.25f, 0, 0});
        scene.Step();
        return scene.Render();
    };
    Picture still = moveAndRender();  // moved, no blur
    scene.profile().motionBlur.enabled = true;
    scene.profile().motionBlur.shutterAngle = 360;
    Picture first = moveAndRender();  // the previous camera is known from here on
    Picture blurred = moveAndRender();
    EXPECT_EQ(scene.glErrors(), 0);
    EXPECT_LT(blurred.Detail(0, 0.3f, 1, 0.8f), 0.75 * still.Detail(0, 0.3f, 1, 0.8f));
    // A camera that stands still has nothing to blur.
    scene.Step();
    Picture standing = scene.Render();
    scene.Step();
    Picture standing2 = scene.Render();
    EXPECT_LT(Compare(standing2, standing).mean, 0.5);
    (void)first;
    MatchesReference("motion_blur", blurred);
}

TEST_F(PostProcessRender, MotionBlurSmearsWhatMovesUnderAStillCamera) {
    scene.profile().motionBlur.enabled = true;
    scene.profile().motionBlur.shutterAngle = 360;
    auto moveSphere = [&](float dx) {
        scene.sphere().SetPosition(scene.sphere().position() + engine::math::Vector3{dx, 0, 0});
        scene.Step();
        return scene.Render();
    };
    moveSphere(0);  // the camera's and the meshes' last poses are known from here on
    Picture blurred = moveSphere(0.3f);
    EXPECT_GT(engine::render::PostProcessStack::Shared().stats().motionMeshes, 0);
    Picture stopped = moveSphere(0);  // nothing moved since the last frame: no pass at all
    EXPECT_EQ(engine::render::PostProcessStack::Shared().stats().passes, 0);
    scene.profile().motionBlur.enabled = false;
    scene.Step();
    Picture sharp = scene.Render();  // the same pose, no blur
    EXPECT_EQ(Compare(stopped, sharp).mean, 0.0);
    EXPECT_EQ(scene.glErrors(), 0);
    MatchesReference("motion_blur_object", blurred);
    // Around the sphere (right of the middle) the picture is smeared sideways; the red box on the
    // left, the far yellow box and the sky are the same pixels.
    EXPECT_LT(blurred.Detail(0.55f, 0.45f, 0.95f, 0.75f), 0.7 * sharp.Detail(0.55f, 0.45f, 0.95f, 0.75f));
    for (auto [x0, y0, x1, y1] :
         {std::array{0.0f, 0.0f, 1.0f, 0.3f}, std::array{0.05f, 0.45f, 0.4f, 0.75f}}) {
        Picture a = blurred, b = sharp;
        double diff = 0;
        for (int y = int(y0 * kH); y < int(y1 * kH); ++y)
            for (int x = int(x0 * kW); x < int(x1 * kW); ++x) diff += std::abs(a.Luma(x, y) - b.Luma(x, y));
        EXPECT_LT(diff / ((x1 - x0) * kW * (y1 - y0) * kH), 0.25) << x0 << "," << y0;
    }
    // The streak reaches past the outline: the ground just left of where the sharp sphere begins
    // turns bluer.
    const int row = kH * 48 / 100;
    int left = kW;
    for (int x = kW / 2; x < kW && left == kW; ++x)
        if (sharp.At(x, row)[2] > sharp.At(x, row)[0] + 60) left = x;
    ASSERT_LT(left, kW);
    auto blueness = [&](const Picture& p) {
        double sum = 0;
        for (int x = left - 6; x < left; ++x) sum += p.At(x, row)[2] - p.At(x, row)[1];
        return sum / 6;
    };
    EXPECT_GT(blueness(blurred), blueness(sharp) + 15);
}

TEST_F(PostProcessRender, EffectsSwitchAtRunTime) {
    Picture on = On([](PostProcessProfile& p) {
        p.vignette.enabled = true;
        p.vignette.intensity = 0.6f;
    });
    EXPECT_GT(Compare(on, off).mean, 1.0);
    scene.profile().vignette.enabled = false;
    scene.Step();
    EXPECT_EQ(Compare(scene.Render(), off).mean, 0.0);
}

// A canvas of sharp black and white stripes over the band [y0, y1] of the screen (0 at the bottom).
void Stripes(engine::core::Scene& scene, const std::string& name, int sortingOrder, float y0, float y1) {
    auto* go = scene.CreateGameObject(name, nullptr, std::make_unique<engine::ui::RectTransform>());
    go->AddComponent<engine::ui::Canvas>()->sortingOrder = sortingOrder;
    for (int i = 0; i < 12; ++i) {
        auto* bar =
            scene.CreateGameObject("Bar", &go->transform(), std::make_unique<engine::ui::RectTransform>());
        auto* rt = static_cast<engine::ui::RectTransform*>(&bar->transform());
        rt->SetAnchors({i / 12.0f, y0}, {(i + 1) / 12.0f, y1});
        rt->SetAnchoredPosition({0, 0});
        rt->SetSizeDelta({0, 0});
        bar->AddComponent<engine::ui::Image>()->color =
            i % 2 ? engine::math::Color(1, 1, 1, 1) : engine::math::Color(0, 0, 0, 1);
    }
}

TEST_F(PostProcessRender, BackdropBlurCoversTheUiBelowItsSortingOrderOnly) {
    using engine::render::PostProcessStack;
    Stripes(scene.engine().scene(), "Game", 0, 0.6f, 0.9f);   // the game's UI
    Stripes(scene.engine().scene(), "Card", 10, 0.1f, 0.4f);  // the end card above it
    scene.Step();
    Picture sharp = scene.Render();
    PostProcessStack::Shared().SetBackdropBlur(10, 1);  // the 3D picture only
    Picture underUi = scene.Render();
    PostProcessStack::Shared().SetBackdropBlur(10, 1, 10);
    Picture underCard = scene.Render();
    PostProcessStack::Shared().SetBackdropBlur(0, 0);
    EXPECT_EQ(scene.glErrors(), 0);
    // Rows from the top: the game's stripes at 0.1..0.4, the card's at 0.6..0.9.
    const double gameSharp = sharp.Detail(0, 0.15f, 1, 0.35f), cardSharp = sharp.Detail(0, 0.65f, 1, 0.85f);
    EXPECT_NEAR(underUi.Detail(0, 0.15f, 1, 0.35f), gameSharp, gameSharp * 0.01);
    EXPECT_LT(underCard.Detail(0, 0.15f, 1, 0.35f), gameSharp * 0.5);
    EXPECT_NEAR(underCard.Detail(0, 0.65f, 1, 0.85f), cardSharp, cardSharp * 0.01);
}

namespace {

// A custom effect that numbers its instances; its renderer notes which instance it was made for and
// which one it draws.
struct NumberedEffect : engine::render::PostProcessEffectSettings {
    static inline int made = 0;
    static inline std::vector<std::pair<int, int>> drawn;  // (made for, drawing)
    int number = ++made;
    std::unique_ptr<engine::render::PostProcessEffectRenderer> CreateRenderer() const override;
};

struct NumberedRenderer : engine::render::PostProcessEffectRenderer {
    NumberedRenderer(const NumberedEffect& e) : effect(e), madeFor(e.number) {}
    void Render(engine::render::PostProcessRenderContext&) override {
        NumberedEffect::drawn.emplace_back(madeFor, effect.number);
    }
    const NumberedEffect& effect;
    int madeFor;
};

std::unique_ptr<engine::render::PostProcessEffectRenderer> NumberedEffect::CreateRenderer() const {
    return std::make_unique<NumberedRenderer>(*this);
}

}  // namespace

// An effect made where an earlier one lived (the same address) gets a renderer of its own: the
// earlier effect's renderer, which holds on to the gone effect, is never used again.
TEST_F(PostProcessRender, ANewEffectNeverMeetsAStaleRenderer) {
    alignas(NumberedEffect) unsigned char place[sizeof(NumberedEffect)];
    auto at = [&place] {
        return std::shared_ptr<NumberedEffect>(new (place) NumberedEffect,
                                               [](NumberedEffect* e) { e->~NumberedEffect(); });
    };
    NumberedEffect::drawn.clear();
    auto first = at();
    first->enabled = true;
    scene.profile().customEffects.push_back(first);
    scene.Step();
    scene.Render();
    scene.profile().customEffects.clear();
    first.reset();
    auto second = at();
    second->enabled = true;
    scene.profile().customEffects.push_back(second);
    scene.Step();
    scene.Render();
    scene.profile().customEffects.clear();
    ASSERT_EQ(NumberedEffect::drawn.size(), 2u);
    EXPECT_EQ(NumberedEffect::drawn[0].first, NumberedEffect::drawn[0].second);
    EXPECT_EQ(NumberedEffect::drawn[1].first, NumberedEffect::drawn[1].second)
        << "drawn by the earlier one's renderer";
}

}  // namespace pw::test
