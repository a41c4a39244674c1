/*
 * Sends analytics to the Facebook SDK as app events. Initialize starts the SDK, whose completion
 * callback leads to InitCallback; that applies the sharing flag, activates the app and reports the
 * adapter as initialised. Level events and ad events with details are turned into parameter lists
 * and go through LogGenericEventWithParams, which converts the values and sends them. The sharing
 * flag is kept in a member because it can change while the SDK is still starting.
 */
#include "marketing/production/FacebookAnalyticsPlatform.h"

#include "marketing/core/SDKLog.h"
#include "sdk/FacebookSdk.h"
#include "sdk/ServiceOutbox.h"

namespace Tandrel::MarketingSDK::Production::Analytics {

namespace core = pw::engine::core;
using Core::SDKLog;
using Core::Analytics::AnalyticsEnum;
using Core::Analytics::AnalyticsValue;
using Core::Analytics::EnumValue;
using pw::sdk::Facebook::FB;
using pw::sdk::Facebook::FBParameters;

namespace {

// Visits the variant so that a number stays a number and a string stays a string in the event; an
// enum value is reduced to its name.
FBParameters ValueOf(const AnalyticsValue& v) {
    return std::visit(
        [](const auto& x) -> FBParameters {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, AnalyticsEnum>)
                return x.name;
            else
                return x;
        },
        v);
}

}  // namespace

FacebookAnalyticsPlatform::FacebookAnalyticsPlatform(core::Component& host, const Core::Settings& settings)
    : AnalyticsPlatformBase(host, settings) {
    pw::sdk::ServiceOutbox::SetCollector(settings.CollectorUrl);
}

void FacebookAnalyticsPlatform::Initialize(bool dataSharable) {
    // Stored before the checks below, since InitCallback reads the member later and not this
    // argument.
    _dataSharable = dataSharable;
    if (Settings().SDKConfigs.FacebookAppId.empty()) {
        SDKLog::Warning("Facebook, Facebook app id not set canceling initialization.", "Initialize");
        return;
    }
    if (FB::IsInitialized()) {
        SDKLog::Info("Facebook, SDK already initialized.", "Initialize");
        return;
    }
    SDKLog::Info("Facebook, starting SDK initialize.", "Initialize");
    // The callback may run after the host component is gone. The captured Ref is tested first, so
    // InitCallback is not called on an adapter whose host no longer exists.
    core::Ref<core::Component> host(&HostComponent());
    FB::Init([this, host] {
        if (host) InitCallback();
    });
}

void FacebookAnalyticsPlatform::InitCallback() {
    // The SDK calls back on failure too, so success has to be asked for. On failure
    // InitializeFinished is not reached and the adapter stays uninitialised.
    if (!FB::IsInitialized()) {
        SDKLog::Error("Facebook, failed to initialize SDK.", "InitCallback");
        return;
    }
    // Uses the latest stored flag, so a change made between FB::Init and this callback is
    // respected. Both switches are set before ActivateApp, so activation already runs under the
    // player's choice.
    FB::Mobile::SetAutoLogAppEventsEnabled(_dataSharable);
    FB::Mobile::SetAdvertiserIDCollectionEnabled(_dataSharable);
    FB::ActivateApp();
    SDKLog::Info("Facebook, SDK initialized.", "InitCallback");
    InitializeFinished();
}

void FacebookAnalyticsPlatform::DataSharableChanged(bool dataSharable) {
    _dataSharable = dataSharable;
    // Before the SDK is ready the new flag is only remembered; InitCallback applies it.
    if (!FB::IsInitialized()) return;
    FB::Mobile::SetAutoLogAppEventsEnabled(dataSharable);
    FB::Mobile::SetAdvertiserIDCollectionEnabled(dataSharable);
}

void FacebookAnalyticsPlatform::ApplicationPauseChanged(bool pause) {
    // Only a return to the foreground activates the app again; going to the background does
    // nothing here.
    if (pause || !FB::IsInitialized()) return;
    SDKLog::Info("Facebook, SDK already initialized, calling Activate App.", "ApplicationPauseChanged");
    FB::ActivateApp();
}

void FacebookAnalyticsPlatform::LogGenericEvent(const std::string& key) {
    FB::LogAppEvent(key);
    SDKLog::Info("Facebook, log event with key '" + key + "' sent.", "LogGenericEvent");
}

