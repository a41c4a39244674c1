/*
 * Chooses the rate-us platform once, at construction. Both branches set the pointer, which is why
 * ShowRateUsPopup in the header can call through it without a check.
 */
#include "marketing/core/Native/NativeController.h"

#include "engine/core/Application.h"
#include "marketing/core/Native/AndroidNativePlatform.h"

namespace Tandrel::MarketingSDK::Core::Native {

NativeController::NativeController(pw::engine::core::Component& host) : host_(host) {
    if (pw::engine::core::Application::platform() == pw::engine::core::Platform::Android)
        _nativePlatform = std::make_unique<AndroidNativePlatform>(host);
    else
        _nativePlatform = std::make_unique<DummyNativePlatform>(host);
}

}  // namespace Tandrel::MarketingSDK::Core::Native
