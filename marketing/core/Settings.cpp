/*
 * Fills the marketing settings in layers: the constructor puts in the dummy adapters' type names,
 * the Reflect lists tie field names to members so that stored values can replace them, and
 * ApplySecretsFromEnvironment fills secrets that are still empty. That last step belongs after
 * loading, because it decides by whether a value is already there. SDKConfigs is itself one
 * reflected field of Settings, so its own list is nested inside the outer one.
 */
#include "marketing/core/Settings.h"

#include <cctype>
#include <cstdlib>

#include "marketing/dummy/DummySDKPlatformSet.h"

namespace Tandrel::MarketingSDK::Core {

// The quoted names identify the stored values, so renaming one cuts it off from assets that
// already use the old name. A new member needs an entry here as well, or reflection does not reach
// it.
void SDKConfigs::Reflect(pw::engine::core::Fields<SDKConfigs>& f) {
    using S = SDKConfigs;
    f.Field("GameID", &S::GameID)
        .Field("PublisherName", &S::PublisherName)
        .Field("AdjustAppToken", &S::AdjustAppToken)
        .Field("AdjustInterstitialClickEvent", &S::AdjustInterstitialClickEvent)
        .Field("AdjustInterstitialImpressionEvent", &S::AdjustInterstitialImpressionEvent)
        .Field("AdjustInterstitialMissedOpportunityEvent", &S::AdjustInterstitialMissedOpportunityEvent)
        .Field("AdjustRewardedImpressionEvent", &S::AdjustRewardedImpressionEvent)
        .Field("AdjustRewardedMissedOpportunityEvent", &S::AdjustRewardedMissedOpportunityEvent)
        .Field("AdjustBannerImpressionEvent", &S::AdjustBannerImpressionEvent)
        .Field("IronSourceAndroidAppKey", &S::IronSourceAndroidAppKey)
        .Field("IronSourceIOSAppKey", &S::IronSourceIOSAppKey)
        .Field("ApplovinMaxSdkKey", &S::ApplovinMaxSdkKey)
        .Field("AppLovinAndroidBannerAdUnitId", &S::AppLovinAndroidBannerAdUnitId)
        .Field("AppLovinAndroidInterstitialAdUnitId", &S::AppLovinAndroidInterstitialAdUnitId)
        .Field("AppLovinAndroidRewardedVideoAdUnitId", &S::AppLovinAndroidRewardedVideoAdUnitId)
        .Field("AppLovinIOSBannerAdUnitId", &S::AppLovinIOSBannerAdUnitId)
        .Field("AppLovinIOSInterstitialAdUnitId", &S::AppLovinIOSInterstitialAdUnitId)
        .Field("AppLovinIOSRewardedVideoAdUnitId", &S::AppLovinIOSRewardedVideoAdUnitId)
        .Field("AdMobAndroidAppId", &S::AdMobAndroidAppId)
        .Field("AdMobIOSAppId", &S::AdMobIOSAppId)
        .Field("FacebookAppId", &S::FacebookAppId)
        .Field("GameAnalyticsAndroidGameKey", &S::GameAnalyticsAndroidGameKey)
        .Field("GameAnalyticsAndroidSecretKey", &S::GameAnalyticsAndroidSecretKey)
        .Field("GameAnalyticsIOSGameKey", &S::GameAnalyticsIOSGameKey)
        .Field("GameAnalyticsIOSSecretKey", &S::GameAnalyticsIOSSecretKey)
        .Field("EngineCloudProjectId", &S::EngineCloudProjectId)
        .Field("PrivacyPolicyURL", &S::PrivacyPolicyURL)
        .Field("TermsOfUseURL", &S::TermsOfUseURL);
}

// Runs before any stored field can be applied, so these names are fallbacks that an asset may
// replace one by one. Asking the set for them keeps the defaults in step with the dummy adapters.
// SDKPlatformSetTypeName is plain text beside the other four: changing it later does not recompute
// them.
Settings::Settings() {
    Dummy::Utilities::DummySDKPlatformSet set;
    AnalyticsPlatformTypeName = set.GetAnalyticsPlatformTypeNames();
    AdPlatformTypeName = set.GetAdsPlatformTypeName();
    AppTrackingPlatformTypeName = set.GetAppTrackingPlatformTypeName();
    RemoteConfigPlatformTypeName = set.GetRemoteConfigPlatformTypeName();
    SDKPlatformSetTypeName = Dummy::Utilities::DummySDKPlatformSet::TypeName;
}

void Settings::ApplySecretsFromEnvironment() {
    struct Secret {
        const char* name;
        std::string* value;
    };
    // Each row pairs a key name with a pointer to its member, so writing through the pointer
    // changes this object although k is a copy. Another secret needs its own row.
    for (Secret k : {Secret{"GameAnalyticsAndroidSecretKey", &SDKConfigs.GameAnalyticsAndroidSecretKey},
                     Secret{"GameAnalyticsIOSSecretKey", &SDKConfigs.GameAnalyticsIOSSecretKey}}) {
        // A value that is already present wins over the environment.
        if (!k.value->empty()) continue;
        std::string variable = "PIECEWISE_";
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values. GameAnalyticsIOSSecretKey, for example, leads to
        // PIECEWISE_GAMEANALYTICSIOSSECRETKEY.
        for (const char* c = k.name; *c; ++c) variable += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        // getenv returns null for an unset variable, and a std::string must not be assigned from
        // null; the secret then stays empty.
        if (const char* v = std::getenv(variable.c_str())) *k.value = v;
    }
}

// LogLevel and AdjustEnvironment are enums whose value names are listed with PW_ENUM_NAMES in the
// headers, so a new enumerator has to be added there too.
void Settings::Reflect(pw::engine::core::Fields<Settings>& f) {
    using S = Settings;
    f.Field("SDKConfigs", &S::SDKConfigs)
        .Field("AnalyticsPlatformTypeName", &S::AnalyticsPlatformTypeName)
        .Field("AdPlatformTypeName", &S::AdPlatformTypeName)
        .Field("AppTrackingPlatformTypeName", &S::AppTrackingPlatformTypeName)
        .Field("RemoteConfigPlatformTypeName", &S::RemoteConfigPlatformTypeName)
        .Field("SDKPlatformSetTypeName", &S::SDKPlatformSetTypeName)
        .Field("PrivacyPolicyPanelTemplate", &S::PrivacyPolicyPanelTemplate)
        .Field("InfoDialogPanelTemplate", &S::InfoDialogPanelTemplate)
        .Field("DummyBannerAdTemplate", &S::DummyBannerAdTemplate)
        .Field("DummyInterstitialAdTemplate", &S::DummyInterstitialAdTemplate)
        .Field("DummyRewardedAdTemplate", &S::DummyRewardedAdTemplate)
        .Field("LogLevel", &S::LogLevel)
        .Field("AdjustEnvironment", &S::AdjustEnvironment)
        .Field("ShowDummyAds", &S::ShowDummyAds)
        .Field("DiscardInterstitialCooldown", &S::DiscardInterstitialCooldown)
        .Field("InfoDialogVerticalPosition", &S::InfoDialogVerticalPosition)
        .Field("ShowInfoForUnavailableRewarded", &S::ShowInfoForUnavailableRewarded)
        .Field("DiscardConsentPanel", &S::DiscardConsentPanel)
        .Field("RemoteConfigUrl", &S::RemoteConfigUrl)
        .Field("CheckIpUrl", &S::CheckIpUrl)
        .Field("CollectorUrl", &S::CollectorUrl);
}

}  // namespace Tandrel::MarketingSDK::Core