void FacebookAnalyticsPlatform::LogGenericEventWithParams(const std::string& key,
                                                          const AnalyticsParameters& parameters) {
    // An empty list is refused with an error and nothing is sent, so callers without parameters
    // must use LogGenericEvent.
    if (parameters.empty()) {
        SDKLog::Error("Facebook, no parameters found to send with event, use LogGenericEvent instead.",
                      "LogGenericEventWithParams");
        return;
    }
    FBParameters map = FBParameters::object();
    // Parameters are keyed by name, so when a name occurs twice the later value replaces the
    // earlier one.
    for (const auto& [name, value] : parameters) map[name] = ValueOf(value);
    FB::LogAppEvent(key, std::nullopt, &map);
    SDKLog::Info("Facebook, parametered log event with key '" + key + "' sent.", "LogGenericEventWithParams");
}

// Builds the level's own parameters first and appends the caller's. Because later names win in the
// map, a caller's parameter named like a level key overrides it.
void FacebookAnalyticsPlatform::LogLevelEvent(int levelProgressIndex, const std::string& levelID,
                                              LevelStatus status, std::optional<float> time,
                                              const AnalyticsParameters* parameters) {
    AnalyticsParameters list{{LevelProgressIndexKey, levelProgressIndex},
                             {LevelIDKey, levelID},
                             {LevelStatusKey, EnumValue(status)}};
    // A missing time is sent as 0, so a receiver cannot tell it from a measured zero. For index 3,
    // id "L3" and no time, the event carries 3, "L3", the status name and 0.
    list.emplace_back(LevelTimeKey, time.value_or(0.0f));
    if (parameters) list.insert(list.end(), parameters->begin(), parameters->end());
    LogGenericEventWithParams(LevelEventKey, list);
}

// Shared by the banner, interstitial and rewarded impressions, so the three report network,
// placement and revenue under the same names.
FacebookAnalyticsPlatform::AnalyticsParameters FacebookAnalyticsPlatform::ImpressionParameters(
    const AdInfo& info) const {
    return {{AdNetworkParamName, info.NetworkName},
            {AdPlacementParamName, info.Placement},
            {AdRevenueParamName, info.Revenue}};
}

void FacebookAnalyticsPlatform::LogBannerAdImpressionEvent(P, P, const AdInfo& info) {
    LogGenericEventWithParams(BannerAdImpressionKey, ImpressionParameters(info));
}

void FacebookAnalyticsPlatform::LogInterstitialAdShowFailedEvent(P, P, AdFailReason reason) {
    LogGenericEventWithParams(InterstitialAdShowFailedKey, {{AdFailReasonParamName, EnumValue(reason)}});
}

void FacebookAnalyticsPlatform::LogInterstitialAdImpressionEvent(P, P, const AdInfo& info) {
    LogGenericEventWithParams(InterstitialAdImpressionKey, ImpressionParameters(info));
}

// The origin is the only detail sent for a shown rewarded ad; the first two arguments are ignored.
void FacebookAnalyticsPlatform::LogRewardedAdShownEvent(P, P, P origin) {
    LogGenericEventWithParams(RewardedAdShownKey, {{AdOriginParamName, origin}});
}

void FacebookAnalyticsPlatform::LogRewardedAdShowFailedEvent(P, P, P origin, AdFailReason reason) {
    LogGenericEventWithParams(RewardedAdShowFailedKey,
                              {{AdOriginParamName, origin}, {AdFailReasonParamName, EnumValue(reason)}});
}

void FacebookAnalyticsPlatform::LogRewardedAdRewardEarnedEvent(P, P, P origin) {
    LogGenericEventWithParams(RewardedAdRewardEarnedKey, {{AdOriginParamName, origin}});
}

void FacebookAnalyticsPlatform::LogRewardedMissedOpportunityEvent(P, P, P origin) {
    LogGenericEventWithParams(RewardedMissedOpportunity, {{AdOriginParamName, origin}});
}

// Puts the origin ahead of the common impression parameters, giving four in total.
void FacebookAnalyticsPlatform::LogRewardedAdImpressionEvent(P, P, P origin, const AdInfo& info) {
    AnalyticsParameters list{{AdOriginParamName, origin}};
    AnalyticsParameters rest = ImpressionParameters(info);
    list.insert(list.end(), rest.begin(), rest.end());
    LogGenericEventWithParams(RewardedAdImpressionKey, list);
}

}  // namespace Tandrel::MarketingSDK::Production::Analytics
