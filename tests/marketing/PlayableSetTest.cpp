// The playable ad's platform set from its settings asset: every role gets its playable adapter, the
// consent check asks nobody, and no ad is ever shown (callbacks still run, rewards are not paid).
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/json/Templates.h"
#include "marketing/core/Analytics/AnalyticsManager.h"
#include "marketing/core/AppTracking/AppTrackingManager.h"
#include "marketing/playable/PlayableAdPlatform.h"
#include "marketing/playable/PlayableAnalyticsPlatform.h"
#include "marketing/playable/PlayableAppTrackingPlatform.h"
#include "marketing/playable/PlayableRemoteConfigPlatform.h"
#include "marketing/playable/PlayableSDKPlatformSet.h"
#include "tests/support/MarketingFixture.h"

namespace {

using namespace Tandrel::MarketingSDK;

// Loads the shipped settings asset over the settings the base fixture prepared, so each test runs
// against what the asset really says. The ASSERT sits in SetUp because gtest skips the test body
// after a fatal failure there, and a missing asset would otherwise look like wrong type names.
class PlayableSetTest : public pw::test::MarketingTest {
protected:
    void SetUp() override {
        MarketingTest::SetUp();
        pw::engine::core::Assets::SetRoot(PW_ASSETS_DIR);
        ASSERT_TRUE(pw::engine::json::LoadDataAsset("Playable/MarketingSettings", settings));
        Core::UseMarketingServices();
    }
};

// Checks the names first and then the live objects. Equal names alone would not show that a
// manager got the adapter, since an unknown name ends in a fallback, so each adapter is also cast
// to its concrete class after the start.
TEST_F(PlayableSetTest, TheAssetNamesThePlayableSetAndEveryManagerGetsItsAdapter) {
    Playable::Utilities::PlayableSDKPlatformSet set;
    EXPECT_EQ(settings.SDKPlatformSetTypeName, Playable::Utilities::PlayableSDKPlatformSet::TypeName);
    EXPECT_EQ(settings.AnalyticsPlatformTypeName, set.GetAnalyticsPlatformTypeNames());
    EXPECT_EQ(settings.AdPlatformTypeName, set.GetAdsPlatformTypeName());
    EXPECT_EQ(settings.AppTrackingPlatformTypeName, set.GetAppTrackingPlatformTypeName());
    EXPECT_EQ(settings.RemoteConfigPlatformTypeName, set.GetRemoteConfigPlatformTypeName());
    EXPECT_TRUE(settings.CheckIpUrl.empty());
    EXPECT_TRUE(settings.CollectorUrl.empty());
    EXPECT_TRUE(settings.RemoteConfigUrl.empty());

    Start();
    Step(130);  // past the remote-config delay and the first consent result
    EXPECT_NE(dynamic_cast<Playable::Ads::PlayableAdPlatform*>(MarketingSDK::Ads().adPlatform()), nullptr);
    EXPECT_NE(dynamic_cast<Playable::RemoteConfig::PlayableRemoteConfigPlatform*>(
                  MarketingSDK::RemoteConfig().remoteConfigPlatform()),
              nullptr);
    // The accessor gives a more general type, so the cast reaches the manager's own PlatformCount
    // and Platform. The ASSERT is needed because the next lines dereference the result.
    auto* analytics = dynamic_cast<Core::Analytics::AnalyticsManager*>(MarketingSDK::Analytics());
    ASSERT_NE(analytics, nullptr);
    ASSERT_EQ(analytics->PlatformCount(), 1);
    EXPECT_NE(dynamic_cast<Playable::Analytics::PlayableAnalyticsPlatform*>(analytics->Platform(0)), nullptr);
    EXPECT_EQ(*analytics->GetPlatformID(0), "Playable");
    auto* tracking = dynamic_cast<Core::AppTracking::AppTrackingManager*>(MarketingSDK::AppTracking());
    ASSERT_NE(tracking, nullptr);
    EXPECT_NE(dynamic_cast<Playable::AppTracking::PlayableAppTrackingPlatform*>(tracking->Platform()),
              nullptr);
    EXPECT_TRUE(MarketingSDK::RemoteConfig().IsRemoteFetched());
    EXPECT_TRUE(MarketingSDK::Instance()->IsInitialConsentCheckDone());
    // The streamed text is evaluated only when the check fails, which is when the list has an
    // element 0 to print.
    EXPECT_TRUE(Logs("error").empty()) << Logs("error")[0];
    for (auto& r : records) {
        EXPECT_NE(r["kind"], "http") << r.dump();
        EXPECT_NE(r["kind"], "sdk") << r.dump();
        EXPECT_NE(r["kind"], "panel") << r.dump();
    }
}

TEST_F(PlayableSetTest, NoAdIsShownAndEveryCallbackStillRuns) {
    Start();
    Step(130);
    auto& ads = MarketingSDK::Ads();
    EXPECT_FALSE(ads.IsInterstitialAvailable());
    EXPECT_FALSE(ads.IsRewardedAvailable());
    int interstitialDone = 0;
    ads.ShowInterstitial([&] { ++interstitialDone; });
    // The optional keeps a callback that never ran (no value) apart from one that ran and reported
    // no reward (false).
    std::optional<bool> earned;
    ads.ShowRewarded([&](bool e) { earned = e; }, "GameplayPanelRewardedBalloon");
    // The results are read a few steps after the calls, so a callback may come later than the Show
    // call itself.
    Step(5);
    // Exactly one: 0 would leave the game waiting and 2 would continue it twice.
    EXPECT_EQ(interstitialDone, 1);
    ASSERT_TRUE(earned.has_value());
    EXPECT_FALSE(*earned);
    std::vector<std::string> rewarded = Ads("rewarded");
    // A request that could not be served must still leave its event in the trace, although nothing
    // was shown.
    EXPECT_NE(std::find(rewarded.begin(), rewarded.end(), "missed_opportunity"), rewarded.end());
    for (const char* format : {"interstitial", "rewarded", "banner"})
        for (const std::string& event : Ads(format)) {
            EXPECT_NE(event, "shown") << format;
            EXPECT_NE(event, "reward_earned") << format;
        }
    EXPECT_EQ(ads.GetBannerHeight(), 0);
}

}  // namespace
