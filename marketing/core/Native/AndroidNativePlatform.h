// The Android rate-us dialog over the store's in-app review flow: a routine on the facade requests a
// review ticket, then launches the flow with it; errors are logged only. A request while a flow is
// running is ignored.
#pragma once
#include <optional>

#include "engine/core/Routine.h"
#include "marketing/core/Native/NativePlatformBase.h"
#include "sdk/PlayReviewSdk.h"

namespace Tandrel::MarketingSDK::Core::Native {

class AndroidNativePlatform : public NativePlatformBase {
public:
    explicit AndroidNativePlatform(pw::engine::core::Component& host) : NativePlatformBase(host) {}
    void ShowRateUsPopup() override;
    pw::sdk::PlayReview::ReviewManager& ReviewManager() { return _reviewManager; }

private:
    pw::engine::core::Routine RequestReviewFlow();
    pw::sdk::PlayReview::ReviewManager _reviewManager;
    std::optional<pw::sdk::PlayReview::PlayReviewInfo> _playReviewInfo;
    std::optional<pw::sdk::PlayReview::PlayAsyncOperation<pw::sdk::PlayReview::PlayReviewInfo>> request_;
    std::optional<pw::sdk::PlayReview::PlayAsyncOperation<pw::sdk::PlayReview::NoResult>> launch_;
    bool running_ = false;
};

}  // namespace Tandrel::MarketingSDK::Core::Native
