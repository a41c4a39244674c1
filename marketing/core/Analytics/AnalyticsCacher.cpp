/*
 * Turns analytics calls into stored closures that can be run later against a real adapter. Nearly
 * every method passes its name, a member pointer and its arguments to Record, which copies the
 * arguments and hands a closure to AddMethodToCache; the level event builds its own closure
 * because it takes a pointer. The one list of records is filled in call order and emptied by the
 * replay, so a second replay sends only what was recorded in between.
 */
#include "marketing/core/Analytics/AnalyticsCacher.h"

#include <tuple>

#include "marketing/core/SDKLog.h"

namespace Tandrel::MarketingSDK::Core::Analytics {

// Single entry point to the list, and so the one place where the limit is enforced. When full it
// keeps the oldest records and refuses the new one: with 8192 stored, call number 8193 is logged
// and dropped.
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

// Params comes from the method's signature and Args from the values passed, as two separate packs,
// because a parameter may be a const reference while the matching Args type is the plain value
// type.
template <class... Params, class... Args>
void AnalyticsCacher::Record(const char* methodName, void (IAnalyticsManager::*method)(Params...),
                             const Args&... args) {
    // Args is deduced without const or reference, so the tuple owns copies and the closure stays
    // valid after the caller's strings are gone. Storing references here would leave them dangling
    // by the time of the replay.
    AddMethodToCache(methodName, [method, kept = std::tuple<Args...>(args...)](AnalyticsPlatformBase& a) {
        // Unpacks the tuple into the call. The member pointer names the interface method, but the
        // call is still virtual, so the override of the adapter given at replay runs.
        std::apply([&](const Args&... values) { (a.*method)(values...); }, kept);
    });
}

void AnalyticsCacher::ApplyCachedDataToPlatform(AnalyticsPlatformBase& platform) {
    // Logged before the swap below, since afterwards the count would read 0.
    SDKLog::Info("Applying cached data to analytics platform : " + platform.PlatformID() + " with " +
                     std::to_string(_cacheDataList.size()) + " records.",
                 "ApplyCachedDataToPlatform");
    std::vector<CacheData> records;
    // Empties the member list before any call runs. If a replayed call leads to a new record here,
    // it lands in the fresh list and can't invalidate the vector being looped over.
    records.swap(_cacheDataList);
    for (CacheData& r : records) r.call(platform);
}

void AnalyticsCacher::SetUserProperty(const std::string& name, const std::string& value) {
    Record("SetUserProperty", &IAnalyticsManager::SetUserProperty, name, value);
}

void AnalyticsCacher::LogGenericEvent(const std::string& key) {
    Record("LogGenericEvent", &IAnalyticsManager::LogGenericEvent, key);
}

void AnalyticsCacher::LogGenericEventWithParams(const std::string& key,
                                                const AnalyticsParameters& parameters) {
    Record("LogGenericEventWithParams", &IAnalyticsManager::LogGenericEventWithParams, key, parameters);
}

// Doesn't use Record, because copying the `parameters` pointer would keep only an address that may
// be dead at replay. The pointed-to list is copied instead.
void AnalyticsCacher::LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                                    std::optional<float> time, const AnalyticsParameters* parameters) {
    std::optional<AnalyticsParameters> kept;
    // A null pointer leaves `kept` empty, which keeps "no parameters" distinct from an empty list.
    if (parameters) kept = *parameters;
    AddMethodToCache("LogLevelEvent", [=](AnalyticsPlatformBase& a) {
        // Rebuilds the pointer from the closure's own copy, or passes null if none was given. The
        // address belongs to this record, which is destroyed when the replay ends.
        a.LogLevelEvent(levelProgressIndex, levelID, status, time, kept ? &*kept : nullptr);
    });
}

// In this and the following ad methods the name string and the member pointer are written
// separately and must be kept in step. The string only labels the record and the discard message;
// the pointer decides what is replayed.
void AnalyticsCacher::LogBannerAdLoadRequestedEvent(P platform, P unit) {
    Record("LogBannerAdLoadRequestedEvent", &IAnalyticsManager::LogBannerAdLoadRequestedEvent, platform,
           unit);
}

void AnalyticsCacher::LogBannerAdLoadedEvent(P platform, P unit) {
    Record("LogBannerAdLoadedEvent", &IAnalyticsManager::LogBannerAdLoadedEvent, platform, unit);
}

void AnalyticsCacher::LogBannerAdShownEvent(P platform, P unit) {
    Record("LogBannerAdShownEvent", &IAnalyticsManager::LogBannerAdShownEvent, platform, unit);
}

