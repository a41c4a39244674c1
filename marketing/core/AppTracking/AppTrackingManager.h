// The app-tracking manager: attribution events by token for ad milestones, and on iOS during the
// first 24 hours after the first session the conversion value, a score that grows with each banner,
// interstitial and rewarded impression by the factor tables of MarketingSDKRemoteConfigs. The value
// and the three shown counters are kept in the store; the integer value sent is capped at 63.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "marketing/core/AppTracking/AppTrackingPlatformBase.h"
#include "marketing/core/AppTracking/IAppTrackingManager.h"
#include "marketing/core/ManagerBase.h"

namespace Tandrel::MarketingSDK::Core::AppTracking {

class AppTrackingManager : public ManagerBase, public IAppTrackingManager {
public:
    static constexpr const char* DummyPlatformTypeName = DummyAppTrackingPlatformTypeName;
    static constexpr int ConversionValueUpdatableHourDuration = 24;
    static constexpr const char* ConversionValueDataKey = "MarketingSDK_ConversionValue";
    static constexpr const char* ShownBannerCountDataKey = "MarketingSDK_ShownBannerCount";
    static constexpr const char* ShownInterstitialCountDataKey = "MarketingSDK_ShownInterstitialCount";
    static constexpr const char* ShownRewardedCountDataKey = "MarketingSDK_ShownRewardedCount";

    AppTrackingManager(pw::engine::core::Component& host, const Core::Settings& settings);

    const std::string InterstitialClickEventToken, InterstitialImpressionEventToken,
        InterstitialMissedOpportunityEventToken, RewardedImpressionEventToken,
        RewardedMissedOpportunityEventToken, BannerImpressionEventToken;

    AppTrackingPlatformBase* Platform() const { return appTrackingPlatform.get(); }

    float ConversionValue() const;
    void SetConversionValue(float value);
    // Rounded half to even, capped at 63.
    int ConversionValueInt() const override;
    int ShownBannerCount() const override;
    int ShownInterstitialCount() const override;
    int ShownRewardedCount() const override;
    void SetShownBannerCount(int n);
    void SetShownInterstitialCount(int n);
    void SetShownRewardedCount(int n);
    // Whether impressions still change the conversion value (iOS, less than 24 h since the first session).
    bool IsConversionValueUpdatable() const;

    void Initialize(bool dataSharable, bool isFirstSession, Utilities::UtcTime firstSessionTime) override;

    void TrackInterstitialClickEvent() override;
    void TrackInterstitialImpressionEvent() override;
    void TrackInterstitialMissedOpportunityEvent() override;
    void TrackRewardedImpressionEvent() override;
    void TrackRewardedMissedOpportunityEvent() override;
    void TrackBannerImpressionEvent() override;

    void ShowATTDialogOrGetStatus(std::function<void(ATTStatus)> callback) override;
    ATTStatus GetATTStatus() const override;

protected:
    void OnDataSharableChanged(bool dataSharable) override;

private:
    void UpdateConversionValueForImpression(const std::vector<float>& table, int count);
    void Track(const char* info, const char* tag, const std::string& token);

    std::unique_ptr<AppTrackingPlatformBase> appTrackingPlatform;
    bool _isFirstSession = false;
    Utilities::UtcTime _firstSessionTime{};
};

}  // namespace Tandrel::MarketingSDK::Core::AppTracking
