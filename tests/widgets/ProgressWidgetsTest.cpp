// Progress widgets: the timed fill and its event, the percentage text, the unlock material, the
// stage row's layout and pass animation, and the star row's play timing.
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/UITypes.h"
#include "tests/support/WidgetFixture.h"
#include "widgets/GenericProgressBar.h"
#include "widgets/StageProgressWidget.h"
#include "widgets/StarProgressWidget.h"
#include "widgets/UnlockProgressWidget.h"
#include "widgets/WidgetTypes.h"

namespace pw::test {
namespace {

using namespace Tandrel::UI::Widgets;

// Gives progress widgets a target value, an item count or a star count, runs the clock, and checks
// fills, layout and events. The other fixtures derive from this one, whose SetUp registers the
// engine's UI types and the widget types before any widget is made. Bar, Row and Stars each
// assemble the parts that their widget works on and return the widget. Subscriptions count the
// events and often record their time, so a late event and a repeated one both show up.
class ProgressWidgetTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        engine::ui::RegisterUITypes();
        RegisterWidgetTypes();
    }
    GenericProgressBar* Bar(float start, bool timed, engine::ui::Text* text = nullptr) {
        auto* fill = MakeImage("Fill");
        // The fill image is given its type and starting amount before the widget is created, so a
        // timed fill starts from this amount.
        fill->type = engine::ui::ImageType::Filled;
        fill->fillAmount = start;
        return Place<GenericProgressBar>("Bar", [&](GenericProgressBar& b) {
            b.fillImage = fill;
            b.progressText = text;
            b.useTimedFill = timed;
        });
    }
};

TEST_F(ProgressWidgetTest, TimedFillReachesTheTargetAtItsSpeedAndRaisesOnce) {
    GenericProgressBar* bar = Bar(0.5f, true);
    int finished = 0;
    float at = -1;
    const float start = Now();
    bar->OnTimedFillFinished.Subscribe([&] {
        ++finished;
        at = Now() - start;
    });
    // The default speed is one full bar a second, so going from 0.5 to 1 takes 0.5 s and passes
    // 0.75 at 0.25 s. Looking again at 1.0 s leaves time for a wrongly repeated event to show.
    bar->SetFill(1, false);
    StepUntil(start, 0.25f);
    EXPECT_NEAR(bar->FillAmount(), 0.75f, 0.02f);
    StepUntil(start, 1.0f);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(at, 0.5f, 1.0f / 60 + 1e-3f);

    bar->SetFill(0.25f, true);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.25f) << "instant jumps";
    Step(10);
    EXPECT_EQ(finished, 1) << "an instant fill raises nothing";
    // The target of -3 becomes 0, and the remaining 0.25 takes 0.25 s. Without the clamp the fill
    // would still be running at 0.3 s and the second event would be missing.
    bar->SetFill(-3, false);
    StepUntil(Now(), 0.3f);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0) << "targets are clamped, downwards too";
    EXPECT_EQ(finished, 2);
}

TEST_F(ProgressWidgetTest, TextShowsWholePercentsAndColoursFollowTheFill) {
    auto* text = MakeText("Percent");
    GenericProgressBar* bar = Bar(0, false, text);
    bar->useDynamicColoring = true;
    bar->startDynamicColor = {1, 0, 0, 1};
    bar->endDynamicColor = {0, 0, 1, 1};
    struct Row {
        float fill;
        const char* text;
    };
    // Percentages are cut off, not rounded: 0.999 shows 99%, so 100% appears only for a full bar.
    // The bar is not timed, so the values apply at once without a step. From red to blue, the blue
    // channel equals the fill.
    for (Row r : {Row{0.999f, "99%"}, Row{0.5f, "50%"}, Row{1, "100%"}, Row{0.004f, "0%"}}) {
        bar->SetFill(r.fill, false);
        EXPECT_EQ(text->text, r.text) << r.fill;
        EXPECT_NEAR(bar->fillImage->color.b, r.fill, 1e-5f);
    }
}

