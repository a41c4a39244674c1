// The native-features controller: the store's rate-us dialog, through the Android platform on
// Android and a platform that does nothing elsewhere.
#pragma once
#include <memory>

#include "marketing/core/Native/INativeController.h"
#include "marketing/core/Native/NativePlatformBase.h"

namespace Tandrel::MarketingSDK::Core::Native {

class NativeController : public INativeController {
public:
    explicit NativeController(pw::engine::core::Component& host);
    void ShowRateUsPopup() override { _nativePlatform->ShowRateUsPopup(); }
    NativePlatformBase& Platform() const { return *_nativePlatform; }

private:
    pw::engine::core::Component& host_;
    std::unique_ptr<NativePlatformBase> _nativePlatform;
};

}  // namespace Tandrel::MarketingSDK::Core::Native
