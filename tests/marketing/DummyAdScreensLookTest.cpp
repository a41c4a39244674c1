/*
 * Opens the dummy ad screens directly, without starting the facade, and checks what the player
 * could click and see. Click targets are looked up by object name before, during and after a
 * screen is shown, and the callbacks tell whether closing or claiming was reported. The banner is
 * measured after a layout pass.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/UISystem.h"
#include "marketing/core/UI/DummyAdScreens.h"
#include "tests/support/MarketingFixture.h"

using namespace Tandrel::MarketingSDK::Core::UI;
using pw::engine::ui::UISystem;

namespace {
class DummyAdScreensLookTest : public pw::test::MarketingTest {};
}  // namespace

TEST_F(DummyAdScreensLookTest, ButtonsAreClickableOnlyWhileTheScreenShows) {
    auto* interstitial = scene.CreateGameObject("DummyInterstitialAd")->AddComponent<DummyInterstitialAd>();
    auto* rewarded = scene.CreateGameObject("DummyRewardedAd")->AddComponent<DummyRewardedAd>();
    EXPECT_FALSE(UISystem::FindClickTarget("DummyInterstitialAdCloseButton").has_value());
    int closed = 0;
    interstitial->ShowAd([&] { ++closed; });
    EXPECT_TRUE(UISystem::FindClickTarget("DummyInterstitialAdCloseButton").has_value());
    // The open screen stops game time; the check after the claim below expects it back at 1.
    EXPECT_EQ(pw::engine::core::Time::timeScale(), 0);
    interstitial->PressClose();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(UISystem::FindClickTarget("DummyInterstitialAdCloseButton").has_value());

    // Starts empty so that a callback that never ran can be told from one that reported `false`.
    std::optional<bool> earned;
    rewarded->ShowAd([&](bool e) { earned = e; });
    EXPECT_TRUE(UISystem::FindClickTarget("DummyRewardedAdCloseButton").has_value());
    ASSERT_TRUE(UISystem::FindClickTarget("DummyRewardedAdClaimButton").has_value());
    rewarded->PressClaim();
    EXPECT_EQ(earned, true);
    EXPECT_EQ(pw::engine::core::Time::timeScale(), 1);
    EXPECT_FALSE(UISystem::FindClickTarget("DummyRewardedAdClaimButton").has_value());
}

TEST_F(DummyAdScreensLookTest, BannerTakesTheAskedHeight) {
    auto* banner = scene.CreateGameObject("DummyBannerAd")->AddComponent<DummyBannerAd>();
    banner->ShowAd(150);
    // The height is read from the laid-out rectangle, so a layout pass has to come first.
    pw::engine::ui::UISystem::UpdateLayout(1080, 1920);
    ASSERT_NE(banner->backgroundImage(), nullptr);
    auto& rt = static_cast<pw::engine::ui::RectTransform&>(banner->backgroundImage()->transform());
    EXPECT_FLOAT_EQ(rt.rect().height, 150);
    banner->ShowAd(0);  // about 0: unchanged
    EXPECT_FLOAT_EQ(rt.rect().height, 150);
}
