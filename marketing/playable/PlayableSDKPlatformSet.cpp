/*
 * Ties the playable ad's adapters to the SDK by name. The set's getters hand out type-name strings
 * rather than objects, and the free function registers the adapter classes, paired with their base
 * classes, under those same strings. Both sides read the adapter's own TypeName constant, so a
 * name returned here matches a registered one as long as both places mention the same class.
 */
#include "marketing/playable/PlayableSDKPlatformSet.h"

#include "marketing/core/Utilities/GenericUtilities.h"
#include "marketing/playable/PlayableAdPlatform.h"
#include "marketing/playable/PlayableAnalyticsPlatform.h"
#include "marketing/playable/PlayableAppTrackingPlatform.h"
#include "marketing/playable/PlayableRemoteConfigPlatform.h"

namespace Tandrel::MarketingSDK::Playable::Utilities {

// Analytics is the one kind that may have several adapters, hence a list; an adapter added here
// also needs a registration below.
std::vector<std::string> PlayableSDKPlatformSet::GetAnalyticsPlatformTypeNames() const {
    return {Analytics::PlayableAnalyticsPlatform::TypeName};
}
std::string PlayableSDKPlatformSet::GetAdsPlatformTypeName() const {
    return Ads::PlayableAdPlatform::TypeName;
}
std::string PlayableSDKPlatformSet::GetAppTrackingPlatformTypeName() const {
    return AppTracking::PlayableAppTrackingPlatform::TypeName;
}
std::string PlayableSDKPlatformSet::GetRemoteConfigPlatformTypeName() const {
    return RemoteConfig::PlayableRemoteConfigPlatform::TypeName;
}

// The first template argument is the base class the adapter is registered for, the second the
// concrete class.
void RegisterPlayablePlatformTypes() {
    using Core::Utilities::GenericUtilities;
    GenericUtilities::RegisterType<Core::Ads::AdPlatformBase, Ads::PlayableAdPlatform>(
        Ads::PlayableAdPlatform::TypeName);
    GenericUtilities::RegisterType<Core::Analytics::AnalyticsPlatformBase,
                                   Analytics::PlayableAnalyticsPlatform>(
        Analytics::PlayableAnalyticsPlatform::TypeName);
    GenericUtilities::RegisterType<Core::AppTracking::AppTrackingPlatformBase,
                                   AppTracking::PlayableAppTrackingPlatform>(
        AppTracking::PlayableAppTrackingPlatform::TypeName);
    GenericUtilities::RegisterType<Core::RemoteConfig::RemoteConfigPlatformBase,
                                   RemoteConfig::PlayableRemoteConfigPlatform>(
        RemoteConfig::PlayableRemoteConfigPlatform::TypeName);
}

}  // namespace Tandrel::MarketingSDK::Playable::Utilities
