/*
 * Checks how the facade starts its managers, loads its settings and passes calls on to them. The
 * fixture plugs a recording analytics manager into the facade's factory, so the tests can read
 * which calls arrived and in which frame it was initialised. Time moves only through `Step` and
 * `StepSeconds`, which makes frame counts exact. The settings tests instead point the asset root
 * at a folder, drop the settings in use and read them again from there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/ui/ImmediateGui.h"
#include "marketing/core/Ads/AdManager.h"
#include "marketing/core/Analytics/IAnalyticsManager.h"
#include "tests/support/MarketingFixture.h"

using namespace Tandrel::MarketingSDK::Core;
using pw::engine::core::Time;

namespace {

// An analytics manager plugged in through the facade's factory; records what reaches it.
class RecordingAnalytics : public ManagerBase, public Analytics::IAnalyticsManager {
public:
    // The factory receives only a host and the settings, so the delay travels through this static.
    // It is read once, in the constructor, and must be set before `Start()`.
    static inline float delay = 0;
    // Points at the newest instance without owning it; the factory hands ownership over in a
    // `unique_ptr`. It is valid only while that manager lives, so after `scene.DestroyAll()` it
    // must not be used until the next start has replaced it.
    static inline RecordingAnalytics* last = nullptr;
    std::vector<std::string> calls;
    // -1 means not initialised yet, as `Initialize` stores the current frame number here.
    int64_t initializedFrame = -1;
    RecordingAnalytics(pw::engine::core::Component& host, const Tandrel::MarketingSDK::Core::Settings& s)
        : ManagerBase(host, s, ManagerInitializeTime::ConsentResult, delay) {
        last = this;
    }
    void Initialize(bool, bool, Utilities::UtcTime) override { initializedFrame = Time::frameCount(); }
    // Calls are kept as short tagged strings, such as "sharable:0", so tests can compare them
    // whole or search them by prefix.
    void OnDataSharableChanged(bool ds) override { calls.push_back(std::string("sharable:") + (ds ? "1" : "0")); }
    void SetUserProperty(const std::string& n, const std::string& v) override { calls.push_back("prop:" + n + "=" + v); }
    void LogGenericEvent(const std::string& k) override { calls.push_back("event:" + k); }
    void LogGenericEventWithParams(const std::string& k, const Analytics::AnalyticsParameters&) override {
        calls.push_back("params:" + k);
    }
    // Methods with an empty body leave no trace in `calls`, so a test cannot conclude from the
    // list that such an event was not sent.
    void LogLevelEvent(int, const std::string&, Analytics::LevelStatus, std::optional<float>,
                       const Analytics::AnalyticsParameters*) override {}
    using S = const std::string&;
    void LogBannerAdLoadRequestedEvent(S, S) override {}
    void LogBannerAdLoadedEvent(S, S) override {}
    void LogBannerAdShownEvent(S, S) override {}
    void LogBannerAdClickedEvent(S, S) override {}
    void LogBannerAdImpressionEvent(S, S, const Ads::AdInfo&) override {}
    void LogInterstitialAdLoadRequestedEvent(S, S) override {}
    // Recorded, as are the interstitial-shown and reward events, because a test below searches the
    // list to show that dummy ads do not get this far.
    void LogInterstitialAdLoadedEvent(S, S) override { calls.push_back("interstitial_loaded"); }
    void LogInterstitialAdShownEvent(S, S) override { calls.push_back("interstitial_shown"); }
    void LogInterstitialAdShowFailedEvent(S, S, Ads::AdFailReason) override {}
    void LogInterstitialAdClickedEvent(S, S) override {}
    void LogInterstitialMissedOpportunityEvent(S, S) override {}
    void LogInterstitialAdImpressionEvent(S, S, const Ads::AdInfo&) override {}
    void LogRewardedAdLoadRequestedEvent(S, S) override {}
    void LogRewardedAdLoadedEvent(S, S) override {}
    void LogRewardedAdShownEvent(S, S, S) override {}
    void LogRewardedAdShowFailedEvent(S, S, S, Ads::AdFailReason) override {}
    void LogRewardedAdRewardEarnedEvent(S, S, S o) override { calls.push_back("reward:" + o); }
    void LogRewardedMissedOpportunityEvent(S, S, S) override {}
    void LogRewardedAdImpressionEvent(S, S, S, const Ads::AdInfo&) override {}
    void DrawImmediateGui() override { pw::engine::ui::ImmediateGui::Label("Recording analytics"); }
};

class FacadeTest : public pw::test::MarketingTest {
protected:
    void SetUp() override {
        MarketingTest::SetUp();
        // A static keeps its value from one test to the next, so it is reset before each.
        RecordingAnalytics::delay = 0;
        // Set after the base `SetUp` and before any `Start()`, since the facade asks the factory
        // while it creates its managers.
        MarketingSDK::Factories::analytics = [](pw::engine::core::Component& h, const Tandrel::MarketingSDK::Core::Settings& s) {
            return std::unique_ptr<ManagerBase>(std::make_unique<RecordingAnalytics>(h, s));
        };
    }
};

}  // namespace

TEST_F(FacadeTest, StartUpPhasesAndDelays) {
    Start();
    EXPECT_FALSE(MarketingSDK::Ads().IsInitialized());  // created, nothing initialised
    Step();  // start: network reachable; no consent controller, so the check ends at once, closed
    int64_t consentFrame = Time::frameCount();
    EXPECT_TRUE(MarketingSDK::Instance()->IsInitialConsentCheckDone());
    EXPECT_EQ(RecordingAnalytics::last->initializedFrame, consentFrame);  // delay 0: at once
    EXPECT_FALSE(MarketingSDK::Ads().IsInitialized());
    Step();
    EXPECT_TRUE(MarketingSDK::Ads().IsInitialized());  // delay -1: one frame later
    EXPECT_FALSE(MarketingSDK::RemoteConfig().IsRemoteFetched());
    // Two frames were too few for the remote values to arrive; within one more second they must be
    // there.
    StepSeconds(1);
    EXPECT_TRUE(MarketingSDK::RemoteConfig().IsRemoteFetched());
    EXPECT_TRUE(Logged("[Tandrel-INFO] [Fr:1] Started checking internet connection. | CheckInternetAndStartSDK"));
    EXPECT_TRUE(
        Logged("No consent controller is plugged in; consent counts as rejected and no data is shared."));
    EXPECT_TRUE(
        Logged("GDPR consent check procedure completed with result Rejected. | "
               "GDPRController_OnConsentCheckFinished"));
    EXPECT_EQ(RecordingAnalytics::last->calls.front(), "sharable:0") << "nobody was asked: nothing is shared";
}

TEST_F(FacadeTest, DelaysInFramesAndSeconds) {
    // The sign of a delay picks its unit: a positive one is in seconds, a negative one in frames.
    struct Case {
        float delay;
        int frames;  // after the consent frame
    };
    // -2.6 comes out as 3 frames, so the fraction is not simply cut off. 0.5 s at 60 steps a
    // second is 30 frames, and 0 initialises in the consent frame itself.
    for (Case c : {Case{-2.6f, 3}, Case{0.5f, 30}, Case{0.0f, 0}}) {
        scene.DestroyAll();
        RecordingAnalytics::delay = c.delay;
        Start();
        Step();
        int64_t consentFrame = Time::frameCount();
        // One second is 60 steps, enough to pass the longest wait in the table, which is 30
        // frames.
        StepSeconds(1);
        EXPECT_EQ(RecordingAnalytics::last->initializedFrame - consentFrame, c.frames) << c.delay;
    }
}

TEST_F(FacadeTest, OfflineKeepsCheckingAndAdsWait) {
    // Set before `Start()` so that the very first check already fails.
    pw::engine::net::Reachability::SetOverride(false);
    Start();
    StepSeconds(3.05);
    int rechecks = 0;
    for (auto& l : Logs())
        if (l.find("No internet connection found rechecking in 1 sec.") != std::string::npos) ++rechecks;
    // The first check runs at the start and the others follow at 1 s intervals, so 3.05 s holds
    // those at about 0, 1, 2 and 3 s.
    EXPECT_EQ(rechecks, 4);
    EXPECT_FALSE(MarketingSDK::Ads().IsInitialized());
    EXPECT_TRUE(MarketingSDK::RemoteConfig().IsRemoteFetched());  // remote config does not wait for the network
    pw::engine::net::Reachability::SetOverride(true);
    // The next check is due about 4 s after the start. Stepping 1.1 s on from 3.05 s passes it and
    // leaves some frames for the ads to initialise.
    StepSeconds(1.1);
    EXPECT_TRUE(MarketingSDK::Ads().IsInitialized());
}

TEST_F(FacadeTest, FirstSessionRecordsAndExperimentEvent) {
    Start();
    EXPECT_TRUE(MarketingSDK::Instance()->IsFirstSession());
    EXPECT_EQ(store.GetInt(MarketingSDK::FirstSessionFlagDataKey), 1);
    EXPECT_EQ(store.GetString(MarketingSDK::FirstSessionTimeDataKey), "2401010000");  // headless clock
    EXPECT_EQ(store.GetString(MarketingSDK::FirstSessionDateTimeDataKey), "638396640000000000");
    Step(2);
    MarketingSDK::RemoteConfig().SetLoadingCompleted();
    // This refers into the manager of the first launch and dies with it, which is why the list is
    // fetched anew as `again` after the restart.
    auto& calls = RecordingAnalytics::last->calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "event:Experiment_"), calls.end());  // first session: sent
    EXPECT_NE(std::find(calls.begin(), calls.end(), "prop:ExperimentID="), calls.end());

    // Only the scene is destroyed. The store keeps its first-session keys, and that is what makes
    // the next start a later session.
    scene.DestroyAll();  // second launch, same store
    Start();
    EXPECT_FALSE(MarketingSDK::Instance()->IsFirstSession());
    EXPECT_EQ(store.GetString(MarketingSDK::FirstSessionTimeDataKey), "2401010000");
    Step(2);
    MarketingSDK::RemoteConfig().SetLoadingCompleted();
    auto& again = RecordingAnalytics::last->calls;
    EXPECT_EQ(std::count(again.begin(), again.end(), "event:Experiment_"), 0);  // unchanged id: not sent
    // Outside the first session the event goes out only when the id differs from the one last
    // recorded, so changing it to "B" brings exactly one.
    MarketingSDKRemoteConfigs::ExperimentID = "B";
    MarketingSDK::RemoteConfig().SetLoadingCompleted();
    EXPECT_EQ(std::count(again.begin(), again.end(), "event:Experiment_B"), 1);
}

TEST_F(FacadeTest, SecondFacadeIsRefusedAndDummyAdsReachNoAnalytics) {
    // Recognisable values are placed in the settings before the start, so that any log line
    // printing them can be found at the end of the test.
    settings.SDKConfigs.GameAnalyticsAndroidSecretKey = "s3cr3t-key-value";
    settings.SDKConfigs.AdjustAppToken = "adjust-token-value";
    MarketingSDK* first = Start();
    MarketingSDK* second = scene.CreateGameObject("Another")->AddComponent<MarketingSDK>();
    EXPECT_TRUE(Logged("Can only have one Marketing SDK component at a time! Destroying second instance!"));
    Step(3);
    EXPECT_EQ(MarketingSDK::Instance(), first);
    (void)second;
    bool earned = false;
    MarketingSDK::Ads().ShowRewarded([&](bool e) { earned = e; }, "GameplayPanelRewardedBalloon");
    // No step follows `ShowRewarded`, so the dummy platform must report the reward within the
    // call.
    EXPECT_TRUE(earned);
    for (auto& c : RecordingAnalytics::last->calls) EXPECT_EQ(c.find("interstitial"), std::string::npos) << c;
    for (auto& c : RecordingAnalytics::last->calls) EXPECT_EQ(c.find("reward:"), std::string::npos) << c;
    for (auto& l : Logs()) {
        // Only the beginning of each value is searched for, so a shortened print of it would be
        // found as well.
        EXPECT_EQ(l.find("s3cr3t"), std::string::npos);
        EXPECT_EQ(l.find("adjust-token"), std::string::npos);
    }
}

TEST_F(FacadeTest, MissingSettingsAssetGivesAnErrorAndTheDummySet) {
    pw::engine::core::Assets::SetRoot(::testing::TempDir() + "pw-no-assets");
    // Passing no settings drops those the fixture supplied, so the facade has to turn to the asset
    // root set just before, where there is no asset.
    MarketingSDK::UseSettings(std::nullopt);
    const auto& s = MarketingSDK::Settings();
    EXPECT_EQ(s.AdPlatformTypeName, Ads::AdManager::DummyPlatformTypeName);
    EXPECT_EQ(s.RemoteConfigPlatformTypeName, RemoteConfig::RemoteConfigManager::DummyPlatformTypeName);
    EXPECT_TRUE(Logged("Could not load the Marketing Settings asset 'MarketingSettings'; using the dummy platform set"));
    auto* sdk = scene.CreateGameObject("MarketingSDK")->AddComponent<MarketingSDK>();
    Step(3);
    EXPECT_TRUE(MarketingSDK::Ads().IsInitialized());
    (void)sdk;
}

// One mistyped field (or one inside a nested record) keeps its default; every other field is used.
TEST_F(FacadeTest, MistypedSettingsFieldsKeepTheirDefaultsAndTheRestIsUsed) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path root = fs::path(::testing::TempDir()) / ("pw-settings-" + std::to_string(::getpid()));
    fs::create_directories(root);
    // Starting from the shipped asset gives every untouched field a real value, so the test can
    // tell a field that was read from one that fell back.
    std::ifstream in(std::string(PW_ASSETS_DIR) + "/MarketingSettings.json");
    nlohmann::json j = nlohmann::json::parse(in);
    // Three different mistakes follow: text for a number, a number for text inside a nested
    // record, and a list whose second element has the wrong type.
    j["InfoDialogVerticalPosition"] = "high";
    j["SDKConfigs"]["PublisherName"] = 5;
    j["AnalyticsPlatformTypeName"] = {"Tandrel.MarketingSDK.Production.Analytics.FacebookAnalyticsPlatform",
                                      7};
    // The unnamed stream is destroyed at the end of this statement, which writes and closes the
    // file before the settings are read.
    std::ofstream(root / "MarketingSettings.json") << j.dump();
    pw::engine::core::Assets::SetRoot(root.string());
    MarketingSDK::UseSettings(std::nullopt);
    const auto& s = MarketingSDK::Settings();
    const Tandrel::MarketingSDK::Core::Settings defaults;
    EXPECT_FLOAT_EQ(s.InfoDialogVerticalPosition, defaults.InfoDialogVerticalPosition);
    EXPECT_EQ(s.SDKConfigs.PublisherName, defaults.SDKConfigs.PublisherName);
    // The first element of the list was a valid name, so stopping at the bad one could leave a
    // list of one. The whole default list is expected instead.
    EXPECT_EQ(s.AnalyticsPlatformTypeName, defaults.AnalyticsPlatformTypeName)
        << "a half-read list is put back";
    EXPECT_EQ(s.SDKConfigs.AdjustAppToken, "standinadjusttoken") << "its neighbour in the record is kept";
    EXPECT_EQ(s.AppTrackingPlatformTypeName,
              "Tandrel.MarketingSDK.Production.AppTracking.AdjustAppTrackingPlatform");
    EXPECT_EQ(s.RemoteConfigPlatformTypeName,
              "Tandrel.MarketingSDK.Production.RemoteConfig.FileRemoteConfigPlatform");
    EXPECT_TRUE(Logged("InfoDialogVerticalPosition"));
    // A nested field is reported with the name of its record in front, so the log tells where in
    // the file to look.
    EXPECT_TRUE(Logged("SDKConfigs.PublisherName"));
    // One for each of the three fields spoiled above; the mistyped list counts once, not once per
    // element.
    EXPECT_TRUE(Logged("3 field(s) that do not read"));
    fs::remove_all(root);
}

TEST_F(FacadeTest, ShippedSettingsAssetReadsAndKeepsSecretsEmpty) {
    pw::engine::core::Assets::SetRoot(PW_ASSETS_DIR);
    MarketingSDK::UseSettings(std::nullopt);
    const auto& s = MarketingSDK::Settings();
    EXPECT_EQ(Logs("error").size(), 0u);
    EXPECT_TRUE(s.ShowDummyAds);
    EXPECT_EQ(s.RemoteConfigPlatformTypeName, "Tandrel.MarketingSDK.Production.RemoteConfig.FileRemoteConfigPlatform");
    // Keys that must stay private are left empty in the asset; the autoplay test hands one to the
    // game through an environment variable.
    EXPECT_TRUE(s.SDKConfigs.GameAnalyticsAndroidSecretKey.empty());
    EXPECT_TRUE(s.SDKConfigs.GameAnalyticsIOSSecretKey.empty());
    EXPECT_TRUE(s.SDKConfigs.ApplovinMaxSdkKey.empty());
    // The terms and privacy buttons open the project's own pages, which the web build serves.
    for (auto [url, page] : {std::pair{s.SDKConfigs.TermsOfUseURL, "terms.html"},
                             std::pair{s.SDKConfigs.PrivacyPolicyURL, "privacy.html"}}) {
        // The prefix "http" admits both http and https. The second check makes sure that the page
        // named at the end of the address exists in the source tree.
        EXPECT_TRUE(url.starts_with("http") && url.ends_with(std::string("/legal/") + page)) << url;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(PW_SOURCE_DIR) + "/web/legal/" + page))
            << page;
    }
}

TEST_F(FacadeTest, EveryManagerDrawsOnEachImmediateGuiPass) {
    using pw::engine::ui::ImmediateGui;
    // Kept so that this one object can be destroyed at the end of the test.
    MarketingSDK* sdk = Start();
    scene.CreateGameObject("Another")->AddComponent<MarketingSDK>();  // refused: draws nothing
    Step(3);
    using Lines = std::vector<std::string>;  // managers in list order: ads before analytics
    EXPECT_EQ(ImmediateGui::RunPass(), (Lines{"Dummy ads: banner hidden, interstitials 0, rewarded 0", "Recording analytics"}));
    MarketingSDK::Ads().ShowBanner();
    MarketingSDK::Ads().ShowRewarded([](bool) {}, "GameplayPanelRewardedBalloon");
    // The text is built anew on each pass: the same manager now reports the banner as shown and
    // one rewarded ad.
    EXPECT_EQ(ImmediateGui::RunPass(), (Lines{"Dummy ads: banner shown, interstitials 0, rewarded 1", "Recording analytics"}));
    ImmediateGui::Label("outside a pass");  // goes nowhere
    // `DestroyImmediate` takes effect within the call, so the pass right after it, with no step
    // between, must already be empty.
    scene.DestroyImmediate(&sdk->gameObject());
    EXPECT_EQ(ImmediateGui::RunPass(), Lines{});
}
