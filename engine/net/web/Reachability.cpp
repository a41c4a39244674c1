// Reachability in the browser: its own word on whether it is online (navigator.onLine), which costs
// nothing to ask and sends no traffic.
#include "engine/net/Reachability.h"

#include <emscripten/emscripten.h>

#include "engine/core/Application.h"

namespace pw::engine::net {

namespace {
EM_JS(int, BrowserOnline, (), { return (typeof navigator == "undefined" || navigator.onLine !== false) ? 1 : 0; });
}  // namespace

bool Reachability::IsReachable() {
    if (override_) return *override_;
    if (core::Application::isHeadless()) return true;
    return HasNetworkInterface();
}

bool Reachability::HasNetworkInterface() {
    return BrowserOnline() != 0;
}

}  // namespace pw::engine::net
