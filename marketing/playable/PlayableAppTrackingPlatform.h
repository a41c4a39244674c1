// The attribution adapter of the playable ad: tracks nothing, keeps no conversion value and asks no
// tracking permission (the permission is not available inside an ad).
#pragma once
#include "marketing/core/AppTracking/AppTrackingPlatformBase.h"

namespace Tandrel::MarketingSDK::Playable::AppTracking {

class PlayableAppTrackingPlatform : public Core::AppTracking::AppTrackingPlatformBase {
public:
    static constexpr const char* TypeName =
        "Tandrel.MarketingSDK.Playable.AppTracking.PlayableAppTrackingPlatform";
    using ATTStatus = Core::AppTracking::ATTStatus;

    PlayableAppTrackingPlatform(pw::engine::core::Component& host, const Core::Settings& settings)
        : AppTrackingPlatformBase(host, settings) {}

    void Initialize(bool) override { SetInitialized(true); }
    void DataSharableChanged(bool) override {}
    void TrackEvent(const std::string&) override {}
    void UpdateConversionValue(int) override {}
    void ShowATTDialogOrGetStatus(std::function<void(ATTStatus)> callback) override {
        if (callback) callback(ATTStatus::NotAvailable);
    }
    ATTStatus GetATTStatus() const override { return ATTStatus::NotAvailable; }
};

}  // namespace Tandrel::MarketingSDK::Playable::AppTracking
