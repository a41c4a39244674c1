/*
 * Traces each service call and, if it is to be sent, stores it as JSON text in the outbox that
 * belongs to the current store. Record calls Send, Send gets the outbox from Current, and
 * CollectorDelivery later reads the same outbox and removes what the collector acknowledged. The
 * open outbox lives in a function static, so the whole process shares it.
 */
#include "sdk/ServiceOutbox.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "engine/store/Store.h"
#include "sdk/CollectorDelivery.h"

namespace pw::sdk {

using engine::core::Log;
using engine::core::TraceFields;

namespace {

struct Opened {
    const engine::store::Store* store = nullptr;
    std::unique_ptr<engine::store::Outbox> outbox;
    bool failed = false;
};

Opened& State() {
    static Opened opened;
    return opened;
}

}  // namespace

engine::store::Outbox* ServiceOutbox::Current() {
    Opened& s = State();
    const engine::store::Store* store = engine::store::Store::Current();
    // Reopens when the current store changes, or when nothing is open and no attempt has failed.
    // The failed flag keeps a broken outbox from being retried and logged on every call.
    if (s.store != store || (!s.outbox && !s.failed)) {
        s.store = store;
        s.failed = false;
        std::string error;
        s.outbox = engine::store::Outbox::ForStore(store, error);
        if (!s.outbox) {
            s.failed = true;
            Log::Error("Outside-service calls are not kept for delivery: " + error);
        }
    }
    return s.outbox.get();
}

void ServiceOutbox::Record(const std::string& service, const std::string& call, const TraceFields& args,
                           bool send) {
    engine::core::Trace::Record("sdk", TraceFields{{"sdk", service}, {"call", call}, {"args", args}});
    if (send) Send(service, call, args);
}

void ServiceOutbox::Send(const std::string& service, const std::string& call, const TraceFields& args) {
    engine::store::Outbox* box = Current();
    if (!box) return;
    TraceFields entry{{"sdk", service},
                      {"call", call},
                      {"args", args},
                      {"frame", engine::core::Time::frameCount()},
                      {"t", engine::core::Time::timeAsDouble()}};
    // The trim runs only after an Add that did not return 0: with 100000 entries waiting, one more
    // makes 100001 and the oldest goes.
    if (box->Add(service, entry.dump()) == 0) return;
    if (int64_t dropped = box->TrimTo(kMaxEntries); dropped > 0)
        Log::Error("The outside-service outbox is full; dropped its " + std::to_string(dropped) +
                   " oldest entries.");
}

void ServiceOutbox::SetCollector(const std::string& url) {
    if (!url.empty() && !engine::net::Http::IsHttpUrl(url)) {
        Log::Error(
            "The collector address must be an http or https address; outside-service calls stay in the "
            "outbox.");
        // A bad address also drops the earlier one, so delivery stops instead of going on to the
        // old collector.
        collector_.clear();
        return;
    }
    collector_ = url;
    if (!collector_.empty())
        if (engine::core::Engine* e = engine::core::Engine::Current())
            e->GetOrAddService<CollectorDelivery>();
}

void ServiceOutbox::Reset() {
    if (engine::core::Engine* e = engine::core::Engine::Current())
        if (auto* d = e->GetService<CollectorDelivery>()) d->Abandon();
    // Destroys the open outbox and clears the failed flag; the next Current opens it afresh.
    State() = Opened{};
    collector_.clear();
}

}  // namespace pw::sdk
