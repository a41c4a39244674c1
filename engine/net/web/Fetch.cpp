/*
 * Wraps one emscripten fetch so that success, failure and an oversized body all end in Deliver,
 * which closes the fetch and calls the callback. StartFetch puts everything the request needs in
 * one heap object, which travels as userData through the browser callbacks until Deliver takes it
 * back and frees it.
 */
#include "engine/net/web/Fetch.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>

namespace pw::engine::net::web {

namespace {

// What one request keeps until its answer: the strings the attributes point at and the callback.
struct Pending {
    FetchRequest request;
    std::vector<const char*> headerPointers;
    std::function<void(FetchResult)> done;
    bool delivered = false;
};

// Stops the browser's transfer; after this the request reports nothing more by itself.
EM_JS(void, AbortTransfer, (unsigned id), {
    if (typeof Fetch != "undefined" && Fetch.xhrs[id - 1]) Fetch.xhrs[id - 1].abort();
});

void Deliver(emscripten_fetch_t* fetch, FetchResult result) {
    auto* p = static_cast<Pending*>(fetch->userData);
    if (p->delivered) return;
    // Set before the close below, because closing a fetch still in progress can call OnError
    // again; that nested call must return at once. The unique_ptr keeps the object alive until
    // then.
    p->delivered = true;
    std::unique_ptr<Pending> owned(p);
    // The callback is moved out and run last, after the fetch is closed. The result holds its own
    // copy of the body, so freeing the fetch's buffer does not touch it.
    auto done = std::move(p->done);
    emscripten_fetch_close(fetch);
    done(std::move(result));
}

std::string TooLarge(size_t limit) {
    return "The answer is larger than " + std::to_string(limit) + " bytes; refused.";
}

void OnSuccess(emscripten_fetch_t* fetch) {
    auto* p = static_cast<Pending*>(fetch->userData);
    FetchResult r;
    r.status = fetch->status;
    if (fetch->numBytes > p->request.maxBodyBytes)
        r.error = TooLarge(p->request.maxBodyBytes);
    else if (fetch->data)
        r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    Deliver(fetch, std::move(r));
}

void OnError(emscripten_fetch_t* fetch) {
    auto* p = static_cast<Pending*>(fetch->userData);
    FetchResult r;
    // An answer with an error status is still an answer; status 0 means none came (refused, no
    // network, the page's cross-origin rules, or the time ran out).
    if (fetch->status > 0 && fetch->status < 1000 && fetch->readyState == 4) {
        r.status = fetch->status;
        if (fetch->numBytes > p->request.maxBodyBytes)
            r.error = TooLarge(p->request.maxBodyBytes);
        else if (fetch->data)
            r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    } else {
        r.error = "No answer from " + p->request.url +
                  " (refused, unreachable, blocked by the browser, or over " +
                  std::to_string(p->request.timeoutMs / 1000) + " s).";
    }
    Deliver(fetch, std::move(r));
}

void OnProgress(emscripten_fetch_t* fetch) {
    auto* p = static_cast<Pending*>(fetch->userData);
    // Stops early on either sign: bytes received so far over the limit, or an announced total over
    // it. An unknown total is 0 and passes, leaving the received count to decide.
    if (fetch->dataOffset + fetch->numBytes <= p->request.maxBodyBytes &&
        fetch->totalBytes <= p->request.maxBodyBytes)
        return;
    AbortTransfer(fetch->id);
    FetchResult r;
    r.status = fetch->status;
    r.error = TooLarge(p->request.maxBodyBytes);
    Deliver(fetch, std::move(r));
}

}  // namespace

void StartFetch(const FetchRequest& request, std::function<void(FetchResult)> done) {
    auto p = std::make_unique<Pending>();
    p->request = request;
    p->done = std::move(done);
    // The pointers go into the copy held by p, not the caller's request, so they stay valid after
    // StartFetch returns. Names and values alternate, and a null ends the list.
    for (auto& [name, value] : p->request.headers) {
        p->headerPointers.push_back(name.c_str());
        p->headerPointers.push_back(value.c_str());
    }
    p->headerPointers.push_back(nullptr);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // The attribute struct was zeroed by its init call, so copying at most size - 1 characters
    // leaves the method terminated.
    std::strncpy(attr.requestMethod, p->request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(p->request.timeoutMs);
    attr.requestHeaders = p->headerPointers.data();
    if (!p->request.body.empty()) {
        attr.requestData = p->request.body.data();
        attr.requestDataSize = p->request.body.size();
    }
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    // From here the fetch carries the only pointer to the object, and Deliver is what frees it.
    attr.userData = p.release();
    emscripten_fetch(&attr, request.url.c_str());
}

}  // namespace pw::engine::net::web
