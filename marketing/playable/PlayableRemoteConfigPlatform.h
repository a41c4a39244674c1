// The remote-configuration adapter of the playable ad: there is no server to ask, so it is fetched at
// once with no value and every remote-configurable field keeps what the playable set it to.
#pragma once
#include "marketing/dummy/DummyRemoteConfigPlatform.h"

namespace Tandrel::MarketingSDK::Playable::RemoteConfig {

class PlayableRemoteConfigPlatform : public Dummy::RemoteConfig::DummyRemoteConfigPlatform {
public:
    static constexpr const char* TypeName =
        "Tandrel.MarketingSDK.Playable.RemoteConfig.PlayableRemoteConfigPlatform";
    using DummyRemoteConfigPlatform::DummyRemoteConfigPlatform;
};

}  // namespace Tandrel::MarketingSDK::Playable::RemoteConfig
