// The stand-alone attribution adapter: tracks nothing and reports tracking as authorised.
#pragma once
#include "marketing/core/AppTracking/AppTrackingPlatformBase.h"

namespace Tandrel::MarketingSDK::Dummy::AppTracking {

// Adds no state, so its answers do not depend on earlier calls: the callback and GetATTStatus both
// give Authorized, whatever the data-sharing flag was.
class DummyAppTrackingPlatform : public Core::AppTracking::AppTrackingPlatformBase {
public:
    static constexpr const char* TypeName = Core::AppTracking::DummyAppTrackingPlatformTypeName;
    using ATTStatus = Core::AppTracking::ATTStatus;

    DummyAppTrackingPlatform(pw::engine::core::Component& host, const Core::Settings& settings)
        : AppTrackingPlatformBase(host, settings) {}

    void Initialize(bool) override {}
    void DataSharableChanged(bool) override {}
    void TrackEvent(const std::string&) override {}
    void UpdateConversionValue(int) override {}
    // No dialog is shown and the callback runs before this returns, so the caller's state must be
    // ready beforehand.
    void ShowATTDialogOrGetStatus(std::function<void(ATTStatus)> callback) override {
        // Calling an empty std::function would throw, so a missing callback is skipped.
        if (callback) callback(ATTStatus::Authorized);
    }
    ATTStatus GetATTStatus() const override { return ATTStatus::Authorized; }
};

}  // namespace Tandrel::MarketingSDK::Dummy::AppTracking
