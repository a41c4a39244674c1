/*
 * Plays the store's review flow inside the game in two steps. RequestReviewFlow hands out a
 * numbered ticket through an operation that a queued callback completes, and LaunchReviewFlow
 * trades that ticket for a ReviewSheet on a new object. Submit and PressNotNow both end in Close,
 * which runs onClosed to finish the launch operation. An operation and its callback share one
 * State, so the answer reaches a caller that polls IsDone.
 */
#include "sdk/PlayReviewSdk.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "sdk/SdkCallbacks.h"
#include "sdk/ServiceOutbox.h"
#include "sdk/SheetUi.h"

namespace pw::sdk::PlayReview {

using engine::core::TraceFields;

void ReviewSheet::OnCreate() {
    using namespace SheetUi;
    auto* canvas = MakeCanvas(&transform(), "ReviewSheetCanvas");
    MakeBackdrop(canvas, Color{0, 0, 0, 0.55f});
    auto* card = MakeCard(canvas, "ReviewCard", {0, -420}, {960, 620});
    MakeLabel(&card->transform(), "ReviewTitle", "Enjoying the game?", {0, 210}, {880, 90}, 56,
              Color{0.1f, 0.1f, 0.1f, 1}, true);
    MakeLabel(&card->transform(), "ReviewHint", "Tap a star to rate it on the store.", {0, 130}, {880, 60},
              36);
    for (int stars = 1; stars <= 5; ++stars) {
        // Stars sit 170 apart around the card's centre: x is -340, -170, 0, 170, 340. At 150 wide
        // they leave gaps of 20 and end at 415, inside the card's half width of 480.
        auto* star = MakeButton(&card->transform(), "ReviewStar" + std::to_string(stars), "\u2605",
                                {static_cast<float>(-340 + (stars - 1) * 170), 20}, {150, 150},
                                Color{1, 0.74f, 0.1f, 1}, 84);
        star->onClick.Subscribe(*this, [this, stars] { Choose(stars); });
        // Index i holds star i + 1; Choose relies on this order.
        starImages_.emplace_back(&star->gameObject());
    }
    auto* submit = MakeButton(&card->transform(), "ReviewSubmitButton", "Submit", {200, -200}, {360, 120},
                              Color{0.13f, 0.7f, 0.3f, 1});
    submit->onClick.Subscribe(*this, [this] { Submit(); });
    auto* notNow = MakeButton(&card->transform(), "ReviewNotNowButton", "Not now", {-200, -200}, {360, 120},
                              Color{0.55f, 0.55f, 0.6f, 1});
    notNow->onClick.Subscribe(*this, [this] { PressNotNow(); });
    shown_ = true;
    engine::core::Trace::Record("panel", TraceFields{{"name", PanelName}, {"event", "shown"}});
}

void ReviewSheet::Choose(int stars) {
    if (!shown_ || stars < 1 || stars > 5) return;
    stars_ = stars;
    // Colours the whole row again, so a lower choice also dims the stars above it: for 3, indices
    // 0 to 2 turn gold and 3 and 4 grey.
    for (size_t i = 0; i < starImages_.size(); ++i) {
        if (!starImages_[i]) continue;
        if (auto* image = starImages_[i]->GetComponent<engine::ui::Image>())
            image->SetColor(static_cast<int>(i) < stars ? SheetUi::Color{1, 0.74f, 0.1f, 1}
                                                        : SheetUi::Color{0.8f, 0.8f, 0.82f, 1});
    }
}

void ReviewSheet::Submit() {
    if (!shown_) return;
    ServiceOutbox::Record(ReviewManager::ServiceName, "rate", TraceFields{{"stars", stars_}});
    Close();
}

void ReviewSheet::PressNotNow() {
    if (!shown_) return;
    ServiceOutbox::Record(ReviewManager::ServiceName, "notNow", TraceFields::object(), false);
    Close();
}

void ReviewSheet::Close() {
    // Cleared first, so a second press on either button does nothing and one sheet gives one
    // answer.
    shown_ = false;
    engine::core::Trace::Record("panel", TraceFields{{"name", PanelName}, {"event", "hidden"}});
    gameObject().scene().Destroy(&gameObject());
    // The handler is emptied before it runs, so it cannot be called twice.
    if (auto done = std::exchange(onClosed, nullptr)) done();
}

PlayAsyncOperation<PlayReviewInfo> ReviewManager::RequestReviewFlow() {
    ServiceOutbox::Record(ServiceName, "RequestReviewFlow", TraceFields::object(), false);
    auto state = std::make_shared<PlayAsyncOperation<PlayReviewInfo>::State>();
    bool fail = std::exchange(failNextRequest_, false);
    // Counts up even for a request that fails; its result keeps ticket 0, which LaunchReviewFlow
    // refuses because usedTicket_ starts at 0.
    int ticket = ++lastTicket_;
    SdkCallbacks::Later([state, fail, ticket] {
        state->error = fail ? ReviewErrorCode::ErrorRequestingFlow : ReviewErrorCode::NoError;
        if (!fail) state->result.ticket = ticket;
        state->done = true;
    });
    return PlayAsyncOperation<PlayReviewInfo>(state);
}

PlayAsyncOperation<NoResult> ReviewManager::LaunchReviewFlow(const PlayReviewInfo& info) {
    ServiceOutbox::Record(ServiceName, "LaunchReviewFlow", TraceFields{{"ticket", info.ticket}}, false);
    auto state = std::make_shared<PlayAsyncOperation<NoResult>::State>();
    engine::core::Engine* engine = engine::core::Engine::Current();
    // A ticket is good for one launch, and only one sheet is up at a time.
    if (!engine || info.ticket <= usedTicket_ || info.ticket > lastTicket_ || sheet_) {
        SdkCallbacks::Later([state] {
            state->error = ReviewErrorCode::ErrorLaunchingFlow;
            state->done = true;
        });
        return PlayAsyncOperation<NoResult>(state);
    }
    // Launching ticket 2 also voids an unused ticket 1, as 1 <= usedTicket_ from then on.
    usedTicket_ = info.ticket;
    auto* go = engine->scene().CreateGameObject("ReviewSheet");
    ReviewSheet* sheet = go->AddComponent<ReviewSheet>();
    // Both buttons end here with NoError, so the caller cannot tell whether a rating was given.
    sheet->onClosed = [state] { state->done = true; };
    sheet_ = sheet;
    return PlayAsyncOperation<NoResult>(state);
}

}  // namespace pw::sdk::PlayReview