void AnalyticsCacher::LogBannerAdClickedEvent(P platform, P unit) {
    Record("LogBannerAdClickedEvent", &IAnalyticsManager::LogBannerAdClickedEvent, platform, unit);
}

// The whole AdInfo is copied into the record, so the caller's object may go away at once.
void AnalyticsCacher::LogBannerAdImpressionEvent(P platform, P unit, const Ads::AdInfo& info) {
    Record("LogBannerAdImpressionEvent", &IAnalyticsManager::LogBannerAdImpressionEvent, platform, unit,
           info);
}

void AnalyticsCacher::LogInterstitialAdLoadRequestedEvent(P platform, P unit) {
    Record("LogInterstitialAdLoadRequestedEvent", &IAnalyticsManager::LogInterstitialAdLoadRequestedEvent,
           platform, unit);
}

void AnalyticsCacher::LogInterstitialAdLoadedEvent(P platform, P unit) {
    Record("LogInterstitialAdLoadedEvent", &IAnalyticsManager::LogInterstitialAdLoadedEvent, platform, unit);
}

void AnalyticsCacher::LogInterstitialAdShownEvent(P platform, P unit) {
    Record("LogInterstitialAdShownEvent", &IAnalyticsManager::LogInterstitialAdShownEvent, platform, unit);
}

// The reason is stored as the enum value, leaving any conversion to the adapter.
void AnalyticsCacher::LogInterstitialAdShowFailedEvent(P platform, P unit, Ads::AdFailReason reason) {
    Record("LogInterstitialAdShowFailedEvent", &IAnalyticsManager::LogInterstitialAdShowFailedEvent, platform,
           unit, reason);
}

void AnalyticsCacher::LogInterstitialAdClickedEvent(P platform, P unit) {
    Record("LogInterstitialAdClickedEvent", &IAnalyticsManager::LogInterstitialAdClickedEvent, platform,
           unit);
}

void AnalyticsCacher::LogInterstitialMissedOpportunityEvent(P platform, P unit) {
    Record("LogInterstitialMissedOpportunityEvent", &IAnalyticsManager::LogInterstitialMissedOpportunityEvent,
           platform, unit);
}

void AnalyticsCacher::LogInterstitialAdImpressionEvent(P platform, P unit, const Ads::AdInfo& info) {
    Record("LogInterstitialAdImpressionEvent", &IAnalyticsManager::LogInterstitialAdImpressionEvent, platform,
           unit, info);
}

void AnalyticsCacher::LogRewardedAdLoadRequestedEvent(P platform, P unit) {
    Record("LogRewardedAdLoadRequestedEvent", &IAnalyticsManager::LogRewardedAdLoadRequestedEvent, platform,
           unit);
}

void AnalyticsCacher::LogRewardedAdLoadedEvent(P platform, P unit) {
    Record("LogRewardedAdLoadedEvent", &IAnalyticsManager::LogRewardedAdLoadedEvent, platform, unit);
}

// All three arguments have the same type, so a swapped unit and origin would compile and be
// replayed wrongly.
void AnalyticsCacher::LogRewardedAdShownEvent(P platform, P unit, P origin) {
    Record("LogRewardedAdShownEvent", &IAnalyticsManager::LogRewardedAdShownEvent, platform, unit, origin);
}

void AnalyticsCacher::LogRewardedAdShowFailedEvent(P platform, P unit, P origin, Ads::AdFailReason reason) {
    Record("LogRewardedAdShowFailedEvent", &IAnalyticsManager::LogRewardedAdShowFailedEvent, platform, unit,
           origin, reason);
}

void AnalyticsCacher::LogRewardedAdRewardEarnedEvent(P platform, P unit, P origin) {
    Record("LogRewardedAdRewardEarnedEvent", &IAnalyticsManager::LogRewardedAdRewardEarnedEvent, platform,
           unit, origin);
}

void AnalyticsCacher::LogRewardedMissedOpportunityEvent(P platform, P unit, P origin) {
    Record("LogRewardedMissedOpportunityEvent", &IAnalyticsManager::LogRewardedMissedOpportunityEvent,
           platform, unit, origin);
}

// Argument order has to follow the interface method: origin comes before the impression data.
void AnalyticsCacher::LogRewardedAdImpressionEvent(P platform, P unit, P origin, const Ads::AdInfo& info) {
    Record("LogRewardedAdImpressionEvent", &IAnalyticsManager::LogRewardedAdImpressionEvent, platform, unit,
           origin, info);
}

}  // namespace Tandrel::MarketingSDK::Core::Analytics
