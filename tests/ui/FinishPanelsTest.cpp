// The finish panels over the real game flow: the success emoji's bounce, punch and swell and the
// fail emoji's float, each on its timeline from the moment the panel shows, the confetti played on
// show and stopped on hide, and the emoji put back where it started when the panel hides.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "game/MiniGameController.h"
#include "game/TestMiniGame.h"
#include "tests/support/GameUIFixture.h"
#include "ui/FinishFailPanel.h"
#include "ui/FinishSuccessPanel.h"
#include "widgets/UIParticleEffect.h"

using namespace pw::engine;
using tween::Ease;
using tween::Evaluate;

namespace {

class FinishPanels : public pw::test::GameUITest {
protected:
    // Plays the test level to its end by tapping Box (a win) or Decoy (a loss) and runs until the
    // finish panel is shown; gives the game time it was shown at.
    double EndLevel(bool win) {
        Build();
        EXPECT_TRUE(StepUntilState(GameState::Gameplay));
        StepSeconds(1.2);
        TapAt({540, 800});
        auto* level = dynamic_cast<MiniGame::TestMiniGame::TestMiniGame*>(
            flow.miniGameController->ActiveMiniGame.get());
        math::Vector3 p = level->miniGameCamera->WorldToScreenPoint(
            level->transform().Find(win ? "Box" : "Decoy")->position());
        TapAt({p.x, p.y});
        UIPanel& panel = win ? static_cast<UIPanel&>(*ui->finishSuccessPanel) : *ui->finishFailPanel;
        for (int i = 0; i < 600 && !panel.IsShown; ++i) Step();
        EXPECT_TRUE(panel.IsShown);
        return core::Time::timeAsDouble();
    }
    static float Since(double t) { return static_cast<float>(core::Time::timeAsDouble() - t); }
    static void ExpectAtRest(core::Transform& emoji, math::Vector3 start) {
        EXPECT_LT(math::Vector3::Distance(emoji.localPosition(), start), 1e-4f);
        EXPECT_LT(math::Quaternion::Angle(emoji.localRotation(), math::Quaternion::identity()), 1e-3f);
        EXPECT_EQ(emoji.localScale(), math::Vector3::one());
    }
};

TEST_F(FinishPanels, SuccessEmojiBouncesPunchesAndSwellsEachLoopAndConfettiPlays) {
    const double shown = EndLevel(true);
    FinishSuccessPanel& panel = *ui->finishSuccessPanel;
    core::Transform& emoji = panel.emojiImage->transform();
    const math::Vector3 start = panel._emojiStartPos;
    ASSERT_NE(panel.confettiEffect.get(), nullptr);
    EXPECT_TRUE(panel.confettiEffect->IsPlayActive());
    // Up 100 over 0.5 s (InOutQuad), swell to 1.3 and back (default ease) while the punch turns it,
    // then down over 0.5 s; a loop lasts 2 s.
    auto height = [](float t) {
        t = std::fmod(t, 2.0f);
        if (t < 0.5f) return 100 * Evaluate(Ease::InOutQuad, t / 0.5f);
        if (t < 1.5f) return 100.0f;
        return 100 - 100 * Evaluate(Ease::InOutQuad, (t - 1.5f) / 0.5f);
    };
    auto scale = [](float t) {
        t = std::fmod(t, 2.0f);
        if (t < 0.5f || t >= 1.5f) return 1.0f;
        if (t < 1.0f) return 1 + 0.3f * Evaluate(Ease::OutQuad, (t - 0.5f) / 0.5f);
        return 1.3f - 0.3f * Evaluate(Ease::OutQuad, (t - 1.0f) / 0.5f);
    };
    bool turned = false;
    for (double at : {0.25, 0.45, 0.75, 1.1, 1.3, 1.75, 1.95, 2.25, 2.8}) {
        while (Since(shown) < at) Step();
        const float t = Since(shown);
        EXPECT_NEAR(emoji.localPosition().y - start.y, height(t), 4.0f) << "at " << t;
        EXPECT_NEAR(emoji.localScale().x, scale(t), 0.03f) << "at " << t;
        const float angle = math::Quaternion::Angle(emoji.localRotation(), math::Quaternion::identity());
        if (std::fmod(t, 2.0f) < 0.45f) {
            EXPECT_LT(angle, 0.5f) << "at " << t;
        }
        turned = turned || angle > 5;
    }
    EXPECT_TRUE(turned) << "the punch turns the emoji";
    // Hidden half-way through a swell: at rest at once and it stays there; the confetti stops.
    while (std::fmod(Since(shown), 2.0f) < 0.8f) Step();
    panel.confettiEffect->Play();  // a burst of its own lasts a while: still going when the panel hides
    Step();
    ASSERT_TRUE(panel.confettiEffect->IsParticleEmitting());
    panel.HidePanel();
    ExpectAtRest(emoji, start);
    EXPECT_FALSE(panel.confettiEffect->IsPlayActive());
    EXPECT_FALSE(panel.confettiEffect->IsParticleEmitting());
    StepSeconds(1.0);
    ExpectAtRest(emoji, start);
}

TEST_F(FinishPanels, FailEmojiFloatsUpAndDownAndRestsWhenHidden) {
    const double shown = EndLevel(false);
    FinishFailPanel& panel = *ui->finishFailPanel;
    core::Transform& emoji = panel.emojiImage->transform();
    const math::Vector3 start = panel._emojiStartPos;
    auto height = [](float t) {
        t = std::fmod(t, 3.0f);
        return t < 1.5f ? 100 * Evaluate(Ease::InOutQuad, t / 1.5f)
                        : 100 - 100 * Evaluate(Ease::InOutQuad, (t - 1.5f) / 1.5f);
    };
    for (double at : {0.4, 0.75, 1.45, 2.0, 2.9, 3.4}) {
        while (Since(shown) < at) Step();
        EXPECT_NEAR(emoji.localPosition().y - start.y, height(Since(shown)), 4.0f) << "at " << Since(shown);
        EXPECT_EQ(emoji.localScale(), math::Vector3::one());
    }
    panel.HidePanel();
    ExpectAtRest(emoji, start);
    StepSeconds(1.0);
    ExpectAtRest(emoji, start);
}

}  // namespace
