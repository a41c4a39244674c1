/*
 * Creates the configured analytics adapters and passes each call on to all of them. Every adapter
 * is paired with a cacher in a table keyed by the adapter's address. Most calls write a log line
 * and then go through FanOut, which picks the adapter if it is ready and its cacher if not.
 * Initialize subscribes to each adapter's finished event before starting it; that event replays
 * the cacher, releases it, and then sends the first-session data. Calls made before Initialize are
 * therefore not lost, as long as they go through FanOut and the cacher has room.
 */
#include "marketing/core/Analytics/AnalyticsManager.h"

#include <ctime>

#include "marketing/core/SDKLog.h"
#include "marketing/core/Utilities/UtcClock.h"

namespace Tandrel::MarketingSDK::Core::Analytics {

using Utilities::GenericUtilities;

// Adapters are created in the order of the settings, and that order fixes both their index and the
// order in which they receive calls.
AnalyticsManager::AnalyticsManager(pw::engine::core::Component& host, const Core::Settings& settings)
    : ManagerBase(host, settings, ManagerInitializeTime::ConsentResult, 0) {
    for (const std::string& name : settings.AnalyticsPlatformTypeName) {
        SDKLog::Info("Creating analytics platform with name " + name + ".", "AnalyticsManager");
        // A name that can't be created falls back to the dummy type, so a bad setting normally
        // still gives an adapter in that position.
        auto platform = GenericUtilities::CreateInstanceFromTypeName<AnalyticsPlatformBase>(
            name, DummyPlatformTypeName, host, settings);
        // Skipping closes the gap: if the second of three names yields nothing, the third adapter
        // gets index 1, so an index need not match the position in the settings.
        if (!platform) continue;  // not even the dummy resolves: no adapter in this place
        analyticsPlatforms.push_back(std::move(platform));
    }
    // The table key is the adapter's own address, which stays the same when the vector of
    // unique_ptr grows. No adapter is added after this, so each one has an entry.
    for (auto& p : analyticsPlatforms)
        _analyticsCacherTable[p.get()] = std::make_unique<AnalyticsCacher>(host, settings);
    SDKLog::Info("Analytics Manager created.", "AnalyticsManager");
}

// The returned pointer refers to a string held by the adapter, so it must not be kept longer than
// the manager.
const std::string* AnalyticsManager::GetPlatformID(int index) const {
    if (index < 0 || index >= PlatformCount()) return nullptr;
    return &analyticsPlatforms[static_cast<size_t>(index)]->PlatformID();
}

// False means either a bad index or an adapter that isn't ready; compare with PlatformCount to
// tell them apart.
bool AnalyticsManager::GetPlatformInitializeStatus(int index) const {
    if (index < 0 || index >= PlatformCount()) return false;
    return analyticsPlatforms[static_cast<size_t>(index)]->IsInitialized();
}

// The manager keeps ownership; callers must not delete the result.
AnalyticsPlatformBase* AnalyticsManager::Platform(int index) const {
    if (index < 0 || index >= PlatformCount()) return nullptr;
    return analyticsPlatforms[static_cast<size_t>(index)].get();
}

// A bad index makes Platform return null, and null is never a key because the constructor stores
// only adapters that exist. The result is also null once the cacher has been released, since the
// entry stays but its pointer is empty. Don't hold on to the result: the cacher is destroyed when
// its adapter becomes ready.
AnalyticsCacher* AnalyticsManager::CacherOf(int index) const {
    auto it = _analyticsCacherTable.find(Platform(index));
    return it == _analyticsCacherTable.end() ? nullptr : it->second.get();
}

std::string AnalyticsManager::FirstSessionStartTimeText(Utilities::UtcTime t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    // gmtime_r fills the local struct and gives UTC, so the text doesn't depend on the device's
    // time zone.
    gmtime_r(&secs, &tm);
    char text[48];
    // tm_year counts from 1900 and tm_mon from 0. For 5 March 2024, 07:45 UTC, they are 124 and 2,
    // giving 24, 03, 05, 07 and the text "24030507"; minutes are dropped. The zero padding keeps
    // every field two digits wide, so within one century the texts sort by time.
    std::snprintf(text, sizeof text, "%02d%02d%02d%02d", (tm.tm_year + 1900) % 100, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour);
    return text;
}

void AnalyticsManager::Initialize(bool dataSharable, bool isFirstSession, Utilities::UtcTime) {
    SDKLog::Info("Initializing Analytics Manager.", "Initialize");
    // Set before any adapter is started, because OnPlatformInitialized reads it and may run while
    // the loop below is still going.
    _isFirstSession = isFirstSession;
    for (auto& p : analyticsPlatforms) {
        AnalyticsPlatformBase* platform = p.get();
        // Subscribing has to come before Initialize: an adapter that finishes inside that call
        // would otherwise raise the event with nobody listening, and its cached calls would never
        // be replayed. The captured raw pointer stays valid because the vector owns the adapter
        // and is not changed after construction.
        platform->OnInitializeFinished.Subscribe([this, platform] { OnPlatformInitialized(platform); });
        platform->Initialize(dataSharable);
    }
}

// Runs once an adapter reports that it has finished. Earlier calls are replayed first, so the
// adapter sees them in their original order and ahead of the first-session event.
void AnalyticsManager::OnPlatformInitialized(AnalyticsPlatformBase* platform) {
    auto it = _analyticsCacherTable.find(platform);
    // The second test covers an entry whose cacher has already been moved out; there is then
    // nothing left to replay.
    if (it != _analyticsCacherTable.end() && it->second) {
        // Taking the cacher out of the table before the replay means a call arriving meanwhile
        // can't be added to a cacher about to be destroyed. From here on FanOut reaches this
        // adapter only directly, when IsInitialized is true. The local owner frees the cacher at
        // the end of the block.
        std::unique_ptr<AnalyticsCacher> cacher = std::move(it->second);
        cacher->ApplyCachedDataToPlatform(*platform);
    }
    // Sent straight to this adapter and not through FanOut, as the others get theirs when they
    // become ready themselves.
    if (_isFirstSession) {
        platform->LogGenericEvent(FirstSessionEventName);
        platform->SetUserProperty(FirstSessionStartTimeUserPropertyKey,
                                  FirstSessionStartTimeText(Utilities::UtcClock::Now()));
    }
}

// Goes to every adapter, ready or not. Nothing is cached here, since the cacher ignores this call.
void AnalyticsManager::OnDataSharableChanged(bool dataSharable) {
    for (auto& p : analyticsPlatforms) p->DataSharableChanged(dataSharable);
}

// Also bypasses the readiness check and the cachers, so an adapter may get it before it has
// finished initialising.
void AnalyticsManager::ApplicationPauseChanged(bool pause) {
    for (auto& p : analyticsPlatforms) p->ApplicationPauseChanged(pause);
}

// The cacher is itself an AnalyticsPlatformBase, so the same `op` either sends or records
// depending on the object it is given. With one adapter ready and one waiting, a single call sends
// to the first and stores a record for the second. `op` runs before this returns, which is why
// callers can capture their arguments by reference.
template <class Op>
void AnalyticsManager::FanOut(Op op) {
    for (auto& p : analyticsPlatforms) {
        // Checked on every call and for each adapter separately, so one slow adapter doesn't hold
        // back the others.
        if (p->IsInitialized()) {
            op(*p);
            continue;
        }
        auto it = _analyticsCacherTable.find(p.get());
        // If the adapter isn't ready and its cacher has been released, the call is dropped for
        // that adapter.
        if (it != _analyticsCacherTable.end() && it->second) op(*it->second);
    }
}

void AnalyticsManager::SetUserProperty(const std::string& name, const std::string& value) {
    SDKLog::Info("Setting user property with name-value '" + name + "' : '" + value + "' ",
                 "SetUserProperty");
    // Loops directly instead of using FanOut, which would record the property in the cachers of
    // waiting adapters.
    for (auto& p : analyticsPlatforms)
        if (p->IsInitialized()) p->SetUserProperty(name, value);
}

void AnalyticsManager::LogGenericEvent(const std::string& key) {
    SDKLog::Info("Sending generic log event with key '" + key + "'", "LogGenericEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogGenericEvent(key); });
}

void AnalyticsManager::LogGenericEventWithParams(const std::string& key,
                                                 const AnalyticsParameters& parameters) {
    SDKLog::Info("Sending generic parametered log event with key '" + key + "'", "LogGenericEventWithParams");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogGenericEventWithParams(key, parameters); });
}

