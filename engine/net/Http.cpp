/*
 * Moves each GET through three containers: Get stores the callback in waiting_ and a job in
 * queued_, the worker turns the job into a curl transfer and puts its outcome in finished_, and
 * Drain pairs outcomes with callbacks by id. What both threads use is guarded by mutex_, while
 * waiting_ and nextId_ stay with the calling thread and take no lock. The curl handles belong to
 * the worker; the one curl call made from outside it is the wakeup.
 */
#include "engine/net/Http.h"

#include <algorithm>
#include <map>
#include <mutex>

#include <curl/curl.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace pw::engine::net {

using core::Log;

// Stays at one heap address from queueing until its transfer ends, because curl holds raw pointers
// to the job and to its errorText.
struct Http::Job {
    HttpRequestId id = 0;
    std::string url;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Http::Job*>(user);
    size_t n = size * count;
    // Checked before appending, so the body never passes the limit; a body of exactly
    // kMaxBodyBytes is accepted. The flag is needed because curl reports the abort only as a
    // general write error.
    if (job->body.size() + n > Http::kMaxBodyBytes) {
        job->tooLarge = true;
        return 0;  // aborts the transfer
    }
    job->body.append(data, n);
    return n;
}

}  // namespace

std::string Http::ShownUrl(const std::string& url) {
    std::string shown = url.substr(0, url.find('#'));
    size_t scheme = shown.find("://");
    if (scheme != std::string::npos) {
        size_t hostStart = scheme + 3;
        size_t hostEnd = shown.find_first_of("/?", hostStart);
        // The search runs backwards from the end of the host part, so an '@' in the path or query
        // is not taken for the end of the credentials.
        size_t at = shown.rfind('@', hostEnd == std::string::npos ? shown.size() : hostEnd);
        if (at != std::string::npos && at >= hostStart)
            shown = shown.substr(0, hostStart) + shown.substr(at + 1);
    }
    size_t query = shown.find('?');
    if (query == std::string::npos) return shown;
    // Each "key=value" keeps its key; a part with no "=" may itself be a token, so it goes whole.
    std::string out = shown.substr(0, query + 1);
    size_t start = query + 1;
    while (start <= shown.size()) {
        size_t end = std::min(shown.find('&', start), shown.size());
        size_t eq = shown.find('=', start);
        if (start > query + 1) out += '&';
        // The '=' found may belong to a later part, so it counts only when it lies before this
        // part's end.
        if (eq < end) out += shown.substr(start, eq - start + 1);
        start = end + 1;
    }
    return out;
}

// The worker sets up curl (TLS included), off the thread that is starting the game.
Http::Http() {
    worker_ = std::thread([this] { Worker(); });
}

Http::~Http() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    }
    worker_.join();
}

HttpRequestId Http::Get(const std::string& url, HttpCallback done, const core::Object* owner) {
    HttpRequestId id = ++nextId_;
    waiting_.push_back(Waiting{id, std::move(done), owner ? owner->AliveToken() : nullptr});
    std::lock_guard lock(mutex_);
    if (!IsHttpUrl(url)) {
        HttpResponse r;
        r.url = url;
        r.error = "Only http and https addresses are fetched.";
        // A refused address takes the same way back as a real answer, so the callback still runs
        // from Drain. running_ is left alone because no transfer starts.
        finished_.push_back(Done{id, std::move(r)});
        return id;
    }
    auto job = std::make_unique<Job>();
    job->id = id;
    job->url = url;
    queued_.push_back(std::move(job));
    ++running_;
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));  // else the worker has yet to look
    return id;
}

void Http::Cancel(HttpRequestId id) {
    // Only the callback is forgotten. The transfer runs on, and Drain discards its outcome when it
    // finds no entry with that id.
    std::erase_if(waiting_, [id](const Waiting& w) { return w.id == id; });
}

int Http::Pending() const {
    return static_cast<int>(waiting_.size());
}

void Http::WaitForRunning() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return running_ == 0 || stop_; });
}

void Http::Step(core::Phase phase) {
    if (phase != core::Phase::Input) return;
    if (core::Application::isHeadless() && !waiting_.empty()) WaitForRunning();
    Drain();
}

