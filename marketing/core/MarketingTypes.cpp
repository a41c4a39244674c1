/*
 * Ties type names to classes so that settings and assets can refer to them as text, and fills the
 * facade's factories with the built-in managers and controllers. Both functions only prepare
 * static state: the names must be registered before a manager looks up its adapter, and the
 * factories must be filled before the facade is created.
 */
#include "marketing/core/MarketingTypes.h"

#include "engine/core/Types.h"
#include "marketing/core/MarketingSDK.h"
#include "marketing/core/Analytics/AnalyticsManager.h"
#include "marketing/core/AppTracking/AppTrackingManager.h"
#include "marketing/core/GDPR/GDPRController.h"
#include "marketing/core/GDPR/PrivacyPolicyPanel.h"
#include "marketing/core/MarketingSDKRemoteConfigs.h"
#include "marketing/core/Native/NativeController.h"
#include "marketing/core/RemoteConfig/RemoteConfigManager.h"
#include "marketing/core/UI/DummyAdScreens.h"
#include "marketing/core/UI/InfoDialogPanel.h"
#include "marketing/dummy/DummyAdPlatform.h"
#include "marketing/dummy/DummyAnalyticsPlatform.h"
#include "marketing/dummy/DummyAppTrackingPlatform.h"
#include "marketing/dummy/DummyRemoteConfigPlatform.h"
#include "marketing/playable/PlayableSDKPlatformSet.h"
#include "marketing/production/AdjustAppTrackingPlatform.h"
#include "marketing/production/FacebookAnalyticsPlatform.h"
#include "marketing/production/FileRemoteConfigPlatform.h"
#include "marketing/production/GameAnalyticsPlatform.h"

namespace Tandrel::MarketingSDK::Core {

void RegisterMarketingTypes() {
    using pw::engine::core::TypeRegistry;
    using Utilities::GenericUtilities;
    // The names are plain strings that do not follow the C++ type, so renaming a class or
    // namespace leaves the registered name unchanged until the string is edited too.
    TypeRegistry::Register<Settings>("Tandrel.MarketingSDK.Core.Settings");
    TypeRegistry::Register<SDKConfigs>("Tandrel.MarketingSDK.Core.SDKConfigs");
    TypeRegistry::Register<MarketingSDKRemoteConfigs>("Tandrel.MarketingSDK.Core.MarketingSDKRemoteConfigs");
    TypeRegistry::Register<MarketingSDK>("Tandrel.MarketingSDK.Core.MarketingSDK");
    TypeRegistry::Register<UI::InfoDialogPanel>("Tandrel.MarketingSDK.Core.UI.InfoDialogPanel");
    TypeRegistry::Register<UI::DummyBannerAd>("Tandrel.MarketingSDK.Core.UI.DummyBannerAd");
    TypeRegistry::Register<UI::DummyInterstitialAd>("Tandrel.MarketingSDK.Core.UI.DummyInterstitialAd");
    TypeRegistry::Register<UI::DummyRewardedAd>("Tandrel.MarketingSDK.Core.UI.DummyRewardedAd");

    // An adapter is registered under the base class it implements, with its own TypeName as the
    // key. The manager asks for that base with the name from the settings.
    GenericUtilities::RegisterType<Ads::AdPlatformBase, Dummy::Ads::DummyAdPlatform>(Dummy::Ads::DummyAdPlatform::TypeName);
    // RemoteConfigManager passes its DummyPlatformTypeName as the fallback name, so this TypeName
    // must stay equal to that constant for the fallback to resolve.
    GenericUtilities::RegisterType<RemoteConfig::RemoteConfigPlatformBase, Dummy::RemoteConfig::DummyRemoteConfigPlatform>(
        Dummy::RemoteConfig::DummyRemoteConfigPlatform::TypeName);
    GenericUtilities::RegisterType<RemoteConfig::RemoteConfigPlatformBase,
                                   Production::RemoteConfig::FileRemoteConfigPlatform>(
        Production::RemoteConfig::FileRemoteConfigPlatform::TypeName);

    TypeRegistry::Register<GDPR::PrivacyPolicyPanel>("Tandrel.MarketingSDK.Core.GDPR.PrivacyPolicyPanel");
    GenericUtilities::RegisterType<Analytics::AnalyticsPlatformBase, Dummy::Analytics::DummyAnalyticsPlatform>(
        Dummy::Analytics::DummyAnalyticsPlatform::TypeName);
    GenericUtilities::RegisterType<Analytics::AnalyticsPlatformBase, Production::Analytics::GameAnalyticsPlatform>(
        Production::Analytics::GameAnalyticsPlatform::TypeName);
    GenericUtilities::RegisterType<Analytics::AnalyticsPlatformBase, Production::Analytics::FacebookAnalyticsPlatform>(
        Production::Analytics::FacebookAnalyticsPlatform::TypeName);
    GenericUtilities::RegisterType<AppTracking::AppTrackingPlatformBase, Dummy::AppTracking::DummyAppTrackingPlatform>(
        Dummy::AppTracking::DummyAppTrackingPlatform::TypeName);
    GenericUtilities::RegisterType<AppTracking::AppTrackingPlatformBase,
                                   Production::AppTracking::AdjustAppTrackingPlatform>(
        Production::AppTracking::AdjustAppTrackingPlatform::TypeName);

    Playable::Utilities::RegisterPlayablePlatformTypes();

    // Puts the layer's own values on the list that ApplyRemoteValues walks. When two classes have
    // a field of the same name the one registered earlier wins, so the place of this call relative
    // to a game's registration matters.
    RemoteConfig::RemoteConfigManager::RegisterConfigClass<MarketingSDKRemoteConfigs>();
}

// Each maker is tested separately, so one that the application has set itself is kept, and a
// second call changes nothing.
void UseMarketingServices() {
    using Host = pw::engine::core::Component;
    using F = MarketingSDK::Factories;
    // The result is wrapped as ManagerBase because the facade owns this manager through that base;
    // it reaches the app-tracking functions through the separate interface.
    if (!F::appTracking) F::appTracking = [](Host& host, const Settings& settings) {
        return std::unique_ptr<ManagerBase>(std::make_unique<AppTracking::AppTrackingManager>(host, settings));
    };
    if (!F::analytics) F::analytics = [](Host& host, const Settings& settings) {
        return std::unique_ptr<ManagerBase>(std::make_unique<Analytics::AnalyticsManager>(host, settings));
    };
    // The consent maker also takes the app-tracking interface, so the app-tracking manager has to
    // exist before this one runs. The pointer can be null, since the facade may have no such
    // manager.
    if (!F::consent) F::consent = [](Host& host, const Settings& settings,
                                          AppTracking::IAppTrackingManager* appTracking) {
        return std::unique_ptr<GDPR::IConsentController>(
            std::make_unique<GDPR::GDPRController>(host, settings, appTracking));
    };
    if (!F::native) F::native = [](Host& host) {
        return std::unique_ptr<Native::INativeController>(std::make_unique<Native::NativeController>(host));
    };
}

}  // namespace Tandrel::MarketingSDK::Core
