/*
 * Turns ad milestones into attribution events and, while the update window is open, into a growing
 * conversion value. An impression method first raises its stored counter, then looks up the factor
 * for the new count, adds it to the stored value and hands the rounded result to the adapter; the
 * token event follows whether or not the window is open. Clicks and missed opportunities send only
 * their token. Initialize has to run first, because the window is measured from the first session
 * time it receives.
 */
#include "marketing/core/AppTracking/AppTrackingManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/store/Store.h"
#include "marketing/core/MarketingSDKRemoteConfigs.h"
#include "marketing/core/SDKLog.h"

namespace Tandrel::MarketingSDK::Core::AppTracking {

using pw::engine::store::Store;
using Utilities::GenericUtilities;

namespace {

// Without a current store the count reads as 0, the same as a key never written, and StoreInt
// drops the write.
int StoredInt(const char* key) {
    Store* s = Store::Current();
    return s ? static_cast<int>(s->GetInt(key, 0)) : 0;
}

void StoreInt(const char* key, int v) {
    if (Store* s = Store::Current()) s->SetInt(key, v);
}

}  // namespace

AppTrackingManager::AppTrackingManager(pw::engine::core::Component& host, const Core::Settings& settings)
    : ManagerBase(host, settings, ManagerInitializeTime::SDKInitialize, 0),
      InterstitialClickEventToken(settings.SDKConfigs.AdjustInterstitialClickEvent),
      InterstitialImpressionEventToken(settings.SDKConfigs.AdjustInterstitialImpressionEvent),
      InterstitialMissedOpportunityEventToken(settings.SDKConfigs.AdjustInterstitialMissedOpportunityEvent),
      RewardedImpressionEventToken(settings.SDKConfigs.AdjustRewardedImpressionEvent),
      RewardedMissedOpportunityEventToken(settings.SDKConfigs.AdjustRewardedMissedOpportunityEvent),
      BannerImpressionEventToken(settings.SDKConfigs.AdjustBannerImpressionEvent) {
    // The adapter is chosen by the type name in the settings, with the dummy's name passed along
    // as well. The other methods still check the pointer for null before using it.
    appTrackingPlatform = GenericUtilities::CreateInstanceFromTypeName<AppTrackingPlatformBase>(
        settings.AppTrackingPlatformTypeName, DummyPlatformTypeName, host, settings);
    SDKLog::Info("App Tracking Manager created.", "AppTrackingManager");
}

float AppTrackingManager::ConversionValue() const {
    Store* s = Store::Current();
    return s ? static_cast<float>(s->GetFloat(ConversionValueDataKey, 0)) : 0.0f;
}

void AppTrackingManager::SetConversionValue(float value) {
    if (Store* s = Store::Current()) s->SetFloat(ConversionValueDataKey, value);
}

int AppTrackingManager::ConversionValueInt() const {
    // With the default rounding mode 2.5 becomes 2, 3.5 becomes 4 and 70.2 becomes 70, which min
    // cuts to 63. Only the upper end is limited here; the stored float keeps growing past it.
    return std::min(63, static_cast<int>(std::nearbyint(ConversionValue())));
}

int AppTrackingManager::ShownBannerCount() const {
    return StoredInt(ShownBannerCountDataKey);
}
int AppTrackingManager::ShownInterstitialCount() const {
    return StoredInt(ShownInterstitialCountDataKey);
}
int AppTrackingManager::ShownRewardedCount() const {
    return StoredInt(ShownRewardedCountDataKey);
}
void AppTrackingManager::SetShownBannerCount(int n) {
    StoreInt(ShownBannerCountDataKey, n);
}
void AppTrackingManager::SetShownInterstitialCount(int n) {
    StoreInt(ShownInterstitialCountDataKey, n);
}
void AppTrackingManager::SetShownRewardedCount(int n) {
    StoreInt(ShownRewardedCountDataKey, n);
}

// The difference is cut to whole hours and then divided as integers: 23 h 59 min gives 23 / 24 =
// 0, still open, and 24 h gives 1, closed. A clock set back by less than a day also gives 0, since
// the division truncates toward zero.
bool AppTrackingManager::IsConversionValueUpdatable() const {
    if (pw::engine::core::Application::platform() != pw::engine::core::Platform::IOS) return false;
    auto days = std::chrono::duration_cast<std::chrono::hours>(Utilities::UtcClock::Now() - _firstSessionTime)
                    .count() /
                ConversionValueUpdatableHourDuration;
    return days == 0;
}

void AppTrackingManager::Initialize(bool dataSharable, bool isFirstSession,
                                    Utilities::UtcTime firstSessionTime) {
    // Kept before the adapter check, so the window, the counters and the stored value work even
    // when there is no adapter.
    _isFirstSession = isFirstSession;
    _firstSessionTime = firstSessionTime;
    SDKLog::Info("Initializing App Tracking Manager.", "Initialize");
    if (!appTrackingPlatform) return;
    appTrackingPlatform->Initialize(dataSharable);
    // The first session reports a starting value of 0; later sessions send nothing until an
    // impression changes the value.
    if (isFirstSession) appTrackingPlatform->UpdateConversionValue(0);
}

void AppTrackingManager::OnDataSharableChanged(bool dataSharable) {
    // A change that arrives before the adapter is initialised is not passed on; the adapter has
    // the flag from its Initialize call.
    if (appTrackingPlatform && appTrackingPlatform->IsInitialized())
        appTrackingPlatform->DataSharableChanged(dataSharable);
}

void AppTrackingManager::UpdateConversionValueForImpression(const std::vector<float>& table, int count) {
    if (!IsConversionValueUpdatable()) return;
    std::optional<float> factor = MarketingSDKRemoteConfigs::ConversionFactor(table, count);
    if (!factor) return;  // an empty table: nothing to add
    // Fractions add up in the stored float and are rounded only for sending: 2.4 plus a factor of
    // 0.3 is stored as 2.7 and sent as 3. Storing comes before the event, so subscribers read the
    // new value.
    SetConversionValue(ConversionValue() + *factor);
    OnConversionValueUpdated.Raise();
    SDKLog::Info("Updating conversion value.", "UpdateConversionValueForImpression");
    if (appTrackingPlatform) appTrackingPlatform->UpdateConversionValue(ConversionValueInt());
}

void AppTrackingManager::Track(const char* info, const char* tag, const std::string& token) {
    SDKLog::Info(info, tag);
    if (appTrackingPlatform) appTrackingPlatform->TrackEvent(token);
}

void AppTrackingManager::TrackBannerImpressionEvent() {
    // The counter moves only while the window is open, so it counts the impressions that could
    // affect the value, not all banners ever shown. It is raised before the lookup, so the first
    // impression asks for the factor of count 1.
    if (IsConversionValueUpdatable()) {
        SetShownBannerCount(ShownBannerCount() + 1);
        UpdateConversionValueForImpression(MarketingSDKRemoteConfigs::BannerConversionValueFactors,
                                           ShownBannerCount());
    }
    Track("Tracking banner impression event.", "TrackBannerImpressionEvent", BannerImpressionEventToken);
}

void AppTrackingManager::TrackInterstitialImpressionEvent() {
    if (IsConversionValueUpdatable()) {
        SetShownInterstitialCount(ShownInterstitialCount() + 1);
        UpdateConversionValueForImpression(MarketingSDKRemoteConfigs::InterstitialConversionValueFactors,
                                           ShownInterstitialCount());
    }
    Track("Tracking interstitial impression event.", "TrackInterstitialImpressionEvent",
          InterstitialImpressionEventToken);
}

void AppTrackingManager::TrackRewardedImpressionEvent() {
    if (IsConversionValueUpdatable()) {
        SetShownRewardedCount(ShownRewardedCount() + 1);
        UpdateConversionValueForImpression(MarketingSDKRemoteConfigs::RewardedConversionValueFactors,
                                           ShownRewardedCount());
    }
    Track("Tracking rewarded impression event.", "TrackRewardedImpressionEvent",
          RewardedImpressionEventToken);
}

void AppTrackingManager::TrackInterstitialClickEvent() {
    Track("Tracking interstitial click event.", "TrackInterstitialClickEvent", InterstitialClickEventToken);
}

void AppTrackingManager::TrackInterstitialMissedOpportunityEvent() {
    Track("Tracking interstitial missed opportunity event.", "TrackInterstitialMissedOpportunityEvent",
          InterstitialMissedOpportunityEventToken);
}

void AppTrackingManager::TrackRewardedMissedOpportunityEvent() {
    Track("Tracking rewarded missed opportunity event.", "TrackRewardedMissedOpportunityEvent",
          RewardedMissedOpportunityEventToken);
}

// With no adapter the callback runs at once, inside this call, with NotAvailable; callers must be
// ready for an answer before the call returns.
void AppTrackingManager::ShowATTDialogOrGetStatus(std::function<void(ATTStatus)> callback) {
    if (appTrackingPlatform)
        appTrackingPlatform->ShowATTDialogOrGetStatus(std::move(callback));
    else if (callback)
        callback(ATTStatus::NotAvailable);
}

ATTStatus AppTrackingManager::GetATTStatus() const {
    return appTrackingPlatform ? appTrackingPlatform->GetATTStatus() : ATTStatus::NotAvailable;
}

}  // namespace Tandrel::MarketingSDK::Core::AppTracking
