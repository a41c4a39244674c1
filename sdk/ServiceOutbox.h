// What every outside-service stand-in does with a call it receives: records it to the trace as kind
// "sdk" {"sdk": service, "call": name, "args": {...}} and, when the call is something the service
// would send, to the durable outbox beside the store (engine/store/Outbox). When a collector address
// is set, CollectorDelivery sends the outbox to it.
//
//   ServiceOutbox::Record("Adjust", "trackEvent", {{"token", token}});
#pragma once
#include <string>

#include "engine/core/Trace.h"
#include "engine/store/Outbox.h"

namespace pw::sdk {

class ServiceOutbox {
public:
    // Traces the call and (when `send`) adds it to the outbox.
    static void Record(const std::string& service, const std::string& call,
                       const engine::core::TraceFields& args = engine::core::TraceFields::object(),
                       bool send = true);
    // Only the outbox half of Record: for calls traced earlier and sent later (held attribution data).
    static void Send(const std::string& service, const std::string& call,
                     const engine::core::TraceFields& args);

    // The outbox beside the current store, opened on first use (null with an error line when it
    // cannot be opened). A different current store opens its own.
    static engine::store::Outbox* Current();
    // Sets where the outbox is delivered ("" for nowhere) and makes sure the current engine runs the
    // delivery. Only http and https addresses are used.
    static void SetCollector(const std::string& url);
    static const std::string& Collector() { return collector_; }
    // Closes the outbox and forgets the collector (tests, tools).
    static void Reset();

    // At most this many entries wait; the oldest beyond it are dropped with an error line.
    static constexpr int64_t kMaxEntries = 100000;

private:
    static inline std::string collector_{};
};

}  // namespace pw::sdk
