// What the game asks of the native-features controller: the store's rate-us dialog.
#pragma once

namespace Tandrel::MarketingSDK::Core::Native {

class INativeController {
public:
    virtual ~INativeController() = default;
    virtual void ShowRateUsPopup() = 0;
};

}  // namespace Tandrel::MarketingSDK::Core::Native
