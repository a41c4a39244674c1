#include "marketing/core/MarketingTypes.h"

#include "engine/core/Types.h"
#include "marketing/core/MarketingSDK.h"
#include "marketing/core/MarketingSDKRemoteConfigs.h"
#include "marketing/core/RemoteConfig/RemoteConfigManager.h"
#include "marketing/core/UI/DummyAdScreens.h"
#include "marketing/core/UI/InfoDialogPanel.h"
#include "marketing/dummy/DummyAdPlatform.h"
#include "marketing/dummy/DummyRemoteConfigPlatform.h"
#include "marketing/production/FileRemoteConfigPlatform.h"

namespace Tandrel::MarketingSDK::Core {

void RegisterMarketingTypes() {
    using pw::engine::core::TypeRegistry;
    using Utilities::GenericUtilities;
    TypeRegistry::Register<Settings>("Tandrel.MarketingSDK.Core.Settings");
    TypeRegistry::Register<SDKConfigs>("Tandrel.MarketingSDK.Core.SDKConfigs");
    TypeRegistry::Register<MarketingSDKRemoteConfigs>("Tandrel.MarketingSDK.Core.MarketingSDKRemoteConfigs");
    TypeRegistry::Register<MarketingSDK>("Tandrel.MarketingSDK.Core.MarketingSDK");
    TypeRegistry::Register<UI::InfoDialogPanel>("Tandrel.MarketingSDK.Core.UI.InfoDialogPanel");
    TypeRegistry::Register<UI::DummyBannerAd>("Tandrel.MarketingSDK.Core.UI.DummyBannerAd");
    TypeRegistry::Register<UI::DummyInterstitialAd>("Tandrel.MarketingSDK.Core.UI.DummyInterstitialAd");
    TypeRegistry::Register<UI::DummyRewardedAd>("Tandrel.MarketingSDK.Core.UI.DummyRewardedAd");

    GenericUtilities::RegisterType<Ads::AdPlatformBase, Dummy::Ads::DummyAdPlatform>(Dummy::Ads::DummyAdPlatform::TypeName);
    GenericUtilities::RegisterType<RemoteConfig::RemoteConfigPlatformBase, Dummy::RemoteConfig::DummyRemoteConfigPlatform>(
        Dummy::RemoteConfig::DummyRemoteConfigPlatform::TypeName);
    GenericUtilities::RegisterType<RemoteConfig::RemoteConfigPlatformBase,
                                   Production::RemoteConfig::FileRemoteConfigPlatform>(
        Production::RemoteConfig::FileRemoteConfigPlatform::TypeName);

    RemoteConfig::RemoteConfigManager::RegisterConfigClass<MarketingSDKRemoteConfigs>();
}

}  // namespace Tandrel::MarketingSDK::Core
