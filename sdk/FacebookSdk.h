// Stand-in for the Facebook SDK: FB::Init completes on the next frame and calls its handler; events
// are recorded (trace and outbox, ServiceOutbox) under the service name "Facebook" once initialised,
// with their parameters keeping their kinds (numbers as numbers, texts and enum names as texts).
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Trace.h"

namespace pw::sdk::Facebook {

// Event parameters: a JSON object, name to value, in the order given.
using FBParameters = engine::core::TraceFields;

class FB {
public:
    static constexpr const char* ServiceName = "Facebook";

    static bool IsInitialized() { return initialized_; }
    static void Init(std::function<void()> onInitComplete);
    static void ActivateApp();
    static void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum = std::nullopt,
                            const FBParameters* parameters = nullptr);

    class Mobile {
    public:
        static void SetAutoLogAppEventsEnabled(bool enabled);
        static void SetAdvertiserIDCollectionEnabled(bool enabled);
    };

    static bool AutoLogAppEventsEnabled() { return autoLog_; }
    static bool AdvertiserIDCollectionEnabled() { return advertiserId_; }
    // Makes the next Init fail (the SDK stays uninitialised), as a vendor failure would.
    static void FailNextInit() { failNextInit_ = true; }
    // Back to a fresh process (tests).
    static void Reset();

private:
    static inline bool initialized_ = false;
    static inline bool autoLog_ = true;
    static inline bool advertiserId_ = true;
    static inline bool failNextInit_ = false;
};

}  // namespace pw::sdk::Facebook