TEST_F(ProgressWidgetTest, UnlockWidgetWorksOnItsOwnMaterialCopy) {
    auto* image = MakeImage<MaterialImage>("Prize");
    auto shared = std::make_shared<engine::render::Material>("UI/UnlockReveal");
    image->SetMaterial(shared);
    auto sheet = std::make_shared<engine::ui::Texture>(200, 100, "Sheet");
    auto sprite = engine::ui::Sprite::Create(sheet);
    sprite->rect = {50, 20, 100, 60};
    image->SetSprite(sprite);
    auto* w = Place<UnlockProgressWidget>("Unlock", [&](UnlockProgressWidget& u) {
        u.fillImage = image;
        u.useTimedFill = true;
        u.timedFillSpeed = 2;
    });
    ASSERT_NE(w->FillImageMaterial(), shared.get()) << "a copy, so other images keep theirs";
    EXPECT_EQ(image->material().get(), w->FillImageMaterial());
    const auto r = w->FillImageMaterial()->GetVector("_SpriteRect");
    // The rectangle is passed as its minimum and maximum corners in fractions of the texture, not
    // as a position and size. From 50 to 150 of 200 gives 0.25 and 0.75, and from 20 to 80 of 100
    // gives 0.2 and 0.8.
    EXPECT_FLOAT_EQ(r.x, 0.25f);
    EXPECT_FLOAT_EQ(r.y, 0.2f);
    EXPECT_FLOAT_EQ(r.z, 0.75f);
    EXPECT_FLOAT_EQ(r.w, 0.8f);
    int finished = 0;
    w->OnTimedFillFinished.Subscribe([&] { ++finished; });
    w->SetFill(1, false);
    // At speed 2 a whole fill takes 0.5 s, so 0.6 s is enough to reach the end.
    StepUntil(Now(), 0.6f);
    EXPECT_FLOAT_EQ(w->FillImageMaterial()->GetFloat("_Progress"), 1);
    // The second argument is what GetFloat returns when the property is absent, so getting -1 back
    // shows that the shared material never received a progress value.
    EXPECT_FLOAT_EQ(shared->GetFloat("_Progress", -1), -1);
    EXPECT_EQ(finished, 1);
}

class StageWidgetTest : public ProgressWidgetTest {
protected:
    // Builds one sample bar and one sample knob, complete with child images, inside a 1000 wide
    // row. The stage widget makes its items from these samples, so whatever is set on them here is
    // what the items begin with.
    StageProgressWidget* Row(float knobWidth) {
        auto* row = MakeRect("Row", nullptr, {}, {1000, 200});
        auto* barImage = MakeImage("Bar", row, {}, {50, 20});
        auto* barFill = MakeImage("Fill", &barImage->transform());
        barFill->type = engine::ui::ImageType::Filled;
        auto* bar = PlaceOn<StageProgressWidgetFillBar>(barImage->gameObject(),
                                                        [&](auto& b) { b.fillImage = barFill; });
        auto* knobImage = MakeImage("Knob", row, {}, {knobWidth, knobWidth});
        auto* check = MakeImage("Check", &knobImage->transform());
        auto* icon = MakeImage("Icon", &knobImage->transform());
        auto* knob = PlaceOn<StageProgressWidgetKnob>(knobImage->gameObject(), [&](auto& k) {
            k.backgroundImage = knobImage;
            k.checkImage = check;
            k.iconImage = icon;
            k.standardBackgroundSprite = SpriteRef(standard);
            k.activeBackgroundSprite = SpriteRef(active);
        });
        return PlaceOn<StageProgressWidget>(row->gameObject(), [&](auto& s) {
            s.fillBarSample = bar;
            s.knobSample = knob;
        });
    }
    static float X(engine::core::Component& c) {
        return static_cast<engine::ui::RectTransform&>(c.transform()).anchoredPosition().x;
    }
    // Both sprites are made while the fixture object is constructed, and so before SetUp. They are
    // members so that tests can compare a knob's sprite with them by pointer.
    std::shared_ptr<engine::ui::Sprite> standard = MakeSprite("Standard"), active = MakeSprite("Active");
};

