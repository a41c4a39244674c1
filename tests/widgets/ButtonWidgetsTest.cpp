// Buttons and toggles: the press feedback's scale and sprites, the image toggle's sprite swap at
// the click, the rewarded shine and the upgrade offer's icons.
#include <algorithm>

#include "tests/support/WidgetFixture.h"
#include "widgets/GenericButton.h"
#include "widgets/GenericToggle.h"
#include "widgets/RewardedButton.h"
#include "widgets/UpgradeButton.h"

namespace pw::test {
namespace {

using namespace Tandrel::UI::Widgets;

// The three sprites are separate objects, so the tests can compare pointers to tell which one an
// image shows. The pointer event is left at its defaults and reused for each press, release and
// click.
class ButtonWidgetTest : public WidgetTest {
protected:
    std::shared_ptr<engine::ui::Sprite> normal = MakeSprite("Normal"), disabled = MakeSprite("Disabled"),
                                        selected = MakeSprite("Selected");
    engine::ui::PointerEventData pointer;

    // Gives the image its sprite and a scale of 2 before the control is added, so a control meets
    // both as the object's own starting state. The scale is not 1 so that the checks can tell a
    // press that multiplies the original size (2 * 0.92 = 1.84) from one that writes 0.92
    // outright. The setup callback runs after interactable is set and may override it.
    template <class T, class F>
    T* Control(F&& setup, bool interactable = true) {
        auto* image = MakeImage("Control");
        image->SetSprite(normal);
        image->transform().SetLocalScale({2, 2, 2});
        return PlaceOn<T>(image->gameObject(), [&](T& c) {
            c.interactable = interactable;
            setup(c);
        });
    }
    // Gives null when the control's graphic is not an Image. Callers dereference the result
    // unchecked, so use it only on controls built by Control.
    static engine::ui::Image* ImageOf(engine::ui::Selectable& s) {
        return dynamic_cast<engine::ui::Image*>(s.graphic());
    }
};

TEST_F(ButtonWidgetTest, PressShrinksSmoothlyAndReleaseRestores) {
    auto* b = Control<GenericButton>([](auto&) {});
    Step();
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 2);
    b->OnPointerDown(pointer);
    Step();
    const float first = b->transform().localScale().x / 2;
    // The full press shrinks by 0.08, to 0.92 of the original. One frame covers a third of that,
    // so the ratio is about 0.9733 and the raw scale about 1.947.
    EXPECT_NEAR(first, 1 - 0.08f / 3, 1e-4f) << "a third of the way in a 1/60 s frame";
    Step(20);
    EXPECT_NEAR(b->transform().localScale().x, 2 * 0.92f, 1e-3f);
    b->OnPointerUp(pointer);
    Step(30);
    EXPECT_NEAR(b->transform().localScale().x, 2, 1e-3f);
    // An instant state change applies the size at once.
    b->OnPointerDown(pointer);
    // No frame is stepped between this call and the check, so the pressed size has to come from
    // the instant transition itself.
    b->DoStateTransition(engine::ui::SelectionState::Pressed, true);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 2 * 0.92f);
    // A long frame goes all the way.
    b->OnPointerUp(pointer);
    // 0.05 s is three frames of 1/60 s, and one such frame covers a third of the way, so this
    // single step covers all of it. That is why the check needs no tolerance.
    engine.Step(0.05);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 2);
}

TEST_F(ButtonWidgetTest, DisabledSpriteAndRememberedSprite) {
    auto* with = Control<GenericButton>([&](GenericButton& b) { b.disabledSprite = SpriteRef(disabled); });
    auto* without = Control<GenericButton>([](auto&) {});
    // This frame runs while both buttons are still usable, so they have seen the normal sprite
    // before they are disabled.
    Step();
    with->SetInteractable(false);
    without->SetInteractable(false);
    Step();
    EXPECT_EQ(ImageOf(*with)->sprite(), disabled);
    EXPECT_EQ(ImageOf(*without)->sprite(), normal) << "no disabled sprite: keeps the remembered one";
    with->SetInteractable(true);
    Step();
    EXPECT_EQ(ImageOf(*with)->sprite(), normal);

    // Created unusable: the sprite is remembered at the first state change instead.
    auto* late =
        Control<GenericButton>([&](GenericButton& b) { b.disabledSprite = SpriteRef(disabled); }, false);
    // Control put the normal sprite on the image before adding the button, so it is there to be
    // remembered even though the disabled one is the first to show.
    Step();
    EXPECT_EQ(ImageOf(*late)->sprite(), disabled);
    late->SetInteractable(true);
    Step();
    EXPECT_EQ(ImageOf(*late)->sprite(), normal) << "what the image showed at its first state change";
}

