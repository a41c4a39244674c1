/*
 * Decides whether the user has to be asked for consent and merges that answer with the iOS
 * tracking permission. StartConsentCheck finishes at once if the combined status is already
 * settled; otherwise it asks a web service for the country. A listed country or an unusable answer
 * leads to the panel, and another country is stored as NotRequired. The panel's answer and the ATT
 * dialog's result both end in OnConsentCheckFinished, after which FinalConsentStatus gives the
 * outcome. The GDPR status is kept in the store, the ATT status only in memory.
 */
#include "marketing/core/GDPR/GDPRController.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/net/Http.h"
#include "engine/store/Store.h"
#include "marketing/core/SDKLog.h"
#include "marketing/core/UI/TemplateOrBuiltIn.h"
#include "marketing/core/Utilities/BrowserOpener.h"

namespace Tandrel::MarketingSDK::Core::GDPR {

namespace core = pw::engine::core;
using AppTracking::ATTStatus;
using pw::engine::store::Store;

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::None:
            return "None";
        case ConsentStatus::Rejected:
            return "Rejected";
        case ConsentStatus::Accepted:
            return "Accepted";
        case ConsentStatus::NotRequired:
            return "NotRequired";
    }
    return "None";
}

namespace {

const char* AttName(ATTStatus s) {
    const std::string* n = core::DescOf<ATTStatus>().EnumName(static_cast<int64_t>(s));
    return n ? n->c_str() : "";
}

}  // namespace

// Still raises the finished event, so that whoever waits for the check can go on.
void NoConsentController::StartConsentCheck() {
    SDKLog::Error("No consent controller is plugged in; consent counts as rejected and no data is shared.",
                  "StartConsentCheck");
    OnConsentCheckFinished.Raise();
}

void NoConsentController::ShowConsentPanel() {
    SDKLog::Error("No consent controller is plugged in; there is no consent panel to show.",
                  "ShowConsentPanel");
}

GDPRController::GDPRController(core::Component& host, const Core::Settings& settings,
                               AppTracking::IAppTrackingManager* appTracking)
    : host_(host),
      settings_(settings),
      appTracking_(appTracking),
      checkIpUrl_(settings.CheckIpUrl),
      privacyPolicyPanelTemplate(settings.PrivacyPolicyPanelTemplate) {
    SDKLog::Info(std::string("GDPR Controller created with saved GDPR consent status ") +
                     ConsentStatusName(GDPRConsentStatus()) + ".",
                 "GDPRController");
}

ConsentStatus GDPRController::GDPRConsentStatus() const {
    // This setting overrides the store: whatever was saved earlier, the status reads as Accepted.
    if (settings_.DiscardConsentPanel) return ConsentStatus::Accepted;
    Store* s = Store::Current();
    int64_t v = s ? s->GetInt(ConsentStatusPrefsKey, 0) : 0;
    if (v < 0 || v > 3) return ConsentStatus::None;  // an unknown stored value asks again
    return static_cast<ConsentStatus>(v);
}

void GDPRController::SetGDPRConsentStatus(ConsentStatus status) {
    if (Store* s = Store::Current()) s->SetInt(ConsentStatusPrefsKey, static_cast<int64_t>(status));
    // Raised even when there is no store to write to, and also when the status is the same as
    // before.
    OnConsentStatusChanged.Raise(status);
}

bool GDPRController::GDPRConsentRequired() const {
    // An undecided status counts as required too; only a stored NotRequired turns this off.
    return GDPRConsentStatus() != ConsentStatus::NotRequired;
}

// A refusal on either side wins, even over an undecided other side: None with Denied gives
// Rejected. After that, anything undecided keeps the whole undecided: Accepted with NotDetermined
// gives None. NotRequired with Authorized becomes Accepted, because the user did agree to
// tracking.
ConsentStatus GDPRController::Combine(ConsentStatus g, ATTStatus a) {
    if (g == ConsentStatus::Rejected || a == ATTStatus::Restricted || a == ATTStatus::Denied)
        return ConsentStatus::Rejected;
    if (g == ConsentStatus::None) return ConsentStatus::None;
    if (a == ATTStatus::NotDetermined) return ConsentStatus::None;
    if (g == ConsentStatus::NotRequired && a == ATTStatus::Authorized) return ConsentStatus::Accepted;
    return g;  // Accepted with NotAvailable/Authorized, NotRequired with NotAvailable
}

ConsentStatus GDPRController::FinalConsentStatus() const {
    return Combine(GDPRConsentStatus(), attConsentStatus_);
}

bool GDPRController::IsListedCountry(const std::string& code) {
    for (const char* c : EUCountryList)
        if (code == c) return true;
    for (const char* c : IsoAliases)
        if (code == c) return true;
    return false;
}

std::optional<GeoData> GDPRController::ParseGeoData(const std::string& body, bool& parsed) {
    // Parsing runs with exceptions off, so malformed text comes back as a discarded value. This
    // lets the caller tell bad JSON (parsed false) from valid JSON without a usable code (parsed
    // true, no result).
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    parsed = !j.is_discarded();
    if (!parsed || !j.is_object()) return std::nullopt;
    auto it = j.find("countryCode");
    if (it == j.end() || !it->is_string()) return std::nullopt;
    std::string code = it->get<std::string>();
    // Exactly two capital ASCII letters pass: "DE" is taken, "de" and "DEU" are not, and the
    // caller then shows the panel.
    if (code.size() != 2 || code[0] < 'A' || code[0] > 'Z' || code[1] < 'A' || code[1] > 'Z')
        return std::nullopt;
    return GeoData{code};
}

