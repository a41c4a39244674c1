/*
 * Runs the store review as one routine with two waits, first for the ticket and then for the
 * launch. The running_ flag admits one routine at a time, because a second would replace the
 * member operations the first is still waiting on.
 */
#include "marketing/core/Native/AndroidNativePlatform.h"

#include "marketing/core/SDKLog.h"

namespace Tandrel::MarketingSDK::Core::Native {

namespace core = pw::engine::core;
using namespace pw::sdk::PlayReview;

namespace {

// A code without a name in the enum's description is logged as its number.
std::string ErrorName(ReviewErrorCode code) {
    const std::string* n = core::DescOf<ReviewErrorCode>().EnumName(static_cast<int64_t>(code));
    return n ? *n : std::to_string(static_cast<int>(code));
}

}  // namespace

void AndroidNativePlatform::ShowRateUsPopup() {
    if (running_) return;
    // Set before the routine starts, so that the routine is the last to change it, however soon it
    // ends.
    running_ = true;
    HostComponent().StartRoutine(RequestReviewFlow());
}

// The operations live in members: the routine's waits only read them through `this`.
core::Routine AndroidNativePlatform::RequestReviewFlow() {
    request_.emplace(_reviewManager.RequestReviewFlow());
    co_await core::WaitUntil([this] { return request_->IsDone(); });
    if (request_->Error() != ReviewErrorCode::NoError) {
        SDKLog::Error(
            "Error at android rate us popup request review flow with error : " + ErrorName(request_->Error()),
            "RequestReviewFlow");
        request_.reset();
        running_ = false;
        co_return;
    }
    // The ticket is taken out before the operation that holds it is dropped.
    _playReviewInfo = request_->GetResult();
    request_.reset();
    launch_.emplace(_reviewManager.LaunchReviewFlow(*_playReviewInfo));
    co_await core::WaitUntil([this] { return launch_->IsDone(); });
    _playReviewInfo.reset();
    if (launch_->Error() != ReviewErrorCode::NoError)
        SDKLog::Error(
            "Error at android rate us popup launch review flow with error : " + ErrorName(launch_->Error()),
            "RequestReviewFlow");
    launch_.reset();
    running_ = false;
}

}  // namespace Tandrel::MarketingSDK::Core::Native