TEST_F(ButtonWidgetTest, ImageToggleShowsTheSpriteOfItsValue) {
    auto* t = Control<ImageToggle>([&](ImageToggle& it) {
        it.isOn = false;
        it.selectedSprite = SpriteRef(selected);
    });
    int changes = 0;
    t->onValueChanged.Subscribe([&](bool) { ++changes; });
    Step();
    EXPECT_EQ(ImageOf(*t)->sprite(), normal);
    // The sprite is checked before the next frame on purpose: the click must swap it by itself,
    // without waiting for the state step.
    t->OnPointerClick(pointer);
    EXPECT_TRUE(t->isOn);
    EXPECT_EQ(ImageOf(*t)->sprite(), selected);
    Step(3);
    EXPECT_EQ(ImageOf(*t)->sprite(), selected) << "the state step agrees";
    t->OnPointerClick(pointer);
    EXPECT_FALSE(t->isOn);
    EXPECT_EQ(ImageOf(*t)->sprite(), normal);
    t->SetInteractable(false);
    // Three clicks are made in all, but the count stays at 2 because this one neither flips the
    // value nor raises the event.
    t->OnPointerClick(pointer);
    EXPECT_FALSE(t->isOn) << "an unusable toggle ignores clicks";
    EXPECT_EQ(changes, 2);
}

TEST_F(ButtonWidgetTest, GenericToggleHasThePressFeedbackToo) {
    auto* t = Control<GenericToggle>([](auto&) {});
    Step();
    t->OnPointerDown(pointer);
    Step(30);
    EXPECT_NEAR(t->transform().localScale().x, 2 * 0.92f, 1e-3f);
}

TEST_F(ButtonWidgetTest, RewardedShineSweepsWhileUsableAndRestsWhileNot) {
    auto* image = MakeImage("Rewarded");
    // The setup passes no reference to the effect, so the button has to pick it up from its own
    // object. The location checks below prove that it does.
    auto* shine = image->gameObject().AddComponent<UIShinyEffect>();
    auto* b = PlaceOn<RewardedButton>(image->gameObject(), [](auto&) {});
    Step(60);
    EXPECT_NEAR(b->ShinePosition(), 0.5f, 0.01f) << "half a sweep a second";
    EXPECT_FLOAT_EQ(shine->location, b->ShinePosition());
    Step(60);
    // After two seconds the position may sit just below 1 or have wrapped to just above 0. Taking
    // the distance to the nearer end accepts both, for example 0.998 and 0.002.
    EXPECT_LT(std::min(b->ShinePosition(), 1 - b->ShinePosition()), 0.01f) << "one sweep every two seconds";
    // Moves the shine to about a quarter of its sweep, so that the 0 seen after disabling is a
    // real reset and not a position it happened to hold.
    Step(30);
    b->SetInteractable(false);
    Step(10);
    EXPECT_FLOAT_EQ(b->ShinePosition(), 0);
    EXPECT_FLOAT_EQ(shine->location, 0);
    b->SetInteractable(true);
    Step(6);
    // Six frames are 0.1 s, and at half a sweep a second that gives 0.05. Resuming from the old
    // position would give about 0.3.
    EXPECT_NEAR(b->ShinePosition(), 0.05f, 0.01f) << "sweeps again from the start";
}

TEST_F(ButtonWidgetTest, UpgradeButtonGreysAndRestoresItsIcons) {
    auto* button = Control<engine::ui::Button>([](auto&) {});
    auto* icon = MakeImage("Icon");
    auto* coin = MakeImage("Coin");
    icon->SetSprite(normal);
    // The two icons start with different sprites, so restoring one icon's sprite onto the other
    // would fail the last checks.
    coin->SetSprite(selected);
    auto* price = MakeText("Price");
    auto* title = MakeText("Title");
    auto* up = Place<UpgradeButton>("Upgrade", [&](UpgradeButton& u) {
        u.button = button;
        u.titleText = title;
        u.currencyText = price;
        u.upgradeIconImage = icon;
        u.currencyIconImage = coin;
        u.upgradeIconDisabledSprite = SpriteRef(disabled);
        u.currencyIconDisabledSprite = SpriteRef(disabled);
    });
    // No frame is stepped from here to the end of the test: texts, sprites and the inner button's
    // state must all change within the calls.
    up->SetCurrency(1250);
    up->SetTitleText("Speed");
    EXPECT_EQ(price->text, "1250");
    EXPECT_EQ(title->text, "Speed");
    up->SetEnabled(false);
    EXPECT_FALSE(up->IsEnabled());
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(icon->sprite(), disabled);
    EXPECT_EQ(coin->sprite(), disabled);
    up->SetEnabled(true);
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(icon->sprite(), normal);
    EXPECT_EQ(coin->sprite(), selected);
}

}  // namespace
}  // namespace pw::test
