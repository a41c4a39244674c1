#include "playable/StorePage.h"

#include "marketing/core/Utilities/BrowserOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "playable/PlayableSettings.h"

namespace {
// Inside an ad container the container opens the page (a frame may not); a plain page opens a tab.
EM_JS(void, pw_open_store_page, (const char* url), {
    var address = UTF8ToString(url);
    var container = window.mraid;
    if (container && container.open)
        container.open(address);
    else
        window.open(address, '_blank');
});
}  // namespace

bool OpenStorePage(const std::string& url) {
    if (!PlayableSettings::IsStoreUrl(url)) {
        pw::engine::core::Log::Error("Refused to open a page that is not an http or https address.");
        return false;
    }
    pw::engine::core::Trace::Record("open_url", pw::engine::core::TraceFields{{"url", url}});
    pw_open_store_page(url.c_str());
    return true;
}
#else
bool OpenStorePage(const std::string& url) {
    return Tandrel::MarketingSDK::Core::Utilities::BrowserOpener::Open(url);
}
#endif
