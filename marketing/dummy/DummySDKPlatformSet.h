// The platform set of stand-alone dummies: every role gets its dummy adapter.
#pragma once
#include "marketing/core/SDKPlatformSetBase.h"

namespace Tandrel::MarketingSDK::Dummy::Utilities {

class DummySDKPlatformSet : public Core::SDKPlatformSetBase {
public:
    static constexpr const char* TypeName = "Tandrel.MarketingSDK.Dummy.Utilities.DummySDKPlatformSet";
    std::vector<std::string> GetAnalyticsPlatformTypeNames() const override;
    std::string GetAdsPlatformTypeName() const override;
    std::string GetAppTrackingPlatformTypeName() const override;
    std::string GetRemoteConfigPlatformTypeName() const override;
};

}  // namespace Tandrel::MarketingSDK::Dummy::Utilities
