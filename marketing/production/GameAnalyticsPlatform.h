// The GameAnalytics adapter: design events for generic events (parameter values joined to the key
// with ":"), progression events for level events, ad events for the ad calls; impressions and user
// properties send nothing. Initialised one frame after the SDK was started; with the game key or
// secret key missing it warns and never initialises (its calls then stay cached).
#pragma once
#include "marketing/core/Analytics/AnalyticsPlatformBase.h"

namespace Tandrel::MarketingSDK::Production::Analytics {

class GameAnalyticsPlatform : public Core::Analytics::AnalyticsPlatformBase {
public:
    static constexpr const char* TypeName = "Tandrel.MarketingSDK.Production.Analytics.GameAnalyticsPlatform";
    using AnalyticsParameters = Core::Analytics::AnalyticsParameters;
    using LevelStatus = Core::Analytics::LevelStatus;
    using AdInfo = Core::Ads::AdInfo;
    using AdFailReason = Core::Ads::AdFailReason;

    GameAnalyticsPlatform(pw::engine::core::Component& host, const Core::Settings& settings);

    const std::string& PlatformID() const override { return platformId_; }
    void Initialize(bool dataSharable) override;
    void DataSharableChanged(bool dataSharable) override;
    void SetUserProperty(const std::string&, const std::string&) override {}
    void LogGenericEvent(const std::string& key) override;
    void LogGenericEventWithParams(const std::string& key, const AnalyticsParameters& parameters) override;
    void LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                       std::optional<float> time, const AnalyticsParameters* parameters) override;
    void LogBannerAdLoadRequestedEvent(P platform, P unit) override;
    void LogBannerAdLoadedEvent(P platform, P unit) override;
    void LogBannerAdShownEvent(P platform, P unit) override;
    void LogBannerAdClickedEvent(P platform, P unit) override;
    void LogBannerAdImpressionEvent(P, P, const AdInfo&) override {}
    void LogInterstitialAdLoadRequestedEvent(P platform, P unit) override;
    void LogInterstitialAdLoadedEvent(P platform, P unit) override;
    void LogInterstitialAdShownEvent(P platform, P unit) override;
    void LogInterstitialAdShowFailedEvent(P platform, P unit, AdFailReason reason) override;
    void LogInterstitialAdClickedEvent(P platform, P unit) override;
    void LogInterstitialMissedOpportunityEvent(P platform, P unit) override;
    void LogInterstitialAdImpressionEvent(P, P, const AdInfo&) override {}
    void LogRewardedAdLoadRequestedEvent(P platform, P unit) override;
    void LogRewardedAdLoadedEvent(P platform, P unit) override;
    void LogRewardedAdShownEvent(P platform, P unit, P origin) override;
    void LogRewardedAdShowFailedEvent(P platform, P unit, P origin, AdFailReason reason) override;
    void LogRewardedAdRewardEarnedEvent(P platform, P unit, P origin) override;
    void LogRewardedMissedOpportunityEvent(P platform, P unit, P origin) override;
    void LogRewardedAdImpressionEvent(P, P, P, const AdInfo&) override {}

protected:
    void SetPlatformID(const std::string& id) override { platformId_ = id; }

private:
    pw::engine::core::Routine InitializeWaitDelay();
    std::string platformId_ = "GameAnalytics";
};

}  // namespace Tandrel::MarketingSDK::Production::Analytics
