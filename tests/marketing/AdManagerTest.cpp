/*
 * Checks the ad manager's cooldown, its retries after failed loads, and its promise to run a
 * caller's callback once per show. Settings have to be changed before StartAds, which starts the
 * SDK and steps until the ads are ready. Some tests use the dummy adapter, which closes its ads at
 * once or puts up test screens; others choose the scripted adapter by its registered name and
 * report loads, closes and missed ads by hand. Cooldown and retries are measured in unscaled time,
 * so they go on while an ad holds the game still.
 */
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "marketing/core/Ads/AdManager.h"
#include "marketing/dummy/DummyAdPlatform.h"
#include "tests/support/MarketingFixture.h"

using namespace Tandrel::MarketingSDK::Core;
using Ads::AdManager;
using pw::engine::core::Time;

namespace {

// An adapter the test drives by hand: loads fail while `failLoads`, shows wait for Close().
class ScriptedAdPlatform : public Ads::AdPlatformBase {
public:
    // The manager creates the adapter itself from the type name, so the constructor leaves a
    // pointer here for the test. The counters and load times are static as well and outlive a
    // test, which is why SetUp resets them.
    static inline ScriptedAdPlatform* last = nullptr;
    static inline bool failLoads = false;
    static inline int interstitialLoads = 0, rewardedLoads = 0;
    static inline std::vector<double> interstitialLoadTimes;
    ScriptedAdPlatform(pw::engine::core::Component& host, const Tandrel::MarketingSDK::Core::Settings& s) : AdPlatformBase(host, s) { last = this; }
    const std::string& PlatformID() const override { return id_; }
    void Initialize(bool) override { InitializeFinished(); }
    void DataSharableChanged(bool) override {}
    void LoadBanner() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    float GetBannerHeight() override { return 0; }
    void LoadInterstitial() override {
        ++interstitialLoads;
        interstitialLoadTimes.push_back(Time::unscaledTimeAsDouble());
        // The result is reported inside the load call, before it returns, so the manager has to
        // cope with an answer that comes that early.
        InterstitialLoadFinished("I", !failLoads);
    }
    // Claims an ad even while loads fail, so a show isn't turned down for want of one.
    bool IsInterstitialAvailable() override { return true; }
    void ShowInterstitial() override { InterstitialShowed("I"); }
    void LoadRewarded() override {
        ++rewardedLoads;
        RewardedLoadFinished("R", !failLoads);
    }
    bool IsRewardedAvailable() override { return true; }
    void ShowRewarded() override { RewardedShowed("R"); }
    // The scripted shows only report that the ad opened. The test ends them through these calls,
    // as often and as late as it likes.
    void CloseInterstitial(bool success) { InterstitialShowFinished("I", success); }
    void CloseRewarded(bool success, bool earned) { RewardedShowFinished("R", success, earned); }
    void MissRewarded() { RewardedMissedOpportunity("R"); }

protected:
    void SetPlatformID(const std::string& id) override { id_ = id; }

private:
    std::string id_ = "Scripted";
};

// Searches from the newest line back, so an earlier refusal can't be taken for the latest, and
// reads the number that follows the key. Without such a line it returns -1, which matches none of
// the expected waits.
double RemainingInLog(const std::vector<std::string>& logs) {
    const std::string key = "Interstitial cooldown not finished. ";
    for (auto it = logs.rbegin(); it != logs.rend(); ++it)
        if (auto p = it->find(key); p != std::string::npos) return std::atof(it->c_str() + p + key.size());
    return -1;
}

class AdManagerTest : public pw::test::MarketingTest {
protected:
    void SetUp() override {
        MarketingTest::SetUp();
        Utilities::GenericUtilities::RegisterType<Ads::AdPlatformBase, ScriptedAdPlatform>("Tests.ScriptedAdPlatform");
        ScriptedAdPlatform::failLoads = false;
        ScriptedAdPlatform::interstitialLoads = ScriptedAdPlatform::rewardedLoads = 0;
        ScriptedAdPlatform::interstitialLoadTimes.clear();
    }
    AdManager& StartAds() {
        Start();
        Step(3);
        EXPECT_TRUE(MarketingSDK::Ads().IsInitialized());
        return MarketingSDK::Ads();
    }
    // Steps to the first frame at or after t. The small margin absorbs rounding in the summed
    // frame times, which could otherwise cost one frame more.
    void StepToUnscaled(double t) {
        while (Time::unscaledTimeAsDouble() + 1e-9 < t) Step();
    }
};

}  // namespace

