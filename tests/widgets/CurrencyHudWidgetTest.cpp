// The currency HUD: burst sizes and shares, flights that arrive, the count-up, and the edge cases of
// amounts and counts of 0 or less.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UISystem.h"
#include "tests/support/EngineFixture.h"
#include "widgets/CurrencyHudWidget.h"

using namespace pw::engine;
using math::Vector2;
using Tandrel::UI::Widgets::CurrencyHudWidget;

namespace {

// The counters add up over the whole test and are not reset by Make. The scene owns the object
// behind hud, so the pointer is valid only until that object is destroyed.
class CurrencyHudWidgetTest : public pw::test::EngineTest {
protected:
    CurrencyHudWidget* hud = nullptr;
    int arrivals = 0, finishes = 0;

    // Both anchors are the same point, so the size delta is the actual size and pos is the offset
    // from that anchor. The cast is valid because the object was created with a RectTransform as
    // its transform.
    ui::RectTransform* Rect(const std::string& name, core::Transform* parent, Vector2 anchor, Vector2 pos,
                            Vector2 size) {
        auto* go = scene.CreateGameObject(name, parent, std::make_unique<ui::RectTransform>());
        auto* rt = static_cast<ui::RectTransform*>(&go->transform());
        rt->SetAnchors(anchor, anchor);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt;
    }
    // Builds a HUD near the top right corner of a 1080 x 1920 canvas. A maxAmount of 0 means no
    // maximum; group is the number of copies in a full burst.
    void Make(int maxAmount = 0, int group = 20) {
        core::Screen::Set(1080, 1920, 0);
        auto* canvasGo = scene.CreateGameObject("Canvas", nullptr, std::make_unique<ui::RectTransform>());
        canvasGo->AddComponent<ui::Canvas>();
        ui::UISystem::UpdateLayout(1080, 1920);
        ui::RectTransform* root = Rect("Hud", &canvasGo->transform(), {1, 1}, {-200, -140}, {300, 110});
        // Stays inactive until every reference is assigned, so that the widget does not become
        // active half wired.
        root->gameObject().SetActive(false);
        ui::RectTransform* icon = Rect("Icon", root, {0, 0.5f}, {40, 0}, {120, 120});
        auto* iconImage = icon->gameObject().AddComponent<ui::Image>();
        iconImage->SetSprite(ui::Sprite::Circle(128));
        ui::RectTransform* text = Rect("Amount", root, {0.5f, 0.5f}, {0, 0}, {200, 100});
        ui::RectTransform* container = Rect("Container", root, {0, 0.5f}, {40, 0}, {0, 0});
        hud = root->gameObject().AddComponent<CurrencyHudWidget>();
        hud->poppedTransform = static_cast<core::Transform*>(icon);
        hud->currencyIconImage = iconImage;
        hud->currencyAmountText = text->gameObject().AddComponent<ui::Text>();
        hud->particleContainer = container->gameObject().AddComponent<ui::CanvasGroup>();
        hud->maxParticleCurrencyAmount = maxAmount;
        hud->groupParticleCount = group;
        root->gameObject().SetActive(true);
        // Laid out again because the children were added after the first layout, and flights need
        // final positions for their target.
        ui::UISystem::UpdateLayout(1080, 1920);
        hud->OnCurrencyParticleMovementFinished.Subscribe([this] { ++arrivals; });
        hud->OnCurrencyAddAnimationFinished.Subscribe([this] { ++finishes; });
    }
    // Lists what each copy in flight carries, in pool order; idle copies are skipped, so the
    // length is the burst size.
    std::vector<int> Shares() const {
        std::vector<int> out;
        for (auto& p : hud->Pool())
            if (p->IsActive) out.push_back(p->CarriedCurrency);
        return out;
    }
    // Gives up after maxSeconds of 1/60 s frames, 300 by default, without failing. Tests must
    // check the outcome themselves.
    void StepUntilLanded(double maxSeconds = 5) {
        for (int i = 0; i < maxSeconds * 60 && hud->FlyingCount() > 0; ++i) Step();
    }
};

// Of a full burst of 20, an amount takes its part of the maximum: 50 of 100 gives 10 copies, and 7
// of 100 gives 1.4, which becomes 2. What does not divide evenly goes to the earlier copies, so 7
// splits into 4 and 3.
TEST_F(CurrencyHudWidgetTest, BurstSizeFollowsTheAmountAndSharesAddUp) {
    struct Case {
        int maxAmount, add, exact;
        std::vector<int> shares;
    };
    const Case cases[] = {
        {100, 50, 0, std::vector<int>(10, 5)},
        {100, 7, 0, {4, 3}},
        {100, 500, 0, std::vector<int>(20, 25)},  // more than the full amount: a full burst
        {0, 40, 0, std::vector<int>(20, 2)},      // no maximum: every burst is full
        {0, 10, 3, {4, 3, 3}},                    // an exact count wins
    };
    for (const Case& c : cases) {
        Make(c.maxAmount);
        hud->SetCurrencyAmount(0);
        hud->AddCurrencyWithAnimation(c.add, {540, 960}, 1, c.exact);
        EXPECT_EQ(Shares(), c.shares) << "max " << c.maxAmount << " add " << c.add;
        // Clears the canvas and HUD of this case; hud dangles until the next Make replaces it.
        scene.DestroyAll();
    }
}

TEST_F(CurrencyHudWidgetTest, SmallAmountInAFullBurstRidesOnFewCopies) {
    Make();
    hud->AddCurrencyWithAnimation(3, {540, 960}, 1, 0);
    std::vector<int> shares = Shares();
    ASSERT_EQ(shares.size(), 20u);
    // 3 over 20 copies is 0.15 each. Rounding the running total up gives a unit wherever it passes
    // a whole number: 0.15 becomes 1 at index 0, 1.05 becomes 2 at index 6, and 2.1 becomes 3 at
    // index 13. The other copies fly with 0.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(shares[i], (i == 0 || i == 6 || i == 13) ? 1 : 0) << "copy " << i + 1;
}

TEST_F(CurrencyHudWidgetTest, FlightsArriveAndTheTextCountsUpToTheTotal) {
    Make(100);
    hud->SetCurrencyAmount(90);
    hud->AddCurrencyWithAnimation(40, {540, 960}, 1.5f, 0);
    // 40 of 100 is 0.4 of the 20 copies, so 8 fly with 5 each, and 90 + 40 makes the target of
    // 130.
    ASSERT_EQ(hud->FlyingCount(), 8);
    StepUntilLanded();
    EXPECT_EQ(hud->FlyingCount(), 0);
    EXPECT_EQ(arrivals, 8);
    EXPECT_EQ(hud->TextTarget(), 130);
    // The text is still counting when the last copy lands, so it gets a further second to reach
    // the target.
    StepSeconds(1.0);
    EXPECT_EQ(hud->CurrencyAmount(), 130);
    EXPECT_EQ(hud->currencyAmountText->text, "130");
    EXPECT_GE(finishes, 1);
    EXPECT_FLOAT_EQ(hud->poppedTransform->localScale().x, hud->poppedTransform->localScale().y);
    EXPECT_LE(hud->poppedTransform->localScale().x, 1.06f) << "the pop has settled";
    for (auto& p : hud->Pool()) {
        EXPECT_FALSE(std::isnan(p->Position().x));
        EXPECT_FALSE(std::isnan(p->Velocity().x));
    }
}

TEST_F(CurrencyHudWidgetTest, CountUpSpeedAndInstantCountUp) {
    Make();
    hud->SetCurrencyAmount(90);
    hud->AddCurrencyWithTextAnimation(10);
    // The increase is a speed per second: adding 10 at 20 a second takes half a second, so after a
    // quarter the text shows about 95.
    EXPECT_EQ(hud->TextIncrease(), 20);
    Step(15);  // a quarter of a second
    EXPECT_NEAR(hud->ShownAmount(), 95, 0.5f);
    // With no duration there is no speed to divide out, so the amount must be complete on return.
    // The total of 110 also includes the part of the first 10 not yet counted.
    hud->textIncreaseDuration = 0;
    hud->AddCurrencyWithTextAnimation(10);
    EXPECT_EQ(hud->CurrencyAmount(), 110);
}

TEST_F(CurrencyHudWidgetTest, SetAmountDropsFlyingSharesAndSwitchingOffAddsThem) {
    Make(100);
    hud->SetCurrencyAmount(10);
    hud->AddCurrencyWithAnimation(50, {540, 960}, 1, 0);
    // Two frames are too few for a copy to land, so the whole 50 is still in flight when the
    // amount is set.
    Step(2);
    hud->SetCurrencyAmount(20);
    EXPECT_EQ(hud->FlyingCount(), 0);
    StepSeconds(1.5);
    EXPECT_EQ(hud->CurrencyAmount(), 20);
    EXPECT_EQ(arrivals, 0);

    hud->AddCurrencyWithAnimation(50, {540, 960}, 1, 0);
    Step(2);
    // The shares in flight are credited at once, 20 + 50 = 70, so hiding the HUD loses no
    // currency.
    hud->gameObject().SetActive(false);
    EXPECT_EQ(hud->FlyingCount(), 0);
    EXPECT_EQ(hud->CurrencyAmount(), 70);
}

TEST_F(CurrencyHudWidgetTest, NonPositiveAmountsAndCountsNeverDivideByZero) {
    Make(100);
    hud->SetCurrencyAmount(100);
    hud->AddCurrencyWithAnimation(0, {540, 960}, 1, 0);
    // Amounts of 0 or less launch nothing and are applied directly: 100 + 0 - 30 = 70.
    hud->AddCurrencyWithAnimation(-30, {540, 960}, 1, 0);
    EXPECT_EQ(hud->FlyingCount(), 0);
    EXPECT_EQ(hud->CurrencyAmount(), 70);
    // A negative exact count still launches one copy carrying everything.
    hud->AddCurrencyWithAnimation(12, {540, 960}, 1, -4);
    EXPECT_EQ(Shares(), std::vector<int>{12});
    StepUntilLanded();
    StepSeconds(1);
    EXPECT_EQ(hud->CurrencyAmount(), 82);
}

TEST_F(CurrencyHudWidgetTest, BurstDirectionsArePointsOnTheUnitSphereSeenFromAbove) {
    auto* go = scene.CreateGameObject("Coin", nullptr, std::make_unique<ui::RectTransform>());
    Tandrel::UI::Widgets::CurrencyHudParticle coin(go->AddComponent<ui::Image>(), 100, 1000);
    // A fixed seed makes the random launches the same on each run, so the statistical limits below
    // cannot fail by chance.
    core::Random::Seed(7);
    // On the sphere the height z is uniform, so the seen length sqrt(1 - z^2) has mean pi/4 and is
    // under 0.5 for 13.4% of launches (inside the ball: mean 3pi/16, 35%).
    const int n = 4000;
    double sum = 0;
    int shorter = 0;
    for (int i = 0; i < n; ++i) {
        // Each call launches afresh at a speed of 2000 and no frame follows, so the velocity
        // divided by 2000 is the bare launch direction.
        coin.StartAnimation(1, {0, 0}, {100, 100}, 2000, 10, 0.3f);
        float length = coin.Velocity().Magnitude() / 2000;
        ASSERT_LE(length, 1.0001f);
        sum += length;
        if (length < 0.5f) ++shorter;
    }
    EXPECT_NEAR(sum / n, 3.14159 / 4, 0.02);
    // The seen length is under 0.5 when |z| is above sqrt(0.75) = 0.866, a chance of 1 - 0.866 =
    // 0.134. The tolerance is over four standard errors for 4000 launches, yet far from the 0.35
    // of a ball.
    EXPECT_NEAR(shorter / double(n), 0.134, 0.025);
}

TEST_F(CurrencyHudWidgetTest, EveryFlightRecordsItsOwnFirstDirection) {
    // With a full burst of one copy both flights use the first pool entry, so anything left over
    // from the first flight would show in the second.
    Make(0, 1);
    hud->particleBurstStartSpeed = 0;  // straight homing
    hud->AddCurrencyWithAnimation(5, {100, 1800}, 1, 1);
    StepUntilLanded();
    ASSERT_EQ(arrivals, 1);
    Vector2 first = hud->Pool()[0]->FirstDestinationDirection();
    // The next flight comes from the other side; the old direction must not end it at once.
    hud->AddCurrencyWithAnimation(5, {1000, 300}, 1, 1);
    // The direction is cleared at launch and recorded again during the flight; zero means it has
    // not been recorded yet.
    EXPECT_EQ(hud->Pool()[0]->FirstDestinationDirection().SqrMagnitude(), 0.0f);
    Step(2);
    EXPECT_EQ(arrivals, 1) << "still flying during its burst";
    StepUntilLanded();
    EXPECT_EQ(arrivals, 2);
    // A negative dot product means the two directions are more than 90 degrees apart, so the
    // second flight recorded its own.
    EXPECT_LT(Vector2::Dot(first, hud->Pool()[0]->FirstDestinationDirection()), 0);
}

}  // namespace
