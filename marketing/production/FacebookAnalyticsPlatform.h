// The Facebook adapter: app events for generic, level and ad events, parameters passed with their
// kinds; ad platform and unit ids are not sent. Initialised when the SDK's initialisation completes;
// with no app id it warns and never initialises (its calls then stay cached).
#pragma once
#include "marketing/core/Analytics/AnalyticsPlatformBase.h"

namespace Tandrel::MarketingSDK::Production::Analytics {

// Ad events that carry no details are defined inline and go straight to LogGenericEvent. Those
// with impression data, an origin or a fail reason are built in the source file and go through
// LogGenericEventWithParams. Both routes end in these two senders, so a change to either one
// reaches the ad events as well.
class FacebookAnalyticsPlatform : public Core::Analytics::AnalyticsPlatformBase {
public:
    // Spells the namespace path with dots instead of double colons; renaming the class or
    // namespace does not update this string.
    static constexpr const char* TypeName =
        "Tandrel.MarketingSDK.Production.Analytics.FacebookAnalyticsPlatform";
    using AnalyticsParameters = Core::Analytics::AnalyticsParameters;
    using LevelStatus = Core::Analytics::LevelStatus;
    using AdInfo = Core::Ads::AdInfo;
    using AdFailReason = Core::Ads::AdFailReason;

    FacebookAnalyticsPlatform(pw::engine::core::Component& host, const Core::Settings& settings);

    // Returns a reference to the member, so it is valid only while the adapter lives and shows a
    // later SetPlatformID.
    const std::string& PlatformID() const override { return platformId_; }
    // Returning from here does not mean the SDK is ready; that is known only once InitCallback has
    // run.
    void Initialize(bool dataSharable) override;
    void DataSharableChanged(bool dataSharable) override;
    void ApplicationPauseChanged(bool pause) override;
    // User properties are accepted and dropped; nothing reaches Facebook.
    void SetUserProperty(const std::string&, const std::string&) override {}
    void LogGenericEvent(const std::string& key) override;
    void LogGenericEventWithParams(const std::string& key, const AnalyticsParameters& parameters) override;
    void LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                       std::optional<float> time, const AnalyticsParameters* parameters) override;
    // Both arguments are left unnamed because only the event key is sent.
    void LogBannerAdLoadRequestedEvent(P, P) override { LogGenericEvent(BannerAdLoadRequestedKey); }
    void LogBannerAdLoadedEvent(P, P) override { LogGenericEvent(BannerAdLoadedKey); }
    void LogBannerAdShownEvent(P, P) override { LogGenericEvent(BannerAdShownKey); }
    void LogBannerAdClickedEvent(P, P) override { LogGenericEvent(BannerAdClickedKey); }
    void LogBannerAdImpressionEvent(P platform, P unit, const AdInfo& info) override;
    void LogInterstitialAdLoadRequestedEvent(P, P) override {
        LogGenericEvent(InterstitialAdLoadRequestedKey);
    }
    void LogInterstitialAdLoadedEvent(P, P) override { LogGenericEvent(InterstitialAdLoadedKey); }
    void LogInterstitialAdShownEvent(P, P) override { LogGenericEvent(InterstitialAdShownKey); }
    void LogInterstitialAdShowFailedEvent(P platform, P unit, AdFailReason reason) override;
    void LogInterstitialAdClickedEvent(P, P) override { LogGenericEvent(InterstitialAdClickedKey); }
    // Unlike the rewarded counterpart, this event has no origin to report, so the bare key is
    // enough.
    void LogInterstitialMissedOpportunityEvent(P, P) override {
        LogGenericEvent(InterstitialMissedOpportunity);
    }
    void LogInterstitialAdImpressionEvent(P platform, P unit, const AdInfo& info) override;
    void LogRewardedAdLoadRequestedEvent(P, P) override { LogGenericEvent(RewardedAdLoadRequestedKey); }
    void LogRewardedAdLoadedEvent(P, P) override { LogGenericEvent(RewardedAdLoadedKey); }
    void LogRewardedAdShownEvent(P platform, P unit, P origin) override;
    void LogRewardedAdShowFailedEvent(P platform, P unit, P origin, AdFailReason reason) override;
    void LogRewardedAdRewardEarnedEvent(P platform, P unit, P origin) override;
    void LogRewardedMissedOpportunityEvent(P platform, P unit, P origin) override;
    void LogRewardedAdImpressionEvent(P platform, P unit, P origin, const AdInfo& info) override;

protected:
    // Replaces the default id below; it changes only what PlatformID returns, not the events.
    void SetPlatformID(const std::string& id) override { platformId_ = id; }

private:
    // Runs from the FB::Init callback, and only while the host component still exists.
    void InitCallback();
    AnalyticsParameters ImpressionParameters(const AdInfo& info) const;
    std::string platformId_ = "Facebook";
    // The last sharing choice received. It starts as false, so nothing is shared until Initialize
    // or DataSharableChanged says otherwise.
    bool _dataSharable = false;
};

}  // namespace Tandrel::MarketingSDK::Production::Analytics
