// What the facade and the consent controller ask of the app-tracking manager: the attribution events
// routed from ad events, the conversion value with its counters, and the iOS tracking permission.
// The app-tracking manager implements it (with ManagerBase) and plugs in through the facade's factories.
#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Types.h"

namespace Tandrel::MarketingSDK::Core::AppTracking {

constexpr const char* DummyAppTrackingPlatformTypeName =
    "Tandrel.MarketingSDK.Dummy.AppTracking.DummyAppTrackingPlatform";

enum class ATTStatus { NotAvailable = -1, NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class IAppTrackingManager {
public:
    virtual ~IAppTrackingManager() = default;
    virtual void TrackInterstitialClickEvent() = 0;
    virtual void TrackInterstitialImpressionEvent() = 0;
    virtual void TrackInterstitialMissedOpportunityEvent() = 0;
    virtual void TrackRewardedImpressionEvent() = 0;
    virtual void TrackRewardedMissedOpportunityEvent() = 0;
    virtual void TrackBannerImpressionEvent() = 0;

    virtual int ConversionValueInt() const = 0;
    virtual int ShownBannerCount() const = 0;
    virtual int ShownInterstitialCount() const = 0;
    virtual int ShownRewardedCount() const = 0;
    pw::engine::core::Event<> OnConversionValueUpdated;

    virtual void ShowATTDialogOrGetStatus(std::function<void(ATTStatus)> callback) = 0;
    virtual ATTStatus GetATTStatus() const = 0;
};

}  // namespace Tandrel::MarketingSDK::Core::AppTracking

PW_ENUM_NAMES(Tandrel::MarketingSDK::Core::AppTracking::ATTStatus, {"NotAvailable", -1}, {"NotDetermined", 0},
              {"Restricted", 1}, {"Denied", 2}, {"Authorized", 3})
