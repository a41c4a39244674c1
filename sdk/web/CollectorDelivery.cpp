// The collector delivery of the web build: the same batches, acknowledgement and back-off as the
// native form, with the POST made by the browser's fetch (no thread; the answer arrives on the main
// thread between frames and is taken up at the next end of frame). The collector must allow the
// page's origin (CORS) for the browser to hand its answer over.
#include "sdk/CollectorDelivery.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/web/Fetch.h"
#include "sdk/ServiceOutbox.h"

namespace pw::sdk {

using engine::core::Log;

namespace {

// Attempts whose answer is still awaited; one abandoned meanwhile is gone and hears nothing.
std::set<const void*>& Outstanding() {
    static std::set<const void*> outstanding;
    return outstanding;
}

}  // namespace

CollectorDelivery::~CollectorDelivery() {
    Abandon();
}

double CollectorDelivery::BackoffSeconds(int failures) {
    if (failures <= 0) return 0;
    return std::min(kMaxBackoffSeconds, std::pow(2.0, std::min(failures - 1, 16)));
}

void CollectorDelivery::Abandon() {
    if (attempt_) Outstanding().erase(attempt_.get());
    attempt_.reset();
}

void CollectorDelivery::Step(engine::core::Phase phase) {
    if (phase != engine::core::Phase::EndOfFrame) return;
    if (attempt_) {
        if (!attempt_->done) return;
        Finish();
    }
    const std::string& url = ServiceOutbox::Collector();
    if (url.empty() || engine::core::Time::unscaledTimeAsDouble() < nextAttempt_) return;
    Start(url);
}

void CollectorDelivery::Start(const std::string& url) {
    engine::store::Outbox* box = ServiceOutbox::Current();
    if (!box) return;
    std::vector<engine::store::OutboxEntry> entries = box->Oldest(kBatchSize);
    if (entries.empty()) return;
    auto attempt = std::make_unique<Attempt>();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto& e : entries) {
        nlohmann::ordered_json item{{"seq", e.id}};
        auto payload = nlohmann::ordered_json::parse(e.payload, nullptr, false);
        if (payload.is_object()) {
            for (auto& [k, v] : payload.items()) item[k] = v;
        } else {
            item["sdk"] = e.channel;
            item["raw"] = e.payload;
        }
        list.push_back(std::move(item));
        attempt->ids.push_back(e.id);
    }
    attempt->url = url;
    attempt->body = nlohmann::ordered_json{{"entries", std::move(list)}}.dump();
    attempt_ = std::move(attempt);
    Outstanding().insert(attempt_.get());
    Post(*attempt_);
}

void CollectorDelivery::Finish() {
    std::unique_ptr<Attempt> a = std::move(attempt_);
    Outstanding().erase(a.get());
    double now = engine::core::Time::unscaledTimeAsDouble();
    if (a->error.empty() && a->status >= 200 && a->status < 300) {
        failures_ = 0;
        nextAttempt_ = now;
        if (engine::store::Outbox* box = ServiceOutbox::Current()) box->Remove(a->ids);
        return;
    }
    ++failures_;
    double wait = BackoffSeconds(failures_);
    nextAttempt_ = now + wait;
    std::string why = a->error.empty() ? "status " + std::to_string(a->status) : a->error;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", wait);
    Log::Warning("Delivering " + std::to_string(a->ids.size()) +
                 " outside-service calls to the collector failed (" + why + "); retrying in " + seconds +
                 " s.");
}

void CollectorDelivery::Post(Attempt& a) {
    engine::net::web::FetchRequest request;
    request.method = "POST";
    request.url = a.url;
    request.body = a.body;
    request.headers = {{"Content-Type", "application/json"}};
    request.timeoutMs = kTotalTimeoutSeconds * 1000;
    Attempt* attempt = &a;
    engine::net::web::StartFetch(request, [attempt](engine::net::web::FetchResult r) {
        if (!Outstanding().count(attempt)) return;
        attempt->status = r.status;
        attempt->error = r.error;
        attempt->done = true;
    });
}

}  // namespace pw::sdk
