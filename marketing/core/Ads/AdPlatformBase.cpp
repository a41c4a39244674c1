/*
 * Gives the failure reasons printable names and decides from the screen and the platform whether
 * the device is a tablet.
 */
#include "marketing/core/Ads/AdPlatformBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"

namespace Tandrel::MarketingSDK::Core::Ads {

namespace core = pw::engine::core;

const char* AdFailReasonName(AdFailReason reason) {
    switch (reason) {
        case AdFailReason::Unknown: return "Unknown";
        case AdFailReason::NotReady: return "NotReady";
        case AdFailReason::DisplayFailed: return "DisplayFailed";
        case AdFailReason::Offline: return "Offline";
    }
    // Reached only by a value outside the listed reasons, such as one cast from an integer.
    return "Unknown";
}

bool AdPlatformBase::IsTablet() {
    float w = static_cast<float>(core::Screen::width());
    float h = static_cast<float>(core::Screen::height());
    float dpi = core::Screen::dpi();
    if (std::max(w, h) < 800) return false;
    auto p = core::Application::platform();
    if (p != core::Platform::Android && p != core::Platform::IOS) return false;
    // Must come before the division below.
    if (dpi <= 0) return false;
    // Pixels over dpi give inches: 1600 x 2560 at 320 dpi is 5 x 8, a diagonal of about 9.4, so a
    // tablet; 1080 x 1920 at 400 dpi gives about 5.5, so not.
    return std::sqrt((w / dpi) * (w / dpi) + (h / dpi) * (h / dpi)) >= 6.5f;
}

}  // namespace Tandrel::MarketingSDK::Core::Ads
