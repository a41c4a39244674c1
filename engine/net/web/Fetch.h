// One request through the browser (emscripten's fetch over XMLHttpRequest): a method, a body and
// headers, a total timeout and a body size limit. The browser follows redirects and applies the
// page's cross-origin rules. `done` runs once, on the main thread from the browser's event loop,
// never inside StartFetch: with the status (0 when no answer arrived), the body, and an error text
// that is empty when an answer arrived whole.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pw::engine::net::web {

struct FetchResult {
    long status = 0;
    std::string body;
    std::string error;
};

struct FetchRequest {
    std::string method = "GET";
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    long timeoutMs = 10000;
    size_t maxBodyBytes = 1024 * 1024;
};

void StartFetch(const FetchRequest& request, std::function<void(FetchResult)> done);

}  // namespace pw::engine::net::web
