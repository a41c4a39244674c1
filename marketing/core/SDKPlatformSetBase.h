// A platform set: the full type names of one adapter per role (ads, analytics, app tracking, remote
// configuration), from which the settings take their four type names.
#pragma once
#include <string>
#include <vector>

namespace Tandrel::MarketingSDK::Core {

class SDKPlatformSetBase {
public:
    virtual ~SDKPlatformSetBase() = default;
    virtual std::vector<std::string> GetAnalyticsPlatformTypeNames() const = 0;
    virtual std::string GetAdsPlatformTypeName() const = 0;
    virtual std::string GetAppTrackingPlatformTypeName() const = 0;
    virtual std::string GetRemoteConfigPlatformTypeName() const = 0;
};

}  // namespace Tandrel::MarketingSDK::Core
