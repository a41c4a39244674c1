// The remote-configuration manager: owns the adapter named in the settings (the dummy when the name
// does not resolve), reports whether remote values have arrived (the loading screen waits longer when
// they have not), and carries the loading handshake: the game calls SetLoadingCompleted() once it has
// applied remote values, and OnLoadingCompleted is raised. A watchdog reports a game that forgot the
// handshake 10 s after creation.
//
// A game's remote values class plugs in with RegisterConfigClass<T>() (before the facade is created,
// e.g. from the game's type registration): T is a class of static fields listed by
//   static void Reflect(Fields<T>& f) { f.Static("LevelOrder", &LevelOrder).Static("...", &...); }
// and adapters write remote values into those fields by name (see RemoteConfigPlatformBase).
#pragma once
#include <memory>
#include <string>

#include "marketing/core/ManagerBase.h"
#include "marketing/core/RemoteConfig/RemoteConfigPlatformBase.h"

namespace Tandrel::MarketingSDK::Core::RemoteConfig {

class RemoteConfigManager : public ManagerBase {
public:
    static constexpr const char* DummyPlatformTypeName =
        "Tandrel.MarketingSDK.Dummy.RemoteConfig.DummyRemoteConfigPlatform";
    static constexpr float WatchdogSeconds = 10;

    RemoteConfigManager(pw::engine::core::Component& host, const Core::Settings& settings);

    template <class T>
    static void RegisterConfigClass() {
        RemoteConfigClasses::Register<T>();
    }

    RemoteConfigPlatformBase* remoteConfigPlatform() const { return adapter_.get(); }
    bool IsInitialized() const { return adapter_ && adapter_->IsInitialized(); }
    bool IsRemoteFetched() const { return adapter_ && adapter_->IsRemoteFetched(); }
    // Set once per run by SetLoadingCompleted; never reset during a run.
    static bool IsLoadingCompleted() { return isLoadingCompleted_; }
    // For tests and tools that start a fresh run in the same process.
    static void ResetLoadingCompleted() { isLoadingCompleted_ = false; }

    pw::engine::core::Event<> OnLoadingCompleted;

    void SetLoadingCompleted();
    void SetUserProperties(bool isFirstSession, int64_t firstSessionTime, const std::string& lastExperimentID);
    void Initialize(bool dataSharable, bool isFirstSession, Utilities::UtcTime firstSessionTime) override;

protected:
    void OnDataSharableChanged(bool dataSharable) override;

private:
    pw::engine::core::Routine LoadingCompletedCheck();
    std::unique_ptr<RemoteConfigPlatformBase> adapter_;
    static inline bool isLoadingCompleted_ = false;
};

}  // namespace Tandrel::MarketingSDK::Core::RemoteConfig
