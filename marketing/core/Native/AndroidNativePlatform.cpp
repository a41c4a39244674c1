#include "marketing/core/Native/AndroidNativePlatform.h"

#include "marketing/core/SDKLog.h"

namespace Tandrel::MarketingSDK::Core::Native {

namespace core = pw::engine::core;
using namespace pw::sdk::PlayReview;

namespace {

std::string ErrorName(ReviewErrorCode code) {
    const std::string* n = core::DescOf<ReviewErrorCode>().EnumName(static_cast<int64_t>(code));
    return n ? *n : std::to_string(static_cast<int>(code));
}

}  // namespace

void AndroidNativePlatform::ShowRateUsPopup() {
    HostComponent().StartRoutine(RequestReviewFlow());
}

core::Routine AndroidNativePlatform::RequestReviewFlow() {
    auto request = _reviewManager.RequestReviewFlow();
    co_await core::WaitUntil([request] { return request.IsDone(); });
    if (request.Error() != ReviewErrorCode::NoError) {
        SDKLog::Error(
            "Error at android rate us popup request review flow with error : " + ErrorName(request.Error()),
            "RequestReviewFlow");
        co_return;
    }
    _playReviewInfo = request.GetResult();
    auto launch = _reviewManager.LaunchReviewFlow(*_playReviewInfo);
    co_await core::WaitUntil([launch] { return launch.IsDone(); });
    _playReviewInfo.reset();
    if (launch.Error() != ReviewErrorCode::NoError)
        SDKLog::Error(
            "Error at android rate us popup launch review flow with error : " + ErrorName(launch.Error()),
            "RequestReviewFlow");
}

}  // namespace Tandrel::MarketingSDK::Core::Native
