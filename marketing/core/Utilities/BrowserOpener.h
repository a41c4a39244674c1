// Opens a web page in the system's browser. Only absolute http and https addresses without spaces
// or control characters are opened; they are handed to `xdg-open` as one argument through
// posix_spawn, with no shell in between. Every accepted address is traced as kind "open_url"
// {"url"}; headless runs trace it and open nothing.
#pragma once
#include <string>

namespace Tandrel::MarketingSDK::Core::Utilities {

class BrowserOpener {
public:
    // False (with an error line) when the address is refused or the opener could not be started.
    static bool Open(const std::string& url);
    static bool IsOpenable(const std::string& url);
};

}  // namespace Tandrel::MarketingSDK::Core::Utilities
