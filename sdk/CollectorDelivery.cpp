/*
 * Delivers outbox entries to the collector in batches, one request at a time. At the end of a
 * frame, Step settles a finished attempt and, once the wait is over, starts another. The HTTP
 * request runs on a worker thread that touches only its Attempt; the outbox and the retry state
 * are handled outside it. Entries leave the outbox only after a 2xx answer, so a batch can arrive
 * more than once.
 */
#include "sdk/CollectorDelivery.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/ServiceOutbox.h"

namespace pw::sdk {

using engine::core::Log;

namespace {

// Reporting fewer bytes than were passed would make curl abort the transfer; without a callback it
// would write the body to stdout.
size_t DiscardBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

}  // namespace

CollectorDelivery::~CollectorDelivery() {
    Abandon();
}

// Failures 1, 2, 3 and 4 give 1, 2, 4 and 8 seconds, subject to the cap.
double CollectorDelivery::BackoffSeconds(int failures) {
    if (failures <= 0) return 0;
    return std::min(kMaxBackoffSeconds, std::pow(2.0, std::min(failures - 1, 16)));
}

// The join comes first because the worker holds a raw pointer into attempt_. It may block until
// the request ends; the entries stay in the outbox.
void CollectorDelivery::Abandon() {
    if (worker_.joinable()) worker_.join();
    attempt_.reset();
}

void CollectorDelivery::Step(engine::core::Phase phase) {
    if (phase != engine::core::Phase::EndOfFrame) return;
    if (attempt_) {
        // Headless runs do not wait for done: Finish blocks in join, so the attempt is settled by
        // the next EndOfFrame.
        if (!attempt_->done && !engine::core::Application::isHeadless()) return;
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
        // With exceptions off, bad JSON yields a discarded value, which is not an object and takes
        // the raw branch.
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
    static std::once_flag curlReady;
    // Global setup runs here, before a worker first uses curl.
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    attempt_ = std::move(attempt);
    Attempt* a = attempt_.get();
    worker_ = std::thread([a] {
        Post(*a);
        // Set last, after Post has written status and error.
        a->done = true;
    });
}

void CollectorDelivery::Finish() {
    if (worker_.joinable()) worker_.join();
    std::unique_ptr<Attempt> a = std::move(attempt_);
    double now = engine::core::Time::unscaledTimeAsDouble();
    // Redirects are not followed, so a 302 counts as a failure, just like a 500.
    if (a->error.empty() && a->status >= 200 && a->status < 300) {
        failures_ = 0;
        nextAttempt_ = now;
        // Removing by id spares entries added during the request.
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
    CURL* e = curl_easy_init();
    if (!e) {
        a.error = "no HTTP handle";
        return;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(e, CURLOPT_URL, a.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Piecewise/1.0");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
    // curl does not copy this buffer; a.body must stay unchanged until the transfer ends.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, a.body.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(a.body.size()));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, DiscardBody);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
    CURLcode code = curl_easy_perform(e);
    if (code != CURLE_OK) a.error = errorText[0] ? errorText : curl_easy_strerror(code);
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &a.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(e);
}

}  // namespace pw::sdk