// The overloads with name and value pairs only build the list and hand it to the list version, so
// each event is logged and fanned out once.
void AnalyticsManager::LogGenericEventWithParams(const std::string& key, const std::string& name1,
                                                 AnalyticsValue value1) {
    LogGenericEventWithParams(key, AnalyticsParameters{{name1, std::move(value1)}});
}

void AnalyticsManager::LogGenericEventWithParams(const std::string& key, const std::string& name1,
                                                 AnalyticsValue value1, const std::string& name2,
                                                 AnalyticsValue value2) {
    LogGenericEventWithParams(key,
                              AnalyticsParameters{{name1, std::move(value1)}, {name2, std::move(value2)}});
}

void AnalyticsManager::LogGenericEventWithParams(const std::string& key, const std::string& name1,
                                                 AnalyticsValue value1, const std::string& name2,
                                                 AnalyticsValue value2, const std::string& name3,
                                                 AnalyticsValue value3) {
    LogGenericEventWithParams(
        key, AnalyticsParameters{
                 {name1, std::move(value1)}, {name2, std::move(value2)}, {name3, std::move(value3)}});
}

// The values arrive by copy and are moved into the list, so the caller's own variables are left
// untouched.
void AnalyticsManager::LogGenericEventWithParams(const std::string& key, const std::string& name1,
                                                 AnalyticsValue value1, const std::string& name2,
                                                 AnalyticsValue value2, const std::string& name3,
                                                 AnalyticsValue value3, const std::string& name4,
                                                 AnalyticsValue value4) {
    LogGenericEventWithParams(key, AnalyticsParameters{{name1, std::move(value1)},
                                                       {name2, std::move(value2)},
                                                       {name3, std::move(value3)},
                                                       {name4, std::move(value4)}});
}

