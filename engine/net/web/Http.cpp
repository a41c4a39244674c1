// HTTP GET in the browser: the same rules as the native form (http and https only, a 10 s timeout,
// bodies over 1 MB refused, results handed over at the Input phase of a frame and traced as "http"),
// over the browser's fetch. Nothing waits: an answer lands on whichever frame follows it. The
// browser has no separate connect timeout; the total one covers it.
#include "engine/net/Http.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/net/web/Fetch.h"

namespace pw::engine::net {

using core::Log;

struct Http::Job {};

namespace {

// The address as traced: credentials (user:password@) left out.
std::string TracedUrl(const std::string& url) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    size_t hostStart = scheme + 3;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    size_t at = url.rfind('@', hostEnd == std::string::npos ? url.size() : hostEnd);
    if (at == std::string::npos || at < hostStart) return url;
    return url.substr(0, hostStart) + url.substr(at + 1);
}

// The services alive now: an answer that arrives after its service is gone is dropped.
std::set<const Http*>& Live() {
    static std::set<const Http*> live;
    return live;
}

}  // namespace

Http::Http() {
    Live().insert(this);
}

Http::~Http() {
    Live().erase(this);
}

HttpRequestId Http::Get(const std::string& url, HttpCallback done, const core::Object* owner) {
    HttpRequestId id = ++nextId_;
    waiting_.push_back(Waiting{id, std::move(done), owner ? owner->AliveToken() : nullptr});
    if (!IsHttpUrl(url)) {
        HttpResponse r;
        r.url = url;
        r.error = "Only http and https addresses are fetched.";
        finished_.push_back(Done{id, std::move(r)});
        return id;
    }
    ++running_;
    web::FetchRequest request;
    request.url = url;
    request.timeoutMs = kTotalTimeoutSeconds * 1000;
    request.maxBodyBytes = kMaxBodyBytes;
    web::StartFetch(request, [this, id, url](web::FetchResult f) {
        if (!Live().count(this)) return;
        --running_;
        HttpResponse r;
        r.url = url;
        r.status = f.status;
        r.error = std::move(f.error);
        if (r.error.empty()) r.body = std::move(f.body);
        finished_.push_back(Done{id, std::move(r)});
    });
    return id;
}

void Http::Cancel(HttpRequestId id) {
    std::erase_if(waiting_, [id](const Waiting& w) { return w.id == id; });
}

int Http::Pending() const { return static_cast<int>(waiting_.size()); }

void Http::WaitForRunning() {}

void Http::Step(core::Phase phase) {
    if (phase != core::Phase::Input) return;
    Drain();
}

void Http::Drain() {
    std::vector<Done> done;
    done.swap(finished_);
    for (Done& d : done) {
        auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.id == d.id; });
        if (it == waiting_.end()) continue;  // cancelled
        Waiting w = std::move(*it);
        waiting_.erase(it);
        core::TraceFields fields{{"url", TracedUrl(d.response.url)}, {"status", d.response.status}};
        if (!d.response.error.empty()) fields["error"] = d.response.error;
        core::Trace::Record("http", fields);
        if (w.ownerAlive && !*w.ownerAlive) continue;
        if (!w.done) continue;
        try {
            w.done(d.response);
        } catch (const std::exception& e) {
            Log::Error("An HTTP result handler for '" + TracedUrl(d.response.url) + "' failed: " + e.what());
        }
    }
}

void Http::Worker() {}

}  // namespace pw::engine::net
