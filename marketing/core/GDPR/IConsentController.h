// What the facade asks of the consent controller: the stored GDPR status, the final status combined
// with the tracking permission, the check started once the network is reachable, the consent panel
// re-opened at the user's request, its events, and the terms and privacy pages. NoConsentController
// fails closed (rejected: nothing is shared); the facade uses it until a consent controller is plugged
// in through its factories.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "marketing/core/AppTracking/IAppTrackingManager.h"

namespace Tandrel::MarketingSDK::Core::GDPR {

enum class ConsentStatus { None = 0, Rejected = 1, Accepted = 2, NotRequired = 3 };
enum class GDPRConsentRequirmentReason { NetworkError = 0, GeoDataJsonError = 1, UserCountryObligation = 2, UserInGameRequest = 3 };

class IConsentController {
public:
    virtual ~IConsentController() = default;
    virtual ConsentStatus GDPRConsentStatus() const = 0;
    virtual ConsentStatus FinalConsentStatus() const = 0;
    virtual void StartConsentCheck() = 0;
    // Opens the consent panel again, so a choice can be changed (the settings' privacy choices).
    virtual void ShowConsentPanel() = 0;
    virtual void OpenTermsOfUsePage() = 0;
    virtual void OpenPrivacyPolicyPage() = 0;

    pw::engine::core::Event<GDPRConsentRequirmentReason> OnGDPRConsentPanelShown;
    pw::engine::core::Event<bool> OnGDPRConsentPanelClosed;
    pw::engine::core::Event<ConsentStatus> OnConsentStatusChanged;
    pw::engine::core::Event<AppTracking::ATTStatus> OnATTDialogResult;
    pw::engine::core::Event<> OnConsentCheckFinished;
};

// No consent controller plugged in: nobody was asked, so nothing may be shared. Every check finishes
// at once as rejected, with an error line; nothing is stored.
class NoConsentController : public IConsentController {
public:
    ConsentStatus GDPRConsentStatus() const override { return ConsentStatus::Rejected; }
    ConsentStatus FinalConsentStatus() const override { return ConsentStatus::Rejected; }
    void StartConsentCheck() override;
    void ShowConsentPanel() override;
    void OpenTermsOfUsePage() override {}
    void OpenPrivacyPolicyPage() override {}
};

const char* ConsentStatusName(ConsentStatus status);

}  // namespace Tandrel::MarketingSDK::Core::GDPR

PW_ENUM_NAMES(Tandrel::MarketingSDK::Core::GDPR::ConsentStatus, {"None", 0}, {"Rejected", 1}, {"Accepted", 2},
              {"NotRequired", 3})
PW_ENUM_NAMES(Tandrel::MarketingSDK::Core::GDPR::GDPRConsentRequirmentReason, {"NetworkError", 0},
              {"GeoDataJsonError", 1}, {"UserCountryObligation", 2}, {"UserInGameRequest", 3})
