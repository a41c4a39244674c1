// Opening a page from the web build: a new browser tab (window.open, with no reference back to the
// game's page). The same checks and trace as the native form.
#include "marketing/core/Utilities/BrowserOpener.h"

#include <emscripten/emscripten.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/net/Http.h"

namespace Tandrel::MarketingSDK::Core::Utilities {

namespace core = pw::engine::core;

namespace {
EM_JS(int, OpenTab, (const char* url), {
    try {
        return window.open(UTF8ToString(url), "_blank", "noopener") !== undefined ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
}  // namespace

bool BrowserOpener::IsOpenable(const std::string& url) {
    if (!pw::engine::net::Http::IsHttpUrl(url)) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool BrowserOpener::Open(const std::string& url) {
    if (!IsOpenable(url)) {
        core::Log::Error("Refused to open a page that is not an http or https address.");
        return false;
    }
    core::Trace::Record("open_url", core::TraceFields{{"url", url}});
    if (core::Application::isHeadless()) return true;
    if (!OpenTab(url.c_str())) {
        core::Log::Error("The browser did not open the page " + url + ".");
        return false;
    }
    return true;
}

}  // namespace Tandrel::MarketingSDK::Core::Utilities