void Http::Drain() {
    std::vector<Done> done;
    {
        std::lock_guard lock(mutex_);
        // Taking the results out in one swap lets the callbacks run without the lock; a callback
        // that calls Get would otherwise deadlock on mutex_.
        done.swap(finished_);
    }
    for (Done& d : done) {
        auto it =
            std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.id == d.id; });
        if (it == waiting_.end()) continue;  // cancelled
        // The entry leaves waiting_ before its callback runs, since the callback may call Get or
        // Cancel, which change the vector and would invalidate the iterator.
        Waiting w = std::move(*it);
        waiting_.erase(it);
        core::TraceFields fields{{"url", ShownUrl(d.response.url)}, {"status", d.response.status}};
        if (!d.response.error.empty()) fields["error"] = d.response.error;
        core::Trace::Record("http", fields);
        if (w.ownerAlive && !*w.ownerAlive) continue;
        if (!w.done) continue;
        try {
            w.done(d.response);
        } catch (const std::exception& e) {
            Log::Error("An HTTP result handler for '" + ShownUrl(d.response.url) + "' failed: " + e.what());
        }
    }
}

void Http::Worker() {
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURLM* multi = curl_multi_init();
    {
        std::lock_guard lock(mutex_);
        multi_ = multi;
    }
    std::map<CURL*, std::unique_ptr<Job>> active;
    for (;;) {
        std::vector<std::unique_ptr<Job>> adds;
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            while (!queued_.empty()) {
                adds.push_back(std::move(queued_.front()));
                queued_.pop_front();
            }
        }
        for (auto& job : adds) {
            CURL* e = curl_easy_init();
            curl_easy_setopt(e, CURLOPT_URL, job->url.c_str());
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
            curl_easy_setopt(e, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
            // Lets curl refuse a body whose announced size is too large; WriteBody catches one
            // that comes without a length.
            curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);  // quitting never waits for a name lookup
            curl_easy_setopt(e, CURLOPT_USERAGENT, "Piecewise/1.0");
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->errorText);
            curl_multi_add_handle(multi, e);
            active[e] = std::move(job);
        }
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queuedMessages = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &queuedMessages)) {
            if (m->msg != CURLMSG_DONE) continue;
            CURL* e = m->easy_handle;
            CURLcode code = m->data.result;
            auto it = active.find(e);
            std::unique_ptr<Job> job = std::move(it->second);
            active.erase(it);
            HttpResponse r;
            r.url = job->url;
            curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &r.status);
            // Size is tested before the general failure case, so an aborted write is reported as
            // too large and not with curl's own message.
            if (job->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                r.error = "The answer is larger than " + std::to_string(kMaxBodyBytes) + " bytes; refused.";
            } else if (code != CURLE_OK) {
                r.error = job->errorText[0] ? job->errorText : curl_easy_strerror(code);
            } else {
                r.body = std::move(job->body);
            }
            if (!r.error.empty()) r.body.clear();
            curl_multi_remove_handle(multi, e);
            curl_easy_cleanup(e);
            std::lock_guard lock(mutex_);
            // The result is stored and the count lowered under one lock, so when WaitForRunning
            // sees zero, each finished result is already there for Drain.
            finished_.push_back(Done{job->id, std::move(r)});
            --running_;
            if (running_ == 0) idle_.notify_all();
        }
        // Sleeps until a socket is ready, a curl timer is due, a wakeup comes or a second passes.
        // A wakeup sent just before this call is remembered by curl, so a request queued meanwhile
        // is not left waiting.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [e, job] : active) {
        curl_multi_remove_handle(multi, e);
        curl_easy_cleanup(e);
    }
    {
        std::lock_guard lock(mutex_);
        // Cleared under the lock before the handle is destroyed, so neither Get nor the destructor
        // can wake a handle that is gone. Zeroing running_ also releases a waiting WaitForRunning.
        multi_ = nullptr;
        running_ = 0;
        idle_.notify_all();
    }
    curl_multi_cleanup(multi);
}

}  // namespace pw::engine::net
