// Base of the native-feature platforms: the store's rate-us dialog.
#pragma once
#include "engine/core/Component.h"

namespace Tandrel::MarketingSDK::Core::Native {

class NativePlatformBase {
public:
    explicit NativePlatformBase(pw::engine::core::Component& host) : host_(host) {}
    virtual ~NativePlatformBase() = default;
    pw::engine::core::Component& HostComponent() const { return host_; }
    virtual void ShowRateUsPopup() = 0;

private:
    pw::engine::core::Component& host_;
};

// Platforms without a native review flow: nothing happens.
class DummyNativePlatform : public NativePlatformBase {
public:
    using NativePlatformBase::NativePlatformBase;
    void ShowRateUsPopup() override {}
};

}  // namespace Tandrel::MarketingSDK::Core::Native
