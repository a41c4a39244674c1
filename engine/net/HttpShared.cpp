// The parts of Http that do not depend on how a request is carried (libcurl natively, fetch in the
// browser): the engine's one service and the address rule.
#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/net/Http.h"

namespace pw::engine::net {

using core::Log;

Http& Http::Instance() {
    core::Engine* engine = core::Engine::Current();
    if (!engine) {
        // Without an engine nothing would ever deliver a result; keep one service for the process.
        static Http orphan;
        Log::Error("Http used with no engine running; its results are delivered by no frame.");
        return orphan;
    }
    return engine->GetOrAddService<Http>();
}

bool Http::IsHttpUrl(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool http = lower.rfind("http://", 0) == 0 && url.size() > 7;
    bool https = lower.rfind("https://", 0) == 0 && url.size() > 8;
    return http || https;
}

}  // namespace pw::engine::net
