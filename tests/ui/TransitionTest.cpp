// The bar slide and the transition panel: stagger and length, the covered-moment callback, and the
// callbacks of transitions cut short by another.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/support/EngineFixture.h"
#include "ui/TransitionPanel.h"

using namespace pw::engine;
using math::Vector2;

namespace {

class TransitionTest : public pw::test::EngineTest {
protected:
    // The scene owns these objects. Make overwrites the pointers, and after scene.DestroyAll they
    // dangle until Make is called again.
    BarSlideTransition* bars = nullptr;
    TransitionPanel* panel = nullptr;
    ui::RectTransform* canvas = nullptr;

    void SetUp() override {
        // The screen is as wide as a bar, so a bar at x = 0 covers the full width and one at 1080
        // or -1080 is just outside.
        core::Screen::Set(1080, 1920, 0);
        // The error count is shared by the whole process; it is reset so that a test can expect an
        // exact number of its own errors.
        core::Log::ResetCounts();
        engine.GetOrAddService<input::InputService>();
        input::Input::Reset();
    }
    // Both anchors lie at the parent's centre, which makes the anchored position an offset from
    // the middle. The cast holds because the object is created with a RectTransform as its
    // transform.
    ui::RectTransform* Bar(core::Transform* parent, float y) {
        auto* go = scene.CreateGameObject("Bar", parent, std::make_unique<ui::RectTransform>());
        auto* rt = static_cast<ui::RectTransform*>(&go->transform());
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetAnchoredPosition({0, y});
        rt->SetSizeDelta({1080, 200});
        return rt;
    }
    // `top` and `bottom` bars; the panel's fade cover too.
    void Make(int top, int bottom, float interval = 0.01f, float duration = 0.2f) {
        auto* cgo = scene.CreateGameObject("Canvas", nullptr, std::make_unique<ui::RectTransform>());
        cgo->AddComponent<ui::Canvas>();
        canvas = static_cast<ui::RectTransform*>(&cgo->transform());
        ui::UISystem::UpdateLayout(1080, 1920);
        auto* root = scene.CreateGameObject("Transition", canvas, std::make_unique<ui::RectTransform>());
        // The root stays inactive until the bar lists, timings and panel references are filled in,
        // so the components do not come to life half set up. Pairing has been done by the time
        // Make returns: the test with three and two bars finds its error logged right after it.
        root->SetActive(false);
        auto* barsGo =
            scene.CreateGameObject("Bars", &root->transform(), std::make_unique<ui::RectTransform>());
        bars = barsGo->AddComponent<BarSlideTransition>();
        // With four bars in each set, the first set sits at y = 800, 400, 0 and -400 and the
        // second at 600, 200, -200 and -600. At a height of 200 they interleave without a gap from
        // 900 down to -700.
        for (int i = 0; i < top; ++i)
            bars->topToMidBars.emplace_back(Bar(&barsGo->transform(), 800.0f - i * 400));
        for (int i = 0; i < bottom; ++i)
            bars->bottomToMidBars.emplace_back(Bar(&barsGo->transform(), 600.0f - i * 400));
        bars->barStartInterval = interval;
        bars->barMoveDuration = duration;
        auto* fadeGo =
            scene.CreateGameObject("Fade", &root->transform(), std::make_unique<ui::RectTransform>());
        auto* fade = fadeGo->AddComponent<ui::CanvasGroup>();
        fade->alpha = 0;
        panel = root->AddComponent<TransitionPanel>();
        panel->canvasGroup = fade;
        panel->barSlideTransition = bars;
        root->SetActive(true);
    }
    float X(const core::Ref<ui::RectTransform>& r) const { return r->anchoredPosition().x; }
};

TEST_F(TransitionTest, BarsStartStaggeredByTheSquareOfTheirIndex) {
    Make(4, 4, 0.05f, 0.2f);
    bars->PlayTransitionIn();
    // Every bar is pushed one width out at once, the first set to the left, the second to the right.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(X(bars->topToMidBars[i]), -1080);
        EXPECT_FLOAT_EQ(X(bars->bottomToMidBars[i]), 1080);
    }
    // First set of pair i starts at i*i*s, second set at i*(i+1)*s: at 0.12 s, top bar 3 (0.45 s) and
    // bottom bar 2 (0.3 s) have not moved, top bar 2 (0.2 s) has not either; top 1 (0.05 s) has.
    StepSeconds(0.125);
    // Top bar 1 set off at 0.05 s and is 0.075 s into its 0.2 s move, so it has left its start but
    // not yet arrived.
    EXPECT_GT(X(bars->topToMidBars[1]), -1080);
    EXPECT_FLOAT_EQ(X(bars->topToMidBars[2]), -1080);
    EXPECT_LT(X(bars->bottomToMidBars[1]), 1080);  // 0.1 s
    EXPECT_FLOAT_EQ(X(bars->bottomToMidBars[2]), 1080);
    // The last move (bottom bar 3 at 0.6 s) ends at 0.8 s; every bar then covers.
    StepSeconds(0.62);
    // 0.125 s and 0.62 s make 0.745 s, short of the 0.8 s end; another 0.1 s goes past it.
    EXPECT_TRUE(bars->IsPlaying());
    StepSeconds(0.1);
    EXPECT_FALSE(bars->IsPlaying());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(X(bars->topToMidBars[i]), 0);
        EXPECT_FLOAT_EQ(X(bars->bottomToMidBars[i]), 0);
    }
}

