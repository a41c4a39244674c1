#include <gtest/gtest.h>

#include "marketing/core/Analytics/AnalyticsManager.h"
#include "marketing/production/FacebookAnalyticsPlatform.h"
#include "marketing/production/GameAnalyticsPlatform.h"
#include "sdk/FacebookSdk.h"
#include "sdk/GameAnalyticsSdk.h"
#include "sdk/ServiceOutbox.h"
#include "tests/support/DecimalCommaLocale.h"
#include "tests/support/MarketingFixture.h"

using namespace Tandrel::MarketingSDK::Core;
using namespace Tandrel::MarketingSDK::Core::Analytics;
using Ads::AdFailReason;
using Ads::AdInfo;
using pw::engine::core::TraceFields;
using Tandrel::MarketingSDK::Production::Analytics::FacebookAnalyticsPlatform;
using Tandrel::MarketingSDK::Production::Analytics::GameAnalyticsPlatform;

namespace {

// An adapter that becomes ready when the test says so and records every call it receives.
class RecordingPlatform : public AnalyticsPlatformBase {
public:
    // The key for the type registry. Listing it twice in the settings gives two separate
    // instances, which the cache test uses.
    static constexpr const char* TypeName = "Tests.RecordingAnalyticsPlatform";
    // Pointers to the adapters in the order they were constructed, not owned. A test gets at the
    // instances its manager created through this list. The pointers are good just as long as the
    // manager lives, so SetUp clears them before the next test.
    static inline std::vector<RecordingPlatform*> made;
    std::vector<std::string> calls;
    RecordingPlatform(pw::engine::core::Component& h, const Tandrel::MarketingSDK::Core::Settings& s)
        : AnalyticsPlatformBase(h, s) {
        made.push_back(this);
    }
    // Initialize below does nothing, so the adapter stays unready until a test calls this. The
    // manager replays the adapter's cached calls before this returns.
    void Ready() { InitializeFinished(); }
    const std::string& PlatformID() const override { return id_; }
    void Initialize(bool) override {}
    // The cache tests expect no such entry in their lists, so an unexpected sharing change would
    // make them fail.
    void DataSharableChanged(bool ds) override {
        calls.push_back(std::string("sharable:") + (ds ? "1" : "0"));
    }
    void SetUserProperty(const std::string& n, const std::string& v) override {
        calls.push_back("prop:" + n + "=" + v);
    }
    void LogGenericEvent(const std::string& k) override { calls.push_back("event:" + k); }
    // Just the number of parameters is kept, not their names or values.
    void LogGenericEventWithParams(const std::string& k, const AnalyticsParameters& p) override {
        calls.push_back("params:" + k + ":" + std::to_string(p.size()));
    }
    // The status and the parameters are not recorded. An absent time is written as "none", which
    // keeps it apart from a time of 0.
    void LogLevelEvent(int i, const std::string& id, LevelStatus, std::optional<float> t,
                       const AnalyticsParameters*) override {
        calls.push_back("level:" + std::to_string(i) + ":" + id + ":" + (t ? NumberText(*t) : "none"));
    }
    void LogBannerAdLoadRequestedEvent(P, P) override {}
    void LogBannerAdLoadedEvent(P, P) override {}
    void LogBannerAdShownEvent(P, P u) override { calls.push_back("banner_shown:" + u); }
    void LogBannerAdClickedEvent(P, P) override {}
    void LogBannerAdImpressionEvent(P, P, const AdInfo&) override {}
    void LogInterstitialAdLoadRequestedEvent(P, P) override {}
    void LogInterstitialAdLoadedEvent(P, P) override {}
    void LogInterstitialAdShownEvent(P, P) override {}
    void LogInterstitialAdShowFailedEvent(P, P, AdFailReason) override {}
    void LogInterstitialAdClickedEvent(P, P) override {}
    void LogInterstitialMissedOpportunityEvent(P, P) override {}
    void LogInterstitialAdImpressionEvent(P, P, const AdInfo&) override {}
    void LogRewardedAdLoadRequestedEvent(P, P) override {}
    void LogRewardedAdLoadedEvent(P, P) override {}
    void LogRewardedAdShownEvent(P, P, P) override {}
    void LogRewardedAdShowFailedEvent(P, P, P, AdFailReason) override {}
    void LogRewardedAdRewardEarnedEvent(P, P, P) override {}
    void LogRewardedMissedOpportunityEvent(P, P, P) override {}
    void LogRewardedAdImpressionEvent(P, P, P, const AdInfo&) override {}

protected:
    void SetPlatformID(const std::string& id) override { id_ = id; }

private:
    // The id an instance reports unless SetPlatformID replaces it. The manager tests look for it
    // in GetPlatformID and in the log.
    std::string id_ = "Recording";
};

class AnalyticsTest : public pw::test::MarketingTest {
protected:
    pw::engine::core::Component* host = nullptr;
    void SetUp() override {
        MarketingTest::SetUp();
        pw::sdk::ServiceOutbox::Reset();
        pw::sdk::GameAnalytics::GameAnalytics::Reset();
        pw::sdk::Facebook::FB::Reset();
        RecordingPlatform::made.clear();
        Utilities::GenericUtilities::RegisterType<AnalyticsPlatformBase, RecordingPlatform>(
            RecordingPlatform::TypeName);
        // The adapters refuse to initialise without these keys. A test for missing keys blanks
        // them before it constructs its adapters.
        settings.SDKConfigs.FacebookAppId = "app";
        settings.SDKConfigs.GameAnalyticsAndroidGameKey = "game";
        settings.SDKConfigs.GameAnalyticsAndroidSecretKey = "secret";
        SDKLog::SetLogLevel(LogLevel::Info);
        host = scene.CreateGameObject("Host")->AddComponent<pw::test::Recorder>();
    }
    void TearDown() override {
        MarketingTest::TearDown();
        pw::sdk::ServiceOutbox::Reset();
    }
    // The sdk records of one service since the last call, as "call args".
    std::vector<std::string> Sdk(const std::string& service) {
        std::vector<std::string> out;
        for (auto& r : records)
            if (r["kind"] == "sdk" && r["sdk"] == service)
                out.push_back(r["call"].get<std::string>() + " " + r["args"].dump());
        records.clear();
        return out;
    }
};

// One row of the mapping table. The call takes the base class, so the same lambda drives both
// adapters. An empty expected list means that the service must receive nothing.
struct MappingCase {
    const char* what;
    std::function<void(AnalyticsPlatformBase&)> call;
    std::vector<std::string> gameAnalytics;  // the GameAnalytics calls, in order
    std::vector<std::string> facebook;       // the Facebook calls, in order
};

// Builds a record exactly as Sdk prints it. The placement is fixed to "unit", so a row that uses
// this must pass "unit" as its ad unit. The noAdReason key is left out, not null, when no reason
// is given.
std::string Ad(const char* action, const char* type, const char* sdkName, const char* extra = nullptr) {
    std::string s = std::string("NewAdEvent {\"adAction\":\"") + action + "\",\"adType\":\"" + type +
                    "\",\"adSdkName\":\"" + sdkName + "\",\"adPlacement\":\"unit\"";
    if (extra) s += std::string(",\"noAdReason\":\"") + extra + "\"";
    return s + "}";
}
std::string Design(const std::string& id) {
    return "NewDesignEvent {\"eventId\":\"" + id + "\"}";
}
// The parameters are raw JSON put in as they stand. The default "null" stands for an event logged
// without parameters, which differs from an empty object.
std::string Fb(const std::string& name, const std::string& params = "null") {
    return "LogAppEvent {\"eventName\":\"" + name + "\",\"valueToSum\":null,\"parameters\":" + params + "}";
}

}  // namespace

