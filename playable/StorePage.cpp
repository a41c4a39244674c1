#include "playable/StorePage.h"

#include "marketing/core/Utilities/BrowserOpener.h"

bool OpenStorePage(const std::string& url) {
    return Tandrel::MarketingSDK::Core::Utilities::BrowserOpener::Open(url);
}