TEST_F(TransitionTest, OnePairLastsTheLongerOfTheMoveAndAFifthOfASecond) {
    // The durations lie on either side of 0.2 s: 0.1 has to be stretched to 0.2, while 0.5 stays
    // as it is.
    for (float duration : {0.1f, 0.5f}) {
        Make(1, 1, 0.01f, duration);
        int done = 0;
        double started = core::Time::timeAsDouble();
        double finished = -1;
        bars->PlayTransitionIn([&] {
            ++done;
            finished = core::Time::timeAsDouble();
        });
        StepSeconds(1.0);
        EXPECT_EQ(done, 1);
        // The tolerance of 1.5 / 60 is 0.025 s, as the callback can come no finer than a frame
        // allows.
        EXPECT_NEAR(finished - started, std::max(0.2, double(duration)), 1.5 / 60) << duration;
        // Clears the canvas and bars of this round before Make builds the next ones.
        scene.DestroyAll();
    }
}

TEST_F(TransitionTest, NonPositiveTimesAreInstant) {
    // With an interval of -1, the i*i rule would start bar 2 at -4 s, and a duration of 0 leaves
    // nothing to divide by. Neither may keep the slide from ending or its callback from running
    // once.
    Make(3, 3, -1, 0);
    int done = 0;
    bars->PlayTransitionIn([&] { ++done; });
    StepSeconds(0.25);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(X(bars->topToMidBars[2]), 0);
}

TEST_F(TransitionTest, ShorterSecondSetPairsTheShorterCountWithAnError) {
    // The third top bar has no partner. It was built at x = 0 and belongs to no pair, so the slide
    // does not push it out.
    Make(3, 2);
    EXPECT_EQ(core::Log::ErrorCount(), 1);
    EXPECT_EQ(bars->PairCount(), 2);
    bool done = false;
    bars->PlayTransitionIn([&] { done = true; });
    StepSeconds(0.5);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(X(bars->topToMidBars[2]), 0) << "the unpaired bar is left alone";
}