void GDPRController::StartConsentCheck() {
    // Forgets an ATT result from an earlier dialog, so this check rests on the GDPR status alone;
    // an old Denied would otherwise make it Rejected at once.
    attConsentStatus_ = ATTStatus::NotAvailable;
    if (FinalConsentStatus() != ConsentStatus::None || settings_.DiscardConsentPanel) {
        OnConsentCheckFinished.Raise();
        return;
    }
    // A second call during a running request starts no other one; the single answer serves both.
    if (checking_) return;
    checking_ = true;
    pw::engine::net::Http::Instance().Get(
        checkIpUrl_,
        [this](const pw::engine::net::HttpResponse& r) {
            // Cleared before the answer is handled, so a listener reacting to it can start a new
            // check.
            checking_ = false;
            OnGeoAnswer(r.status, r.error, r.body);
        },
        &host_);
}

// Every failure falls on the side of asking: a network error, a status outside 200 to 299, bad
// JSON or an unusable code all open the panel, differing only in the reason reported.
void GDPRController::OnGeoAnswer(long status, const std::string& error, const std::string& body) {
    if (!error.empty()) {
        SDKLog::Error(error, "ConsentCheckRoutine");
        GDPRConsentResultRequired(GDPRConsentRequirmentReason::NetworkError);
        return;
    }
    if (status < 200 || status >= 300) {
        SDKLog::Error("Geo location check answered with status " + std::to_string(status) +
                          "! Forcing GDPR consent panel!",
                      "ConsentCheckRoutine");
        GDPRConsentResultRequired(GDPRConsentRequirmentReason::GeoDataJsonError);
        return;
    }
    bool parsed = false;
    std::optional<GeoData> geo = ParseGeoData(body, parsed);
    if (!parsed) {
        SDKLog::Error("Geo location check json could not be parsed! Forcing GDPR consent panel!",
                      "ConsentCheckRoutine");
        GDPRConsentResultRequired(GDPRConsentRequirmentReason::GeoDataJsonError);
        return;
    }
    if (!geo) {
        GDPRConsentResultRequired(GDPRConsentRequirmentReason::GeoDataJsonError);
        return;
    }
    if (IsListedCountry(geo->countryCode)) {
        GDPRConsentResultRequired(GDPRConsentRequirmentReason::UserCountryObligation);
        return;
    }
    // Once stored, later checks finish without a request, as long as a store is there to keep it.
    SetGDPRConsentStatus(ConsentStatus::NotRequired);
    OnConsentCheckFinished.Raise();
}

void GDPRController::ShowGDPRConsentPanel() {
    GDPRConsentResultRequired(GDPRConsentRequirmentReason::UserInGameRequest);
}

void GDPRController::GDPRConsentResultRequired(GDPRConsentRequirmentReason reason) {
    // One panel at a time: a request while one is open is dropped together with its reason.
    if (privacyPolicyPanelInstance) return;
    PrivacyPolicyPanel* panel = UI::TemplateOrBuiltIn<PrivacyPolicyPanel>(
        host_.gameObject().scene(), privacyPolicyPanelTemplate, PrivacyPolicyPanel::PanelName);
    privacyPolicyPanelInstance = panel;
    panel->OnPanelClosed.Subscribe([this](bool accepted) { PrivacyPolicyPanel_OnPanelClosed(accepted); });
    panel->OnTermsOfUseRequested.Subscribe([this] { OpenTermsOfUsePage(); });
    panel->OnPrivacyPolicyRequested.Subscribe([this] { OpenPrivacyPolicyPage(); });
    OnGDPRConsentPanelShown.Raise(reason);
    SDKLog::Info("GDPR panel created by request to ask user for consent.", "GDPRConsentResultRequired");
}

void GDPRController::PrivacyPolicyPanel_OnPanelClosed(bool accepted) {
    SDKLog::Info(std::string("GDPR panel closed with result ") + (accepted ? "True" : "False"),
                 "PrivacyPolicyPanel_OnPanelClosed");
    ConsentStatus status = accepted ? ConsentStatus::Accepted : ConsentStatus::Rejected;
    // Cleared before the events, so a listener may ask for a new panel without being turned away
    // by the open-panel check.
    privacyPolicyPanelInstance = nullptr;
    OnGDPRConsentPanelClosed.Raise(accepted);
    // From None either answer is a change, so a first check is finished here. If a user reopens
    // the panel and repeats the stored answer, nothing is written and only the closed event is
    // raised.
    if (status != GDPRConsentStatus()) {
        SetGDPRConsentStatus(status);
        OnConsentCheckFinished.Raise();
    }
}

void GDPRController::ATTConsentDialogResultRequired() {
    SDKLog::Info("Requesting to show native ATT dialog.", "ATTConsentDialogResultRequired");
    if (appTracking_)
        appTracking_->ShowATTDialogOrGetStatus([this](ATTStatus s) { NativeATTDialogResult(s); });
}

void GDPRController::NativeATTDialogResult(ATTStatus status) {
    SDKLog::Info(std::string("ATT native dialog result received as : ") + AttName(status) + ".",
                 "NativeATTDialogResult");
    // Set before both events, so listeners that call FinalConsentStatus() get the result with the
    // new permission included.
    attConsentStatus_ = status;
    OnATTDialogResult.Raise(status);
    OnConsentCheckFinished.Raise();
}

void GDPRController::OpenTermsOfUsePage() {
    const std::string& url = settings_.SDKConfigs.TermsOfUseURL;
    if (!url.empty()) Utilities::BrowserOpener::Open(url);
}

void GDPRController::OpenPrivacyPolicyPage() {
    const std::string& url = settings_.SDKConfigs.PrivacyPolicyURL;
    if (!url.empty()) Utilities::BrowserOpener::Open(url);
}

}  // namespace Tandrel::MarketingSDK::Core::GDPR
