/*
 * Checks how ad impressions raise the conversion value, which happens on iOS during the first day
 * after the first session. Make builds a manager whose first session lies a chosen number of hours
 * back, and counts its update notifications in the fixture. The platform must be set before Make.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "marketing/core/AppTracking/AppTrackingManager.h"
#include "marketing/core/MarketingSDKRemoteConfigs.h"
#include "tests/support/MarketingFixture.h"

using namespace Tandrel::MarketingSDK::Core;
using namespace Tandrel::MarketingSDK::Core::AppTracking;
using pw::engine::core::Application;
using pw::engine::core::Platform;

namespace {

class AppTrackingTest : public pw::test::MarketingTest {
protected:
    pw::engine::core::Component* host = nullptr;
    int updates = 0;
    void SetUp() override {
        MarketingTest::SetUp();
        host = scene.CreateGameObject("Host")->AddComponent<pw::test::Recorder>();
    }
    void TearDown() override {
        Application::SetPlatform(Platform::Android);
        MarketingTest::TearDown();
    }
    // Goes through fractional hours in double, then converts to the clock's own duration. The
    // handler is attached after Initialize, so updates counts just what the impressions cause.
    std::unique_ptr<AppTrackingManager> Make(double hoursSinceFirstSession) {
        auto m = std::make_unique<AppTrackingManager>(*host, settings);
        auto first = Utilities::UtcClock::Now() -
                     std::chrono::duration_cast<Utilities::UtcTime::duration>(
                         std::chrono::duration<double, std::ratio<3600>>(hoursSinceFirstSession));
        m->Initialize(true, false, first);
        m->OnConversionValueUpdated.Subscribe([this] { ++updates; });
        return m;
    }
};

}  // namespace

TEST_F(AppTrackingTest, InterstitialImpressionsFollowTheirTableOnIOSWithinADay) {
    Application::SetPlatform(Platform::IOS);
    auto m = Make(2);
    m->TrackInterstitialImpressionEvent();
    EXPECT_FLOAT_EQ(m->ConversionValue(), 3);
    EXPECT_EQ(m->ConversionValueInt(), 3);
    m->TrackInterstitialImpressionEvent();
    // The second factor is 2.85, and 3 + 2.85 = 5.85 gives the integer 6, where truncation would
    // give 5.
    EXPECT_NEAR(m->ConversionValue(), 5.85, 1e-4);
    EXPECT_EQ(m->ConversionValueInt(), 6);
    for (int i = 3; i <= 24; ++i) m->TrackInterstitialImpressionEvent();
    // the 23rd and 24th add the table's last factor, 1.02
    float sum = 0;
    for (float f : MarketingSDKRemoteConfigs::InterstitialConversionValueFactors) sum += f;
    EXPECT_NEAR(m->ConversionValue(), sum + 2 * 1.02f, 1e-3);
    EXPECT_EQ(m->ConversionValueInt(), 43);
    EXPECT_EQ(m->ShownInterstitialCount(), 24);
    EXPECT_EQ(updates, 24);
}

TEST_F(AppTrackingTest, RewardedUsesAllTwentyFiveFactorsAndTheValueIsCapped) {
    Application::SetPlatform(Platform::IOS);
    auto m = Make(0);
    // The next impressions are numbers 23 to 26. The first three take the last three of the 25
    // factors, and the 26th repeats the final 1.02.
    m->SetShownRewardedCount(22);
    m->SetConversionValue(0);
    std::vector<float> added;
    for (int i = 0; i < 4; ++i) {
        float before = m->ConversionValue();
        m->TrackRewardedImpressionEvent();
        added.push_back(m->ConversionValue() - before);
    }
    EXPECT_NEAR(added[0], 1.13f, 1e-4);
    EXPECT_NEAR(added[1], 1.08f, 1e-4);
    EXPECT_NEAR(added[2], 1.02f, 1e-4);
    EXPECT_NEAR(added[3], 1.02f, 1e-4);
    // The cap applies to the integer form: 70.4 would round to 70 but is reported as 63.
    m->SetConversionValue(70.4f);
    EXPECT_EQ(m->ConversionValueInt(), 63);
}

TEST_F(AppTrackingTest, NothingButAttributionOnAndroidOrAfterADay) {
    for (auto [platform, hours] : {std::pair{Platform::Android, 1.0}, std::pair{Platform::IOS, 25.0}}) {
        Application::SetPlatform(platform);
        // The counts are kept in the store, so it is emptied to start both passes from zero.
        store.DeleteAll();
        updates = 0;
        auto m = Make(hours);
        m->TrackInterstitialImpressionEvent();
        m->TrackRewardedImpressionEvent();
        m->TrackBannerImpressionEvent();
        EXPECT_EQ(m->ConversionValue(), 0);
        EXPECT_EQ(m->ShownInterstitialCount() + m->ShownRewardedCount() + m->ShownBannerCount(), 0);
        EXPECT_EQ(updates, 0);
    }
}

TEST_F(AppTrackingTest, AnEmptyFactorTableSkipsTheUpdate) {
    Application::SetPlatform(Platform::IOS);
    MarketingSDKRemoteConfigs::BannerConversionValueFactors.clear();
    auto m = Make(1);
    // An empty table has no last factor to fall back on, so the value stays at 0 and no update is
    // announced.
    m->TrackBannerImpressionEvent();
    EXPECT_EQ(m->ConversionValue(), 0);
    EXPECT_EQ(updates, 0);
}
