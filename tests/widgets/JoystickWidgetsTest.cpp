// The joystick through the event system (a finger on the widget) and its fade, and the accuracy
// meter's pin sweep and scoring table.
#include "tests/support/WidgetFixture.h"
#include "widgets/AccuracyMechanicWidget.h"
#include "widgets/VirtualJoystickWidget.h"

namespace pw::test {
namespace {

using namespace Tandrel::UI::Widgets;
using engine::input::TouchPhase;
using engine::math::Vector2;

// Drives two input-based widgets on a 1080x1920 screen and checks both the values they report and
// where their images end up. Joystick touches mostly go straight to the event system through Touch
// and act without a frame passing, whereas pointer input fed to Input needs a Step before a widget
// reacts. Make has to come first in a joystick test, since it fills the group and knob that the
// checks read. The accuracy meter moves by the clock, so its tests measure from Now() and step to
// fixed offsets.
class JoystickTest : public WidgetTest {
protected:
    engine::ui::CanvasGroup* group = nullptr;
    engine::ui::Image* knob = nullptr;

    VirtualJoystickWidget* Make(bool dynamic) {
        auto* area = MakeImage("Joystick", nullptr, {}, {400, 400});  // centred on the 1080x1920 screen
        auto* content = MakeRect("Content", &area->transform(), {}, {400, 400});
        group = content->gameObject().AddComponent<engine::ui::CanvasGroup>();
        // The content lies over the area image that carries the joystick. If it blocked raycasts,
        // it would take the touches meant for the image beneath it.
        group->blocksRaycasts = false;
        // The knob starts off centre at {30, 30}, so reading (0, 0) after a release shows that the
        // widget placed it there.
        knob = MakeImage("Knob", content, {30, 30}, {100, 100});
        auto* j = PlaceOn<VirtualJoystickWidget>(area->gameObject(), [&](VirtualJoystickWidget& v) {
            v.contentCanvasGroup = group;
            v.knobImage = knob;
            v.useDynamicPositioning = dynamic;
        });
        // Touches are matched against the laid-out rectangles, so layout has to be done before the
        // first one is sent.
        Layout();
        return j;
    }
    void Touch(TouchPhase phase, Vector2 p) {
        engine::input::Touch t;
        t.phase = phase;
        t.position = p;
        engine::ui::EventSystem::current()->ProcessTouches({t});
    }
    Vector2 KnobAt() const { return knob->rectTransform()->anchoredPosition(); }
};

TEST_F(JoystickTest, KnobFollowsTheFingerWithinItsRadius) {
    VirtualJoystickWidget* j = Make(false);
    std::vector<Vector2> values;
    j->OnValueChanged.Subscribe([&](Vector2 v) { values.push_back(v); });
    EXPECT_EQ(knob->rectTransform()->anchorMin(), Vector2(0.5f, 0.5f)) << "anchored at the centre";
    const Vector2 centre{540, 960};
    Touch(TouchPhase::Began, centre + Vector2{50, 0});
    EXPECT_NEAR(KnobAt().x, 50, 1e-3f);
    // The value is the knob's offset divided by its radius of 105, so 50 units give about 0.476.
    EXPECT_NEAR(j->Value().x, 50.0f / 105, 1e-4f);
    // A finger at 210 is twice the radius away: the knob stops at 105 and the value at 1.
    Touch(TouchPhase::Moved, centre + Vector2{210, 0});
    EXPECT_NEAR(KnobAt().x, 105, 1e-3f);
    EXPECT_NEAR(j->Value().x, 1, 1e-4f);
    EXPECT_NEAR(j->Value().y, 0, 1e-4f);
    Touch(TouchPhase::Moved, centre + Vector2{0, -30});
    EXPECT_NEAR(j->Value().y, -30.0f / 105, 1e-4f);
    Touch(TouchPhase::Ended, centre + Vector2{0, -30});
    EXPECT_EQ(KnobAt(), Vector2(0, 0));
    EXPECT_EQ(j->Value(), Vector2(0, 0));
    // Four touches were sent, and each may be expected to report at least once. The exact count is
    // left open; only the last report is pinned down.
    ASSERT_GE(values.size(), 4u);
    EXPECT_EQ(values.back(), Vector2(0, 0)) << "release reports the centre";
    EXPECT_FALSE(j->IsPointerDown());
}

TEST_F(JoystickTest, DynamicJoystickJumpsToTheFingerAndFadesAfterRelease) {
    VirtualJoystickWidget* j = Make(true);
    Step(5);
    EXPECT_FLOAT_EQ(group->alpha, 1) << "waits for its first touch";
    // The point is 120 left of the centre and 80 above it, still inside the 400x400 area. The
    // whole content moves there, so the knob's own offset stays at zero.
    const Vector2 at{540 - 120, 960 + 80};
    Touch(TouchPhase::Began, at);
    EXPECT_NEAR(group->transform().localPosition().x, -120, 1e-3f);
    EXPECT_NEAR(KnobAt().x, 0, 1e-3f) << "the knob starts under the finger";
    Touch(TouchPhase::Ended, at);
    const float released = Now();
    struct Row {
        float at, alpha;
    };
    // After the release the joystick waits 0.25 s and then fades for 0.75 s. The fade is therefore
    // half done at 0.25 + 0.375 = 0.625 s and complete at 1.0 s.
    for (Row r : {Row{0.2f, 1}, Row{0.25f + 0.375f, 0.5f}, Row{1.0f, 0}, Row{1.5f, 0}}) {
        StepUntil(released, r.at);
        EXPECT_NEAR(group->alpha, r.alpha, 0.03f) << "at " << r.at;
    }
    // The group is fully transparent at this point, yet the touch still lands, because the area
    // image receives it and not the faded content.
    engine::input::Input::FeedPointer(0, engine::input::PointerAction::Down, at);
    Step();
    EXPECT_TRUE(j->IsPointerDown());
    EXPECT_FLOAT_EQ(group->alpha, 1) << "a finger on it shows it again";
    (void)j;
}

// Builds the meter anew for every test. The pin is a child of the 800 wide bar, so its anchored x
// is measured from the bar's middle. The base SetUp runs first, as the helpers used after it
// belong to that fixture.
class AccuracyWidgetTest : public WidgetTest {
protected:
    AccuracyMechanicWidget* meter = nullptr;
    engine::ui::Image* pin = nullptr;
    void SetUp() override {
        WidgetTest::SetUp();
        auto* bar = MakeImage<GradientColorImage>("Bar", nullptr, {}, {800, 60});
        pin = MakeImage("Pin", &bar->transform(), {}, {10, 80});
        meter = Place<AccuracyMechanicWidget>("Meter", [&](AccuracyMechanicWidget& a) {
            a.gradientColorImage = bar;
            a.pinImage = pin;
        });
    }
};

TEST_F(AccuracyWidgetTest, PinSweepsFromTheMiddleToTheRightEndFirst) {
    const float start = Now();
    struct Row {
        float at, factor;
    };
    // A full sweep takes 2 s: middle, right end, middle, left end, middle. The pin's x is (factor
    // - 0.5) * 800, so a factor of 0.75 is 200, and the tolerance of 16 is the factor's 0.02 in
    // the same units.
    for (Row r : {Row{0.25f, 0.75f}, Row{0.5f, 1}, Row{1.0f, 0.5f}, Row{1.5f, 0}, Row{2.0f, 0.5f}}) {
        StepUntil(start, r.at);
        const float expected = r.factor;
        EXPECT_NEAR(meter->LastMovementFactor(), expected, 0.02f) << "at " << r.at;
        EXPECT_NEAR(pin->rectTransform()->anchoredPosition().x, (expected - 0.5f) * 800, 16) << "at " << r.at;
    }
}

TEST_F(AccuracyWidgetTest, ScoresByDistanceFromTheAreaCentre) {
    struct Row {
        float solidify, factor, score;
    };
    const Row rows[] = {{0, 0.5f, 1},       {0, 0.5f + 1.0f / 8, 0},     {0, 0.5f - 1.0f / 16, 0.5f},
                        {0, 0.9f, 0},       {0.5f, 0.5f + 1.0f / 32, 1}, {0.5f, 0.5f + 3.0f / 32, 0.5f},
                        {2, 0.5f + 0.1f, 1}};
    // The area reaches 1/8 to either side of 0.5, and solidify is the share of that reach which
    // scores a full 1. At 0 the score falls evenly, so 1/16 away gives 0.5. At 0.5 the inner 1/16
    // is full, so 1/32 gives 1 and 3/32, halfway down the rest, gives 0.5. At 2 the full score
    // covers the reach, so 0.1 away still gives 1.
    for (const Row& r : rows) {
        meter->correctAreaSolidifyFactor = r.solidify;
        EXPECT_NEAR(meter->ScoreAt(r.factor), r.score, 1e-5f) << r.solidify << " / " << r.factor;
    }
}

TEST_F(AccuracyWidgetTest, TapRaisesTheScoreAndAreaStaysInsideTheBar) {
    std::vector<float> scores;
    meter->OnUserClicked.Subscribe([&](float s) { scores.push_back(s); });
    const float start = Now();
    StepUntil(start, 1.0f);  // the pin is back in the middle, on the area's centre
    // The tap is in a corner of the screen, far from the bar, so a tap counts wherever it lands.
    engine::input::Input::FeedPointer(0, engine::input::PointerAction::Down, {10, 10});
    Step();
    engine::input::Input::FeedPointer(0, engine::input::PointerAction::Up, {10, 10});
    Step(3);
    ASSERT_EQ(scores.size(), 1u);
    // The pin may have moved on by a frame, about 1/60 of the bar. Without any solid part that
    // costs (1/60) / (1/8), or 0.13, leaving about 0.87.
    EXPECT_GT(scores[0], 0.8f);
    // The area's centre must stay 1/8 away from both ends so that the whole area fits on the bar.
    // The last value, -2, ends at 0.125, and the gradient image has to follow at once, without a
    // frame in between.
    for (float p : {0.0f, 1.0f, -2.0f}) {
        meter->SetCorrectAreaPosition(p);
        EXPECT_GE(meter->correctAreaPosition, 0.125f);
        EXPECT_LE(meter->correctAreaPosition, 0.875f);
    }
    EXPECT_FLOAT_EQ(meter->gradientColorImage->foreColorPosition, 0.125f);
}

}  // namespace
}  // namespace pw::test
