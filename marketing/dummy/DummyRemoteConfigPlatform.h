// The stand-alone remote-configuration adapter: initialised and fetched at once, with no value, so
// every remote-configurable field keeps its built-in default.
#pragma once
#include "marketing/core/RemoteConfig/RemoteConfigPlatformBase.h"

namespace Tandrel::MarketingSDK::Dummy::RemoteConfig {

class DummyRemoteConfigPlatform : public Core::RemoteConfig::RemoteConfigPlatformBase {
public:
    static constexpr const char* TypeName = "Tandrel.MarketingSDK.Dummy.RemoteConfig.DummyRemoteConfigPlatform";
    DummyRemoteConfigPlatform(pw::engine::core::Component& host, const Core::Settings& settings)
        : RemoteConfigPlatformBase(host, settings) {}
    void Initialize(bool dataSharable) override {
        (void)dataSharable;
        InitializeFinished();
        RemoteFetched();
    }
    void DataSharableChanged(bool dataSharable) override { (void)dataSharable; }
};

}  // namespace Tandrel::MarketingSDK::Dummy::RemoteConfig
