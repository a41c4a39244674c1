// Stands in for one analytics adapter until it is initialised: every call except Initialize and
// DataSharableChanged is recorded (the operation's name and its arguments) up to MaxRecordCount;
// the excess is dropped with an Info line. ApplyCachedDataToPlatform replays the records in order.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "marketing/core/Analytics/AnalyticsPlatformBase.h"

namespace Tandrel::MarketingSDK::Core::Analytics {

class AnalyticsCacher : public AnalyticsPlatformBase {
public:
    static constexpr int MaxRecordCount = 8192;

    struct CacheData {
        std::string methodName;
        std::function<void(AnalyticsPlatformBase&)> call;  // the operation with the recorded arguments
    };

    AnalyticsCacher(pw::engine::core::Component& host, const Core::Settings& settings)
        : AnalyticsPlatformBase(host, settings) {}

    const std::string& PlatformID() const override { return platformId_; }
    void Initialize(bool) override {}
    void DataSharableChanged(bool) override {}

    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogGenericEvent(const std::string& key) override;
    void LogGenericEventWithParams(const std::string& key, const AnalyticsParameters& parameters) override;
    void LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                       std::optional<float> time, const AnalyticsParameters* parameters) override;
    void LogBannerAdLoadRequestedEvent(P platform, P unit) override;
    void LogBannerAdLoadedEvent(P platform, P unit) override;
    void LogBannerAdShownEvent(P platform, P unit) override;
    void LogBannerAdClickedEvent(P platform, P unit) override;
    void LogBannerAdImpressionEvent(P platform, P unit, const Ads::AdInfo& info) override;
    void LogInterstitialAdLoadRequestedEvent(P platform, P unit) override;
    void LogInterstitialAdLoadedEvent(P platform, P unit) override;
    void LogInterstitialAdShownEvent(P platform, P unit) override;
    void LogInterstitialAdShowFailedEvent(P platform, P unit, Ads::AdFailReason reason) override;
    void LogInterstitialAdClickedEvent(P platform, P unit) override;
    void LogInterstitialMissedOpportunityEvent(P platform, P unit) override;
    void LogInterstitialAdImpressionEvent(P platform, P unit, const Ads::AdInfo& info) override;
    void LogRewardedAdLoadRequestedEvent(P platform, P unit) override;
    void LogRewardedAdLoadedEvent(P platform, P unit) override;
    void LogRewardedAdShownEvent(P platform, P unit, P origin) override;
    void LogRewardedAdShowFailedEvent(P platform, P unit, P origin, Ads::AdFailReason reason) override;
    void LogRewardedAdRewardEarnedEvent(P platform, P unit, P origin) override;
    void LogRewardedMissedOpportunityEvent(P platform, P unit, P origin) override;
    void LogRewardedAdImpressionEvent(P platform, P unit, P origin, const Ads::AdInfo& info) override;

    // Calls each recorded operation on `platform`, in order.
    void ApplyCachedDataToPlatform(AnalyticsPlatformBase& platform);
    const std::vector<CacheData>& Records() const { return _cacheDataList; }

protected:
    void SetPlatformID(const std::string& id) override { platformId_ = id; }

private:
    void AddMethodToCache(const std::string& methodName, std::function<void(AnalyticsPlatformBase&)> call);
    // Records `method` with copies of `args`, to be called on the adapter with them later.
    template <class... Params, class... Args>
    void Record(const char* methodName, void (IAnalyticsManager::*method)(Params...), const Args&... args);
    std::string platformId_ = "AnalyticsCacher";
    std::vector<CacheData> _cacheDataList;
};

}  // namespace Tandrel::MarketingSDK::Core::Analytics
