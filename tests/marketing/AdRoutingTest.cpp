// The facade's routing of ad events with a live (non-dummy) ad adapter: attribution is told before
// analytics, a rewarded missed opportunity is reported at most once in 5 s, and on iOS the
// conversion value each impression updates is mirrored to analytics as user properties. The
// attribution side is the real app-tracking manager over the Adjust adapter and its SDK stand-in.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "marketing/core/Ads/AdManager.h"
#include "marketing/core/Analytics/IAnalyticsManager.h"
#include "marketing/core/GDPR/GDPRController.h"
#include "marketing/core/MarketingTypes.h"
#include "marketing/core/SDKLog.h"
#include "marketing/production/AdjustAppTrackingPlatform.h"
#include "tests/support/MarketingFixture.h"

using namespace Tandrel::MarketingSDK::Core;
using pw::engine::core::Application;
using pw::engine::core::Platform;
using pw::engine::core::Trace;
using pw::engine::core::TraceFields;

namespace {

// An ad adapter the test drives: shows succeed, or miss while `missing`.
class LiveAdPlatform : public Ads::AdPlatformBase {
public:
    // SetUp registers the class under this name and writes the same name into the settings. If the
    // two differed, the SDK could not find this adapter, and StartAds would fail its IsDummy
    // check.
    static constexpr const char* TypeName = "Tests.LiveAdPlatform";
    // Static because the SDK builds the adapter itself from the type name and the tests hold no
    // pointer to it. The value outlives a test, so SetUp puts it back to false.
    static inline bool missing = false;
    LiveAdPlatform(pw::engine::core::Component& host, const Tandrel::MarketingSDK::Core::Settings& s)
        : AdPlatformBase(host, s) {}
    const std::string& PlatformID() const override { return id_; }
    // Reports completion inside the call, so the adapter adds no waiting of its own to start-up.
    void Initialize(bool) override { InitializeFinished(); }
    void DataSharableChanged(bool) override {}
    void LoadBanner() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    float GetBannerHeight() override { return 0; }
    void LoadInterstitial() override { InterstitialLoadFinished("I", true); }
    bool IsInterstitialAvailable() override { return true; }
    // Shown and finished are both raised before this returns. A test can therefore read the routed
    // events straight after the show, without stepping frames.
    void ShowInterstitial() override {
        InterstitialShowed("I");
        InterstitialShowFinished("I", true);
    }
    void LoadRewarded() override { RewardedLoadFinished("R", true); }
    bool IsRewardedAvailable() override { return !missing; }
    // A miss raises the missed opportunity and nothing else, neither shown nor finished. The flag
    // also turns IsRewardedAvailable false, so the two answers agree whichever one the caller
    // relies on.
    void ShowRewarded() override {
        if (missing) return RewardedMissedOpportunity("R");
        RewardedShowed("R");
        RewardedShowFinished("R", true, true);
    }

protected:
    void SetPlatformID(const std::string& id) override { id_ = id; }

private:
    std::string id_ = "Live";
};

// An analytics manager that writes each call it gets to the trace (kind "test_analytics"), so its
// order against the attribution SDK's records shows.
class TracedAnalytics : public ManagerBase, public Analytics::IAnalyticsManager {
public:
    TracedAnalytics(pw::engine::core::Component& host, const Tandrel::MarketingSDK::Core::Settings& s)
        : ManagerBase(host, s, ManagerInitializeTime::ConsentResult, 0) {}
    // The kind written here is the one Routed filters on. The default argument is an empty object
    // rather than null, so calls without arguments have the same record shape as the others.
    static void Note(const std::string& call, TraceFields args = TraceFields::object()) {
        Trace::Record("test_analytics", TraceFields{{"call", call}, {"args", std::move(args)}});
    }
    void Initialize(bool, bool, Utilities::UtcTime) override {}
    void OnDataSharableChanged(bool) override {}
    // The iOS test reads the name and value back from this record. In Routed the call would appear
    // as a plain "SetUserProperty" entry.
    void SetUserProperty(const std::string& n, const std::string& v) override {
        Note("SetUserProperty", {{"name", n}, {"value", v}});
    }
    void LogGenericEvent(const std::string& k) override { Note("LogGenericEvent", {{"key", k}}); }
    void LogGenericEventWithParams(const std::string& k, const Analytics::AnalyticsParameters&) override {
        Note("LogGenericEventWithParams", {{"key", k}});
    }
    void LogLevelEvent(int, const std::string&, Analytics::LevelStatus, std::optional<float>,
                       const Analytics::AnalyticsParameters*) override {}
    using S = const std::string&;
    // An override with an empty body leaves no record, so these events cannot show up in the lists
    // the tests compare. To assert on one of them, give it a Note call first.
    void LogBannerAdLoadRequestedEvent(S, S) override {}
    void LogBannerAdLoadedEvent(S, S) override {}
    void LogBannerAdShownEvent(S, S) override {}
    void LogBannerAdClickedEvent(S, S) override {}
    void LogBannerAdImpressionEvent(S, S, const Ads::AdInfo&) override {}
    void LogInterstitialAdLoadRequestedEvent(S, S) override {}
    void LogInterstitialAdLoadedEvent(S, S) override {}
    void LogInterstitialAdShownEvent(S, S) override { Note("InterstitialShown"); }
    void LogInterstitialAdShowFailedEvent(S, S, Ads::AdFailReason) override {}
    void LogInterstitialAdClickedEvent(S, S) override {}
    void LogInterstitialMissedOpportunityEvent(S, S) override {}
    void LogInterstitialAdImpressionEvent(S, S, const Ads::AdInfo&) override {}
    void LogRewardedAdLoadRequestedEvent(S, S) override {}
    void LogRewardedAdLoadedEvent(S, S) override {}
    // The origin is kept in the record, but Routed reduces an analytics entry to its call name, so
    // the comparisons below do not check it.
    void LogRewardedAdShownEvent(S, S, S o) override { Note("RewardedShown", {{"origin", o}}); }
    void LogRewardedAdShowFailedEvent(S, S, S, Ads::AdFailReason) override { Note("RewardedShowFailed"); }
    void LogRewardedAdRewardEarnedEvent(S, S, S) override {}
    void LogRewardedMissedOpportunityEvent(S, S, S o) override { Note("RewardedMissed", {{"origin", o}}); }
    void LogRewardedAdImpressionEvent(S, S, S, const Ads::AdInfo&) override {}
};

class AdRoutingTest : public pw::test::MarketingTest {
protected:
    // The factory, the registered type, the settings and the stored consent must be in place
    // before StartAds, because Start builds the managers from them.
    void SetUp() override {
        MarketingTest::SetUp();
        UseMarketingServices();
        MarketingSDK::Factories::native = nullptr;
        // Replaces the factory for the analytics manager, so the facade talks to TracedAnalytics
        // directly and no analytics adapters or caches stand between it and the trace.
        MarketingSDK::Factories::analytics = [](pw::engine::core::Component& h,
                                                const Tandrel::MarketingSDK::Core::Settings& s) {
            return std::unique_ptr<ManagerBase>(std::make_unique<TracedAnalytics>(h, s));
        };
        Utilities::GenericUtilities::RegisterType<Ads::AdPlatformBase, LiveAdPlatform>(
            LiveAdPlatform::TypeName);
        LiveAdPlatform::missing = false;
        settings.AdPlatformTypeName = LiveAdPlatform::TypeName;
        settings.AppTrackingPlatformTypeName =
            Tandrel::MarketingSDK::Production::AppTracking::AdjustAppTrackingPlatform::TypeName;
        // Without an app token the Adjust adapter cancels its initialisation and tracks nothing.
        // The event tokens below are distinct, so a routed entry tells which event it came from.
        settings.SDKConfigs.AdjustAppToken = "apptoken";
        settings.SDKConfigs.AdjustInterstitialImpressionEvent = "intimp";
        settings.SDKConfigs.AdjustRewardedImpressionEvent = "rewimp";
        settings.SDKConfigs.AdjustRewardedMissedOpportunityEvent = "rewmis";
        // A consent answer from an earlier run: no lookup, data may be shared.
        store.SetInt(GDPR::GDPRController::ConsentStatusPrefsKey,
                     static_cast<int64_t>(GDPR::ConsentStatus::Accepted));
    }
    // The platform is set through a static call and would carry over into the next test, so the
    // iOS choice is undone here.
    void TearDown() override {
        Application::SetPlatform(Platform::Android);
        MarketingTest::TearDown();
    }
    // Brings the SDK up and clears the trace, so what a test reads afterwards comes from its own
    // shows. The checks are EXPECT because gtest's ASSERT macros need a function that returns
    // void.
    Ads::AdManager& StartAds() {
        Start();
        Step(3);
        EXPECT_TRUE(MarketingSDK::Ads().IsInitialized());
        EXPECT_FALSE(MarketingSDK::Ads().IsDummy());
        records.clear();
        return MarketingSDK::Ads();
    }
    // "adjust:<token>" for each attribution event and "<call>" for each analytics call, in order.
    std::vector<std::string> Routed() const {
        std::vector<std::string> out;
        for (auto& r : records) {
            // The kind is tested first, so "sdk" is looked up just in SDK records. Other Adjust
            // calls, such as start and setEnabled, are left out.
            if (r["kind"] == "sdk" && r["sdk"] == "Adjust" && r["call"] == "trackEvent")
                out.push_back("adjust:" + r["args"]["eventToken"].get<std::string>());
            if (r["kind"] == "test_analytics") out.push_back(r["call"]);
        }
        return out;
    }
};

}  // namespace