TEST_F(AdManagerTest, CooldownTable) {
    struct Case {
        const char* name;
        bool discard;
        float raiseTo;      // < 0: keep 30
        double closeAt;     // first interstitial shown (and closed at once) at this unscaled time
        double askAt;
        bool shows;
        double remaining;   // when refused
    };
    // The wait runs from the last close: closed at 100 and asked at 120 leaves 30 - 20 = 10 s.
    // With 60 and no close yet, 1 s is left at 28, as if the last close lay 31 s before time zero;
    // the default of 30 is therefore already over at the start.
    const std::vector<Case> cases = {
        {"20 s after a close: refused", false, -1, 100, 120, false, 10},
        {"30 s after a close: shown", false, -1, 100, 130.01, true, 0},
        {"discarded cooldown: back to back", true, -1, 100, 100.02, true, 0},
        {"raised to 60 before any close: refused until 29 s", false, 60, -1, 28, false, 1},
        {"raised to 60 before any close: shown after 29 s", false, 60, -1, 29.02, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a new manager and a clock that starts at zero, because closeAt and askAt
        // are absolute times and an earlier row's close would still count.
        scene.DestroyAll();
        Step();
        pw::engine::core::Time::Reset();
        settings.DiscardInterstitialCooldown = c.discard;
        AdManager& ads = StartAds();
        if (c.raiseTo >= 0) ads.SetInterstitialCooldown(c.raiseTo);
        int calls = 0;
        if (c.closeAt >= 0) {
            StepToUnscaled(c.closeAt);
            ads.ShowInterstitial([&] { ++calls; });  // the dummy without screens closes at once
            EXPECT_EQ(calls, 1);
        }
        StepToUnscaled(c.askAt);
        // Drops the records of the first show, so that the "shown" event and the log line below
        // can only come from the second request.
        records.clear();
        ads.ShowInterstitial([&] { ++calls; });
        // A refused request still runs its callback, so a caller waiting for the ad to end can go
        // on. That makes two calls with an earlier show and one without.
        EXPECT_EQ(calls, c.closeAt >= 0 ? 2 : 1);  // the callback runs once either way
        auto events = Ads("interstitial");
        bool shown = std::find(events.begin(), events.end(), "shown") != events.end();
        EXPECT_EQ(shown, c.shows);
        if (!c.shows) {
            EXPECT_NEAR(RemainingInLog(Logs()), c.remaining, 0.05);
        }
    }
}

TEST_F(AdManagerTest, NegativeCooldownIsRefused) {
    AdManager& ads = StartAds();
    // A refused value leaves the one in force, here the default of 30. Zero is allowed and means
    // no wait.
    ads.SetInterstitialCooldown(-5);
    EXPECT_EQ(ads.InterstitialCooldown(), 30);
    EXPECT_TRUE(Logged("Interstitial cooldown tried to be set as -5 but must be >= 0. | SetInterstitialCooldown"));
    ads.SetInterstitialCooldown(12);
    EXPECT_EQ(ads.InterstitialCooldown(), 12);
    EXPECT_TRUE(Logged("Interstitial cooldown set to 12 | SetInterstitialCooldown"));
}

TEST_F(AdManagerTest, FailedLoadsRetryWithBackOffUntilOneSucceeds) {
    EXPECT_EQ(AdManager::RetryDelay(1), 2);
    settings.AdPlatformTypeName = "Tests.ScriptedAdPlatform";
    ScriptedAdPlatform::failLoads = true;
    AdManager& ads = StartAds();
    ASSERT_FALSE(ads.IsDummy());
    // The delay doubles from 2 s and stops growing at 64. The seven waits add up to 190 s, so with
    // one second to spare there have been the first load and seven retries, eight in all.
    StepSeconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    auto& t = ScriptedAdPlatform::interstitialLoadTimes;
    ASSERT_EQ(t.size(), 8u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i + 1 < t.size(); ++i) EXPECT_NEAR(t[i + 1] - t[i], expected[i], 0.05) << "retry " << i + 1;
    // The eighth failure is already counted and its retry is pending, while the seventh was the
    // last one whose wait ran out.
    EXPECT_EQ(ads.InterstitialRetryAttempt(), 8);
    EXPECT_TRUE(Logged("Retrying interstitial load in 64 seconds. Retry attempt no 7. | AdPlatform_OnInterstitialLoaded"));
    EXPECT_EQ(ScriptedAdPlatform::rewardedLoads, 8);
    ScriptedAdPlatform::failLoads = false;
    // One second of the pending 64 s wait is over, so 65 s more surely reach the next load. It
    // succeeds and sets both counters back to 0.
    StepSeconds(65);
    EXPECT_EQ(ads.InterstitialRetryAttempt(), 0);
    EXPECT_EQ(ads.RewardedRetryAttempt(), 0);
    int loads = ScriptedAdPlatform::interstitialLoads;
    // 130 s would hold two of the longest waits, so a retry timer still running would show up as
    // another load.
    StepSeconds(130);
    EXPECT_EQ(ScriptedAdPlatform::interstitialLoads, loads);  // no retries after a success
}

TEST_F(AdManagerTest, LateOrRepeatedClosesNeverCallTwiceOrPayTwice) {
    settings.AdPlatformTypeName = "Tests.ScriptedAdPlatform";
    AdManager& ads = StartAds();
    ScriptedAdPlatform& a = *ScriptedAdPlatform::last;
    int earnedEvents = 0;
    ads.OnRewardedRewardEarned.Subscribe([&](auto&&...) { ++earnedEvents; });
    std::vector<bool> rewarded;
    ads.ShowRewarded([&](bool e) { rewarded.push_back(e); }, "GameplayPanelRewardedBalloon");
    // The first close pays the reward and uses up the callback. The repeated close and the late
    // miss find none left and must not raise the reward event again.
    a.CloseRewarded(true, true);
    a.CloseRewarded(true, true);  // repeated
    a.MissRewarded();             // late
    EXPECT_EQ(rewarded, std::vector<bool>{true});
    EXPECT_EQ(earnedEvents, 1);

    int first = 0, second = 0;
    ads.ShowInterstitial([&] { ++first; });
    // No close has started a cooldown yet, so the second show isn't refused. Only its callback is
    // kept, and the first one doesn't run at all.
    ads.ShowInterstitial([&] { ++second; });  // replaces the first callback
    a.CloseInterstitial(true);
    a.CloseInterstitial(true);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    int failed = 0;
    ads.OnInterstitialShowFailed.Subscribe([&](auto&&...) { ++failed; });
    Step();
    // The close above started the cooldown. Without setting it to 0 this request would be refused,
    // and its callback would run with no show to fail.
    ads.SetInterstitialCooldown(0);
    ads.ShowInterstitial([&] { ++first; });
    a.CloseInterstitial(false);
    // A failed show runs the callback too, so the count rises from 0 to 1, and the failure is
    // announced on its own event.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(failed, 1);
}

TEST_F(AdManagerTest, RewardedWithoutScreensIsGrantedInsideTheCall) {
    AdManager& ads = StartAds();
    std::vector<bool> got;
    ads.ShowRewarded([&](bool e) { got.push_back(e); }, "SpecialLevelTakeOn");
    // No frame is stepped between the call and this check, so the caller must be ready for its
    // callback to run before ShowRewarded returns. The origin given by the caller has to reach the
    // reward record as well.
    EXPECT_EQ(got, std::vector<bool>{true});
    auto events = Ads("rewarded");
    EXPECT_NE(std::find(events.begin(), events.end(), "reward_earned"), events.end());
    for (auto& r : records)
        if (r["kind"] == "ad" && r["event"] == "reward_earned") {
            EXPECT_EQ(r["origin"], "SpecialLevelTakeOn");
        }
}

TEST_F(AdManagerTest, TestScreensPauseTheGameUntilABUttonClosesThem) {
    // Must be set before the start, so that the dummy adapter gets its screens; without them it
    // would close the ads at once.
    settings.ShowDummyAds = true;
    AdManager& ads = StartAds();
    auto* dummy = dynamic_cast<Tandrel::MarketingSDK::Dummy::Ads::DummyAdPlatform*>(ads.adPlatform());
    ASSERT_NE(dummy, nullptr);
    ASSERT_NE(dummy->InterstitialScreen(), nullptr);
    EXPECT_FALSE(dummy->InterstitialScreen()->IsShown());

    int closed = 0;
    ads.ShowInterstitial([&] { ++closed; });
    EXPECT_TRUE(dummy->InterstitialScreen()->IsShown());
    float t0 = Time::time();
    StepSeconds(2);
    EXPECT_FLOAT_EQ(Time::time(), t0);  // game time stands still
    EXPECT_EQ(closed, 0);
    dummy->InterstitialScreen()->PressClose();
    // The callback runs and the time scale returns to 1 inside the press itself, with no frame in
    // between.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Time::timeScale(), 1);
    dummy->InterstitialScreen()->PressClose();  // a second press does nothing
    EXPECT_EQ(closed, 1);

    struct Press {
        bool claim;
        bool expected;
    };
    // Only the claim button earns the reward; closing the screen still runs the callback, with
    // false. The two shows follow each other directly, as the interstitial cooldown doesn't hold
    // back rewarded ads.
    for (Press p : {Press{false, false}, Press{true, true}}) {
        std::vector<bool> got;
        ads.ShowRewarded([&](bool e) { got.push_back(e); }, "SpecialOfferTakeOn");
        EXPECT_EQ(Time::timeScale(), 0);
        if (p.claim) dummy->RewardedScreen()->PressClaim();
        else dummy->RewardedScreen()->PressClose();
        EXPECT_EQ(got, std::vector<bool>{p.expected});
        EXPECT_EQ(Time::timeScale(), 1);
    }
    std::vector<std::string> panels;
    for (auto& r : records)
        if (r["kind"] == "panel") panels.push_back(std::string(r["name"]) + ":" + std::string(r["event"]));
    // Each shown has exactly one hidden. The second press on the closed interstitial adds no
    // entry, and neither do the screens' hidden states at the start.
    EXPECT_EQ(panels, (std::vector<std::string>{"DummyInterstitialAd:shown", "DummyInterstitialAd:hidden",
                                                "DummyRewardedAd:shown", "DummyRewardedAd:hidden",
                                                "DummyRewardedAd:shown", "DummyRewardedAd:hidden"}));
}
