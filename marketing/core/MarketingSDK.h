// The marketing layer's facade, one scene component: loads the settings asset "MarketingSettings",
// owns the managers (app tracking, ads, analytics, remote configuration) and the consent and native
// controllers, starts them in their phases with their delays (app tracking at once, remote config after
// 1 s, network checked every second, consent checked once reachable, ads and analytics after the first
// consent result), keeps the first-session records in the store, and routes ad events to analytics and
// attribution (never while the ad adapter is the dummy).
//
// Analytics, app tracking, consent and native features plug in through Factories, set before the facade
// is created; without a consent controller consent counts as rejected (it fails closed), and without an
// analytics or app-tracking manager their accessors give null.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "marketing/core/Ads/AdManager.h"
#include "marketing/core/Analytics/IAnalyticsManager.h"
#include "marketing/core/AppTracking/IAppTrackingManager.h"
#include "marketing/core/GDPR/IConsentController.h"
#include "marketing/core/ManagerBase.h"
#include "marketing/core/Native/INativeController.h"
#include "marketing/core/RemoteConfig/RemoteConfigManager.h"
#include "marketing/core/Settings.h"
#include "marketing/core/UI/InfoDialogPanel.h"

namespace Tandrel::MarketingSDK::Core {

class MarketingSDK : public pw::engine::core::Component {
public:
    static constexpr const char* Version = "2.3.0";
    static constexpr const char* SettingsFileName = "MarketingSettings";
    static constexpr const char* FirstSessionFlagDataKey = "MarketingSDK_AnalyticsFirstSessionFlag";
    static constexpr const char* FirstSessionTimeDataKey = "MarketingSDK_FirstSessionTime";
    static constexpr const char* FirstSessionDateTimeDataKey = "MarketingSDK_FirstSessionDateTime";
    static constexpr const char* LastExperimentIDDataKey = "MarketingSDK_LastExperimentID";

    // Makers of the parts that live outside this folder's first issue. A manager made here must also
    // implement the matching interface (IAnalyticsManager, IAppTrackingManager).
    struct Factories {
        using Host = pw::engine::core::Component;
        static inline std::function<std::unique_ptr<ManagerBase>(Host&, const Core::Settings&)> appTracking;
        static inline std::function<std::unique_ptr<ManagerBase>(Host&, const Core::Settings&)> analytics;
        static inline std::function<std::unique_ptr<GDPR::IConsentController>(Host&, const Core::Settings&,
                                                                              AppTracking::IAppTrackingManager*)>
            consent;
        static inline std::function<std::unique_ptr<Native::INativeController>(Host&)> native;
        // Set by the application: every maker still unset when a facade is created gets the built-in
        // one (UseMarketingServices, MarketingTypes.h).
        static inline bool builtInServices = false;
    };

    // The live facade's parts (the facade must exist).
    static Ads::AdManager& Ads();
    static RemoteConfig::RemoteConfigManager& RemoteConfig();
    static Analytics::IAnalyticsManager* Analytics();
    static AppTracking::IAppTrackingManager* AppTracking();
    static Native::INativeController* Native();
    static GDPR::IConsentController& GDPRController();
    static MarketingSDK* Instance() { return instance_; }

    // The settings: loaded from the asset on first use and kept. A missing or unreadable asset gives an
    // error line and the defaults (the dummy platform set).
    static const Core::Settings& Settings();
    // Replaces the kept settings (tests, tools); nullopt loads the asset again on next use.
    static void UseSettings(std::optional<Core::Settings> settings);

    bool IsFirstSession() const { return isFirstSession_; }
    Utilities::UtcTime FirstSessionDateTime() const;
    void SetFirstSessionDateTime(Utilities::UtcTime t);
    int64_t FirstSessionTime() const;
    void SetFirstSessionTime(int64_t yymmddhhmm);
    bool IsInitialConsentCheckDone() const { return initialConsentCheckDone_; }
    UI::InfoDialogPanel* InfoDialog() const { return infoDialogPanel_.get(); }
    // The managers in start-up order: app tracking, ads, analytics, remote configuration (present ones).
    const std::vector<ManagerBase*>& AllManagers() const { return allManagers_; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    bool ConsentAllowsSharing() const;
    void StartDelayedInitialization(ManagerBase* manager);
    pw::engine::core::Routine DelayedInitialize(ManagerBase* manager);
    pw::engine::core::Routine CheckInternetAndStartSDK();
    void OnInternetConnectionValidated();
    void OnConsentCheckFinished();
    void OnLoadingCompleted();
    void OnConversionValueUpdated();
    void SubscribeAdEvents();
    bool CanTrackRewardedMissedOpportunity() const;
    std::string LastExperimentID() const;
    static bool IsConnectedToInternet();

    static inline MarketingSDK* instance_ = nullptr;
    static inline std::optional<Core::Settings> sdkSettings_{};

    bool active_ = false;  // this component is the live facade
    int guiDrawer_ = 0;    // the immediate-mode GUI pass's drawer: every manager's DrawImmediateGui
    bool isFirstSession_ = false;
    std::unique_ptr<Ads::AdManager> adManager_;
    std::unique_ptr<ManagerBase> appTrackingManager_;
    std::unique_ptr<ManagerBase> analyticsManager_;
    std::unique_ptr<RemoteConfig::RemoteConfigManager> remoteConfigManager_;
    std::unique_ptr<Native::INativeController> nativeController_;
    std::unique_ptr<GDPR::IConsentController> gdprController_;
    Analytics::IAnalyticsManager* analytics_ = nullptr;
    AppTracking::IAppTrackingManager* appTracking_ = nullptr;
    std::vector<ManagerBase*> allManagers_;
    pw::engine::core::Ref<UI::InfoDialogPanel> infoDialogPanel_;
    float lastRewardedMissedOpportunityTime_ = -999;
    bool initialConsentCheckDone_ = false;
};

}  // namespace Tandrel::MarketingSDK::Core