TEST_F(StageWidgetTest, FiveItemsAreCentredWithBarsHalfWayBetweenKnobs) {
    StageProgressWidget* w = Row(60);
    w->Initialize(5, 2);
    ASSERT_EQ(w->Knobs().size(), 5u);
    ASSERT_EQ(w->FillBars().size(), 4u);
    // Neighbouring knobs are 160 apart around zero: knob i is at (i - 2) * 160 and bar i at (i -
    // 1.5) * 160.
    const float knobs[] = {-320, -160, 0, 160, 320}, bars[] = {-240, -80, 80, 240};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(X(*w->Knobs()[i]), knobs[i]) << "knob " << i;
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(X(*w->FillBars()[i]), bars[i]) << "bar " << i;
        // Item 2 is active, so the bars leading up to it, 0 and 1, are full and the rest are
        // empty. In the same way only the knobs before it show a check mark.
        EXPECT_FLOAT_EQ(w->FillBars()[i]->fillImage->fillAmount, i < 2 ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(static_cast<engine::ui::RectTransform&>(w->FillBars()[i]->transform()).size().x, 110);
    }
    for (int j = 0; j < 5; ++j) {
        auto* k = w->Knobs()[j].get();
        EXPECT_EQ(k->backgroundImage->sprite(), j == 2 ? active : standard) << j;
        EXPECT_EQ(k->checkImage->gameObject().activeSelf(), j < 2) << j;
    }
    EXPECT_EQ(w->Knobs()[3]->checkImage->transform().parent(), &w->Knobs()[3]->transform())
        << "a copy's references point into the copy";
    // Fewer items later hides the surplus, which stays for reuse.
    w->Initialize(3, 0);
    // The size of Knobs() is the number of knobs made so far, not the number of items in use.
    // Three items keep the spacing of 160, which puts the first at -160.
    EXPECT_EQ(w->Knobs().size(), 5u);
    EXPECT_FALSE(w->Knobs()[4]->gameObject().activeSelf());
    EXPECT_FALSE(w->FillBars()[2]->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(X(*w->Knobs()[0]), -160);
}

TEST_F(StageWidgetTest, StagePassAnimatesKnobThenBarThenMovesOn) {
    StageProgressWidget* w = Row(60);
    w->Initialize(3, 0);
    int called = 0;
    const float start = Now();
    // The knob's check mark takes 0.3 s and the bar after it 0.5 s, so the callback comes at 0.8
    // s. The checkpoints at 0.15 and 0.55 s are the halfway points of the two parts.
    w->PlayStagePassAnimation([&] { ++called; });
    auto* knob = w->Knobs()[0].get();
    Step();
    EXPECT_GT(knob->checkImage->transform().localScale().x, 2.0f) << "starts big";
    StepUntil(start, 0.15f);
    EXPECT_NEAR(knob->checkImage->color.a, 0.5f, 0.06f);
    engine::core::Log::ResetCounts();
    // A call during a running animation logs an error and is dropped. Its callback would add 100,
    // so the count of 1 at the end also shows that it was never kept for later.
    w->PlayStagePassAnimation([&] { called += 100; });
    EXPECT_EQ(engine::core::Log::ErrorCount(), 1) << "one at a time";
    StepUntil(start, 0.3f + 0.25f);
    EXPECT_FLOAT_EQ(knob->checkImage->transform().localScale().x, 1);
    EXPECT_NEAR(w->FillBars()[0]->fillImage->fillAmount, 0.5f, 0.06f);
    StepUntil(start, 0.85f);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(w->ActiveItemIndex(), 1);
    EXPECT_EQ(w->Knobs()[1]->backgroundImage->sprite(), active);
    EXPECT_FALSE(w->Knobs()[1]->checkImage->gameObject().activeSelf());
}

TEST_F(StageWidgetTest, PassOnTheLastItemSkipsTheBarAndKeepsTheIndex) {
    StageProgressWidget* w = Row(60);
    w->Initialize(5, 0);  // five bars' worth of copies exist
    // Item 2 is now the last one, but bar 2 still exists from the five-item layout, hidden.
    // Checking only the number of bars made would let that hidden bar animate, add its 0.5 s and
    // raise its fill.
    w->Initialize(3, 2);
    int called = 0;
    float at = -1;
    const float start = Now();
    w->PlayStagePassAnimation([&] {
        ++called;
        at = Now() - start;
    });
    StepUntil(start, 1.0f);
    EXPECT_EQ(called, 1);
    EXPECT_NEAR(at, 0.3f, 1.0f / 60 + 1e-3f) << "no bar step, even with a hidden spare bar at that index";
    EXPECT_EQ(w->ActiveItemIndex(), 2);
    EXPECT_FLOAT_EQ(w->FillBars()[2]->fillImage->fillAmount, 0) << "the hidden bar was not touched";
}

TEST_F(StageWidgetTest, BadCountsLogAndChangeNothing) {
    StageProgressWidget* w = Row(60);
    engine::core::Log::ResetCounts();
    // A count of zero and an empty icon list are each refused with one error, and the item count
    // stays at zero.
    w->Initialize(0, 0);
    w->Initialize(std::vector<std::shared_ptr<engine::ui::Sprite>>{}, 0);
    EXPECT_EQ(engine::core::Log::ErrorCount(), 2);
    EXPECT_EQ(w->TotalItemCount(), 0);
    // Two items have indices 0 and 1, so clamping 9 to the item count gives 2, one past the last
    // knob. Code that uses the active index to look up a knob has to allow for this.
    w->Initialize(std::vector<std::shared_ptr<engine::ui::Sprite>>{MakeSprite("A"), nullptr}, 9);
    EXPECT_EQ(w->ActiveItemIndex(), 2) << "clamped to the item count";
    EXPECT_TRUE(w->Knobs()[0]->iconImage->gameObject().activeSelf());
    EXPECT_FALSE(w->Knobs()[1]->iconImage->gameObject().activeSelf())
        << "a missing icon hides the icon image";
}

class StarWidgetTest : public ProgressWidgetTest {
protected:
    // Makes three stars, each with a filled image inside it. The items' canvasGroup is left unset,
    // because the widget supplies it when it is created.
    StarProgressWidget* Stars(bool start, bool fill) {
        std::vector<StarItem> items;
        for (int i = 0; i < 3; ++i) {
            auto* star = MakeImage("Star", nullptr, {i * 150.0f, 0});
            auto* f = MakeImage("Fill", &star->transform());
            f->type = engine::ui::ImageType::Filled;
            StarItem item;
            item.parentTransform = star->rectTransform();
            item.fillImage = f;
            items.push_back(item);
        }
        return Place<StarProgressWidget>("Stars", [&](StarProgressWidget& s) {
            s.starItems = items;
            s.useStartAnimation = start;
            s.useFillAnimation = fill;
        });
    }
};

TEST_F(StarWidgetTest, PlayFinishesWhenItsLastAnimationEnds) {
    struct Case {
        bool start, fill;
        int n;
        float finishAt;  // seconds after Play; 0: at once
    };
    // Start: 3 stars x 0.2 s, one after another; fill: n x 0.75 s.
    const Case cases[] = {{false, true, 0, 0},    {false, false, 2, 0},          {false, true, 2, 1.5f},
                          {true, false, 2, 0.6f}, {true, true, 3, 0.6f + 2.25f}, {true, true, 0, 0.6f}};
    // The start animation covers all three stars whatever n is, and filling begins after it: three
    // stars take 0.6 + 3 * 0.75 = 2.85 s. With nothing to animate, the event comes at once.
    for (const Case& c : cases) {
        StarProgressWidget* w = Stars(c.start, c.fill);
        Step();
        std::vector<float> finished;
        const float start = Now();
        w->OnPlayFinished.Subscribe([&] { finished.push_back(Now() - start); });
        w->Play(c.n);
        // Running to 3.5 s goes past the longest case, so a second finish event would be caught by
        // the size check below.
        StepUntil(start, 3.5f);
        ASSERT_EQ(finished.size(), 1u) << c.start << c.fill << c.n;
        EXPECT_NEAR(finished[0], c.finishAt, 1.0f / 60 + 1e-3f) << c.start << c.fill << c.n;
        // The first n stars must end up full even when the fill animation is off, and the others
        // must stay empty.
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(w->starItems[i].fillImage->fillAmount, i < c.n ? 1.0f : 0.0f) << i;
            EXPECT_FLOAT_EQ(w->starItems[i].canvasGroup->alpha, 1) << "added at creation, faded in";
        }
        scene.DestroyImmediate(&w->gameObject());
    }
}

