/*
 * Translates the SDK's analytics calls into GameAnalytics events. Generic events become design
 * events, level events become progression events, and ad calls become ad events with an action and
 * a type. Initialize checks the keys, starts the SDK and leaves the finish to a routine that runs
 * one frame later. The sharing flag is not stored here; it goes directly to the SDK's event
 * submission switch.
 */
#include "marketing/production/GameAnalyticsPlatform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/NumberFormat.h"
#include "marketing/core/SDKLog.h"
#include "sdk/GameAnalyticsSdk.h"
#include "sdk/ServiceOutbox.h"

namespace Tandrel::MarketingSDK::Production::Analytics {

namespace core = pw::engine::core;
using namespace pw::sdk::GameAnalytics;
using Core::SDKLog;

namespace {

// A skipped level has no counterpart among the progression states used here, so it is sent as
// Undefined.
GAProgressionStatus ProgressionOf(Core::Analytics::LevelStatus status) {
    switch (status) {
        case Core::Analytics::LevelStatus::Success:
            return GAProgressionStatus::Complete;
        case Core::Analytics::LevelStatus::Start:
            return GAProgressionStatus::Start;
        case Core::Analytics::LevelStatus::Fail:
            return GAProgressionStatus::Fail;
        case Core::Analytics::LevelStatus::Skip:
            return GAProgressionStatus::Undefined;
    }
    // Reached only by a value outside the listed cases, for example one cast from an integer.
    return GAProgressionStatus::Undefined;
}

// The mapping is by nearest meaning: an ad that was not ready counts as NoFill, and a failed
// display as InternalError. Unlisted values fall back to Unknown.
GAAdError ErrorOf(Core::Ads::AdFailReason reason) {
    switch (reason) {
        case Core::Ads::AdFailReason::Unknown:
            return GAAdError::Unknown;
        case Core::Ads::AdFailReason::NotReady:
            return GAAdError::NoFill;
        case Core::Ads::AdFailReason::DisplayFailed:
            return GAAdError::InternalError;
        case Core::Ads::AdFailReason::Offline:
            return GAAdError::Offline;
    }
    return GAAdError::Unknown;
}

}  // namespace

GameAnalyticsPlatform::GameAnalyticsPlatform(core::Component& host, const Core::Settings& settings)
    : AnalyticsPlatformBase(host, settings) {
    // Set at construction, so the collector address is known before any event can be sent and even
    // if the keys are missing.
    pw::sdk::ServiceOutbox::SetCollector(settings.CollectorUrl);
}

void GameAnalyticsPlatform::Initialize(bool dataSharable) {
    const Core::SDKConfigs& keys = Settings().SDKConfigs;
    // Both keys are needed; if either is empty the SDK is not started and InitializeFinished is
    // never reached.
    if (keys.GameAnalyticsAndroidGameKey.empty() || keys.GameAnalyticsAndroidSecretKey.empty()) {
        SDKLog::Warning(
            "GameAnalytics, Game Analytics game key or secret key not set canceling initialization.",
            "Initialize");
        return;
    }
    SDKLog::Info("GameAnalytics, analytics starting SDK initialize.", "Initialize");
    // The SDK's behaviour component is added to the host's game object before the SDK is started.
    HostComponent().gameObject().AddComponent<GameAnalyticsBehaviour>();
    // The switch is set before the start, so events submitted during startup already follow the
    // player's choice.
    GameAnalytics::SetEnabledEventSubmission(dataSharable);
    GameAnalytics::Initialize();
    // The routine belongs to the host component, so the host has to be able to run routines for
    // initialisation to finish.
    HostComponent().StartRoutine(InitializeWaitDelay());
}

// Waits a single frame after the start before reporting the adapter as initialised. Calling
// InitializeFinished directly in Initialize would remove that gap.
core::Routine GameAnalyticsPlatform::InitializeWaitDelay() {
    co_await core::NextFrame();
    InitializeFinished();
    SDKLog::Info("GameAnalytics, analytics initialized.", "InitializeWaitDelay");
}

void GameAnalyticsPlatform::DataSharableChanged(bool dataSharable) {
    GameAnalytics::SetEnabledEventSubmission(dataSharable);
}

// The key is used as the design event id unchanged.
void GameAnalyticsPlatform::LogGenericEvent(const std::string& key) {
    GameAnalytics::NewDesignEvent(key);
    SDKLog::Info("GameAnalytics, log design event with key '" + key + "' sent.", "LogGenericEvent");
}

void GameAnalyticsPlatform::LogGenericEventWithParams(const std::string& key,
                                                      const AnalyticsParameters& parameters) {
    // Nothing is sent for an empty list, so a caller without parameters has to use
    // LogGenericEvent.
    if (parameters.empty()) {
        SDKLog::Error("GameAnalytics, no parameters found to send with event, use LogGenericEvent instead.",
                      "LogGenericEventWithParams");
        return;
    }
    // Too many parameters only cause a warning; the event is still sent with the first four.
    if (parameters.size() > 4)
        SDKLog::Warning(
            "GameAnalytics, design event only supports up to four parameters. Ignoring other parameters.",
            "LogGenericEventWithParams");
    // A design event has no named parameters here, so the values are appended to the id in list
    // order and their names are lost. Key "shop" with value texts a, b, c, d and e gives
    // "shop:a:b:c:d"; the fifth is left out. Reordering a caller's list therefore changes the
    // event id.
    std::string id = key;
    for (size_t i = 0; i < std::min<size_t>(4, parameters.size()); ++i)
        id += ":" + ValueText(parameters[i].second);
    GameAnalytics::NewDesignEvent(id);
    SDKLog::Info("GameAnalytics, parametered log design event with key '" + id + "' sent.",
                 "LogGenericEventWithParams");
}

// Sends a progression event in every case, and a design event as well when the caller passed
// parameters.
void GameAnalyticsPlatform::LogLevelEvent(int levelProgressIndex, const std::string& levelID,
                                          LevelStatus status, std::optional<float> time,
                                          const AnalyticsParameters* parameters) {
    GAProgressionStatus progression = ProgressionOf(status);
    // The time travels as text, and a missing one becomes "0". Status Start with index 3, id "L3"
    // and no time gives Start, "3", "L3", "0".
    std::string timeText = time ? pw::engine::core::NumberFormat::DeviceText(*time) : "0";
    GameAnalytics::NewProgressionEvent(progression, std::to_string(levelProgressIndex), levelID, timeText);
    // An empty list counts as none: the game's level events carry no parameters.
    if (!parameters || parameters->empty()) return;
    AnalyticsParameters list{{LevelProgressIndexKey, levelProgressIndex},
                             {LevelIDKey, levelID},
                             {LevelStatusKey, Core::Analytics::EnumValue(progression)},
                             {LevelTimeKey, timeText}};
    list.insert(list.end(), parameters->begin(), parameters->end());
    LogGenericEventWithParams(LevelEventKey, list);
}

// The banner and interstitial calls differ only in action and type; the platform and the unit are
// passed on as received.
void GameAnalyticsPlatform::LogBannerAdLoadRequestedEvent(P platform, P unit) {
    GameAnalytics::NewAdEvent(GAAdAction::Request, GAAdType::Banner, platform, unit);
}
void GameAnalyticsPlatform::LogBannerAdLoadedEvent(P platform, P unit) {
    GameAnalytics::NewAdEvent(GAAdAction::Loaded, GAAdType::Banner, platform, unit);
}
void GameAnalyticsPlatform::LogBannerAdShownEvent(P platform, P unit) {
    GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::Banner, platform, unit);
}
void GameAnalyticsPlatform::LogBannerAdClickedEvent(P platform, P unit) {
    GameAnalytics::NewAdEvent(GAAdAction::Clicked, GAAdType::Banner, platform, unit);
}
void GameAnalyticsPlatform::LogInterstitialAdLoadRequestedEvent(P platform, P unit) {
    GameAnalytics::NewAdEvent(GAAdAction::Request, GAAdType::Interstitial, platform, unit);
}
void GameAnalyticsPlatform::LogInterstitialAdLoadedEvent(P platform, P unit) {
    GameAnalytics::NewAdEvent(GAAdAction::Loaded, GAAdType::Interstitial, platform, unit);
}
void GameAnalyticsPlatform::LogInterstitialAdShownEvent(P platform, P unit) {
    GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::Interstitial, platform, unit);
}
// The fail reason is translated by ErrorOf, because the SDK has its own set of ad errors.
void GameAnalyticsPlatform::LogInterstitialAdShowFailedEvent(P platform, P unit, AdFailReason reason) {
    GameAnalytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::Interstitial, platform, unit,
                              ErrorOf(reason));
}
void GameAnalyticsPlatform::LogInterstitialAdClickedEvent(P platform, P unit) {
    GameAnalytics::NewAdEvent(GAAdAction::Clicked, GAAdType::Interstitial, platform, unit);
}
// No ad action stands for a missed opportunity, so the ad event goes out as Undefined. The design
// event that follows is what names it.
void GameAnalyticsPlatform::LogInterstitialMissedOpportunityEvent(P platform, P unit) {
    GameAnalytics::NewAdEvent(GAAdAction::Undefined, GAAdType::Interstitial, platform, unit);
    LogGenericEvent(InterstitialMissedOpportunity);
}
void GameAnalyticsPlatform::LogRewardedAdLoadRequestedEvent(P platform, P unit) {
    GameAnalytics::NewAdEvent(GAAdAction::Request, GAAdType::RewardedVideo, platform, unit);
}
void GameAnalyticsPlatform::LogRewardedAdLoadedEvent(P platform, P unit) {
    GameAnalytics::NewAdEvent(GAAdAction::Loaded, GAAdType::RewardedVideo, platform, unit);
}
// From here on the rewarded events put the origin in the position where the other ad events put
// the platform, and the platform is ignored. In reports that field therefore holds where the ad
// was offered, while load requests and loaded events above still hold the platform.
void GameAnalyticsPlatform::LogRewardedAdShownEvent(P, P unit, P origin) {
    GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::RewardedVideo, origin, unit);
}
// Carries both the origin and the translated error, so failures can be told apart by where they
// happened.
void GameAnalyticsPlatform::LogRewardedAdShowFailedEvent(P, P unit, P origin, AdFailReason reason) {
    GameAnalytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, origin, unit, ErrorOf(reason));
}
void GameAnalyticsPlatform::LogRewardedAdRewardEarnedEvent(P, P unit, P origin) {
    GameAnalytics::NewAdEvent(GAAdAction::RewardReceived, GAAdType::RewardedVideo, origin, unit);
}
// Sends two events like the interstitial version, but only the ad event carries the origin and
// unit; the design event is the bare key.
void GameAnalyticsPlatform::LogRewardedMissedOpportunityEvent(P, P unit, P origin) {
    GameAnalytics::NewAdEvent(GAAdAction::Undefined, GAAdType::RewardedVideo, origin, unit);
    LogGenericEvent(RewardedMissedOpportunity);
}

}  // namespace Tandrel::MarketingSDK::Production::Analytics
