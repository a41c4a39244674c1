/*
 * Guards the UI's marketing calls with a test for a live SDK instance, except for
 * LogGenericEventWithParams, which hands over to GameMarketing. Without an instance the queries
 * answer false, the page requests do nothing and ShowRewarded still completes, so callers need no
 * test of their own.
 */
#include "ui/UIMarketing.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "marketing/core/MarketingSDK.h"

using namespace pw::engine::core;
using Tandrel::MarketingSDK::Core::MarketingSDK;

void UIMarketing::LogGenericEvent(const std::string& key) {
    // Recorded before the SDK test, so the trace holds the event even when it cannot be sent.
    Trace::Record("analytics", TraceFields{{"call", "LogGenericEvent"}, {"args", TraceFields{{"key", key}}}});
    if (MarketingSDK::Instance())
        if (auto* a = MarketingSDK::Analytics()) a->LogGenericEvent(key);
}

void UIMarketing::LogGenericEventWithParams(const std::string& key,
                                            const GameMarketing::Parameters& parameters) {
    GameMarketing::LogGenericEventWithParams(key, parameters);
}

bool UIMarketing::IsRewardedAvailable() {
    return MarketingSDK::Instance() && MarketingSDK::Ads().IsRewardedAvailable();
}

void UIMarketing::ShowRewarded(std::function<void(bool)> completeCallback, const std::string& origin) {
    // Copying a std::function copies its target, so the flag is shared through a pointer; held by
    // value, each copy of once could report an end of its own.
    auto done = std::make_shared<bool>(false);
    auto once = [done, cb = std::move(completeCallback)](bool earned) {
        if (*done) {
            Log::Warning("A rewarded ad reported its end twice; the second report is ignored.");
            return;
        }
        *done = true;
        // The flag is already set, so a second report raised from within cb is ignored too.
        if (cb) cb(earned);
    };
    // Without an SDK the callback runs before this function returns.
    if (MarketingSDK::Instance())
        MarketingSDK::Ads().ShowRewarded(once, origin);
    else
        once(false);
}

void UIMarketing::OpenTermsOfUsePage() {
    if (MarketingSDK::Instance()) MarketingSDK::GDPRController().OpenTermsOfUsePage();
}

void UIMarketing::OpenPrivacyPolicyPage() {
    if (MarketingSDK::Instance()) MarketingSDK::GDPRController().OpenPrivacyPolicyPage();
}

void UIMarketing::ShowPrivacyChoices() {
    if (MarketingSDK::Instance())
        MarketingSDK::GDPRController().ShowConsentPanel();
    else
        pw::engine::core::Log::Error(
            "Privacy choices: no marketing layer; there is no consent panel to show.");
}

bool UIMarketing::IsRemoteFetched() {
    return MarketingSDK::Instance() && MarketingSDK::RemoteConfig().IsRemoteFetched();
}
