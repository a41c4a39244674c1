/*
 * Creates the adapter at construction and passes the manager's calls on to it, testing for null
 * each time because creation may yield none. Construction also starts the watchdog, which later
 * reads the static flag that SetLoadingCompleted sets.
 */
#include "marketing/core/RemoteConfig/RemoteConfigManager.h"

#include "marketing/core/SDKLog.h"

namespace Tandrel::MarketingSDK::Core::RemoteConfig {

namespace core = pw::engine::core;

RemoteConfigManager::RemoteConfigManager(core::Component& host, const Core::Settings& settings)
    : ManagerBase(host, settings, ManagerInitializeTime::SDKInitialize, 1) {
    adapter_ = Utilities::GenericUtilities::CreateInstanceFromTypeName<RemoteConfigPlatformBase>(
        settings.RemoteConfigPlatformTypeName, DummyPlatformTypeName, host, settings);
    if (adapter_) {
        // Capturing this is sound because the event belongs to the adapter, which this manager
        // owns.
        adapter_->OnRemoteFetched.Subscribe([this] {
            if (!adapter_->IsRemoteFetched())
                SDKLog::Error("IsRemoteFecthed must be true after OnRemoteFetched event.",
                              "RemoteConfigPlatform_OnRemoteFetched");
            SDKLog::Info("Remote config fetched.", "RemoteConfigPlatform_OnRemoteFetched");
        });
    }
    SDKLog::Info("Remote Config Manager created.", "RemoteConfigManager");
    host.StartRoutine(LoadingCompletedCheck());
}

core::Routine RemoteConfigManager::LoadingCompletedCheck() {
    co_await core::WaitSeconds(WatchdogSeconds);
    // The flag is static, so one set earlier in the same run by another manager also satisfies
    // this check.
    if (!isLoadingCompleted_) SDKLog::Error("Loading completed flag not set for Remote Config Manager!", "LoadingCompletedCheck");
}

void RemoteConfigManager::Initialize(bool dataSharable, bool isFirstSession, Utilities::UtcTime firstSessionTime) {
    (void)isFirstSession;
    (void)firstSessionTime;
    SDKLog::Info("Initializing Remote Config Manager.", "Initialize");
    if (adapter_) adapter_->Initialize(dataSharable);
}

void RemoteConfigManager::OnDataSharableChanged(bool dataSharable) {
    // A change that comes before the adapter is initialized is not passed on; Initialize hands
    // over the consent state itself.
    if (adapter_ && adapter_->IsInitialized()) adapter_->DataSharableChanged(dataSharable);
}

void RemoteConfigManager::SetUserProperties(bool isFirstSession, int64_t firstSessionTime,
                                            const std::string& lastExperimentID) {
    if (adapter_) adapter_->SetUserProperties(isFirstSession, firstSessionTime, lastExperimentID);
}

void RemoteConfigManager::SetLoadingCompleted() {
    // The flag and the adapter come before the event, so that subscribers already see loading as
    // completed.
    isLoadingCompleted_ = true;
    if (adapter_) adapter_->SetLoadingCompleted();
    OnLoadingCompleted.Raise();
}

}  // namespace Tandrel::MarketingSDK::Core::RemoteConfig
