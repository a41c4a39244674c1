// The countdowns on the game clock: the image countdown's stages and events, the seconds widgets'
// texts, fill, warning pulse and finish, and the real clock's minute-stepped display.
#include <chrono>
#include <vector>

#include "tests/support/WidgetFixture.h"
#include "widgets/CountdownClockWidget.h"
#include "widgets/CountdownImageWidget.h"
#include "widgets/CountdownRealClockWidget.h"

namespace pw::test {
namespace {

using engine::math::Color;
using namespace Tandrel::UI::Widgets;

class CountdownTest : public WidgetTest {
protected:
    // Listed in counting order, while the countdown plays them from the back. Each has its own
    // width, so a size check also tells which sprite was used.
    std::vector<std::shared_ptr<engine::ui::Sprite>> numbers{
        MakeSprite("One", 40, 60), MakeSprite("Two", 50, 60), MakeSprite("Three", 60, 60)};
    std::shared_ptr<engine::ui::Sprite> go = MakeSprite("Go", 120, 60);

    // Fields are filled in after the component is added but before its first frame. That frame
    // leaves the object hidden, so the widget is returned idle and ready for StartCountdown.
    CountdownImageWidget* MakeImageCountdown(bool withFinal) {
        auto* image = MakeImage("Countdown");
        auto* w = image->gameObject().AddComponent<CountdownImageWidget>();
        for (auto& s : numbers) w->numberSprites.emplace_back(s);
        if (withFinal) w->finalSprite = SpriteRef(go);
        Step();
        return w;
    }
};

struct Sample {
    float at;           // seconds after the start
    const char* shown;  // sprite name, or "" when the object is hidden
};

// Each stage lasts 0.75 s: Three from 0, Two from 0.75, One from 1.5, Go from 2.25, and the object
// hides at 3.0. The samples sit just before and just after each of these borders.
TEST_F(CountdownTest, ImageCountdownShowsTheLastSpriteFirstThenTheFinalOneAndHidesAfterThreeSeconds) {
    CountdownImageWidget* w = MakeImageCountdown(true);
    EXPECT_FALSE(w->gameObject().activeSelf()) << "hidden until started";
    int finished = 0;
    float finishedAt = -1;
    const float start = Now();
    w->OnCountdownFinished.Subscribe([&] {
        ++finished;
        finishedAt = Now() - start;
    });
    w->StartCountdown(false);
    // Frames fall every 1/60 s: each sample is the first frame at or after its time.
    const Sample table[] = {{0.02f, "Three"}, {0.73f, "Three"}, {0.76f, "Two"},
                            {1.48f, "Two"},   {1.51f, "One"},   {2.23f, "One"},
                            {2.26f, "Go"},    {2.98f, "Go"},    {3.01f, ""}};
    for (const Sample& s : table) {
        StepUntil(start, s.at);
        // An empty name starts with the terminating zero, so it reads as "not shown" and the
        // sprite check is skipped.
        const bool shown = *s.shown != 0;
        ASSERT_EQ(w->gameObject().activeSelf(), shown) << "at " << s.at;
        if (shown) {
            EXPECT_EQ(w->image()->sprite()->name, s.shown) << "at " << s.at;
        }
    }
    EXPECT_EQ(finished, 1);
    // Events are raised only on frames, so one may come up to 1/60 s after its nominal time; the
    // extra 1e-3 absorbs rounding.
    EXPECT_NEAR(finishedAt, 2.25f, 1.0f / 60 + 1e-3f) << "raised when the final sprite first shows";
    // Sized to each sprite's native size as it shows.
    EXPECT_FALSE(w->IsCountingDown());
}

// The wait flag matters only with a final sprite: it moves the event from the start of that
// sprite's stage (2.25 s) to its end (3.0 s). With none, the countdown is over after three stages,
// 3 * 0.75 = 2.25 s.
TEST_F(CountdownTest, ImageCountdownFinishEventByFinalSpriteAndWaitFlag) {
    struct Case {
        bool withFinal;
        bool wait;
        float eventAt;  // seconds after the start
    };
    // Without a final sprite the event comes when the object hides, whatever the flag.
    const Case cases[] = {
        {true, false, 2.25f}, {true, true, 3.0f}, {false, true, 2.25f}, {false, false, 2.25f}};
    for (const Case& c : cases) {
        CountdownImageWidget* w = MakeImageCountdown(c.withFinal);
        std::vector<float> events;
        const float start = Now();
        w->OnCountdownFinished.Subscribe([&] { events.push_back(Now() - start); });
        w->StartCountdown(c.wait);
        // Runs a second past the longest case, so a repeated event would be caught by the size
        // check.
        StepUntil(start, 4.0f);
        // An assertion and not an expectation, because events[0] is read next and must exist.
        ASSERT_EQ(events.size(), 1u) << "final " << c.withFinal << " wait " << c.wait;
        EXPECT_NEAR(events[0], c.eventAt, 1.0f / 60 + 1e-3f) << "final " << c.withFinal << " wait " << c.wait;
        EXPECT_FALSE(w->gameObject().activeSelf());
        // The subscribed lambda refers to events and start, which end with this pass of the loop,
        // so the widget has to be gone before they are.
        scene.DestroyImmediate(&w->gameObject());
    }
}

TEST_F(CountdownTest, ImageCountdownAnimatesScaleAndAlphaWithinEachStage) {
    CountdownImageWidget* w = MakeImageCountdown(true);
    w->scaleAnimationCurve = WidgetCurve(engine::tween::Curve::Linear(0, 0, 1, 1));
    w->alphaAnimationCurve = WidgetCurve(engine::tween::Curve::Linear(0, 0, 1, 1));
    const float start = Now();
    w->StartCountdown(false);
    StepUntil(start, 0.375f);
    // Uses the time really reached, as StepUntil stops on a frame and not at 0.375 s exactly.
    // Frame 23 gives 0.3833 / 0.75 = 0.511, so a scale of about 1.256 and an alpha of about 0.489.
    const float mid = (Now() - start) / 0.75f;
    // A curve value of 0 to 1 takes the scale from 1 to 1.5 and the alpha from 1 down to 0.
    EXPECT_NEAR(w->image()->transform().localScale().x, 1 + 0.5f * mid, 1e-3f);
    EXPECT_NEAR(w->image()->color.a, 1 - mid, 1e-3f);
    EXPECT_FLOAT_EQ(w->image()->rectTransform()->sizeDelta().x, 60) << "native size of the first sprite";
}

TEST_F(CountdownTest, ClockCountsWholeSecondsUpAndFillsDown) {
    auto* fill = MakeImage("Fill");
    fill->type = engine::ui::ImageType::Filled;
    auto* text = MakeText("Number");
    auto* w = Place<CountdownClockWidget>("Clock", [&](CountdownClockWidget& c) {
        c.fillImage = fill;
        c.timerText = text;
        c.timerFormat = CountdownClockWidget::TimerFormat::SecondTwoDigit;
    });
    Step();
    EXPECT_EQ(text->text, "00");
    EXPECT_FLOAT_EQ(fill->fillAmount, 0);
    const float start = Now();
    w->StartCountdown(10);
    Step();
    EXPECT_EQ(text->text, "10");
    struct Row {
        float at;
        const char* text;
    };
    for (Row r : {Row{0.8f, "10"}, Row{1.02f, "09"}, Row{5.0f, "05"}, Row{5.52f, "05"}, Row{9.98f, "01"}}) {
        StepUntil(start, r.at);
        EXPECT_EQ(text->text, r.text) << "at " << r.at;
        // The row holds the same literal, so this float comparison is exact. The tolerance of
        // 0.002 is 0.02 s of the 10, slightly more than one frame.
        if (r.at == 5.0f) {
            EXPECT_NEAR(fill->fillAmount, 0.5f, 0.002f);
        }
    }
}

TEST_F(CountdownTest, SecondsFormats) {
    struct Row {
        int seconds;
        int format;
        const char* text;
    };
    // Formats 0 to 2 print plain seconds padded to one, two or three digits. Formats 3 and 4 print
    // minutes and seconds, differing in whether the minutes are padded. A format outside these,
    // such as 9, gives an empty string.
    const Row rows[] = {{5, 0, "5"},     {5, 1, "05"},     {5, 2, "005"},     {125, 2, "125"},
                        {65, 3, "1:05"}, {65, 4, "01:05"}, {600, 3, "10:00"}, {5, 9, ""}};
    for (const Row& r : rows)
        EXPECT_EQ(FormatCountdownSeconds(r.seconds, r.format), r.text) << r.seconds << "/" << r.format;
}

// FormatCountdownSeconds turns 65 into "1:05" or "01:05" for these two formats, but the clock
// widget shows nothing for them, idle or running.
TEST_F(CountdownTest, ClockGivesEmptyTextForTheTextOnlyFormats) {
    for (int format : {3, 4}) {
        auto* text = MakeText("Number");
        auto* w = Place<CountdownClockWidget>("Clock", [&](CountdownClockWidget& c) {
            c.timerText = text;
            c.timerFormat = static_cast<CountdownClockWidget::TimerFormat>(format);
        });
        Step();
        EXPECT_EQ(text->text, "") << format;
        w->StartCountdown(65);
        Step();
        EXPECT_EQ(text->text, "") << format << ": not a minute form";
    }
}

TEST_F(CountdownTest, WarningPulsesColourAndSizeOncePerSecond) {
    auto* text = MakeText("Timer");
    // White is set before the widget is added, so it is the colour the pulse starts from. Towards
    // red (1, 0, 0) the green channel falls from 1 to 0, which lets one channel measure the
    // warning share.
    text->color = Color::white();
    auto* w = text->gameObject().AddComponent<CountdownTextWidget>();
    w->useWarning = true;
    Step();
    // Direct table of the pulse: full warning half-way between seconds, none on them.
    struct Row {
        float left;
        float warn;  // expected share of warning colour
        float scale;
    };
    // The share follows the size of sin(pi * left): 0.25 s gives sin(45 degrees) = 0.7071, and the
    // scale is 1 + 0.4 * 0.7071 = 1.2828. Two rows break the pattern: 3.5 s lies before the
    // warning begins, and 0 s has the full colour at normal size.
    const Row rows[] = {
        {3.5f, 0, 1}, {2.5f, 1, 1.4f}, {2.0f, 0, 1}, {0.25f, 0.70710678f, 1.28284271f}, {0, 1, 1}};
    for (const Row& r : rows) {
        // Called directly with a chosen time left, so the table does not depend on where frames
        // fall.
        w->ApplyWarning(r.left);
        EXPECT_NEAR(text->color.g, 1 - r.warn, 1e-4f) << "left " << r.left;
        EXPECT_NEAR(text->transform().localScale().x, r.scale, 1e-4f) << "left " << r.left;
    }
    EXPECT_EQ(text->color, Color(1, 0, 0, 1)) << "exactly the warning colour at 0";
}

TEST_F(CountdownTest, ZeroSecondCountdownFinishesInTheNextLateStepOnce) {
    auto* w = MakeRect("Clock")->gameObject().AddComponent<CountdownClockWidget>();
    auto* t = MakeText("TextTimer")->gameObject().AddComponent<CountdownTextWidget>();
    Step();
    int clock = 0, text = 0;
    w->OnCountdownFinished.Subscribe([&] { ++clock; });
    t->OnCountdownFinished.Subscribe([&] { ++text; });
    w->StartCountdown(0);
    t->StartCountdown(0);
    // A duration of 0 does not end inside StartCountdown: the countdown is active until the next
    // step, which gives listeners the usual event.
    EXPECT_TRUE(w->IsCountdownActive());
    Step();
    EXPECT_EQ(clock, 1);
    EXPECT_EQ(text, 1);
    EXPECT_FALSE(w->IsCountdownActive());
    Step(30);
    EXPECT_EQ(clock, 1);
    EXPECT_EQ(text, 1);
    // Half a second has passed since the end, yet the time left stops at 0 and does not go
    // negative.
    EXPECT_FLOAT_EQ(w->TimeLeftClamped(), 0);
}

TEST_F(CountdownTest, RestartingWhileActiveCountsFromTheNewDuration) {
    auto* text = MakeText("TextTimer");
    auto* t = text->gameObject().AddComponent<CountdownTextWidget>();
    Step();
    t->StartCountdown(5);
    // Now() is read before any stepping, so this lets two of the five seconds pass.
    StepUntil(Now(), 2);
    t->StartCountdown(30);
    Step();
    // One frame after the restart 29.98 s are left, rounded up to 30. Counting from the first
    // start would show 28.
    EXPECT_EQ(text->text, "30");
    EXPECT_TRUE(t->IsCountdownActive());
}

// Replaces the widget's wall clock with a value the test moves by hand. Stepping frames does not
// advance it; only adding to now does, and a Step afterwards lets the widget notice.
class RealClockCountdownTest : public CountdownTest {
protected:
    using Clock = CountdownRealClockWidget::Clock;
    Clock::time_point now = Clock::time_point(std::chrono::hours(24 * 365 * 50));
    void SetUp() override {
        CountdownTest::SetUp();
        // The lambda reads the member at each call, so later changes to now take effect without
        // setting the clock again.
        CountdownRealClockWidget::SetClock([this] { return now; });
    }
    void TearDown() override {
        // The installed lambda holds this fixture's address and the clock is static, so it must be
        // removed before the fixture is destroyed.
        CountdownRealClockWidget::SetClock(nullptr);
        CountdownTest::TearDown();
    }
    // Hands the created text and image back through the reference parameters. The one frame
    // stepped here leaves the idle display at "00:00".
    CountdownRealClockWidget* Make(engine::ui::Text*& text, engine::ui::Image*& fill) {
        fill = MakeImage("Fill");
        text = MakeText("Time");
        auto* w = Place<CountdownRealClockWidget>("RealClock", [&](CountdownRealClockWidget& c) {
            c.fillImage = fill;
            c.timerText = text;
        });
        Step();
        return w;
    }
};

TEST_F(RealClockCountdownTest, ShowsHoursAndMinutesLeftAndStepsByWholeMinutes) {
    engine::ui::Text* text;
    engine::ui::Image* fill;
    CountdownRealClockWidget* w = Make(text, fill);
    EXPECT_EQ(text->text, "00:00");
    w->StartCountdown(now + std::chrono::minutes(90), std::chrono::hours(2));
    EXPECT_EQ(text->text, "00:00") << "starting does not touch the display";
    Step();
    EXPECT_EQ(text->text, "01:30");
    EXPECT_NEAR(fill->fillAmount, 0.75f, 1e-4f);
    // This leaves 89 min 59 s. Unlike the seconds widgets, the minutes are rounded down, so the
    // display drops at once.
    now += std::chrono::seconds(1);
    Step();
    EXPECT_EQ(text->text, "01:29") << "89 whole minutes left";
    const float shown = fill->fillAmount;
    // 59 s have passed and 89 min 1 s are left, the last second that still counts as 89. The two
    // seconds added later leave 88 min 59 s.
    now += std::chrono::seconds(58);
    Step();
    EXPECT_EQ(text->text, "01:29");
    EXPECT_FLOAT_EQ(fill->fillAmount, shown) << "nothing changes within the minute";
    now += std::chrono::seconds(2);
    Step();
    EXPECT_EQ(text->text, "01:28");
}

TEST_F(RealClockCountdownTest, DaysAreNotShownAndTheEndResetsAndRaisesOnce) {
    engine::ui::Text* text;
    engine::ui::Image* fill;
    CountdownRealClockWidget* w = Make(text, fill);
    w->StartCountdown(now + std::chrono::hours(26), std::chrono::hours(48));
    Step();
    // 26 hours are one day and two hours, and the day part is dropped from the text.
    EXPECT_EQ(text->text, "02:00");

    int finished = 0;
    w->OnCountdownFinished.Subscribe([&] { ++finished; });
    // Replaces the countdown that is still running, so the widget goes into it with 1560 minutes
    // as the last value shown.
    w->StartCountdown(now + std::chrono::seconds(40), std::chrono::hours(1));
    now += std::chrono::seconds(1);
    Step();
    EXPECT_EQ(text->text, "00:00") << "0 whole minutes differ from the 1560 shown before";
    now += std::chrono::seconds(40);
    Step();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(text->text, "00:00");
    EXPECT_FLOAT_EQ(fill->fillAmount, 0);
    EXPECT_FALSE(w->IsCountdownActive());
    Step(5);
    EXPECT_EQ(finished, 1);
}

TEST_F(RealClockCountdownTest, LessThanAMinuteLeftFromCreationStaysAtZeroUntilTheEnd) {
    engine::ui::Text* text;
    engine::ui::Image* fill;
    CountdownRealClockWidget* w = Make(text, fill);
    int finished = 0;
    w->OnCountdownFinished.Subscribe([&] { ++finished; });
    w->StartCountdown(now + std::chrono::seconds(50), std::chrono::minutes(1));
    // The display changes only when the whole minutes do, and they are 0 from creation on, so the
    // fill stays at 0 although most of the minute is left at first. The fifth pass lands exactly
    // on the end time and the event has not come yet: the end has to be passed, not just reached.
    for (int i = 0; i < 5; ++i) {
        now += std::chrono::seconds(10);
        Step();
        EXPECT_EQ(text->text, "00:00");
        EXPECT_FLOAT_EQ(fill->fillAmount, 0);
    }
    EXPECT_EQ(finished, 0);
    now += std::chrono::seconds(1);
    Step();
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace pw::test
