// What the facade and the game ask of the analytics manager: user properties, generic and level events
// and the ad events routed from the ad manager. The analytics manager implements it (with ManagerBase)
// and plugs into the facade through MarketingSDK's manager factories.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Types.h"
#include "marketing/core/Ads/AdTypes.h"

namespace Tandrel::MarketingSDK::Core::Analytics {

constexpr const char* DummyAnalyticsPlatformTypeName =
    "Tandrel.MarketingSDK.Dummy.Analytics.DummyAnalyticsPlatform";

enum class LevelStatus { Fail = 0, Success = 1, Start = 2, Skip = 3 };

// An enum value handed to analytics: adapters render it by name or keep its number.
struct AnalyticsEnum {
    std::string name;
    int64_t value = 0;
};
using AnalyticsValue = std::variant<int, float, double, std::string, AnalyticsEnum>;
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;
    using P = const std::string&;  // platform id, ad unit id, origin
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void LogGenericEvent(const std::string& key) = 0;
    virtual void LogGenericEventWithParams(const std::string& key, const AnalyticsParameters& parameters) = 0;
    // `parameters` null: none given.
    virtual void LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                               std::optional<float> time, const AnalyticsParameters* parameters) = 0;

    virtual void LogBannerAdLoadRequestedEvent(P platform, P unit) = 0;
    virtual void LogBannerAdLoadedEvent(P platform, P unit) = 0;
    virtual void LogBannerAdShownEvent(P platform, P unit) = 0;
    virtual void LogBannerAdClickedEvent(P platform, P unit) = 0;
    virtual void LogBannerAdImpressionEvent(P platform, P unit, const Ads::AdInfo& info) = 0;
    virtual void LogInterstitialAdLoadRequestedEvent(P platform, P unit) = 0;
    virtual void LogInterstitialAdLoadedEvent(P platform, P unit) = 0;
    virtual void LogInterstitialAdShownEvent(P platform, P unit) = 0;
    virtual void LogInterstitialAdShowFailedEvent(P platform, P unit, Ads::AdFailReason reason) = 0;
    virtual void LogInterstitialAdClickedEvent(P platform, P unit) = 0;
    virtual void LogInterstitialMissedOpportunityEvent(P platform, P unit) = 0;
    virtual void LogInterstitialAdImpressionEvent(P platform, P unit, const Ads::AdInfo& info) = 0;
    virtual void LogRewardedAdLoadRequestedEvent(P platform, P unit) = 0;
    virtual void LogRewardedAdLoadedEvent(P platform, P unit) = 0;
    virtual void LogRewardedAdShownEvent(P platform, P unit, P origin) = 0;
    virtual void LogRewardedAdShowFailedEvent(P platform, P unit, P origin, Ads::AdFailReason reason) = 0;
    virtual void LogRewardedAdRewardEarnedEvent(P platform, P unit, P origin) = 0;
    virtual void LogRewardedMissedOpportunityEvent(P platform, P unit, P origin) = 0;
    virtual void LogRewardedAdImpressionEvent(P platform, P unit, P origin, const Ads::AdInfo& info) = 0;
};

}  // namespace Tandrel::MarketingSDK::Core::Analytics

PW_ENUM_NAMES(Tandrel::MarketingSDK::Core::Analytics::LevelStatus, {"Fail", 0}, {"Success", 1}, {"Start", 2},
              {"Skip", 3})
