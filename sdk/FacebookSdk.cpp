/*
 * Turns each Facebook call into a ServiceOutbox record and keeps the SDK's state in static flags.
 * Init and the two setters are only traced; ActivateApp and LogAppEvent also reach the outbox once
 * the callback queued by Init has set initialized_. Events made earlier are traced and not
 * replayed.
 */
#include "sdk/FacebookSdk.h"

#include "sdk/SdkCallbacks.h"
#include "sdk/ServiceOutbox.h"

namespace pw::sdk::Facebook {

using engine::core::TraceFields;

void FB::Init(std::function<void()> onInitComplete) {
    ServiceOutbox::Record(ServiceName, "Init", TraceFields::object(), false);
    // Read and cleared at the call, so one FailNextInit spoils one Init even when two are queued
    // in the same frame.
    bool fail = std::exchange(failNextInit_, false);
    SdkCallbacks::Later([fail, done = std::move(onInitComplete)] {
        if (!fail) initialized_ = true;
        // Runs after a failed start too, so the handler has to ask IsInitialized.
        if (done) done();
    });
}

void FB::ActivateApp() {
    ServiceOutbox::Record(ServiceName, "ActivateApp", TraceFields::object(), initialized_);
}

void FB::LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                     const FBParameters* parameters) {
    TraceFields args{{"eventName", eventName},
                     {"valueToSum", valueToSum ? TraceFields(*valueToSum) : TraceFields()},
                     {"parameters", parameters ? *parameters : TraceFields()}};
    ServiceOutbox::Record(ServiceName, "LogAppEvent", args, initialized_);
}

void FB::Mobile::SetAutoLogAppEventsEnabled(bool enabled) {
    autoLog_ = enabled;
    ServiceOutbox::Record(ServiceName, "SetAutoLogAppEventsEnabled", TraceFields{{"enabled", enabled}},
                          false);
}

void FB::Mobile::SetAdvertiserIDCollectionEnabled(bool enabled) {
    advertiserId_ = enabled;
    ServiceOutbox::Record(ServiceName, "SetAdvertiserIDCollectionEnabled", TraceFields{{"enabled", enabled}},
                          false);
}

void FB::Reset() {
    initialized_ = false;
    autoLog_ = advertiserId_ = true;
    failNextInit_ = false;
}

}  // namespace pw::sdk::Facebook
