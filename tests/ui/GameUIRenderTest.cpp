// The game UI drawn offscreen over the game at phone size: the main screens render their controls
// where a click would land. PW_UI_SHOTS_DIR=<dir> also writes each frame there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "game/GameData.h"
#include "game/GeneralSaveData.h"
#include "game/MiniGameController.h"
#include "tests/support/GameUIFixture.h"

using namespace pw::engine;

namespace {

// One colour sample with alpha left out. Channels run from 0 to 255, so the r + g + b sums tested
// below lie between 0 and 765; the default is black.
struct Pixel {
    int r = 0, g = 0, b = 0;
};

class GameUIRender : public pw::test::GameUITest {
protected:
    std::unique_ptr<render::OffscreenContext> context;
    render::Renderer* renderer = nullptr;
    // The frame last read back by Shot, four bytes a pixel with the top row first. Stepping the
    // game leaves it alone, so At answers for the moment of the last Shot, not for the current
    // frame.
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;

    void SetUp() override {
        GameUITest::SetUp();
        std::string error;
        context = render::OffscreenContext::Create(error);
        // Skipping here keeps the test body from running on a machine without GL, but TearDown
        // still runs, so it must not count on a context or a renderer.
        if (!context) GTEST_SKIP() << "no offscreen GL: " << error;
        core::Screen::Set(720, 1280, 0);
        render::RenderSettings::Reset();
        renderer = &engine.GetOrAddService<render::Renderer>();
        ASSERT_TRUE(renderer->InitGl(error)) << error;
        renderer->SetMsaaSamples(0);
    }
    void TearDown() override {
        GameUITest::TearDown();
        // The screen size is shared by the whole process, so it goes back to 1080 x 1920 for tests
        // that tap at fixed points of that size.
        core::Screen::Set(1080, 1920, 0);
    }
    void Shot(const std::string& name) {
        renderer->RenderFrame();
        ASSERT_TRUE(renderer->ReadPixels(rgba, width, height));
        if (const char* dir = std::getenv("PW_UI_SHOTS_DIR")) {
            std::string error;
            EXPECT_TRUE(render::WritePng(std::string(dir) + "/" + name + ".png", rgba, width, height, error))
                << error;
        }
    }
    // The pixel at a screen point (origin bottom left, as clicks are).
    Pixel At(math::Vector2 p) const {
        // Clicks count y from the bottom and rows count from the top: in a 1280 high image y = 640
        // reads row 1280 - 1 - 640 = 639. There is no range check, so a Shot must come first and
        // the point must lie inside the image.
        int x = static_cast<int>(p.x), y = height - 1 - static_cast<int>(p.y);
        const uint8_t* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {px[0], px[1], px[2]};
    }
    Pixel AtTarget(const std::string& name, math::Vector2 offset = {}) {
        auto t = Target(name);
        EXPECT_TRUE(t) << name;
        // A missing control gives black, so the test goes on to fail its colour check instead of
        // reading an empty optional.
        return t ? At(*t + offset) : Pixel{};
    }
};

TEST_F(GameUIRender, MainScreensDrawTheirControls) {
    Build("2,8:1");
    StepSeconds(1.5);
    Shot("loading");
    Pixel bg = At({20, 640});
    EXPECT_GT(bg.r + bg.g + bg.b, 200) << "the loading screen has its background";

    ASSERT_TRUE(StepUntilState(GameState::Gameplay));
    StepSeconds(1.5);
    ASSERT_NE(core::Camera::main(), nullptr);
    // Shown by hand, so the picture does not depend on the balloon's cooldowns.
    ui->gameplayPanel->rewardedBalloon->Show();
    StepSeconds(0.5);
    Shot("gameplay_balloon");
    Pixel balloon = AtTarget("RewardedBalloon", {0, 40});
    EXPECT_GT(balloon.r, balloon.b + 60) << "the balloon is drawn where it is clicked";
    Pixel gear = AtTarget("SettingsButton", {30, 30});
    EXPECT_GT(gear.r + gear.g + gear.b, 600) << "the settings button is white";

    ui->gameplayPanel->rewardedBalloon->Hide();
    gm().ChangeCurrentGameState(GameState::FinishSuccess);
    StepSeconds(0.4);
    // The coins start from the middle of the 720 x 1280 screen. The shot is taken 0.35 s later,
    // while some are still flying, which the FlyingCount check below relies on.
    flow.gameData->AddCurrencyWithScreenPos(200, {360, 640}, 1, 0);
    StepSeconds(0.35);
    Shot("success_currency");
    Pixel done = AtTarget("DoneButton", {0, -30});
    EXPECT_GT(done.g, done.r + 60) << "the continue button is green";
    EXPECT_GT(ui->currencyHudWidget->FlyingCount(), 0);

    ASSERT_TRUE(Click("SettingsButton"));
    StepSeconds(0.2);
    Shot("settings");
    Pixel toggle = AtTarget("VibrationToggle", {-52, 0});
    EXPECT_GT(toggle.g, toggle.r + 40) << "vibration is on: the switch is green";
    ASSERT_TRUE(Click("CloseButton"));

    GeneralSaveData::PlayerLinearLevelIndex = 1;
    gm().ChangeCurrentGameState(GameState::SpecialLevel);
    // Long enough for the decline button to fade in; until then Target may not find it.
    StepSeconds(2.2);
    Shot("special_offer");
    Pixel accept = AtTarget("TakeOnOfferButton", {120, -30});
    EXPECT_GT(accept.b, accept.r + 60) << "the accept button is blue";
    EXPECT_TRUE(Target("NoThanksOfferButton")) << "the decline button has faded in";
    EXPECT_GT(ui->specialLevelPanel->specialOfferVisual->childCount(), 0);
}

TEST_F(GameUIRender, TheTestLevelShowsItsBoxAndItsDecoy) {
    Build("1");
    ASSERT_TRUE(StepUntilState(GameState::Gameplay));
    StepSeconds(1.5);
    Shot("test_level");
    BaseMiniGame* level = flow.miniGameController->ActiveMiniGame.get();
    ASSERT_NE(level, nullptr);
    // Projects the object's world position through the level's own camera, the same way the flow
    // tests find where to tap, so the colour is read at the point a tap would hit.
    auto colourOf = [&](const char* name) {
        math::Vector3 p =
            level->miniGameCamera->WorldToScreenPoint(level->transform().Find(name)->position());
        return At({p.x, p.y});
    };
    Pixel box = colourOf("Box");
    EXPECT_GT(box.g, box.r + 60) << "the box to tap is green";
    Pixel decoy = colourOf("Decoy");
    EXPECT_GT(decoy.r, decoy.g + 60) << "the decoy is red";
}

}  // namespace