TEST_F(AnalyticsTest, EveryCallMapsOntoBothServices) {
    // A revenue of 0.25 is exact in binary, so it prints as 0.25 whether it passes through a float
    // or a double.
    const AdInfo info("unit", "Net", "Place", "c1", 0.25);
    const std::string impression = R"({"Network":"Net","Placement":"Place","Revenue":0.25})";
    // Impressions and user properties have empty GameAnalytics lists on purpose. For rewarded ads
    // other than loads, adSdkName carries the origin instead of the network. A missed opportunity
    // has no ad action of its own in GameAnalytics, so it goes out as "Undefined" along with a
    // design event that names it.
    const std::vector<MappingCase> cases = {
        {"user property", [](auto& a) { a.SetUserProperty("p", "v"); }, {}, {}},
        {"generic", [](auto& a) { a.LogGenericEvent("Key"); }, {Design("Key")}, {Fb("Key")}},
        {"params float and int",
         [](auto& a) {
             // GameAnalytics gets the values alone, joined to the key with colons, so 1.5 and 2
             // become "Key:1.5:2" and the names a and b are lost. Facebook keeps both names and
             // number types.
             a.LogGenericEventWithParams("Key", {{"a", 1.5f}, {"b", 2}});
         },
         {Design("Key:1.5:2")},
         {Fb("Key", R"({"a":1.5,"b":2})")}},
        {"params enum by name",
         [](auto& a) {
             a.LogGenericEventWithParams("ConsentPanelShown",
                                         {{"ConsentRequirmentReason", std::string("UserCountryObligation")}});
         },
         {Design("ConsentPanelShown:UserCountryObligation")},
         {Fb("ConsentPanelShown", R"({"ConsentRequirmentReason":"UserCountryObligation"})")}},
        {"five params keep four",
         [](auto& a) {
             // The key and four values fill the five parts a GameAnalytics design event id can
             // have, so the fifth value is dropped there. Facebook receives all five.
             a.LogGenericEventWithParams("K", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}});
         },
         {Design("K:1:2:3:4")},
         {Fb("K", R"({"a":1,"b":2,"c":3,"d":4,"e":5})")}},
        {"params empty", [](auto& a) { a.LogGenericEventWithParams("K", {}); }, {}, {}},
        {"level success",
         [](auto& a) { a.LogLevelEvent(12, "7", LevelStatus::Success, 34.5f, nullptr); },
         {R"(NewProgressionEvent {"progressionStatus":"Complete","progression01":"12","progression02":"7","progression03":"34.5"})"},
         {Fb("LevelEvent",
             R"({"LevelProgressIndex":12,"LevelID":"7","LevelStatus":"Success","LevelTime":34.5})")}},
        {"level skip with parameters",
         [](auto& a) {
             // Passing parameters adds a design event after the progression event, as the row
             // above with nullptr shows. That event repeats the level data and leaves x out, while
             // Facebook merges x into its parameters. Skip has no matching progression status and
             // becomes "Undefined".
             AnalyticsParameters extra{{"x", 1}};
             a.LogLevelEvent(3, "9", LevelStatus::Skip, 0.0f, &extra);
         },
         {R"(NewProgressionEvent {"progressionStatus":"Undefined","progression01":"3","progression02":"9","progression03":"0"})",
          Design("LevelEvent:3:9:Undefined:0")},
         {Fb("LevelEvent",
             R"({"LevelProgressIndex":3,"LevelID":"9","LevelStatus":"Skip","LevelTime":0.0,"x":1})")}},
        {"banner load requested",
         [](auto& a) { a.LogBannerAdLoadRequestedEvent("Net", "unit"); },
         {Ad("Request", "Banner", "Net")},
         {Fb("BannerAdLoadRequested")}},
        {"banner loaded",
         [](auto& a) { a.LogBannerAdLoadedEvent("Net", "unit"); },
         {Ad("Loaded", "Banner", "Net")},
         {Fb("BannerAdLoaded")}},
        {"banner shown",
         [](auto& a) { a.LogBannerAdShownEvent("Net", "unit"); },
         {Ad("Show", "Banner", "Net")},
         {Fb("BannerAdShown")}},
        {"banner clicked",
         [](auto& a) { a.LogBannerAdClickedEvent("Net", "unit"); },
         {Ad("Clicked", "Banner", "Net")},
         {Fb("BannerAdClicked")}},
        {"banner impression",
         [&](auto& a) { a.LogBannerAdImpressionEvent("Net", "unit", info); },
         {},
         {Fb("BannerAdImpression", impression)}},
        {"interstitial load requested",
         [](auto& a) { a.LogInterstitialAdLoadRequestedEvent("Net", "unit"); },
         {Ad("Request", "Interstitial", "Net")},
         {Fb("InterstitialAdLoadRequested")}},
        {"interstitial loaded",
         [](auto& a) { a.LogInterstitialAdLoadedEvent("Net", "unit"); },
         {Ad("Loaded", "Interstitial", "Net")},
         {Fb("InterstitialAdLoaded")}},
        {"interstitial shown",
         [](auto& a) { a.LogInterstitialAdShownEvent("Net", "unit"); },
         {Ad("Show", "Interstitial", "Net")},
         {Fb("InterstitialAdShown")}},
        {"interstitial show failed",
         [](auto& a) { a.LogInterstitialAdShowFailedEvent("Net", "unit", AdFailReason::DisplayFailed); },
         {Ad("FailedShow", "Interstitial", "Net", "InternalError")},
         {Fb("InterstitialAdShowFailed", R"({"AdFailReason":"DisplayFailed"})")}},
        {"interstitial clicked",
         [](auto& a) { a.LogInterstitialAdClickedEvent("Net", "unit"); },
         {Ad("Clicked", "Interstitial", "Net")},
         {Fb("InterstitialAdClicked")}},
        {"interstitial missed",
         [](auto& a) { a.LogInterstitialMissedOpportunityEvent("Net", "unit"); },
         {Ad("Undefined", "Interstitial", "Net"), Design("InterstitialMissedOpportunity")},
         {Fb("InterstitialMissedOpportunity")}},
        {"interstitial impression",
         [&](auto& a) { a.LogInterstitialAdImpressionEvent("Net", "unit", info); },
         {},
         {Fb("InterstitialAdImpression", impression)}},
        {"rewarded load requested",
         [](auto& a) { a.LogRewardedAdLoadRequestedEvent("Net", "unit"); },
         {Ad("Request", "RewardedVideo", "Net")},
         {Fb("RewardedAdLoadRequested")}},
        {"rewarded loaded",
         [](auto& a) { a.LogRewardedAdLoadedEvent("Net", "unit"); },
         {Ad("Loaded", "RewardedVideo", "Net")},
         {Fb("RewardedAdLoaded")}},
        {"rewarded shown",
         [](auto& a) { a.LogRewardedAdShownEvent("Net", "unit", "Origin"); },
         {Ad("Show", "RewardedVideo", "Origin")},
         {Fb("RewardedAdShown", R"({"AdOrigin":"Origin"})")}},
        {"rewarded show failed",
         [](auto& a) {
             // The two failure rows cover different reasons: NotReady maps to "NoFill" here, and
             // DisplayFailed maps to "InternalError" in the interstitial row. Facebook gets the
             // reason's own name in both.
             a.LogRewardedAdShowFailedEvent("Net", "unit", "SpecialLevelTakeOn", AdFailReason::NotReady);
         },
         {Ad("FailedShow", "RewardedVideo", "SpecialLevelTakeOn", "NoFill")},
         {Fb("RewardedAdShowFailed", R"({"AdOrigin":"SpecialLevelTakeOn","AdFailReason":"NotReady"})")}},
        {"rewarded earned",
         [](auto& a) { a.LogRewardedAdRewardEarnedEvent("Net", "unit", "Origin"); },
         {Ad("RewardReceived", "RewardedVideo", "Origin")},
         {Fb("RewardedAdRewardEarned", R"({"AdOrigin":"Origin"})")}},
        {"rewarded missed",
         [](auto& a) { a.LogRewardedMissedOpportunityEvent("Net", "unit", "Origin"); },
         {Ad("Undefined", "RewardedVideo", "Origin"), Design("RewardedMissedOpportunity")},
         {Fb("RewardedMissedOpportunity", R"({"AdOrigin":"Origin"})")}},
        {"rewarded impression",
         [&](auto& a) { a.LogRewardedAdImpressionEvent("Net", "unit", "Origin", info); },
         {},
         {Fb("RewardedAdImpression",
             R"({"AdOrigin":"Origin","Network":"Net","Placement":"Place","Revenue":0.25})")}},
    };
    GameAnalyticsPlatform ga(*host, settings);
    FacebookAnalyticsPlatform fb(*host, settings);
    ga.Initialize(true);
    fb.Initialize(true);
    // Initialisation completes during later frames, so both adapters are stepped before the check.
    // The asserts stop the test here, since the table would otherwise fail row after row for the
    // same cause.
    Step(2);
    ASSERT_TRUE(ga.IsInitialized());
    ASSERT_TRUE(fb.IsInitialized());
    // Drops the records of the two initialisations, which would otherwise be counted in the first
    // row.
    records.clear();
    for (const MappingCase& c : cases) {
        // Each adapter is called and read in turn because Sdk clears the trace. The row's name is
        // printed on failure, as the line number is the same for all rows.
        c.call(ga);
        EXPECT_EQ(Sdk("GameAnalytics"), c.gameAnalytics) << c.what;
        c.call(fb);
        EXPECT_EQ(Sdk("Facebook"), c.facebook) << c.what;
    }
}

