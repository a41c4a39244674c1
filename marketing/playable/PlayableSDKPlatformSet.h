// The platform set of the playable ad: adapters that do nothing outside the page (no ads, no
// analytics, no attribution, no remote values). Its settings asset is assets/Playable/MarketingSettings.
#pragma once
#include "marketing/core/SDKPlatformSetBase.h"

namespace Tandrel::MarketingSDK::Playable::Utilities {

class PlayableSDKPlatformSet : public Core::SDKPlatformSetBase {
public:
    static constexpr const char* TypeName = "Tandrel.MarketingSDK.Playable.Utilities.PlayableSDKPlatformSet";
    std::vector<std::string> GetAnalyticsPlatformTypeNames() const override;
    std::string GetAdsPlatformTypeName() const override;
    std::string GetAppTrackingPlatformTypeName() const override;
    std::string GetRemoteConfigPlatformTypeName() const override;
};

// Registers the playable adapters under their full type names.
void RegisterPlayablePlatformTypes();

}  // namespace Tandrel::MarketingSDK::Playable::Utilities
