// Base of the four marketing managers (ads, analytics, app tracking, remote configuration): the start-up
// phase and delay that trigger its initialisation, the facade component that hosts its routines, the
// settings, the data-sharing flag, and the user-message event the facade shows on its info panel.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "marketing/core/Settings.h"
#include "marketing/core/Utilities/UtcClock.h"

namespace Tandrel::MarketingSDK::Core {

enum class ManagerInitializeTime { SDKInitialize = 0, InternetConnected = 1, ConsentResult = 2 };

class ManagerBase {
public:
    // `delay`: 0 at once; > 0 seconds of game time; < 0 that many frames (rounded).
    ManagerBase(pw::engine::core::Component& host, const Settings& settings, ManagerInitializeTime time, float delay)
        : host_(host), settings_(settings), initializeTime_(time), initializeDelay_(delay) {}
    virtual ~ManagerBase() = default;
    ManagerBase(const ManagerBase&) = delete;
    ManagerBase& operator=(const ManagerBase&) = delete;

    ManagerInitializeTime InitializeTime() const { return initializeTime_; }
    float InitializeDelay() const { return initializeDelay_; }
    pw::engine::core::Component& HostComponent() const { return host_; }
    const Core::Settings& Settings() const { return settings_; }
    bool DataSharable() const { return dataSharable_; }

    pw::engine::core::Event<std::string> OnShowUserMessage;

    virtual void Initialize(bool dataSharable, bool isFirstSession, Utilities::UtcTime firstSessionTime) = 0;
    virtual void ApplicationPauseChanged(bool pause) { (void)pause; }
    virtual void DrawImmediateGui() {}
    virtual void ShowUserMessage(const std::string& message) { OnShowUserMessage.Raise(message); }

    // Stores the flag, then tells the manager.
    void DataSharableChanged(bool dataSharable) {
        dataSharable_ = dataSharable;
        OnDataSharableChanged(dataSharable);
    }

protected:
    virtual void OnDataSharableChanged(bool dataSharable) = 0;

private:
    pw::engine::core::Component& host_;
    const Core::Settings& settings_;
    ManagerInitializeTime initializeTime_;
    float initializeDelay_;
    bool dataSharable_ = false;
};

}  // namespace Tandrel::MarketingSDK::Core