void AnalyticsManager::LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                                     std::optional<float> time, const AnalyticsParameters* parameters) {
    SDKLog::Info("Sending level event with", "LogLevelEvent");
    // A missing time becomes 0, so adapters and cachers always get a value: no time gives 0.0 and
    // 12.5 stays 12.5. An adapter can't tell "not measured" from a real zero.
    std::optional<float> present = time.value_or(0.0f);
    FanOut([&](AnalyticsPlatformBase& a) {
        // `parameters` may be null and is passed on as it is; the cacher checks for that before
        // copying the list.
        a.LogLevelEvent(levelProgressIndex, levelID, status, present, parameters);
    });
}

void AnalyticsManager::LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                                     std::optional<float> time, const std::string& name1,
                                     AnalyticsValue value1) {
    // A local list is enough even for waiting adapters, because their cacher copies the contents,
    // not the address, before this call returns.
    AnalyticsParameters list{{name1, std::move(value1)}};
    LogLevelEvent(levelProgressIndex, levelID, status, time, &list);
}

void AnalyticsManager::LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                                     std::optional<float> time, const std::string& name1,
                                     AnalyticsValue value1, const std::string& name2, AnalyticsValue value2) {
    AnalyticsParameters list{{name1, std::move(value1)}, {name2, std::move(value2)}};
    LogLevelEvent(levelProgressIndex, levelID, status, time, &list);
}

// Only writes the log line; the caller does the sending. `tag` carries the caller's name so that
// the line appears under the public method and not under this helper.
void AnalyticsManager::LogImpression(const char* kind, const std::string& unit, const Ads::AdInfo& info,
                                     const char* tag) {
    // The explicit std::string makes the first + a string concatenation; two plain char pointers
    // can't be added.
    SDKLog::Info(std::string("Sending ") + kind + " ad impression event with unitID: " + unit + " revenue: " +
                     AnalyticsPlatformBase::NumberText(info.Revenue) + " network: " + info.NetworkName,
                 tag);
}