TEST_F(AnalyticsTest, GameAnalyticsLevelTimeInTheDeviceNumberFormat) {
    GameAnalyticsPlatform ga(*host, settings);
    ga.Initialize(true);
    Step(2);
    ASSERT_TRUE(ga.IsInitialized());
    // Set after the adapter is ready, so the test shows that the locale in force when the event is
    // logged decides the format.
    pw::test::DecimalCommaLocale comma;
    if (!comma.Set()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
    records.clear();
    AnalyticsParameters extra{{"x", 1}};
    // With parameters given, the time appears in both the progression and the design event, and
    // both must show the comma.
    ga.LogLevelEvent(12, "7", LevelStatus::Success, 34.5f, &extra);
    EXPECT_EQ(
        Sdk("GameAnalytics"),
        (std::vector<std::string>{
            R"(NewProgressionEvent {"progressionStatus":"Complete","progression01":"12","progression02":"7","progression03":"34,5"})",
            Design("LevelEvent:12:7:Complete:34,5")}));
    // Generic event values stay in the invariant form.
    ga.LogGenericEventWithParams("Key", {{"a", 1.5f}});
    // The comma locale is still in force here, so the point in "Key:1.5" shows that generic values
    // do not follow it.
    EXPECT_EQ(Sdk("GameAnalytics"), std::vector<std::string>{Design("Key:1.5")});
}

TEST_F(AnalyticsTest, AdaptersWithoutKeysNeverInitialiseAndSendNothing) {
    settings.SDKConfigs.FacebookAppId = "";
    // The game key stays set, so this also shows that one missing GameAnalytics key is enough to
    // cancel.
    settings.SDKConfigs.GameAnalyticsAndroidSecretKey = "";
    GameAnalyticsPlatform ga(*host, settings);
    FacebookAnalyticsPlatform fb(*host, settings);
    ga.Initialize(true);
    fb.Initialize(true);
    // One step more than the tests with valid keys need, so an adapter that is still not ready is
    // not merely late.
    Step(3);
    EXPECT_FALSE(ga.IsInitialized());
    EXPECT_FALSE(fb.IsInitialized());
    EXPECT_TRUE(
        Logged("GameAnalytics, Game Analytics game key or secret key not set canceling initialization."));
    EXPECT_TRUE(Logged("Facebook, Facebook app id not set canceling initialization."));
    EXPECT_TRUE(Sdk("GameAnalytics").empty());
    EXPECT_TRUE(Sdk("Facebook").empty());
}

TEST_F(AnalyticsTest, FacebookResumeAndFailedInit) {
    FacebookAnalyticsPlatform fb(*host, settings);
    fb.ApplicationPauseChanged(false);  // not initialised: nothing
    // Must come before Initialize. The failure arrives in the init callback while the frames are
    // stepped.
    pw::sdk::Facebook::FB::FailNextInit();
    fb.Initialize(true);
    Step(2);
    EXPECT_FALSE(fb.IsInitialized());
    EXPECT_TRUE(Logged("Facebook, failed to initialize SDK. | InitCallback"));
    // A single Init record proves two things: the resume before initialisation sent nothing, and
    // the failed init was not followed by another call.
    EXPECT_EQ(Sdk("Facebook"), std::vector<std::string>{"Init {}"});
}

// The adapters become ready at different times, so each needs its own cache. The first gets
// "between" directly while the second still has it cached, which is why their expected lists
// differ.
TEST_F(AnalyticsTest, CacheFillsBeforeReadyAndDrainsInOrder) {
    settings.AnalyticsPlatformTypeName = {RecordingPlatform::TypeName, RecordingPlatform::TypeName};
    AnalyticsManager manager(*host, settings);
    ASSERT_EQ(RecordingPlatform::made.size(), 2u);
    RecordingPlatform& first = *RecordingPlatform::made[0];
    RecordingPlatform& second = *RecordingPlatform::made[1];
    manager.LogGenericEvent("one");
    manager.SetUserProperty("early", "x");  // not cached: lost for adapters not ready
    // The missing time is replayed as 0, not as "none", as the expected "level:1:5:0" shows.
    manager.LogLevelEvent(1, "5", LevelStatus::Start, std::nullopt, nullptr);
    manager.LogBannerAdShownEvent("Net", "unit");
    // No adapter is ready yet, so nothing is delivered here. The second argument leads to the
    // FirstSession event and its start time property; the cache limit test passes false and gets
    // neither.
    manager.Initialize(true, true, Utilities::UtcClock::Now());
    first.Ready();
    manager.LogGenericEvent("between");
    // Reaches the first adapter and is lost for the second, since properties are not cached.
    manager.SetUserProperty("late", "y");
    second.Ready();

    std::string startTime = AnalyticsManager::FirstSessionStartTimeText(Utilities::UtcClock::Now());
    EXPECT_EQ(first.calls, (std::vector<std::string>{
                               "event:one", "level:1:5:0", "banner_shown:unit", "event:FirstSession",
                               "prop:FirstSessionStartTime=" + startTime, "event:between", "prop:late=y"}));
    // FirstSession follows "between" here although Initialize ran earlier. It is sent as an
    // adapter becomes ready, after that adapter's cache has been replayed, and is not itself part
    // of the cache.
    EXPECT_EQ(second.calls,
              (std::vector<std::string>{"event:one", "level:1:5:0", "banner_shown:unit", "event:between",
                                        "event:FirstSession", "prop:FirstSessionStartTime=" + startTime}));
    // An adapter's cache is gone once it has been replayed, and later calls go straight through.
    EXPECT_EQ(manager.CacherOf(0), nullptr);
    EXPECT_EQ(manager.CacherOf(1), nullptr);
    EXPECT_EQ(startTime, "24010100");  // headless clock: 2024-01-01 00:00 UTC
    // With two adapters the valid indexes are 0 and 1. The values just outside give null, and the
    // status of a bad index reads as false.
    EXPECT_EQ(manager.GetPlatformID(-1), nullptr);
    EXPECT_EQ(manager.GetPlatformID(2), nullptr);
    EXPECT_EQ(*manager.GetPlatformID(0), "Recording");
    EXPECT_FALSE(manager.GetPlatformInitializeStatus(5));
}

TEST_F(AnalyticsTest, CacheLimitDropsTheExcess) {
    settings.AnalyticsPlatformTypeName = {RecordingPlatform::TypeName};
    AnalyticsManager manager(*host, settings);
    SDKLog::SetLogLevel(LogLevel::Error);  // 8193 info lines are not the point here
    // Fills the cache exactly to its limit, with e0 to e8191, so the next call is the first one
    // over.
    for (int i = 0; i < AnalyticsCacher::MaxRecordCount; ++i)
        manager.LogGenericEvent("e" + std::to_string(i));
    SDKLog::SetLogLevel(LogLevel::Info);
    manager.LogGenericEvent("dropped");
    EXPECT_TRUE(
        Logged("Max record count reached at 8192, discarding analytic event for method : LogGenericEvent | "
               "AddMethodToCache"));
    // Not a first session, so no FirstSession event is added and the 8192 calls counted below are
    // purely the replayed ones.
    manager.Initialize(true, false, Utilities::UtcClock::Now());
    RecordingPlatform::made[0]->Ready();
    const auto& calls = RecordingPlatform::made[0]->calls;
    ASSERT_EQ(calls.size(), 8192u);
    EXPECT_EQ(calls.front(), "event:e0");
    // The newest call is the one given up. The records already in the cache stay, in their order.
    EXPECT_EQ(calls.back(), "event:e8191");
    EXPECT_TRUE(Logged("Applying cached data to analytics platform : Recording with 8192 records."));
}

TEST_F(AnalyticsTest, UnknownAdapterNameGivesTheDummy) {
    settings.AnalyticsPlatformTypeName = {"No.Such.Platform"};
    AnalyticsManager manager(*host, settings);
    // An unknown name still takes up its place in the list, so the indexes of other adapters would
    // not shift. The dummy is ready as soon as Initialize returns, with no frame stepped.
    ASSERT_EQ(manager.PlatformCount(), 1);
    EXPECT_EQ(*manager.GetPlatformID(0), "Dummy");
    manager.Initialize(true, false, Utilities::UtcClock::Now());
    EXPECT_TRUE(manager.GetPlatformInitializeStatus(0));
}
