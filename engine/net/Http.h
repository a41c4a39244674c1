// HTTP GET over libcurl. Requests run on one worker thread; their results are handed back on the main
// thread, in the Input phase of the frame, through a queue drained once per frame. Only http and https
// are fetched (redirects too), with a 5 s connect and 10 s total timeout; bodies over 1 MB are refused.
// Headless runs wait for every request in flight before draining, so a result lands on a known frame.
//
//   Http::Instance().Get(url, [](const HttpResponse& r) { if (r.IsSuccess()) Use(r.body); }, this);
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace pw::engine::net {

struct HttpResponse {
    std::string url;
    long status = 0;      // HTTP status; 0 when no answer arrived
    std::string body;
    std::string error;    // empty when the transfer completed
    bool IsSuccess() const { return error.empty() && status >= 200 && status < 300; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;
using HttpRequestId = uint64_t;

class Http : public core::Service {
public:
    static constexpr long kConnectTimeoutSeconds = 5;
    static constexpr long kTotalTimeoutSeconds = 10;
    static constexpr size_t kMaxBodyBytes = 1024 * 1024;

    Http();
    ~Http() override;

    // The current engine's HTTP service, added on first use.
    static Http& Instance();
    // True for an absolute http:// or https:// address (case-insensitive scheme).
    static bool IsHttpUrl(const std::string& url);
    // The address as traced and logged: no credentials (user:password@), no query values ("?key=")
    // and no fragment, since keys and tokens travel there.
    static std::string ShownUrl(const std::string& url);

    // Starts a GET; `done` runs on the main thread on a later frame (never inside this call), unless the
    // request is cancelled or `owner` (when given) is gone by then.
    HttpRequestId Get(const std::string& url, HttpCallback done, const core::Object* owner = nullptr);
    void Cancel(HttpRequestId id);
    // Requests started and not yet delivered.
    int Pending() const;
    // Blocks until no request is running on the worker (each ends by its own timeout at the latest).
    void WaitForRunning();

    void Step(core::Phase phase) override;
    bool Wants(core::Phase phase) const override { return phase == core::Phase::Input; }

    struct Job;  // one transfer on the worker

private:
    struct Done {
        HttpRequestId id;
        HttpResponse response;
    };
    struct Waiting {
        HttpRequestId id;
        HttpCallback done;
        std::shared_ptr<bool> ownerAlive;  // null: not owner-bound
    };
    void Worker();
    void Drain();

    void* multi_ = nullptr;  // CURLM*, the worker's; set and woken under mutex_, null until it is made
    std::thread worker_;
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::deque<std::unique_ptr<Job>> queued_;  // started, not yet picked up by the worker
    std::vector<Done> finished_;               // finished on the worker, not yet delivered
    int running_ = 0;                          // queued or on the worker
    bool stop_ = false;
    std::vector<Waiting> waiting_;             // main thread only
    HttpRequestId nextId_ = 0;
};

}  // namespace pw::engine::net
