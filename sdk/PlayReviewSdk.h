// Stand-in for the store's in-app review flow under the service name "PlayReview": a ReviewManager
// whose RequestReviewFlow answers on the next frame with a review ticket, and whose LaunchReviewFlow
// shows a small in-game review sheet (five stars, "Submit" and "Not now") over the game; the launch
// operation ends when the sheet is closed. A submitted rating is sent (outbox) as the store would;
// every call is traced. The sheet's buttons are "ReviewStar1".."ReviewStar5" (choose; five at
// first), "ReviewSubmitButton" and "ReviewNotNowButton"; its showing and hiding are traced as kind
// "panel" {"name": "ReviewSheet"}.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"

namespace pw::sdk::PlayReview {

enum class ReviewErrorCode { NoError = 0, ErrorRequestingFlow = 1, ErrorLaunchingFlow = 2 };

struct PlayReviewInfo {
    int ticket = 0;
};

// An asynchronous operation: IsDone once the answer arrived; then Error and (for requests) the result.
template <class T>
class PlayAsyncOperation {
public:
    bool IsDone() const { return state_->done; }
    ReviewErrorCode Error() const { return state_->error; }
    const T& GetResult() const { return state_->result; }

    struct State {
        bool done = false;
        ReviewErrorCode error = ReviewErrorCode::NoError;
        T result{};
    };
    explicit PlayAsyncOperation(std::shared_ptr<State> s) : state_(std::move(s)) {}

private:
    std::shared_ptr<State> state_;
};

struct NoResult {};

// The in-game review sheet. Choose(stars) picks 1..5; Submit() rates with the chosen stars;
// PressNotNow() closes without a rating.
class ReviewSheet : public engine::core::Component {
public:
    static constexpr const char* PanelName = "ReviewSheet";
    void OnCreate() override;
    void Choose(int stars);
    void Submit();
    void PressNotNow();
    bool IsShown() const { return shown_; }
    int Stars() const { return stars_; }

    // Called once when the sheet closes.
    std::function<void()> onClosed;

private:
    void Close();
    bool shown_ = false;
    int stars_ = 5;
    std::vector<engine::core::Ref<engine::core::GameObject>> starImages_;
};

class ReviewManager {
public:
    static constexpr const char* ServiceName = "PlayReview";

    PlayAsyncOperation<PlayReviewInfo> RequestReviewFlow();
    PlayAsyncOperation<NoResult> LaunchReviewFlow(const PlayReviewInfo& info);

    // The sheet on screen, or null.
    ReviewSheet* OpenSheet() const { return sheet_.get(); }
    // Makes the next request answer with ErrorRequestingFlow (tests).
    static void FailNextRequest() { failNextRequest_ = true; }

private:
    engine::core::Ref<ReviewSheet> sheet_;
    int lastTicket_ = 0;
    int usedTicket_ = 0;
    static inline bool failNextRequest_ = false;
};

}  // namespace pw::sdk::PlayReview

PW_ENUM_NAMES(pw::sdk::PlayReview::ReviewErrorCode, {"NoError", 0}, {"ErrorRequestingFlow", 1},
              {"ErrorLaunchingFlow", 2})