TEST_F(StarWidgetTest, StartAnimationPopsEachStarInTurn) {
    StarProgressWidget* w = Stars(true, false);
    Step();
    EXPECT_FLOAT_EQ(w->starItems[0].canvasGroup->alpha, 0) << "reset hides the stars";
    const float start = Now();
    // Asking for 9 stars is cut down to the 3 that exist.
    w->Play(9);
    EXPECT_EQ(w->FilledStarCount(), 3);
    Step();
    auto& second = *w->starItems[1].parentTransform;
    // A waiting star already holds its starting pose, twice the size and turned by 60 degrees,
    // before its own turn begins at 0.2 s.
    EXPECT_FLOAT_EQ(second.localScale().x, 2);
    EXPECT_NEAR(second.localEulerAngles().z, 60, 1e-3f);
    // At 0.3 s the first star is done, the second is halfway through its 0.2 s, and the third, due
    // at 0.4 s, is still hidden.
    StepUntil(start, 0.3f);
    EXPECT_GT(w->starItems[0].canvasGroup->alpha, 0.99f);
    EXPECT_LT(second.localScale().x, 1.9f);
    EXPECT_LT(w->starItems[2].canvasGroup->alpha, 0.01f) << "the third waits its turn";
}

}  // namespace
}  // namespace pw::test
