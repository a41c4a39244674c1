// The attribution adapter over the Adjust SDK: starts it with the app token and environment, switches
// it with the data-sharing flag, and tracks attribution events by token. With no app token it warns
// and tracks nothing. Tracking permission is not available on this platform.
#pragma once
#include "marketing/core/AppTracking/AppTrackingPlatformBase.h"

namespace Tandrel::MarketingSDK::Production::AppTracking {

class AdjustAppTrackingPlatform : public Core::AppTracking::AppTrackingPlatformBase {
public:
    static constexpr const char* TypeName =
        "Tandrel.MarketingSDK.Production.AppTracking.AdjustAppTrackingPlatform";
    using ATTStatus = Core::AppTracking::ATTStatus;

    AdjustAppTrackingPlatform(pw::engine::core::Component& host, const Core::Settings& settings);

    void Initialize(bool dataSharable) override;
    void DataSharableChanged(bool dataSharable) override;
    void TrackEvent(const std::string& eventKey) override;
    void UpdateConversionValue(int) override {}
    void ShowATTDialogOrGetStatus(std::function<void(ATTStatus)> callback) override {
        if (callback) callback(ATTStatus::NotAvailable);
    }
    ATTStatus GetATTStatus() const override { return ATTStatus::NotAvailable; }

    const std::string AdjustAppToken;
    const Core::AdjustEnvironment AdjustEnvironment;
};

}  // namespace Tandrel::MarketingSDK::Production::AppTracking
