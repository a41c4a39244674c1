// The marketing layer's settings asset "MarketingSettings" (assets/MarketingSettings.json): the service
// keys and identifiers (SDKConfigs), the full type names of the adapters, the test-screen and panel
// templates, the log threshold and the switches. Fields missing from the file keep the defaults below,
// which name the dummy adapters. Keys and secrets are never written to the log.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "marketing/core/SDKLog.h"

namespace Tandrel::MarketingSDK::Core {

enum class AdjustEnvironment { Sandbox = 0, Production = 1 };

struct SDKConfigs {
    std::string GameID, PublisherName, AdjustAppToken, AdjustInterstitialClickEvent,
        AdjustInterstitialImpressionEvent, AdjustInterstitialMissedOpportunityEvent, AdjustRewardedImpressionEvent,
        AdjustRewardedMissedOpportunityEvent, AdjustBannerImpressionEvent, IronSourceAndroidAppKey,
        IronSourceIOSAppKey, ApplovinMaxSdkKey, AppLovinAndroidBannerAdUnitId, AppLovinAndroidInterstitialAdUnitId,
        AppLovinAndroidRewardedVideoAdUnitId, AppLovinIOSBannerAdUnitId, AppLovinIOSInterstitialAdUnitId,
        AppLovinIOSRewardedVideoAdUnitId, AdMobAndroidAppId, AdMobIOSAppId, FacebookAppId,
        GameAnalyticsAndroidGameKey, GameAnalyticsAndroidSecretKey, GameAnalyticsIOSGameKey,
        GameAnalyticsIOSSecretKey, EngineCloudProjectId, PrivacyPolicyURL, TermsOfUseURL;
    static void Reflect(pw::engine::core::Fields<SDKConfigs>& f);
};

struct Settings {
    Core::SDKConfigs SDKConfigs;
    std::vector<std::string> AnalyticsPlatformTypeName;
    std::string AdPlatformTypeName;
    std::string AppTrackingPlatformTypeName;
    std::string RemoteConfigPlatformTypeName;
    std::string SDKPlatformSetTypeName;
    // Template asset paths; empty: the built-in screen or panel.
    std::string PrivacyPolicyPanelTemplate, InfoDialogPanelTemplate, DummyBannerAdTemplate,
        DummyInterstitialAdTemplate, DummyRewardedAdTemplate;
    Core::LogLevel LogLevel = Core::LogLevel::Error;
    Core::AdjustEnvironment AdjustEnvironment = Core::AdjustEnvironment::Sandbox;
    bool ShowDummyAds = false;
    bool DiscardInterstitialCooldown = false;
    float InfoDialogVerticalPosition = 0.5f;
    bool ShowInfoForUnavailableRewarded = true;
    bool DiscardConsentPanel = false;
    // Where FileRemoteConfigPlatform fetches remote values (an http or https address); empty: none.
    std::string RemoteConfigUrl;
    // The IP-geolocation service the consent check asks (a GET answered with a JSON object holding
    // the caller's two-letter "countryCode").
    std::string CheckIpUrl = DefaultCheckIpUrl;
    // Where the outside-service stand-ins deliver their outbox (an http or https address); empty: kept.
    std::string CollectorUrl;

    static constexpr const char* DefaultCheckIpUrl = "https://freeipapi.com/api/json";

    // Defaults: the adapter names of the dummy platform set.
    Settings();
    // Secret keys ship empty in the asset; an empty one is taken from the environment variable
    // PIECEWISE_<KEY NAME IN CAPITALS> (e.g. PIECEWISE_GAMEANALYTICSANDROIDSECRETKEY) when set.
    void ApplySecretsFromEnvironment();
    static void Reflect(pw::engine::core::Fields<Settings>& f);
};

}  // namespace Tandrel::MarketingSDK::Core

PW_ENUM_NAMES(Tandrel::MarketingSDK::Core::AdjustEnvironment, {"Sandbox", 0}, {"Production", 1})