TEST_F(AdRoutingTest, AttributionIsToldBeforeAnalytics) {
    Ads::AdManager& ads = StartAds();
    ads.ShowInterstitial([] {});
    ads.ShowRewarded([](bool) {}, "Balloon");
    // The whole list is compared, so an extra event fails the test as surely as a wrong order.
    EXPECT_EQ(Routed(), (std::vector<std::string>{"adjust:intimp", "InterstitialShown", "adjust:rewimp",
                                                  "RewardedShown"}));
}

// The shows fall at 0 s, 2 s and 5.1 s. The last one is reported because 5 s have passed since the
// first report. Had the suppressed show at 2 s restarted the wait, only 3.1 s would have gone by
// and the count would stay at 11.
TEST_F(AdRoutingTest, ARewardedMissedOpportunityIsReportedAtMostOnceInFiveSeconds) {
    Ads::AdManager& ads = StartAds();
    LiveAdPlatform::missing = true;
    // Counts over the whole trace since StartAds, so the totals add up from show to show. One
    // report to both sides gives 10 + 1 = 11 and two give 22, while 21 or 12 would mean that one
    // side missed a report.
    auto missedCount = [this] {
        int n = 0;
        for (const std::string& r : Routed()) n += r == "adjust:rewmis" ? 10 : r == "RewardedMissed" ? 1 : 0;
        return n;  // tens: attribution, ones: analytics
    };
    ads.ShowRewarded([](bool) {}, "Offer");
    EXPECT_EQ(missedCount(), 11);
    StepSeconds(2);
    ads.ShowRewarded([](bool) {}, "Offer");
    EXPECT_EQ(missedCount(), 11) << "within 5 s: not again";
    int failed = 0;
    for (const std::string& r : Routed()) failed += r == "RewardedShowFailed";
    EXPECT_EQ(failed, 2) << "each failed show is still reported";
    StepSeconds(3.1);
    ads.ShowRewarded([](bool) {}, "Offer");
    EXPECT_EQ(missedCount(), 22);
}

