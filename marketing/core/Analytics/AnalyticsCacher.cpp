#include "marketing/core/Analytics/AnalyticsCacher.h"

#include "marketing/core/SDKLog.h"

namespace Tandrel::MarketingSDK::Core::Analytics {

void AnalyticsCacher::AddMethodToCache(const std::string& methodName,
                                       std::function<void(AnalyticsPlatformBase&)> call) {
    if (_cacheDataList.size() >= static_cast<size_t>(MaxRecordCount)) {
        SDKLog::Info("Max record count reached at " + std::to_string(_cacheDataList.size()) +
                         ", discarding analytic event for method : " + methodName,
                     "AddMethodToCache");
        return;
    }
    _cacheDataList.push_back(CacheData{methodName, std::move(call)});
}

void AnalyticsCacher::ApplyCachedDataToPlatform(AnalyticsPlatformBase& platform) {
    SDKLog::Info("Applying cached data to analytics platform : " + platform.PlatformID() + " with " +
                     std::to_string(_cacheDataList.size()) + " records.",
                 "ApplyCachedDataToPlatform");
    std::vector<CacheData> records;
    records.swap(_cacheDataList);
    for (CacheData& r : records) r.call(platform);
}

void AnalyticsCacher::SetUserProperty(const std::string& name, const std::string& value) {
    AddMethodToCache("SetUserProperty",
                     [name, value](AnalyticsPlatformBase& a) { a.SetUserProperty(name, value); });
}

void AnalyticsCacher::LogGenericEvent(const std::string& key) {
    AddMethodToCache("LogGenericEvent", [key](AnalyticsPlatformBase& a) { a.LogGenericEvent(key); });
}

void AnalyticsCacher::LogGenericEventWithParams(const std::string& key,
                                                const AnalyticsParameters& parameters) {
    AddMethodToCache("LogGenericEventWithParams", [key, parameters](AnalyticsPlatformBase& a) {
        a.LogGenericEventWithParams(key, parameters);
    });
}

void AnalyticsCacher::LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                                    std::optional<float> time, const AnalyticsParameters* parameters) {
    std::optional<AnalyticsParameters> kept;
    if (parameters) kept = *parameters;
    AddMethodToCache("LogLevelEvent", [=](AnalyticsPlatformBase& a) {
        a.LogLevelEvent(levelProgressIndex, levelID, status, time, kept ? &*kept : nullptr);
    });
}

void AnalyticsCacher::LogBannerAdLoadRequestedEvent(P platform, P unit) {
    AddMethodToCache("LogBannerAdLoadRequestedEvent",
                     [p = std::string(platform), u = std::string(unit)](AnalyticsPlatformBase& a) {
                         a.LogBannerAdLoadRequestedEvent(p, u);
                     });
}

void AnalyticsCacher::LogBannerAdLoadedEvent(P platform, P unit) {
    AddMethodToCache("LogBannerAdLoadedEvent",
                     [p = std::string(platform), u = std::string(unit)](AnalyticsPlatformBase& a) {
                         a.LogBannerAdLoadedEvent(p, u);
                     });
}

void AnalyticsCacher::LogBannerAdShownEvent(P platform, P unit) {
    AddMethodToCache("LogBannerAdShownEvent",
                     [p = std::string(platform), u = std::string(unit)](AnalyticsPlatformBase& a) {
                         a.LogBannerAdShownEvent(p, u);
                     });
}

void AnalyticsCacher::LogBannerAdClickedEvent(P platform, P unit) {
    AddMethodToCache("LogBannerAdClickedEvent",
                     [p = std::string(platform), u = std::string(unit)](AnalyticsPlatformBase& a) {
                         a.LogBannerAdClickedEvent(p, u);
                     });
}

void AnalyticsCacher::LogBannerAdImpressionEvent(P platform, P unit, const Ads::AdInfo& info) {
    AddMethodToCache("LogBannerAdImpressionEvent",
                     [p = std::string(platform), u = std::string(unit), info](AnalyticsPlatformBase& a) {
                         a.LogBannerAdImpressionEvent(p, u, info);
                     });
}

void AnalyticsCacher::LogInterstitialAdLoadRequestedEvent(P platform, P unit) {
    AddMethodToCache("LogInterstitialAdLoadRequestedEvent",
                     [p = std::string(platform), u = std::string(unit)](AnalyticsPlatformBase& a) {
                         a.LogInterstitialAdLoadRequestedEvent(p, u);
                     });
}

void AnalyticsCacher::LogInterstitialAdLoadedEvent(P platform, P unit) {
    AddMethodToCache("LogInterstitialAdLoadedEvent",
                     [p = std::string(platform), u = std::string(unit)](AnalyticsPlatformBase& a) {
                         a.LogInterstitialAdLoadedEvent(p, u);
                     });
}

