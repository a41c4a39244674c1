// Base of the analytics adapters: the same calls as the analytics manager (IAnalyticsManager), the
// adapter's platform id, its initialisation with the data-sharing flag, the initialised state and
// the event raised when it becomes initialised. Also the event and parameter names shared by the
// adapters, and the text forms of analytics values.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "marketing/core/Analytics/IAnalyticsManager.h"
#include "marketing/core/Settings.h"
#include "marketing/core/Utilities/GenericUtilities.h"

namespace Tandrel::MarketingSDK::Core::Analytics {

class AnalyticsPlatformBase : public Utilities::PlatformAdapter, public IAnalyticsManager {
public:
    static constexpr const char* LevelEventKey = "LevelEvent";
    static constexpr const char* LevelProgressIndexKey = "LevelProgressIndex";
    static constexpr const char* LevelIDKey = "LevelID";
    static constexpr const char* LevelStatusKey = "LevelStatus";
    static constexpr const char* LevelTimeKey = "LevelTime";
    static constexpr const char* BannerAdLoadRequestedKey = "BannerAdLoadRequested";
    static constexpr const char* BannerAdLoadedKey = "BannerAdLoaded";
    static constexpr const char* BannerAdShownKey = "BannerAdShown";
    static constexpr const char* BannerAdClickedKey = "BannerAdClicked";
    static constexpr const char* BannerAdImpressionKey = "BannerAdImpression";
    static constexpr const char* InterstitialAdLoadRequestedKey = "InterstitialAdLoadRequested";
    static constexpr const char* InterstitialAdLoadedKey = "InterstitialAdLoaded";
    static constexpr const char* InterstitialAdShownKey = "InterstitialAdShown";
    static constexpr const char* InterstitialAdShowFailedKey = "InterstitialAdShowFailed";
    static constexpr const char* InterstitialAdClickedKey = "InterstitialAdClicked";
    static constexpr const char* InterstitialMissedOpportunity = "InterstitialMissedOpportunity";
    static constexpr const char* InterstitialAdImpressionKey = "InterstitialAdImpression";
    static constexpr const char* RewardedAdLoadRequestedKey = "RewardedAdLoadRequested";
    static constexpr const char* RewardedAdLoadedKey = "RewardedAdLoaded";
    static constexpr const char* RewardedAdShownKey = "RewardedAdShown";
    static constexpr const char* RewardedAdShowFailedKey = "RewardedAdShowFailed";
    static constexpr const char* RewardedAdRewardEarnedKey = "RewardedAdRewardEarned";
    static constexpr const char* RewardedMissedOpportunity = "RewardedMissedOpportunity";
    static constexpr const char* RewardedAdImpressionKey = "RewardedAdImpression";
    static constexpr const char* AdFailReasonParamName = "AdFailReason";
    static constexpr const char* AdOriginParamName = "AdOrigin";
    static constexpr const char* AdNetworkParamName = "Network";
    static constexpr const char* AdPlacementParamName = "Placement";
    static constexpr const char* AdRevenueParamName = "Revenue";

    AnalyticsPlatformBase(pw::engine::core::Component& host, const Core::Settings& settings)
        : host_(host), settings_(settings) {}

    bool IsInitialized() const { return isInitialized_; }
    pw::engine::core::Component& HostComponent() const { return host_; }
    const Core::Settings& Settings() const { return settings_; }
    pw::engine::core::Event<> OnInitializeFinished;

    virtual const std::string& PlatformID() const = 0;
    virtual void Initialize(bool dataSharable) = 0;
    virtual void DataSharableChanged(bool dataSharable) = 0;
    virtual void ApplicationPauseChanged(bool pause) { (void)pause; }

    // Text forms: numbers in the invariant form (shortest round trip, a point for decimals), texts
    // as they are, enum values by name.
    static std::string ValueText(const AnalyticsValue& value);
    static std::string NumberText(double value);
    static std::string NumberText(float value);

protected:
    virtual void SetPlatformID(const std::string& id) = 0;
    // Marks the adapter initialised, then raises OnInitializeFinished.
    void InitializeFinished();

private:
    pw::engine::core::Component& host_;
    const Core::Settings& settings_;
    bool isInitialized_ = false;
};

// An enum value for analytics parameters: its registered name and number.
template <class E>
AnalyticsEnum EnumValue(E value) {
    const std::string* name = pw::engine::core::DescOf<E>().EnumName(static_cast<int64_t>(value));
    return AnalyticsEnum{name ? *name : std::to_string(static_cast<int64_t>(value)),
                         static_cast<int64_t>(value)};
}

}  // namespace Tandrel::MarketingSDK::Core::Analytics
