/*
 * Keeps the sharing decision and routes session and event tokens by it. start queues a session,
 * trackEvent queues, sends or drops according to the decision, and setEnabled settles it and
 * empties the queue. Send writes to the outbox and queues the success answer.
 */
#include "sdk/AdjustSdk.h"

#include "engine/core/Trace.h"
#include "sdk/SdkCallbacks.h"
#include "sdk/ServiceOutbox.h"

namespace pw::sdk::Adjust {

using engine::core::TraceFields;

namespace {

// What is held: a session start (empty token) or an event token.
constexpr const char* kSession = "";
std::string environmentName_;
// Example: start, setEnabled(false), trackEvent("a"), setEnabled(true) sends the session and then
// "a". A second setEnabled(false) in place of the last call drops both.
bool startPending_ = false;  // the first setEnabled(false) right after start leaves the decision open

// Handler and message are captured by value, so a Reset before the callback runs does not affect
// them. The response lives only during the call; a handler must not keep the pointer.
void Answer(const AdjustHandler& handler, const std::string& message) {
    if (!handler) return;
    SdkCallbacks::Later([handler, message] {
        AdjustResponse r{message};
        handler(&r);
    });
}

}  // namespace

void Adjust::start(const AdjustConfig& config) {
    environmentName_ = config.environment == AdjustEnvironment::Production ? "production" : "sandbox";
    ServiceOutbox::Record(ServiceName, "start",
                          TraceFields{{"appToken", config.appToken},
                                      {"environment", environmentName_},
                                      {"allowSuppressLogLevel", config.allowSuppressLogLevel},
                                      {"sceneName", config.sceneName},
                                      {"launchDeferredDeeplink", config.launchDeferredDeeplink},
                                      {"eventBufferingEnabled", config.eventBufferingEnabled},
                                      {"sendInBackground", config.sendInBackground},
                                      {"logLevel", static_cast<int>(config.logLevel)}},
                          false);
    // A repeated start is traced but keeps the first one's handlers, queue and decision.
    if (started_) return;
    started_ = true;
    enabled_ = false;
    sharing_ = Sharing::Undecided;
    startPending_ = true;
    sessionSuccess_ = config.sessionSuccess;
    sessionFailure_ = config.sessionFailure;
    eventSuccess_ = config.eventSuccess;
    eventFailure_ = config.eventFailure;
    held_.assign(1, kSession);
}

void Adjust::setEnabled(bool enabled) {
    ServiceOutbox::Record(ServiceName, "setEnabled", TraceFields{{"enabled", enabled}}, false);
    if (!started_) return;
    // exchange clears the flag whatever the argument is, so only the first setEnabled after start
    // can leave the decision open.
    bool keepOpen = std::exchange(startPending_, false) && !enabled && sharing_ == Sharing::Undecided;
    enabled_ = enabled;
    if (keepOpen) return;
    if (enabled) {
        sharing_ = Sharing::Allowed;
        std::vector<std::string> held;
        // Emptying held_ before sending keeps a later setEnabled(true) from sending the same
        // tokens again.
        held.swap(held_);
        for (const std::string& token : held) Send(token);
    } else {
        sharing_ = Sharing::Refused;
        held_.clear();
    }
}

void Adjust::trackEvent(const AdjustEvent& event) {
    ServiceOutbox::Record(ServiceName, "trackEvent", TraceFields{{"eventToken", event.eventToken}}, false);
    if (!started_) return;
    // An empty token must stop here, since Send would take it for a session.
    if (event.eventToken.empty()) {
        Answer(eventFailure_, "Event token is empty; event refused");
        return;
    }
    switch (sharing_) {
        case Sharing::Undecided:
            held_.push_back(event.eventToken);
            break;
        case Sharing::Allowed:
            Send(event.eventToken);
            break;
        case Sharing::Refused:
            break;
    }
}

void Adjust::Send(const std::string& token) {
    if (token.empty()) {
        ServiceOutbox::Send(ServiceName, "session", TraceFields{{"environment", environmentName_}});
        Answer(sessionSuccess_, "Session tracked");
        return;
    }
    ServiceOutbox::Send(ServiceName, "event",
                        TraceFields{{"eventToken", token}, {"environment", environmentName_}});
    Answer(eventSuccess_, "Event tracked: " + token);
}

// Clearing started_ lets the next start take its full path again; environmentName_ may stay
// because start overwrites it.
void Adjust::Reset() {
    started_ = enabled_ = false;
    sharing_ = Sharing::Undecided;
    startPending_ = false;
    held_.clear();
    sessionSuccess_ = sessionFailure_ = eventSuccess_ = eventFailure_ = nullptr;
}

}  // namespace pw::sdk::Adjust