TEST_F(TransitionTest, RestartedSlideNeverCallsTheKilledCallback) {
    Make(2, 2);
    int first = 0, second = 0;
    // On the bars themselves a restart drops the earlier callback for good. Keeping the callbacks
    // of cut-short transitions is the panel's work, tested further down.
    bars->PlayTransitionIn([&] { ++first; });
    StepSeconds(0.05);
    bars->PlayTransitionIn([&] { ++second; });
    // Bar 0 has no start delay and had been moving for 0.05 s; being back at exactly -1080 before
    // another frame runs shows that the call itself resets the positions.
    EXPECT_FLOAT_EQ(X(bars->topToMidBars[0]), -1080) << "restarted from the start positions";
    StepSeconds(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(TransitionTest, SlideOutHidesTheBarsBeforeItsCallback) {
    Make(2, 2);
    bool hiddenAtCallback = false;
    // The alpha is read inside the callback, since a check after the slide could not tell which of
    // the two came first.
    bars->PlayTransitionOut([&] { hiddenAtCallback = bars->_canvasGroup->alpha == 0; });
    EXPECT_FLOAT_EQ(bars->_canvasGroup->alpha, 1);
    EXPECT_TRUE(bars->_canvasGroup->blocksRaycasts);
    StepSeconds(1);
    EXPECT_TRUE(hiddenAtCallback);
    EXPECT_FALSE(bars->_canvasGroup->blocksRaycasts);
    // The bars leave on the side opposite to the one they came from: the first set enters at -1080
    // and leaves at 1080, the second the other way round.
    EXPECT_FLOAT_EQ(X(bars->topToMidBars[0]), 1080);
    EXPECT_FLOAT_EQ(X(bars->bottomToMidBars[0]), -1080);
}

TEST_F(TransitionTest, FadeRunsItsCallbackAtHalfTimeAndLastsOneSecond) {
    Make(1, 1);
    // -1 stands for "not run yet", so a value below 0 at 0.45 s shows that the callback is still
    // waiting.
    double at = -1;
    const double start = core::Time::timeAsDouble();
    panel->ShowPanel([&] { at = core::Time::timeAsDouble() - start; });
    EXPECT_TRUE(panel->canvasGroup->blocksRaycasts);
    StepSeconds(0.45);
    EXPECT_LT(at, 0);
    StepSeconds(0.1);
    EXPECT_NEAR(at, 0.5, 1.5 / 60);
    // The steps add up to 0.95 s here, when input is still blocked, and to 1.05 s after the next
    // one, when the cover is gone.
    StepSeconds(0.4);
    EXPECT_TRUE(panel->canvasGroup->blocksRaycasts);
    StepSeconds(0.1);
    EXPECT_FALSE(panel->canvasGroup->blocksRaycasts);
    EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 0);
}

TEST_F(TransitionTest, CutShortTransitionsKeepTheirCallbacksForTheNextCover) {
    Make(2, 2);
    std::vector<std::string> calls;
    // Two pairs need 0.22 s to cover: the last bar starts at 1*2*0.01 = 0.02 s and moves for 0.2
    // s. Both slides are cut after 0.1 s, before their callbacks were due, and the panel has to
    // carry those over in the order they were requested.
    panel->ShowPanelBarSlide([&] { calls.push_back("first"); });
    StepSeconds(0.1);
    panel->ShowPanelBarSlide([&] { calls.push_back("second"); });
    StepSeconds(0.1);
    panel->ShowPanel([&] { calls.push_back("fade"); });  // a fade over the sliding bars
    StepSeconds(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "fade"}));
    // Nothing may be left waiting, or it would run during some later transition.
    EXPECT_EQ(panel->PendingCallbackCount(), 0);
    EXPECT_FALSE(bars->IsPlaying());
    EXPECT_FLOAT_EQ(bars->_canvasGroup->alpha, 0) << "the cover lifted";
    EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 0);
}

TEST_F(TransitionTest, DebugKeysOnlyInDebugRunsAndTheyNeverDropACallback) {
    Make(2, 2);
    int built = 0;
    panel->ShowPanelBarSlide([&] { ++built; });
    StepSeconds(0.05);
    // K slides the bars out from their covering places: a covered moment, so the level is built.
    core::Application::SetDebugBuild(false);
    // Press and release take a frame each, which puts the slide at about 0.08 s. That is before
    // its own cover at 0.22 s, so a callback run by now could have come from the key alone.
    input::Input::FeedKey(input::Key::K, true);
    Step();
    input::Input::FeedKey(input::Key::K, false);
    Step();
    EXPECT_EQ(built, 0) << "the keys do nothing outside debug runs";
    core::Application::SetDebugBuild(true);
    input::Input::FeedKey(input::Key::K, true);
    Step();
    input::Input::FeedKey(input::Key::K, false);
    // The debug flag is global, so it is switched off again once the key has been handled.
    core::Application::SetDebugBuild(false);
    StepSeconds(1);
    // Exactly one call: the key must neither lose the waiting callback nor let it run a second
    // time.
    EXPECT_EQ(built, 1);
    EXPECT_FLOAT_EQ(bars->_canvasGroup->alpha, 0);
}

}  // namespace