// The ad events from here on follow one pattern: log, then FanOut with a lambda that names the
// matching method. Since ready adapters and cachers are both served by that lambda, a wrong method
// name in it would affect both paths.
void AnalyticsManager::LogBannerAdLoadRequestedEvent(P platform, P unit) {
    SDKLog::Info("Sending banner ad load requested event.", "LogBannerAdLoadRequestedEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogBannerAdLoadRequestedEvent(platform, unit); });
}

void AnalyticsManager::LogBannerAdLoadedEvent(P platform, P unit) {
    SDKLog::Info("Sending banner ad loaded event.", "LogBannerAdLoadedEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogBannerAdLoadedEvent(platform, unit); });
}

void AnalyticsManager::LogBannerAdShownEvent(P platform, P unit) {
    SDKLog::Info("Sending banner ad shown event.", "LogBannerAdShownEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogBannerAdShownEvent(platform, unit); });
}

void AnalyticsManager::LogBannerAdClickedEvent(P platform, P unit) {
    SDKLog::Info("Sending banner ad clicked event.", "LogBannerAdClickedEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogBannerAdClickedEvent(platform, unit); });
}

void AnalyticsManager::LogInterstitialAdLoadRequestedEvent(P platform, P unit) {
    SDKLog::Info("Sending interstitial ad load requested event.", "LogInterstitialAdLoadRequestedEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogInterstitialAdLoadRequestedEvent(platform, unit); });
}

void AnalyticsManager::LogInterstitialAdLoadedEvent(P platform, P unit) {
    SDKLog::Info("Sending interstitial ad loaded event.", "LogInterstitialAdLoadedEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogInterstitialAdLoadedEvent(platform, unit); });
}

void AnalyticsManager::LogInterstitialAdShownEvent(P platform, P unit) {
    SDKLog::Info("Sending interstitial ad shown event.", "LogInterstitialAdShownEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogInterstitialAdShownEvent(platform, unit); });
}

void AnalyticsManager::LogInterstitialAdClickedEvent(P platform, P unit) {
    SDKLog::Info("Sending interstitial ad clicked event.", "LogInterstitialAdClickedEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogInterstitialAdClickedEvent(platform, unit); });
}

// Passes through like any other event: no check is made here of whether an ad was in fact
// available.
void AnalyticsManager::LogInterstitialMissedOpportunityEvent(P platform, P unit) {
    SDKLog::Info("Sending interstitial ad missed opportunity event.",
                 "LogInterstitialMissedOpportunityEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogInterstitialMissedOpportunityEvent(platform, unit); });
}

void AnalyticsManager::LogRewardedAdLoadRequestedEvent(P platform, P unit) {
    SDKLog::Info("Sending rewarded ad load requested event.", "LogRewardedAdLoadRequestedEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogRewardedAdLoadRequestedEvent(platform, unit); });
}

void AnalyticsManager::LogRewardedAdLoadedEvent(P platform, P unit) {
    SDKLog::Info("Sending rewarded ad loaded event.", "LogRewardedAdLoadedEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogRewardedAdLoadedEvent(platform, unit); });
}

// Rewarded events also carry `origin`, which is handed on unchanged but isn't part of the log
// line.
void AnalyticsManager::LogRewardedAdShownEvent(P platform, P unit, P origin) {
    SDKLog::Info("Sending rewarded ad shown event.", "LogRewardedAdShownEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogRewardedAdShownEvent(platform, unit, origin); });
}

void AnalyticsManager::LogRewardedAdRewardEarnedEvent(P platform, P unit, P origin) {
    SDKLog::Info("Sending rewarded ad reward earned event.", "LogRewardedAdRewardEarnedEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogRewardedAdRewardEarnedEvent(platform, unit, origin); });
}

void AnalyticsManager::LogRewardedMissedOpportunityEvent(P platform, P unit, P origin) {
    SDKLog::Info("Sending rewarded ad missed opportunity event.", "LogRewardedMissedOpportunityEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogRewardedMissedOpportunityEvent(platform, unit, origin); });
}

// The log line leaves out the reason; it reaches only the adapters, as the enum value.
void AnalyticsManager::LogInterstitialAdShowFailedEvent(P platform, P unit, Ads::AdFailReason reason) {
    SDKLog::Info("Sending interstitial ad show failed event.", "LogInterstitialAdShowFailedEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogInterstitialAdShowFailedEvent(platform, unit, reason); });
}

void AnalyticsManager::LogRewardedAdShowFailedEvent(P platform, P unit, P origin, Ads::AdFailReason reason) {
    SDKLog::Info("Sending rewarded ad show failed event.", "LogRewardedAdShowFailedEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogRewardedAdShowFailedEvent(platform, unit, origin, reason); });
}

// `info` is passed by reference to ready adapters, while a cacher takes a full copy, so the caller
// needs to keep it alive only for this call.
void AnalyticsManager::LogBannerAdImpressionEvent(P platform, P unit, const Ads::AdInfo& info) {
    LogImpression("banner", unit, info, "LogBannerAdImpressionEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogBannerAdImpressionEvent(platform, unit, info); });
}

void AnalyticsManager::LogInterstitialAdImpressionEvent(P platform, P unit, const Ads::AdInfo& info) {
    LogImpression("interstitial", unit, info, "LogInterstitialAdImpressionEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogInterstitialAdImpressionEvent(platform, unit, info); });
}

// Logging comes first, so the revenue and network show up in the log even when every adapter is
// still waiting.
void AnalyticsManager::LogRewardedAdImpressionEvent(P platform, P unit, P origin, const Ads::AdInfo& info) {
    LogImpression("rewarded", unit, info, "LogRewardedAdImpressionEvent");
    FanOut([&](AnalyticsPlatformBase& a) { a.LogRewardedAdImpressionEvent(platform, unit, origin, info); });
}

}  // namespace Tandrel::MarketingSDK::Core::Analytics