TEST_F(AdRoutingTest, TheConversionValueIsMirroredToAnalyticsOnIOS) {
    // Set before StartAds so that the managers are built and initialised as on iOS.
    Application::SetPlatform(Platform::IOS);
    Ads::AdManager& ads = StartAds();
    ads.ShowInterstitial([] {});
    // A later record overwrites an earlier one of the same name, so the last value sent is what
    // gets checked. A property that was not sent reads as an empty string and fails the
    // comparison.
    std::map<std::string, std::string> properties;
    for (auto& r : records)
        if (r["kind"] == "test_analytics" && r["call"] == "SetUserProperty")
            properties[r["args"]["name"]] = r["args"]["value"];
    EXPECT_EQ(properties["ConversionValue"], "3") << "the first interstitial's factor";
    EXPECT_EQ(properties["ConversionInterstitialCount"], "1");
    EXPECT_EQ(properties["ConversionRewardedCount"], "0");
    // The default of -1 tells a count that was not stored from a stored zero.
    EXPECT_EQ(store.GetInt("MarketingSDK_ShownInterstitialCount", -1), 1);
}

// The Adjust adapter: without an app token it warns and tracks nothing; with one it starts the SDK
// in the settings' environment, follows the data-sharing flag and tracks events by token.
TEST_F(AdRoutingTest, TheAdjustAdapterStartsFollowsSharingAndTracksByToken) {
    using Tandrel::MarketingSDK::Production::AppTracking::AdjustAppTrackingPlatform;
    SDKLog::SetLogLevel(LogLevel::Info);
    auto* host = scene.CreateGameObject("Host")->AddComponent<pw::test::Recorder>();
    // A copy, so that blanking the token leaves the fixture's settings intact for the second
    // adapter.
    Tandrel::MarketingSDK::Core::Settings none = settings;
    none.SDKConfigs.AdjustAppToken = "";
    AdjustAppTrackingPlatform silent(*host, none);
    silent.Initialize(true);
    silent.TrackEvent("intimp");
    EXPECT_FALSE(silent.IsInitialized());
    EXPECT_TRUE(Logged("Adjust, adjust app token not set canceling initialization."));
    EXPECT_TRUE(Routed().empty());

    settings.AdjustEnvironment = AdjustEnvironment::Production;
    AdjustAppTrackingPlatform adjust(*host, settings);
    records.clear();
    // Starting with sharing off and then turning it on gives the two setEnabled calls expected
    // below, one from Initialize and one from DataSharableChanged.
    adjust.Initialize(false);
    ASSERT_TRUE(adjust.IsInitialized());
    adjust.DataSharableChanged(true);
    adjust.TrackEvent("intimp");
    std::vector<std::string> calls;
    for (auto& r : records)
        if (r["kind"] == "sdk" && r["sdk"] == "Adjust") {
            calls.push_back(r["call"]);
            // This block is skipped if no start was recorded, but the comparison of the call list
            // after the loop would then fail.
            if (r["call"] == "start") {
                EXPECT_EQ(r["args"]["appToken"], "apptoken");
                EXPECT_EQ(r["args"]["environment"], "production");
            }
        }
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "setEnabled", "setEnabled", "trackEvent"}));
    EXPECT_EQ(Routed(), std::vector<std::string>{"adjust:intimp"});
}
