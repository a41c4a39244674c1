/*
 * Names the adapter for each role as a string and creates none itself. A name leads to an adapter
 * only once its class is registered under it, as CreateInstanceFromTypeName looks it up in the
 * factory table.
 */
#include "marketing/dummy/DummySDKPlatformSet.h"

#include "marketing/core/Ads/AdManager.h"
#include "marketing/core/Analytics/IAnalyticsManager.h"
#include "marketing/core/AppTracking/IAppTrackingManager.h"
#include "marketing/core/RemoteConfig/RemoteConfigManager.h"

namespace Tandrel::MarketingSDK::Dummy::Utilities {

// Analytics is the one role that takes a list; here it holds a single entry.
std::vector<std::string> DummySDKPlatformSet::GetAnalyticsPlatformTypeNames() const {
    return {Core::Analytics::DummyAnalyticsPlatformTypeName};
}
std::string DummySDKPlatformSet::GetAdsPlatformTypeName() const { return Core::Ads::AdManager::DummyPlatformTypeName; }
std::string DummySDKPlatformSet::GetAppTrackingPlatformTypeName() const {
    return Core::AppTracking::DummyAppTrackingPlatformTypeName;
}
std::string DummySDKPlatformSet::GetRemoteConfigPlatformTypeName() const {
    return Core::RemoteConfig::RemoteConfigManager::DummyPlatformTypeName;
}

}  // namespace Tandrel::MarketingSDK::Dummy::Utilities
