/*
 * Brings the marketing services up in phases and carries events between them. OnCreate claims the
 * single instance, builds the managers and links them; OnStart then starts the managers of the
 * first phase and a routine that waits for a connection. A connection starts the consent check and
 * the second phase, and the first end of that check starts the third, after handing each manager
 * the sharing flag. allManagers_ keeps the managers in creation order for these loops. The static
 * accessors read instance_, so those that return references to managers need OnCreate to have run.
 */
#include "marketing/core/MarketingSDK.h"

#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/json/JsonFields.h"
#include "engine/json/Templates.h"
#include "engine/math/Mathf.h"
#include "engine/net/Reachability.h"
#include "engine/store/Store.h"
#include "engine/ui/ImmediateGui.h"
#include "marketing/core/MarketingSDKRemoteConfigs.h"
#include "marketing/core/MarketingTypes.h"
#include "marketing/core/SDKLog.h"
#include "marketing/core/UI/TemplateOrBuiltIn.h"

namespace Tandrel::MarketingSDK::Core {

namespace core = pw::engine::core;
using pw::engine::store::Store;
using Utilities::UtcClock;
using Utilities::UtcTime;

namespace {

const char* kCreateTag = "Awake";

// Accepts both stored forms, since this class writes the first-session flag as an integer but its
// times as decimal text. A missing store, a missing key or a value of another type gives nullopt.
std::optional<int64_t> StoredInteger(const std::string& key) {
    Store* s = Store::Current();
    if (!s) return std::nullopt;
    auto v = s->Get(key);
    if (!v) return std::nullopt;
    if (auto* i = std::get_if<int64_t>(&*v)) return *i;
    if (auto* t = std::get_if<std::string>(&*v)) {
        try {
            size_t used = 0;
            int64_t n = std::stoll(*t, &used);
            // The whole text must be a number: "12x" stops after 2 of 3 characters and is refused.
            // Empty text and values beyond 64 bits make stoll throw, which also ends in nullopt.
            if (used == t->size()) return n;
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

// The settings asset read field by field: each field that reads is kept, each that does not keeps its
// default (the reader logs it with the file and field); nullopt when the asset is missing or is not
// an object.
std::optional<Settings> LoadSettingsAsset(const std::string& name) {
    if (!core::Assets::Exists(name, ".json")) return std::nullopt;
    std::optional<nlohmann::json> j = core::Assets::LoadJson(name);
    if (!j || !j->is_object()) return std::nullopt;
    Settings loaded;
    pw::engine::json::ReadContext ctx;
    ctx.file = name + ".json";
    // The result counts the fields that stayed at their defaults, so 0 means the asset read
    // completely.
    int kept = pw::engine::json::ReadRecordKeepingBadFields(core::DescOf<Settings>(), &loaded, *j, ctx);
    if (kept > 0)
        core::Log::Error("The Marketing Settings asset '" + name + "' has " + std::to_string(kept) +
                         " field(s) that do not read; they keep their defaults and the rest is used.");
    return loaded;
}

}  // namespace

// ---- static accessors

Ads::AdManager& MarketingSDK::Ads() { return *instance_->adManager_; }
RemoteConfig::RemoteConfigManager& MarketingSDK::RemoteConfig() { return *instance_->remoteConfigManager_; }
// The accessors that return pointers give null without an instance or without that service, so
// callers must check; those that return references have no such answer.
Analytics::IAnalyticsManager* MarketingSDK::Analytics() { return instance_ ? instance_->analytics_ : nullptr; }
AppTracking::IAppTrackingManager* MarketingSDK::AppTracking() { return instance_ ? instance_->appTracking_ : nullptr; }
Native::INativeController* MarketingSDK::Native() { return instance_ ? instance_->nativeController_.get() : nullptr; }
GDPR::IConsentController& MarketingSDK::GDPRController() { return *instance_->gdprController_; }

// Loads on the first call and serves the cached object afterwards, with or without a component.
// Values from the environment are applied after the asset or the defaults, so they also reach the
// default settings.
const Settings& MarketingSDK::Settings() {
    if (!sdkSettings_) {
        std::optional<Core::Settings> loaded = LoadSettingsAsset(SettingsFileName);
        if (!loaded) {
            core::Log::Error(std::string("Could not load the Marketing Settings asset '") + SettingsFileName +
                             "'; using the dummy platform set with default settings.");
            loaded = Core::Settings();
        }
        loaded->ApplySecretsFromEnvironment();
        sdkSettings_ = std::move(loaded);
    }
    return *sdkSettings_;
}

// Replaces the cache as given, without applying the environment. Passing nullopt makes the next
// Settings() call load the asset again. ManagerBase holds a reference to the cached object, so
// call this while no managers exist.
void MarketingSDK::UseSettings(std::optional<Core::Settings> settings) { sdkSettings_ = std::move(settings); }

// ---- first-session records

UtcTime MarketingSDK::FirstSessionDateTime() const {
    // Without a readable stored value the current time stands in, so two calls may then differ.
    if (auto ticks = StoredInteger(FirstSessionDateTimeDataKey)) return UtcClock::FromTicks(*ticks);
    return UtcClock::Now();
}

void MarketingSDK::SetFirstSessionDateTime(UtcTime t) {
    if (Store* s = Store::Current()) s->SetString(FirstSessionDateTimeDataKey, std::to_string(UtcClock::ToTicks(t)));
}

int64_t MarketingSDK::FirstSessionTime() const { return StoredInteger(FirstSessionTimeDataKey).value_or(0); }

// With a two-digit year first, as the parameter is named, a year part of 22 or more gives a number
// above 2147483647, so the type must stay 64 bits wide.
void MarketingSDK::SetFirstSessionTime(int64_t yymmddhhmm) {
    if (Store* s = Store::Current()) s->SetString(FirstSessionTimeDataKey, std::to_string(yymmddhhmm));
}

std::string MarketingSDK::LastExperimentID() const {
    Store* s = Store::Current();
    return s ? s->GetString(LastExperimentIDDataKey, "") : "";
}

bool MarketingSDK::IsConnectedToInternet() { return pw::engine::net::Reachability::IsReachable(); }

// Limits the tracking of missed rewarded ads by game time. After one tracked at 100 s, a failure
// at 103 s is left out and one at 105 s counts. Failures left out do not move the stored time, so
// they do not prolong the wait.
bool MarketingSDK::CanTrackRewardedMissedOpportunity() const {
    return core::Time::time() - lastRewardedMissedOpportunityTime_ >= 5;
}

// ---- creation and start

void MarketingSDK::OnCreate() {
    const Core::Settings& settings = Settings();
    SDKLog::SetLogLevel(settings.LogLevel, false);
    // A duplicate leaves before active_ is set, so its OnStart and pause handler return at once.
    // Just the component is destroyed; its game object stays.
    if (instance_ && instance_ != this) {
        SDKLog::Error("Can only have one Marketing SDK component at a time! Destroying second instance!", kCreateTag);
        gameObject().scene().Destroy(this);
        return;
    }
    instance_ = this;
    active_ = true;

    core::Component& host = *this;
    // Comes before the factories are read below, so a factory plugged in by this call is used for
    // this component.
    if (Factories::builtInServices) UseMarketingServices();
    if (Factories::appTracking) appTrackingManager_ = Factories::appTracking(host, settings);
    // The manager is owned through its base class, and this second pointer gives its service
    // interface. It is null when no factory made a manager or when the object does not implement
    // the interface.
    appTracking_ = dynamic_cast<AppTracking::IAppTrackingManager*>(appTrackingManager_.get());
    // Null managers are not added, so the loops over allManagers_ need no check. The order is app
    // tracking, ads, analytics, remote configuration.
    if (appTrackingManager_) allManagers_.push_back(appTrackingManager_.get());
    adManager_ = std::make_unique<Ads::AdManager>(host, settings);
    allManagers_.push_back(adManager_.get());
    if (Factories::analytics) analyticsManager_ = Factories::analytics(host, settings);
    analytics_ = dynamic_cast<Analytics::IAnalyticsManager*>(analyticsManager_.get());
    if (analyticsManager_) allManagers_.push_back(analyticsManager_.get());
    remoteConfigManager_ = std::make_unique<RemoteConfig::RemoteConfigManager>(host, settings);
    allManagers_.push_back(remoteConfigManager_.get());
    if (Factories::native) nativeController_ = Factories::native(host);
    // Needs appTracking_ from above, which may be null. The fallback below covers both an unset
    // factory and one that returns null, so gdprController_ can be used without a check from here
    // on.
    if (Factories::consent) gdprController_ = Factories::consent(host, settings, appTracking_);
    if (!gdprController_) gdprController_ = std::make_unique<GDPR::NoConsentController>();

    // These subscriptions must exist before StartConsentCheck runs, because a check can finish
    // inside that call when the answer is already known.
    gdprController_->OnGDPRConsentPanelShown.Subscribe([this](GDPR::GDPRConsentRequirmentReason reason) {
        if (!analytics_) return;
        const std::string* name = core::DescOf<GDPR::GDPRConsentRequirmentReason>().EnumName(static_cast<int64_t>(reason));
        analytics_->LogGenericEventWithParams("ConsentPanelShown",
                                              {{"ConsentRequirmentReason", name ? *name : std::string()}});
    });
    // A rejection sends no event.
    gdprController_->OnGDPRConsentPanelClosed.Subscribe([this](bool accepted) {
        if (analytics_ && accepted) analytics_->LogGenericEvent("UserAcceptedConsent");
    });
    gdprController_->OnConsentCheckFinished.Subscribe([this] { OnConsentCheckFinished(); });
    gdprController_->OnATTDialogResult.Subscribe([this](AppTracking::ATTStatus status) {
        if (!analytics_) return;
        const std::string* name = core::DescOf<AppTracking::ATTStatus>().EnumName(static_cast<int64_t>(status));
        analytics_->LogGenericEventWithParams("ATTDialogResult", {{"Status", name ? *name : std::string()}});
    });
    if (appTracking_) appTracking_->OnConversionValueUpdated.Subscribe([this] { OnConversionValueUpdated(); });
    SubscribeAdEvents();
    remoteConfigManager_->OnLoadingCompleted.Subscribe([this] { OnLoadingCompleted(); });

    // A missing, unreadable or non-positive flag counts as a first session. The flag is written at
    // once, so the next creation on the same store is not a first session; without a store each
    // creation is one.
    if (StoredInteger(FirstSessionFlagDataKey).value_or(0) <= 0) {
        if (Store* s = Store::Current()) s->SetInt(FirstSessionFlagDataKey, 1);
        isFirstSession_ = true;
        // One reading of the clock serves both records, so they describe the same moment.
        UtcTime now = UtcClock::Now();
        SetFirstSessionTime(UtcClock::ToYYMMDDhhmm(now));
        SetFirstSessionDateTime(now);
    }
    // The drawer captures this component, so OnDestroy must remove it through the kept handle.
    guiDrawer_ = pw::engine::ui::ImmediateGui::AddDrawer([this] {
        for (ManagerBase* m : allManagers_) m->DrawImmediateGui();
    });
    SDKLog::Info(std::string("Marketing SDK created with Version ") + Version + ".", kCreateTag);
}

void MarketingSDK::OnStart() {
    if (!active_) return;
    const Core::Settings& settings = Settings();
    UI::InfoDialogPanel* panel =
        UI::TemplateOrBuiltIn<UI::InfoDialogPanel>(gameObject().scene(), settings.InfoDialogPanelTemplate, "InfoDialogPanel");
    panel->Initialize(settings);
    // Set before managers start, because the message handler in DelayedInitialize shows its text
    // here.
    infoDialogPanel_ = panel;

    // Runs before the loop below starts a manager, so the remote configuration has these values
    // first. FirstSessionTime() gives 0 when nothing is stored.
    remoteConfigManager_->SetUserProperties(isFirstSession_, FirstSessionTime(), LastExperimentID());
    SDKLog::Info("Started Marketing SDK initialization.", "SDKInitialize");
    for (ManagerBase* m : allManagers_)
        if (m->InitializeTime() == ManagerInitializeTime::SDKInitialize) StartDelayedInitialization(m);
    StartRoutine(CheckInternetAndStartSDK());
}

void MarketingSDK::OnDestroy() {
    if (guiDrawer_) pw::engine::ui::ImmediateGui::RemoveDrawer(guiDrawer_);
    guiDrawer_ = 0;
    // The comparison keeps a destroyed duplicate from clearing the instance that is still in use.
    if (instance_ == this) instance_ = nullptr;
    active_ = false;
}

void MarketingSDK::OnApplicationPause(bool paused) {
    if (!active_) return;
    for (ManagerBase* m : allManagers_) m->ApplicationPauseChanged(paused);
}

// Reads the GDPR status rather than the final one that includes the tracking permission. None and
// Rejected both give false, so nothing is shared while the question is open.
bool MarketingSDK::ConsentAllowsSharing() const {
    GDPR::ConsentStatus s = gdprController_->GDPRConsentStatus();
    return s == GDPR::ConsentStatus::NotRequired || s == GDPR::ConsentStatus::Accepted;
}

void MarketingSDK::StartDelayedInitialization(ManagerBase* manager) { StartRoutine(DelayedInitialize(manager)); }

core::Routine MarketingSDK::DelayedInitialize(ManagerBase* manager) {
    bool dataSharable = ConsentAllowsSharing();
    float delay = manager->InitializeDelay();
    // A delay of 2.5 waits 2.5 seconds of game time and -3 waits three frames. Negative values are
    // rounded first: -2.6 gives three frames, while -0.4 gives none and initialises without
    // waiting.
    if (!pw::engine::math::Approximately(delay, 0.0f)) {
        if (delay > 0) {
            co_await core::WaitSeconds(delay);
        } else {
            int frames = static_cast<int>(std::nearbyint(std::fabs(delay)));
            for (int i = 0; i < frames; ++i) co_await core::NextFrame();
        }
    }
    manager->Initialize(dataSharable, isFirstSession_, FirstSessionDateTime());
    manager->OnShowUserMessage.Subscribe(*this, [this](const std::string& message) {
        if (infoDialogPanel_) infoDialogPanel_->ShowInfoMessage(message);
    });
}

// Tries once a second without a limit and ends at the first success, so the connected phase starts
// once per component. If the network is there at the first test, no wait happens.
core::Routine MarketingSDK::CheckInternetAndStartSDK() {
    SDKLog::Info("Started checking internet connection.", "CheckInternetAndStartSDK");
    for (;;) {
        if (IsConnectedToInternet()) {
            SDKLog::Info("Internet connection exists.", "CheckInternetAndStartSDK");
            OnInternetConnectionValidated();
            co_return;
        }
        SDKLog::Info("No internet connection found rechecking in 1 sec.", "CheckInternetAndStartSDK");
        co_await core::WaitSeconds(1);
    }
}

void MarketingSDK::OnInternetConnectionValidated() {
    SDKLog::Info("Starting GDPR consent check procedure.", "OnInternetConnectionValidated");
    // May run OnConsentCheckFinished before it returns, for instance when an answer is already
    // stored. Managers of the consent phase are then started ahead of those in the loop below,
    // which read the sharing status after that answer.
    gdprController_->StartConsentCheck();
    for (ManagerBase* m : allManagers_)
        if (m->InitializeTime() == ManagerInitializeTime::InternetConnected) StartDelayedInitialization(m);
}

void MarketingSDK::OnConsentCheckFinished() {
    const char* tag = "GDPRController_OnConsentCheckFinished";
    // A status of None is logged but does not stop the procedure.
    if (gdprController_->FinalConsentStatus() == GDPR::ConsentStatus::None)
        SDKLog::Error("GDPR Controller consent status can't be None on check finish.", tag);
    GDPR::ConsentStatus stored = gdprController_->GDPRConsentStatus();
    const std::string* name = core::DescOf<GDPR::ConsentStatus>().EnumName(static_cast<int64_t>(stored));
    SDKLog::Info("GDPR consent check procedure completed with result " + (name ? *name : std::string("?")) + ".", tag);
    bool dataSharable = ConsentAllowsSharing();
    // Managers that wait for consent are started by the first finished check alone; a later one
    // just passes on the new sharing flag, so they are not initialised twice.
    bool first = !initialConsentCheckDone_;
    for (ManagerBase* m : allManagers_) {
        // The flag must arrive before the manager's start, so that DataSharable() is already right
        // when Initialize runs.
        m->DataSharableChanged(dataSharable);
        if (first && m->InitializeTime() == ManagerInitializeTime::ConsentResult) StartDelayedInitialization(m);
    }
    initialConsentCheckDone_ = true;
}

// Takes over freshly loaded remote values. The cooldown is applied on each load, while the
// experiment is reported if its ID changed or the session is the first. With "A" stored and "B"
// loaded, analytics gets "Experiment_B" and the store then holds "B"; loading "B" in the next
// session reports nothing.
void MarketingSDK::OnLoadingCompleted() {
    adManager_->SetInterstitialCooldown(static_cast<float>(MarketingSDKRemoteConfigs::InterstitialCooldown));
    const std::string& id = MarketingSDKRemoteConfigs::ExperimentID;
    if (id != LastExperimentID() || isFirstSession_) {
        if (analytics_) {
            analytics_->LogGenericEvent("Experiment_" + id);
            analytics_->SetUserProperty("ExperimentID", id);
        }
        // Stored even without analytics, so the ID counts as known from then on.
        if (Store* s = Store::Current()) s->SetString(LastExperimentIDDataKey, id);
    }
}

void MarketingSDK::OnConversionValueUpdated() {
    // No null check is needed, because OnCreate subscribes this handler just when appTracking_ is
    // set.
    int value = appTracking_->ConversionValueInt();
    SDKLog::Info("Sending conversion value params as user property to analytics with the value : " + std::to_string(value),
                 "AppTrackingManager_OnConversionValueUpdated");
    if (!analytics_) return;
    analytics_->SetUserProperty("ConversionValue", std::to_string(value));
    analytics_->SetUserProperty("ConversionBannerCount", std::to_string(appTracking_->ShownBannerCount()));
    analytics_->SetUserProperty("ConversionInterstitialCount", std::to_string(appTracking_->ShownInterstitialCount()));
    analytics_->SetUserProperty("ConversionRewardedCount", std::to_string(appTracking_->ShownRewardedCount()));
}

// Forwards ad events to app tracking and analytics, either of which may be absent. Needs
// adManager_ to exist already.
void MarketingSDK::SubscribeAdEvents() {
    using S = const std::string&;
    using Ads::AdFailReason;
    using Ads::AdInfo;
    Ads::AdManager& ads = *adManager_;
    // Asked again at each event, so events are dropped for as long as the ad manager is a dummy.
    auto live = [this] { return !adManager_->IsDummy(); };
    // Pointers to the members, not copies of their values, so the handlers see what the members
    // hold when an event arrives.
    auto* a = &analytics_;
    auto* t = &appTracking_;

    ads.OnBannerLoadRequested.Subscribe([=](S p, S u) { if (live() && *a) (*a)->LogBannerAdLoadRequestedEvent(p, u); });
    ads.OnBannerLoaded.Subscribe([=](S p, S u) { if (live() && *a) (*a)->LogBannerAdLoadedEvent(p, u); });
    ads.OnBannerShowed.Subscribe([=](S p, S u) {
        if (!live()) return;
        if (*t) (*t)->TrackBannerImpressionEvent();
        if (*a) (*a)->LogBannerAdShownEvent(p, u);
    });
    ads.OnBannerClicked.Subscribe([=](S p, S u) { if (live() && *a) (*a)->LogBannerAdClickedEvent(p, u); });
    // App tracking counts a banner when it is shown, above; this event carries the AdInfo and goes
    // to analytics alone, so one banner is not counted twice.
    ads.OnBannerImpression.Subscribe(
        [=](S p, S u, const AdInfo& i) { if (live() && *a) (*a)->LogBannerAdImpressionEvent(p, u, i); });

    ads.OnInterstitialLoadRequested.Subscribe(
        [=](S p, S u) { if (live() && *a) (*a)->LogInterstitialAdLoadRequestedEvent(p, u); });
    ads.OnInterstitialLoaded.Subscribe([=](S p, S u) { if (live() && *a) (*a)->LogInterstitialAdLoadedEvent(p, u); });
    ads.OnInterstitialShowed.Subscribe([=](S p, S u) {
        if (!live()) return;
        if (*t) (*t)->TrackInterstitialImpressionEvent();
        if (*a) (*a)->LogInterstitialAdShownEvent(p, u);
    });
    ads.OnInterstitialShowFailed.Subscribe([=](S p, S u, AdFailReason r) {
        if (!live()) return;
        // An ad that was not ready counts as a missed opportunity and is also logged as a failed
        // show, so analytics gets two events, in that order. Other reasons give just the failure.
        if (r == AdFailReason::NotReady && *t) (*t)->TrackInterstitialMissedOpportunityEvent();
        if (!*a) return;
        if (r == AdFailReason::NotReady) (*a)->LogInterstitialMissedOpportunityEvent(p, u);
        (*a)->LogInterstitialAdShowFailedEvent(p, u, r);
    });
    ads.OnInterstitialClicked.Subscribe([=](S p, S u) {
        if (!live()) return;
        if (*t) (*t)->TrackInterstitialClickEvent();
        if (*a) (*a)->LogInterstitialAdClickedEvent(p, u);
    });
    ads.OnInterstitialImpression.Subscribe(
        [=](S p, S u, const AdInfo& i) { if (live() && *a) (*a)->LogInterstitialAdImpressionEvent(p, u, i); });

    ads.OnRewardedLoadRequested.Subscribe([=](S p, S u) { if (live() && *a) (*a)->LogRewardedAdLoadRequestedEvent(p, u); });
    ads.OnRewardedLoaded.Subscribe([=](S p, S u) { if (live() && *a) (*a)->LogRewardedAdLoadedEvent(p, u); });
    ads.OnRewardedShowed.Subscribe([=](S p, S u, S o) {
        if (!live()) return;
        if (*t) (*t)->TrackRewardedImpressionEvent();
        if (*a) (*a)->LogRewardedAdShownEvent(p, u, o);
    });
    ads.OnRewardedShowFailed.Subscribe([=, this](S p, S u, S o, AdFailReason r) {
        if (!live()) return;
        // Unlike interstitials, missed rewarded ads pass the five-second limit first. The failure
        // itself is logged below even when the limit holds the missed opportunity back.
        if (r == AdFailReason::NotReady && CanTrackRewardedMissedOpportunity()) {
            if (*t) (*t)->TrackRewardedMissedOpportunityEvent();
            if (*a) (*a)->LogRewardedMissedOpportunityEvent(p, u, o);
            // Restarts the limit once for both receivers, after they have been told.
            lastRewardedMissedOpportunityTime_ = core::Time::time();
        }
        if (*a) (*a)->LogRewardedAdShowFailedEvent(p, u, o, r);
    });
    ads.OnRewardedRewardEarned.Subscribe([=](S p, S u, S o) { if (live() && *a) (*a)->LogRewardedAdRewardEarnedEvent(p, u, o); });
    ads.OnRewardedImpression.Subscribe(
        [=](S p, S u, S o, const AdInfo& i) { if (live() && *a) (*a)->LogRewardedAdImpressionEvent(p, u, o, i); });
}

}  // namespace Tandrel::MarketingSDK::Core
