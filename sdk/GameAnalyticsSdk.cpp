/*
 * Records the GameAnalytics calls through ServiceOutbox, with enum arguments written as their
 * names. Setup calls pass false and stay in the trace; events pass Sending(), read at the moment
 * of the call, so one made before Initialize or while submission is off is not kept for later.
 */
#include "sdk/GameAnalyticsSdk.h"

#include "sdk/ServiceOutbox.h"

namespace pw::sdk::GameAnalytics {

using engine::core::TraceFields;

namespace {

// Looks the value up in the names registered by PW_ENUM_NAMES and falls back to the number:
// GAAdType 4 gives "Interstitial", while 3, which has no entry, gives "3".
template <class E>
std::string Name(E value) {
    const std::string* n = engine::core::DescOf<E>().EnumName(static_cast<int64_t>(value));
    return n ? *n : std::to_string(static_cast<int>(value));
}

}  // namespace

void GameAnalyticsBehaviour::OnCreate() {
    ServiceOutbox::Record(GameAnalytics::ServiceName, "AddBehaviour", TraceFields::object(), false);
}

// Affects later events only; entries already in the outbox stay there.
void GameAnalytics::SetEnabledEventSubmission(bool enabled) {
    submission_ = enabled;
    ServiceOutbox::Record(ServiceName, "SetEnabledEventSubmission", TraceFields{{"enabled", enabled}}, false);
}

// Takes effect at once, unlike FB::Init, so an event on the next line can already be sent.
void GameAnalytics::Initialize() {
    initialized_ = true;
    ServiceOutbox::Record(ServiceName, "Initialize", TraceFields::object(), false);
}

void GameAnalytics::NewDesignEvent(const std::string& eventId) {
    ServiceOutbox::Record(ServiceName, "NewDesignEvent", TraceFields{{"eventId", eventId}}, Sending());
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                        const std::string& progression02, const std::string& progression03) {
    ServiceOutbox::Record(ServiceName, "NewProgressionEvent",
                          TraceFields{{"progressionStatus", Name(status)},
                                      {"progression01", progression01},
                                      {"progression02", progression02},
                                      {"progression03", progression03}},
                          Sending());
}

void GameAnalytics::NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                               const std::string& adPlacement) {
    ServiceOutbox::Record(ServiceName, "NewAdEvent",
                          TraceFields{{"adAction", Name(action)},
                                      {"adType", Name(adType)},
                                      {"adSdkName", adSdkName},
                                      {"adPlacement", adPlacement}},
                          Sending());
}

// Uses the same call name as the shorter overload; a reader tells them apart by the noAdReason
// key, which that one leaves out.
void GameAnalytics::NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                               const std::string& adPlacement, GAAdError noAdReason) {
    ServiceOutbox::Record(ServiceName, "NewAdEvent",
                          TraceFields{{"adAction", Name(action)},
                                      {"adType", Name(adType)},
                                      {"adSdkName", adSdkName},
                                      {"adPlacement", adPlacement},
                                      {"noAdReason", Name(noAdReason)}},
                          Sending());
}

// Leaves the outbox and its entries alone; ServiceOutbox::Reset closes that.
void GameAnalytics::Reset() {
    initialized_ = false;
    submission_ = true;
}

}  // namespace pw::sdk::GameAnalytics
