// The game's calls into the marketing layer, in one place. Each analytics call is recorded to the
// trace as kind "analytics" {"call", "args"} where the game makes it, whether or not an analytics
// manager is live. An interstitial's completion runs at most once, and at once when no marketing
// facade is live.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "marketing/core/Analytics/IAnalyticsManager.h"

using GameLevelStatus = Tandrel::MarketingSDK::Core::Analytics::LevelStatus;

class GameMarketing {
public:
    using Parameters = Tandrel::MarketingSDK::Core::Analytics::AnalyticsParameters;

    static void LogLevelEvent(int levelProgressIndex, const std::string& levelID, GameLevelStatus status,
                              std::optional<float> time);
    static void LogGenericEventWithParams(const std::string& key, const Parameters& parameters);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void ShowInterstitial(std::function<void()> completeCallback);
    static void SetRemoteConfigLoadingCompleted();
    static void ShowRateUsPopup();
    static std::string StatusName(GameLevelStatus status);

    // Interstitials and rate-us prompts the game has asked for since start (shown or not).
    static int InterstitialRequestCount() { return interstitialRequests_; }
    static int RateUsRequestCount() { return rateUsRequests_; }

private:
    static inline int interstitialRequests_ = 0;
    static inline int rateUsRequests_ = 0;
};
