// The consent controller. On the first run it asks the geolocation service (Settings.CheckIpUrl) for
// the user's country: a listed European country (the list's "EL" and "UK" also as "GR" and "GB"), a
// network failure, or an answer that is not a 2xx JSON object with a two-letter upper-case
// "countryCode" opens the consent panel; any other country stores "not required". The answer is kept
// in the store ("GDPRConsentStatus") and finishes every later check at once. Also opens the terms and
// privacy pages (http and https only).
#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "marketing/core/AppTracking/IAppTrackingManager.h"
#include "marketing/core/GDPR/IConsentController.h"
#include "marketing/core/GDPR/PrivacyPolicyPanel.h"
#include "marketing/core/Settings.h"

namespace Tandrel::MarketingSDK::Core::GDPR {

struct GeoData {
    std::string countryCode;
};

class GDPRController : public IConsentController {
public:
    static constexpr const char* ConsentStatusPrefsKey = "GDPRConsentStatus";
    static constexpr std::array<const char*, 29> EUCountryList = {
        "ES", "BE", "BG", "CZ", "DK", "DE", "EE", "IE", "EL", "ES", "FR", "HR", "IT", "CY", "LV",
        "LT", "LU", "HU", "MT", "NL", "AT", "PL", "PT", "RO", "SI", "SK", "FI", "SE", "UK"};
    // The ISO codes of the list's "EL" and "UK", which the geolocation service answers.
    static constexpr std::array<const char*, 2> IsoAliases = {"GR", "GB"};

    GDPRController(pw::engine::core::Component& host, const Core::Settings& settings,
                   AppTracking::IAppTrackingManager* appTracking);

    ConsentStatus GDPRConsentStatus() const override;
    ConsentStatus FinalConsentStatus() const override;
    AppTracking::ATTStatus ATTConsentStatus() const { return attConsentStatus_; }
    bool ATTConsentRequired() const { return false; }
    bool GDPRConsentRequired() const;
    const std::string& CheckIpUrl() const { return checkIpUrl_; }

    void StartConsentCheck() override;
    void ShowGDPRConsentPanel();
    void ShowConsentPanel() override { ShowGDPRConsentPanel(); }
    void OpenTermsOfUsePage() override;
    void OpenPrivacyPolicyPage() override;

    PrivacyPolicyPanel* OpenPanel() const { return privacyPolicyPanelInstance.get(); }

    // The combination of a GDPR status and a tracking-permission status.
    static ConsentStatus Combine(ConsentStatus gdpr, AppTracking::ATTStatus att);
    static bool IsListedCountry(const std::string& countryCode);
    // The country code of a geolocation answer body; none when it is not a JSON object with a
    // two-letter upper-case "countryCode".
    static std::optional<GeoData> ParseGeoData(const std::string& body, bool& parsed);

private:
    void SetGDPRConsentStatus(ConsentStatus status);
    void OnGeoAnswer(long status, const std::string& error, const std::string& body);
    void GDPRConsentResultRequired(GDPRConsentRequirmentReason reason);
    void PrivacyPolicyPanel_OnPanelClosed(bool accepted);
    void NativeATTDialogResult(AppTracking::ATTStatus status);
    void ATTConsentDialogResultRequired();

    pw::engine::core::Component& host_;
    const Core::Settings& settings_;
    AppTracking::IAppTrackingManager* appTracking_;
    std::string checkIpUrl_;
    std::string privacyPolicyPanelTemplate;
    pw::engine::core::Ref<PrivacyPolicyPanel> privacyPolicyPanelInstance;
    AppTracking::ATTStatus attConsentStatus_ = AppTracking::ATTStatus::NotAvailable;
    bool checking_ = false;
};

}  // namespace Tandrel::MarketingSDK::Core::GDPR
