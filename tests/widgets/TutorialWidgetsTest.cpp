// Tutorial hints on the game clock: each gesture's timeline at its key moments, what becoming
// inactive and active again does, the marker following the hand, and the figure eight's phase.
#include <cmath>
#include <vector>

#include "engine/tween/Ease.h"

#include "tests/support/WidgetFixture.h"
#include "widgets/TutorialWidgets.h"

namespace pw::test {
namespace {

using namespace Tandrel::UI::Widgets;
using engine::math::Vector3;

// Places a gesture widget on an area, steps the clock, and compares the hand's and marker's
// position, scale and alpha with the gesture's timeline. Make creates the area and both images
// anew and stores them in the members that HandAt, HandScale and TapScale read, so these always
// refer to the latest widget. Tests that check moments of a timeline take Now() before Make,
// because the sequence starts as soon as the widget becomes active. Expected values come from
// tables or are worked out from the easing or sine functions.
class TutorialTest : public WidgetTest {
protected:
    engine::ui::Image* hand = nullptr;
    engine::ui::Image* tap = nullptr;
    engine::ui::RectTransform* area = nullptr;

    template <class T, class F>
    T* Make(F&& setup) {
        area = MakeRect("Area", nullptr, {}, {600, 600});
        tap = MakeImage("Tap", area);
        hand = MakeImage("Hand", area);
        return PlaceOn<T>(area->gameObject(), [&](T& t) {
            t.handImage = hand;
            t.tapImage = tap;
            // The caller's setup runs after the images are assigned, so a test can override them,
            // as the one that plays without a marker does.
            setup(t);
        });
    }
    Vector3 HandAt() const { return hand->transform().localPosition(); }
    float HandScale() const { return hand->transform().localScale().x; }
    float TapScale() const { return tap->transform().localScale().x; }
};

TEST_F(TutorialTest, TapPassPressesThenFlashesTheMarker) {
    const float start = Now();
    Make<TutorialTapWidget>([](auto&) {});
    using engine::tween::Ease;
    using engine::tween::Evaluate;
    // A pass: 1.5 s pause, 0.25 s press (default ease), then the marker shows at once and fades
    // (InCubic) and grows to 2 while the hand lets go, all over 0.25 s; at 2.0 s the pass repeats.
    auto expected = [](float t, float& handScale, float& tapAlpha, float& tapScale) {
        // A pass lasts 2 s, so the time is folded back into a single pass. At 1.6 s the press is
        // 0.4 done, OutQuad gives 0.64, and the hand's scale is 1 - 0.2 * 0.64 = 0.872.
        t = std::fmod(t, 2.0f);
        handScale = 1, tapAlpha = 0, tapScale = 1;
        if (t >= 1.5f && t < 1.75f) handScale = 1 - 0.2f * Evaluate(Ease::OutQuad, (t - 1.5f) / 0.25f);
        if (t >= 1.75f) {
            const float p = (t - 1.75f) / 0.25f;
            handScale = 0.8f + 0.2f * Evaluate(Ease::OutQuad, p);
            tapAlpha = 1 - Evaluate(Ease::InCubic, p);
            tapScale = 1 + Evaluate(Ease::OutQuad, p);
        }
    };
    for (float at : {1.0f, 1.6f, 1.74f, 1.77f, 1.9f, 1.99f, 3.0f, 3.74f}) {
        StepUntil(start, at);
        float h, a, sc;
        // The expectation uses the time actually reached instead of the requested one, since the
        // clock moves in whole frames. Near the change at 1.75 s a single frame makes a visible
        // difference.
        expected(Now() - start, h, a, sc);
        EXPECT_NEAR(HandScale(), h, 0.01f) << "at " << at;
        EXPECT_NEAR(tap->color.a, a, 0.01f) << "at " << at;
        EXPECT_NEAR(TapScale(), sc, 0.01f) << "at " << at;
    }
    StepUntil(start, 1.98f + 2);
    EXPECT_GT(TapScale(), 1.95f) << "at the end of the second pass the marker is at twice its size";
}

TEST_F(TutorialTest, HoldPulsesTheMarkerTwiceWhileHeld) {
    const float start = Now();
    Make<TutorialHoldWidget>([](auto&) {});
    struct Row {
        float at, handScale, tapAlpha, tapScale;
    };
    // From 1.5 s: press (0.25 s) joined by the marker's 4 x 0.5 s alpha yoyo and 2 x 1 s growth.
    const Row rows[] = {{1.4f, 1, 0, 0.75f},   {2.0f, 0.8f, 1, 1.0f}, {2.48f, 0.8f, 0, 1.24f},
                        {3.0f, 0.8f, 1, 1.0f}, {3.73f, 1, 0, 1.25f},  {5.15f, 1, 0, 0.75f}};
    // The marker's alpha takes 0.5 s per leg: 1 at 2.0 s, 0 at 2.5 s, 1 at 3.0 s. Its scale grows
    // from 0.75 to 1.25 in each second, so it is 1.0 at both 2.0 and 3.0 s. The hand lets go from
    // 3.5 to 3.75 s, which ends the pass, so 5.15 s is 1.4 s into the next one and matches the
    // first row.
    for (const Row& r : rows) {
        StepUntil(start, r.at);
        EXPECT_NEAR(HandScale(), r.handScale, 0.03f) << "at " << r.at;
        EXPECT_NEAR(tap->color.a, r.tapAlpha, 0.06f) << "at " << r.at;
        EXPECT_NEAR(TapScale(), r.tapScale, 0.05f) << "at " << r.at;
    }
}

TEST_F(TutorialTest, SwipeMovesAlongItsAngleAndFadesOut) {
    const float start = Now();
    Make<TutorialSwipeWidget>([](TutorialSwipeWidget& s) { s.swipeAngle = 90; });
    StepUntil(start, 0.75f);
    EXPECT_NEAR(HandAt().x, 0, 1e-3f);
    EXPECT_NEAR(HandAt().y, 0, 1e-3f);
    EXPECT_NEAR(hand->color.a, 1, 1e-3f);
    // At 90 degrees the direction is straight up, so x stays at 0 while y nears 400. The
    // checkpoint is just before the end of the movement, which is why the tolerance in y is as
    // wide as 12.
    StepUntil(start, 1.47f);
    EXPECT_NEAR(HandAt().x, 0, 0.5f);
    EXPECT_NEAR(HandAt().y, 400, 12) << "straight up by the distance";
    EXPECT_LT(hand->color.a, 0.1f);
    EXPECT_LT(tap->color.a, 0.1f);
    EXPECT_EQ(tap->transform().localPosition(), HandAt()) << "the marker sits under the finger";
}

TEST_F(TutorialTest, SliderVisitsBothEndsAndComesBack) {
    const float start = Now();
    Make<TutorialSliderWidget>([](auto&) {});
    // pause 1, press 0.25, then m = 0.45 to the near end, 0.9 across, 0.45 back, 0.2 rest, release 0.25.
    struct Row {
        float at, x;
    };
    // The pause and press end at 1.25 s. Adding 0.45, 0.9 and 0.45 s gives the left end at 1.70,
    // the right end at 2.60 and the middle at 3.05 s. Rest and release then finish the pass at 3.5
    // s.
    for (Row r : {Row{1.25f, 0}, Row{1.70f, -200}, Row{2.60f, 200}, Row{3.05f, 0}, Row{3.5f, 0}}) {
        StepUntil(start, r.at);
        EXPECT_NEAR(HandAt().x, r.x, 6) << "at " << r.at;
        EXPECT_NEAR(HandAt().y, 0, 1e-3f);
    }
    EXPECT_NEAR(HandScale(), 1, 0.02f);
}

TEST_F(TutorialTest, DragDropTargetIsTakenAtActivationAndDeactivationFreezes) {
    auto* target = MakeRect("Target", nullptr, {150, -90});
    const float start = Now();
    auto* w = Make<TutorialDragDropWidget>([&](TutorialDragDropWidget& d) { d.dropTarget = target; });
    // The area sits at the origin and shares its parent with the target, so the target's anchored
    // position can be compared directly with the hand's position inside the area.
    ASSERT_EQ(target->transform().parent(), area->transform().parent());
    target->SetAnchoredPosition({-300, 300});  // moved after activation: this pass ignores it
    // a = 0.175, press 0.25, b = 0.075, move 1.5 (OutSine), b, release 0.25, a.
    StepUntil(start, 2.05f);
    // The move starts at 0.175 + 0.25 + 0.075 = 0.5 s and ends at 2.0 s, so at 2.05 s the hand
    // rests on the old target place.
    EXPECT_NEAR(HandAt().x, 150, 1);
    EXPECT_NEAR(HandAt().y, -90, 1);
    StepUntil(start, 1.2f + 1.3f);
    Step();
    const Vector3 frozen = HandAt();
    const float frozenScale = HandScale();
    // Deactivating discards the sequence but resets nothing; the hand's pose must be the same 30
    // frames later. Reset happens on the next activation, before any frame has run.
    w->gameObject().SetActive(false);
    EXPECT_FALSE(w->TutorialSequence().has_value());
    Step(30);
    EXPECT_EQ(HandAt(), frozen) << "left where it stood";
    EXPECT_FLOAT_EQ(HandScale(), frozenScale);
    w->gameObject().SetActive(true);
    EXPECT_EQ(HandAt(), Vector3{}) << "a new pass starts from the origin";
    EXPECT_FLOAT_EQ(HandScale(), 1);
    const float again = Now();
    StepUntil(again, 2.05f);
    EXPECT_NEAR(HandAt().x, -300, 1) << "the new pass heads for the target's new place";
}

TEST_F(TutorialTest, WithOnlyTheHandEachGesturePlaysOnTheSameTiming) {
    // The hand's scale, place and alpha through a pass and a half, with the marker and without it.
    auto handTrack = [&]<class T>(T*, bool marker) {
        const float start = Now();
        auto* w = Make<T>([&](T& t) {
            if (!marker) t.tapImage = nullptr;
        });
        EXPECT_TRUE(w->TutorialSequence().has_value());
        std::vector<float> track;
        for (float at = 0.1f; at < 6; at += 0.37f) {
            StepUntil(start, at);
            // Each sample adds four numbers in a fixed order: scale, x, y, alpha. The comparison
            // further down relies on this, using i % 4 to find the first sample of the same
            // quantity.
            track.insert(track.end(), {HandScale(), HandAt().x, HandAt().y, hand->color.a});
        }
        // Stops this widget before the next track is recorded; the next Make replaces the members
        // that point to its images.
        area->gameObject().SetActive(false);
        return track;
    };
    auto same = [&]<class T>(T* kind, const char* name) {
        std::vector<float> with = handTrack(kind, true), without = handTrack(kind, false);
        ASSERT_EQ(with.size(), without.size());
        bool moved = false;
        for (size_t i = 0; i < with.size(); ++i) {
            EXPECT_NEAR(without[i], with[i], 0.02f) << name << " sample " << i;
            // Two tracks in which nothing happens would also agree, so at least one quantity has
            // to move away from its first sample.
            moved = moved || std::fabs(with[i] - with[i % 4]) > 0.05f;
        }
        EXPECT_TRUE(moved) << name << ": the hand plays a gesture";
    };
    // The null pointer only tells the generic lambda which widget type to use and is never
    // dereferenced.
    same(static_cast<TutorialTapWidget*>(nullptr), "tap");
    same(static_cast<TutorialHoldWidget*>(nullptr), "hold");
    same(static_cast<TutorialSwipeWidget*>(nullptr), "swipe");
    same(static_cast<TutorialSliderWidget*>(nullptr), "slider");
    same(static_cast<TutorialDragDropWidget*>(nullptr), "drag and drop");
}

TEST_F(TutorialTest, FigureEightFollowsTheGameClock) {
    Make<TutorialEightWidget>([](auto&) {});
    // 240 frames of 1/60 s are 4 s, or two full loops of 2 s.
    for (int i = 0; i < 4 * 60; ++i) {
        Step();
        const float t = Now();
        // The phase comes straight from the game clock and not from the moment of activation. The
        // vertical wave runs at twice the horizontal rate, which makes the eight: at 0.5 s f is
        // 0.25, x is 200 and y is back at 0.
        const float f = t / 2.0f;
        EXPECT_NEAR(HandAt().x, 200 * std::sin(2 * engine::math::kPi * f), 1e-2f);
        EXPECT_NEAR(HandAt().y, -70 * std::sin(4 * engine::math::kPi * f), 1e-2f);
        const float phase = std::fmod(t, 2.0f);
        // The named points are checked only on frames that fall within a millisecond of them, in
        // addition to the formula checked on every frame.
        if (std::fabs(phase - 0.5f) < 1e-3f) {
            EXPECT_NEAR(HandAt().x, 200, 1e-2f);
        }
        if (std::fabs(phase - 1.5f) < 1e-3f) {
            EXPECT_NEAR(HandAt().x, -200, 1e-2f);
        }
        if (std::fabs(std::fmod(t, 1.0f)) < 1e-3f) {
            EXPECT_NEAR(HandAt().x, 0, 0.1f);
        }
    }
    EXPECT_EQ(tap->transform().localPosition(), HandAt());
}

}  // namespace
}  // namespace pw::test
