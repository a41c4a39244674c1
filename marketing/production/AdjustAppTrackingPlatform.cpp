/*
 * Drives the Adjust SDK for attribution. The constructor copies the token and environment out of
 * the settings, Initialize builds the configuration and starts the SDK, and later calls go to the
 * SDK's static functions. The adapter counts as initialised only after a start with a non-empty
 * token, and TrackEvent depends on that state.
 */
#include "marketing/production/AdjustAppTrackingPlatform.h"

#include "marketing/core/SDKLog.h"
#include "sdk/AdjustSdk.h"
#include "sdk/ServiceOutbox.h"

namespace Tandrel::MarketingSDK::Production::AppTracking {

using Core::SDKLog;
namespace adj = pw::sdk::Adjust;

namespace {

// The SDK hands its callbacks a pointer that may be null; the fixed text keeps the log lines below
// from dereferencing it.
std::string MessageOf(const adj::AdjustResponse* r) {
    return r ? r->message : "Null Response";
}

}  // namespace

AdjustAppTrackingPlatform::AdjustAppTrackingPlatform(pw::engine::core::Component& host,
                                                     const Core::Settings& settings)
    : AppTrackingPlatformBase(host, settings),
      AdjustAppToken(settings.SDKConfigs.AdjustAppToken),
      AdjustEnvironment(settings.AdjustEnvironment) {
    // The collector address is set at construction, so it is in place before Initialize and even
    // when the token turns out to be empty.
    pw::sdk::ServiceOutbox::SetCollector(settings.CollectorUrl);
}

void AdjustAppTrackingPlatform::Initialize(bool dataSharable) {
    if (AdjustAppToken.empty()) {
        SDKLog::Warning("Adjust, adjust app token not set canceling initialization.", "Initialize");
        // Leaves before SetInitialized, so later TrackEvent calls return without sending.
        return;
    }
    // Only Production selects the live environment; any other setting value falls to Sandbox.
    adj::AdjustConfig config(AdjustAppToken,
                             AdjustEnvironment == Core::AdjustEnvironment::Production
                                 ? adj::AdjustEnvironment::Production
                                 : adj::AdjustEnvironment::Sandbox,
                             false);
    // The four delegates only write log lines and capture nothing, so they do not depend on this
    // adapter staying alive.
    config.setSessionSuccessDelegate([](const adj::AdjustResponse* r) {
        SDKLog::Info("Adjust, session successfully tracked - " + MessageOf(r), "SessionSuccessCallback");
    });
    config.setSessionFailureDelegate([](const adj::AdjustResponse* r) {
        SDKLog::Warning("Adjust, session track failed - " + MessageOf(r), "SessionFailureCallback");
    });
    config.setEventSuccessDelegate([](const adj::AdjustResponse* r) {
        SDKLog::Info("Adjust, event successfully tracked - " + MessageOf(r), "EventSuccessCallback");
    });
    config.setEventFailureDelegate([](const adj::AdjustResponse* r) {
        SDKLog::Warning("Adjust, event track failed - " + MessageOf(r), "EventFailureCallback");
    });
    config.setLaunchDeferredDeeplink(true);
    config.setEventBufferingEnabled(false);
    config.setSendInBackground(false);
    config.setLogLevel(adj::AdjustLogLevel::Error);
    adj::Adjust::start(config);
    // The sharing flag is applied right after the start, so a player who has not agreed leaves the
    // SDK started but disabled.
    adj::Adjust::setEnabled(dataSharable);
    SetInitialized(true);
    SDKLog::Info("Adjust, app tracking initialized.", "Initialize");
}

void AdjustAppTrackingPlatform::DataSharableChanged(bool dataSharable) {
    adj::Adjust::setEnabled(dataSharable);
}

void AdjustAppTrackingPlatform::TrackEvent(const std::string& eventKey) {
    // An event that arrives before initialisation is dropped here, not queued.
    if (!IsInitialized()) return;
    adj::Adjust::trackEvent(adj::AdjustEvent(eventKey));
    SDKLog::Info("Adjust, track event with token '" + eventKey + "' sent.", "TrackEvent");
}

}  // namespace Tandrel::MarketingSDK::Production::AppTracking