void AnalyticsCacher::LogInterstitialAdShownEvent(P platform, P unit) {
    AddMethodToCache("LogInterstitialAdShownEvent",
                     [p = std::string(platform), u = std::string(unit)](AnalyticsPlatformBase& a) {
                         a.LogInterstitialAdShownEvent(p, u);
                     });
}

void AnalyticsCacher::LogInterstitialAdShowFailedEvent(P platform, P unit, Ads::AdFailReason reason) {
    AddMethodToCache("LogInterstitialAdShowFailedEvent",
                     [p = std::string(platform), u = std::string(unit), reason](AnalyticsPlatformBase& a) {
                         a.LogInterstitialAdShowFailedEvent(p, u, reason);
                     });
}

void AnalyticsCacher::LogInterstitialAdClickedEvent(P platform, P unit) {
    AddMethodToCache("LogInterstitialAdClickedEvent",
                     [p = std::string(platform), u = std::string(unit)](AnalyticsPlatformBase& a) {
                         a.LogInterstitialAdClickedEvent(p, u);
                     });
}

void AnalyticsCacher::LogInterstitialMissedOpportunityEvent(P platform, P unit) {
    AddMethodToCache("LogInterstitialMissedOpportunityEvent",
                     [p = std::string(platform), u = std::string(unit)](AnalyticsPlatformBase& a) {
                         a.LogInterstitialMissedOpportunityEvent(p, u);
                     });
}

void AnalyticsCacher::LogInterstitialAdImpressionEvent(P platform, P unit, const Ads::AdInfo& info) {
    AddMethodToCache("LogInterstitialAdImpressionEvent",
                     [p = std::string(platform), u = std::string(unit), info](AnalyticsPlatformBase& a) {
                         a.LogInterstitialAdImpressionEvent(p, u, info);
                     });
}

void AnalyticsCacher::LogRewardedAdLoadRequestedEvent(P platform, P unit) {
    AddMethodToCache("LogRewardedAdLoadRequestedEvent",
                     [p = std::string(platform), u = std::string(unit)](AnalyticsPlatformBase& a) {
                         a.LogRewardedAdLoadRequestedEvent(p, u);
                     });
}

void AnalyticsCacher::LogRewardedAdLoadedEvent(P platform, P unit) {
    AddMethodToCache("LogRewardedAdLoadedEvent",
                     [p = std::string(platform), u = std::string(unit)](AnalyticsPlatformBase& a) {
                         a.LogRewardedAdLoadedEvent(p, u);
                     });
}

void AnalyticsCacher::LogRewardedAdShownEvent(P platform, P unit, P origin) {
    AddMethodToCache("LogRewardedAdShownEvent",
                     [p = std::string(platform), u = std::string(unit), o = std::string(origin)](
                         AnalyticsPlatformBase& a) { a.LogRewardedAdShownEvent(p, u, o); });
}

void AnalyticsCacher::LogRewardedAdShowFailedEvent(P platform, P unit, P origin, Ads::AdFailReason reason) {
    AddMethodToCache("LogRewardedAdShowFailedEvent",
                     [p = std::string(platform), u = std::string(unit), o = std::string(origin),
                      reason](AnalyticsPlatformBase& a) { a.LogRewardedAdShowFailedEvent(p, u, o, reason); });
}

void AnalyticsCacher::LogRewardedAdRewardEarnedEvent(P platform, P unit, P origin) {
    AddMethodToCache("LogRewardedAdRewardEarnedEvent",
                     [p = std::string(platform), u = std::string(unit), o = std::string(origin)](
                         AnalyticsPlatformBase& a) { a.LogRewardedAdRewardEarnedEvent(p, u, o); });
}

void AnalyticsCacher::LogRewardedMissedOpportunityEvent(P platform, P unit, P origin) {
    AddMethodToCache("LogRewardedMissedOpportunityEvent",
                     [p = std::string(platform), u = std::string(unit), o = std::string(origin)](
                         AnalyticsPlatformBase& a) { a.LogRewardedMissedOpportunityEvent(p, u, o); });
}

void AnalyticsCacher::LogRewardedAdImpressionEvent(P platform, P unit, P origin, const Ads::AdInfo& info) {
    AddMethodToCache("LogRewardedAdImpressionEvent",
                     [p = std::string(platform), u = std::string(unit), o = std::string(origin),
                      info](AnalyticsPlatformBase& a) { a.LogRewardedAdImpressionEvent(p, u, o, info); });
}

}  // namespace Tandrel::MarketingSDK::Core::Analytics
