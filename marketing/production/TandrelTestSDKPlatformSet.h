// The build's platform set: dummy ads and remote configuration, the two production analytics adapters
// and the production attribution adapter.
#pragma once
#include "marketing/core/SDKPlatformSetBase.h"

namespace Tandrel::MarketingSDK::Production::Utilities {

// Selects one implementation per marketing service by returning its full type name as text; the
// ads and remote configuration getters name dummy classes, while analytics and app tracking name
// production ones. Nothing is created here and no state is kept. Because the names are plain
// strings, the compiler does not check them, so renaming a platform class means editing its string
// here too.
class TandrelTestSDKPlatformSet : public Core::SDKPlatformSetBase {
public:
    static constexpr const char* TypeName = "Tandrel.MarketingSDK.Production.Utilities.TandrelTestSDKPlatformSet";
    std::vector<std::string> GetAnalyticsPlatformTypeNames() const override {
        return {"Tandrel.MarketingSDK.Production.Analytics.FacebookAnalyticsPlatform",
                "Tandrel.MarketingSDK.Production.Analytics.GameAnalyticsPlatform"};
    }
    std::string GetAdsPlatformTypeName() const override { return "Tandrel.MarketingSDK.Dummy.Ads.DummyAdPlatform"; }
    std::string GetAppTrackingPlatformTypeName() const override {
        return "Tandrel.MarketingSDK.Production.AppTracking.AdjustAppTrackingPlatform";
    }
    std::string GetRemoteConfigPlatformTypeName() const override {
        return "Tandrel.MarketingSDK.Dummy.RemoteConfig.DummyRemoteConfigPlatform";
    }
};

}  // namespace Tandrel::MarketingSDK::Production::Utilities
