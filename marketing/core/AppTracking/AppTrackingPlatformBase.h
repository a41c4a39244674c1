// Base of the attribution adapters: initialisation with the data-sharing flag, attribution events by
// token, the conversion value, and the iOS tracking permission.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "marketing/core/AppTracking/IAppTrackingManager.h"
#include "marketing/core/Settings.h"
#include "marketing/core/Utilities/GenericUtilities.h"

namespace Tandrel::MarketingSDK::Core::AppTracking {

// Keeps the host component and the settings by reference, so both must outlive the adapter,
// together with an initialised flag that starts as false. AppTrackingManager calls Initialize with
// the data-sharing flag and passes later changes of it through DataSharableChanged only once
// IsInitialized() is true.
class AppTrackingPlatformBase : public Utilities::PlatformAdapter {
public:
    AppTrackingPlatformBase(pw::engine::core::Component& host, const Core::Settings& settings)
        : host_(host), settings_(settings) {}

    bool IsInitialized() const { return isInitialized_; }
    pw::engine::core::Component& HostComponent() const { return host_; }
    const Core::Settings& Settings() const { return settings_; }

    virtual void Initialize(bool dataSharable) = 0;
    virtual void DataSharableChanged(bool dataSharable) = 0;
    virtual void TrackEvent(const std::string& eventKey) = 0;
    virtual void UpdateConversionValue(int conversionValue) = 0;
    virtual void ShowATTDialogOrGetStatus(std::function<void(ATTStatus)> callback) = 0;
    virtual ATTStatus GetATTStatus() const = 0;

protected:
    // Concrete adapters must call this themselves when ready; until then AppTrackingManager
    // withholds DataSharableChanged, though it still passes on events and conversion values.
    void SetInitialized(bool initialized) { isInitialized_ = initialized; }

private:
    pw::engine::core::Component& host_;
    const Core::Settings& settings_;
    bool isInitialized_ = false;
};

}  // namespace Tandrel::MarketingSDK::Core::AppTracking
