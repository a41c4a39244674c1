// The event system: which target gets the pointer, clicks, drags, groups, masks and the
// "pointer over UI" query.
#include <optional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UITestScene.h"

namespace pw::test {
namespace {

using engine::input::TouchPhase;

// Records the pointer events a graphic's object receives.
class Probe : public engine::core::Component,
              public ui::IPointerDownHandler,
              public ui::IPointerUpHandler,
              public ui::IPointerClickHandler,
              public ui::IBeginDragHandler,
              public ui::IDragHandler,
              public ui::IEndDragHandler {
public:
    // Event names in order of arrival, so a test can compare the whole sequence at once.
    std::vector<std::string> log;
    // The data assigned from the latest event, kept for checks after the handler has returned.
    ui::PointerEventData last;
    void OnPointerDown(ui::PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(ui::PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(ui::PointerEventData& e) override { Add("click", e); }
    void OnBeginDrag(ui::PointerEventData& e) override { Add("begin", e); }
    void OnDrag(ui::PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(ui::PointerEventData& e) override { Add("end", e); }

private:
    // Every handler ends here, which keeps the name list and the latest data in step.
    void Add(const char* what, ui::PointerEventData& e) {
        log.push_back(what);
        last = e;
    }
};

// Adds nothing to the shared UI scene but gives these tests their own suite name.
class EventSystemTest : public UITest {};

TEST_F(EventSystemTest, ClickReachesTheTopMostTargetOnly) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    int back = 0, front = 0, other = 0;
    // With the screen centre at (540, 960), Back spans x 340 to 740 and Front x 440 to 840. That
    // makes 640 a shared point and 380 one that belongs to Back alone.
    MakeButton("Back", &canvas->transform(), {0, 0}, {400, 400}, &back);
    MakeButton("Front", &canvas->transform(), {100, 0}, {400, 400}, &front);  // drawn later: on top
    Tap({640, 960});  // where both overlap
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    Tap({380, 960});  // only the back one
    EXPECT_EQ(back, 1);
    EXPECT_EQ(front, 1);

    // A canvas with a higher sorting order wins even over later siblings of a lower one.
    ui::Canvas* popup = MakeCanvas("Popup", 10);
    // This strip covers the full width and y 810 to 1110, so the tap at (640, 960) lies on all
    // three buttons.
    MakeButton("Other", &popup->transform(), {0, 0}, {1080, 300}, &other);
    // Raising the first canvas above the popup's order of 10 hands it the pointer again, which
    // shows that the order is read at tap time and not fixed at creation.
    canvas->sortingOrder = 20;
    Tap({640, 960});
    EXPECT_EQ(front, 2);
    EXPECT_EQ(other, 0);
    canvas->sortingOrder = 0;
    Tap({640, 960});
    EXPECT_EQ(other, 1);
    EXPECT_EQ(front, 2);
}

TEST_F(EventSystemTest, GroupsThatBlockNoRaycastsLetClicksThrough) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    int under = 0, panelClicks = 0;
    MakeButton("Under", &canvas->transform(), {0, 0}, {300, 300}, &under);
    auto* panel = MakeRect("Panel", &canvas->transform(), {0, 0}, {1, 1}, {}, {});
    // The image makes the panel itself a ray-cast target, so it covers Under even where it has no
    // button.
    panel->gameObject().AddComponent<ui::Image>();
    MakeButton("PanelButton", panel, {0, 0}, {200, 200}, &panelClicks);
    // The group sits on the panel and governs the button below it in the hierarchy as well.
    auto* group = panel->gameObject().AddComponent<ui::CanvasGroup>();

    Tap({540, 960});
    EXPECT_EQ(panelClicks, 1);
    EXPECT_EQ(under, 0);

    group->blocksRaycasts = false;  // the whole panel, its button too, is transparent to the pointer
    Tap({540, 960});
    EXPECT_EQ(under, 1);
    EXPECT_EQ(panelClicks, 1);

    group->blocksRaycasts = true;
    group->interactable = false;  // still blocks, but its controls do not click
    Tap({540, 960});
    // Neither counter moves: the panel's button refuses the click, and the panel still keeps it
    // from Under.
    EXPECT_EQ(panelClicks, 1);
    EXPECT_EQ(under, 1);
}

TEST_F(EventSystemTest, NonInteractableButtonDoesNotClickButStillBlocks) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    int behind = 0, clicks = 0;
    MakeButton("Behind", &canvas->transform(), {0, 0}, {500, 500}, &behind);
    ui::Button* b = MakeButton("Disabled", &canvas->transform(), {0, 0}, {300, 300}, &clicks);
    // The button stays visible to ray casts while disabled, so the tap ends at it and does not
    // fall through to Behind.
    b->SetInteractable(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(b->currentState(), ui::SelectionState::Disabled);
    // Pressing from code obeys the same interactable check as a tap and reports the refusal by its
    // result.
    EXPECT_FALSE(b->Press());
    b->SetInteractable(true);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ReleaseAwayFromThePressedButtonDoesNotClick) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    int a = 0, b = 0;
    // A covers x 140 to 340 and B x 740 to 940, so the pointer goes down on one and comes up on
    // the other. A click needs both ends on the same button, hence neither counts.
    MakeButton("A", &canvas->transform(), {-300, 0}, {200, 200}, &a);
    MakeButton("B", &canvas->transform(), {300, 0}, {200, 200}, &b);
    Feed(TouchPhase::Began, {240, 960});
    Feed(TouchPhase::Moved, {840, 960});
    Feed(TouchPhase::Ended, {840, 960});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    Feed(TouchPhase::Began, {240, 960});
    // A cancelled touch yields no click even though the pointer has not left the button.
    Feed(TouchPhase::Canceled, {240, 960});
    EXPECT_EQ(a, 0);
}

TEST_F(EventSystemTest, DragOnASliderMovesItsValue) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    auto* sliderRt = MakeRect("Slider", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {800, 60});
    // The image gives the slider's whole track something for the pointer to hit.
    sliderRt->gameObject().AddComponent<ui::Image>();
    auto* fillArea = MakeRect("Fill Area", sliderRt, {0, 0}, {1, 1}, {}, {});
    auto* fill = MakeRect("Fill", fillArea, {0, 0}, {1, 1}, {}, {});
    fill->gameObject().AddComponent<ui::Image>();
    auto* handleArea = MakeRect("Handle Area", sliderRt, {0, 0}, {1, 1}, {}, {});
    // The handle is anchored to the left edge of its area and 40 wide. The slider moves it along
    // the area as the value changes.
    auto* handle = MakeRect("Handle", handleArea, {0, 0}, {0, 1}, {}, {40, 0});
    handle->gameObject().AddComponent<ui::Image>();
    auto* slider = sliderRt->gameObject().AddComponent<ui::Slider>();
    // The slider drives whichever rects are assigned here, so both must be set before the value
    // changes that the checks below follow.
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> changes;
    // Collects each reported value, so the test can tell a silent change from an announced one.
    slider->onValueChanged.Subscribe([&](float v) { changes.push_back(v); });

    // The slider spans x 140..940 on screen.
    Feed(TouchPhase::Began, {340, 960});  // a press jumps to the pointer
    // 800 pixels carry 10 units, so one unit is 80 pixels: (340 - 140) / 80 is 2.5.
    EXPECT_NEAR(slider->value(), 2.5f, 1e-3f);
    Feed(TouchPhase::Moved, {345, 962});  // below the drag threshold: sliders move at once anyway
    // Five more pixels add 5 / 80, or 0.0625. The vertical part of the move has no effect on this
    // horizontal slider.
    EXPECT_NEAR(slider->value(), 2.5625f, 1e-3f);
    Feed(TouchPhase::Moved, {740, 990});
    EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
    Feed(TouchPhase::Moved, {2000, 990});  // clamped
    EXPECT_NEAR(slider->value(), 10.0f, 1e-3f);
    Feed(TouchPhase::Ended, {2000, 990});
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back(), 10.0f);
    // Fill and handle follow the value.
    EXPECT_NEAR(fill->anchorMax().x, 1.0f, 1e-4f);
    EXPECT_NEAR(handle->ScreenCenter().x, 940, 0.1f);

    slider->wholeNumbers = true;
    // (375 - 140) / 80 gives the 2.9375, and the handle then settles at 3 * 80 = 240 pixels from
    // the left end, not under the pointer.
    Feed(TouchPhase::Began, {375, 960});  // 2.9375 rounds to 3
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    Feed(TouchPhase::Ended, {375, 960});
    EXPECT_NEAR(handle->ScreenCenter().x, 140 + 240, 0.1f);

    // The count is taken after the drags, so the checks below measure just the two setter calls.
    const size_t n = changes.size();
    slider->SetValueWithoutNotify(8);
    EXPECT_EQ(changes.size(), n);
    EXPECT_FLOAT_EQ(slider->value(), 8);
    // 42 is clamped to the maximum of 10, and because the value really changes from 8, one
    // notification follows.
    slider->SetValue(42);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    EXPECT_EQ(changes.size(), n + 1);

    // Grabbing the handle off-centre keeps the offset: no jump on press.
    const float before = slider->value();
    // With the value at 10 the handle's centre is at x 940, and 10 pixels to its right is still on
    // the 40 pixel wide handle.
    const Vector2 h = handle->ScreenCenter();
    Feed(TouchPhase::Began, h + Vector2{10, 0});
    EXPECT_FLOAT_EQ(slider->value(), before);
    // The pointer travels 160 pixels left, which is two units at 80 pixels each, so 10 becomes 8.
    Feed(TouchPhase::Moved, h + Vector2{10 - 160, 0});
    EXPECT_FLOAT_EQ(slider->value(), before - 2);
    Feed(TouchPhase::Ended, h + Vector2{10 - 160, 0});
}

TEST_F(EventSystemTest, DragsStartPastTheThresholdAndCarryThePointerRecord) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    ui::Image* image = MakeImage("Pad", &canvas->transform(), {0, 0}, {600, 600});
    // The probe shares the image's object, so events for the image arrive at its handlers.
    auto* probe = image->gameObject().AddComponent<Probe>();
    // The last argument is the pointer id. Using 3 instead of the default shows that the id is
    // carried through to the event data.
    Feed(TouchPhase::Began, {540, 960}, 3);
    Feed(TouchPhase::Moved, {545, 960}, 3);  // 5 px: no drag yet
    EXPECT_EQ(probe->log, (std::vector<std::string>{"down"}));
    // Now (20, 10) from the press, about 22 pixels, the pointer passes the threshold. The same
    // move delivers both the begin and the first drag.
    Feed(TouchPhase::Moved, {560, 970}, 3);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"down", "begin", "drag"}));
    EXPECT_EQ(probe->last.pointerId, 3);
    EXPECT_EQ(probe->last.pressPosition, (Vector2{540, 960}));
    EXPECT_EQ(probe->last.position, (Vector2{560, 970}));
    // The delta is measured from the previous position (545, 960), not from the press point.
    EXPECT_EQ(probe->last.delta, (Vector2{15, 10}));
    EXPECT_EQ(probe->last.pointerPress.get(), &image->gameObject());
    EXPECT_EQ(probe->last.pointerEnter.get(), &image->gameObject());
    Feed(TouchPhase::Ended, {560, 970}, 3);
    // The pointer comes up over the object it was pressed on, so a click is sent despite the drag.
    // The order is up, click, then end of drag.
    EXPECT_EQ(probe->log, (std::vector<std::string>{"down", "begin", "drag", "up", "click", "end"}));
    EXPECT_EQ(probe->last.pointerClick.get(), &image->gameObject());
}

TEST_F(EventSystemTest, PointerOverUIIsTrueOverAPanelAndFalseOverThe3DView) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    // Anchored along the bottom edge with a height of 400, the panel covers y 0 to 400 over the
    // full width.
    auto* panel = MakeRect("BottomPanel", &canvas->transform(), {0, 0}, {1, 0}, {0, 0}, {0, 400}, {0.5f, 0});
    panel->gameObject().AddComponent<ui::Image>();
    // Centred at (540, 1560), the decoration covers y 1460 to 1660, well clear of the panel.
    auto* label = MakeImage("Decoration", &canvas->transform(), {0, 600}, {200, 200});
    label->raycastTarget = false;  // drawn, but not a target

    // Before the first touch there is no pointer, so the answer is false.
    EXPECT_FALSE(Events().IsPointerOverGameObject());
    Feed(TouchPhase::Began, {540, 200});
    EXPECT_TRUE(Events().IsPointerOverGameObject());
    EXPECT_TRUE(Events().IsPointerOverGameObject(0));
    Feed(TouchPhase::Ended, {540, 200});
    EXPECT_TRUE(Events().IsPointerOverGameObject(0));  // still true on the release frame
    // A frame without touches drops the released pointer, and the query goes back to false.
    Events().ProcessTouches({});
    EXPECT_FALSE(Events().IsPointerOverGameObject());

    Feed(TouchPhase::Began, {540, 1200});  // the 3D view
    EXPECT_FALSE(Events().IsPointerOverGameObject(0));
    Feed(TouchPhase::Moved, {540, 1560});  // over the non-target decoration
    EXPECT_FALSE(Events().IsPointerOverGameObject(0));
    // The answer follows the current position, not the place where the touch began.
    Feed(TouchPhase::Moved, {540, 300});  // dragged onto the panel
    EXPECT_TRUE(Events().IsPointerOverGameObject(0));
    Feed(TouchPhase::Ended, {540, 300});

    // These point queries need no touch: the last one has ended by now, and the position is passed
    // in.
    EXPECT_TRUE(ui::EventSystem::IsPointOverGameObject({100, 100}));
    EXPECT_FALSE(ui::EventSystem::IsPointOverGameObject({100, 1000}));
    const ui::PointerEventData d = Events().CreatePointerEventData({100, 100});
    EXPECT_EQ(d.pointerEnter.get(), &panel->gameObject());
    std::vector<ui::RaycastResult> all;
    Events().RaycastAll(d, all);
    // One hit is expected, because the panel is the single target at that point.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].gameObject, &panel->gameObject());
}

TEST_F(EventSystemTest, MasksClipRaycastsToTheirRect) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    auto* view = MakeRect("View", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 400});
    view->gameObject().AddComponent<ui::RectMask>();
    int inside = 0;
    // The mask shows x 340 to 740, while the button reaches from 40 to 1040. A tap at 1000 is
    // therefore inside the button but outside the mask.
    MakeButton("Long", view, {0, 0}, {1000, 100}, &inside);  // sticks out of the mask
    Tap({540, 960});
    EXPECT_EQ(inside, 1);
    Tap({1000, 960});  // the clipped part
    EXPECT_EQ(inside, 1);
}

TEST_F(EventSystemTest, TogglesFlipAndGroupsKeepOneOn) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    auto* groupGo = MakeRect("Group", &canvas->transform(), {0, 0}, {1, 1}, {}, {});
    auto* group = groupGo->gameObject().AddComponent<ui::ToggleGroup>();
    std::vector<ui::Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // The three toggles are centred at x 240, 540 and 840, so a tap at the screen centre hits
        // the middle one.
        ui::Image* img = MakeImage("T" + std::to_string(i), groupGo, {-300.0f + 300 * i, 0}, {200, 200});
        ui::Image* check = MakeImage("Check", &img->transform(), {0, 0}, {100, 100});
        // The check mark lies on top of its toggle, and switching its ray casts off leaves the
        // toggle's own image as the target.
        check->raycastTarget = false;
        auto* t = img->gameObject().AddComponent<ui::Toggle>();
        t->checkmark = check;
        // The starting state is set silently and before the subscription, so the log begins empty.
        // The first toggle is the one that is on.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        // The index is captured by value because it changes with the loop, and the log by
        // reference because all three toggles write to it.
        t->onValueChanged.Subscribe([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "on" : "off")); });
        toggles.push_back(t);
    }
    Tap({540, 960});  // T1
    EXPECT_TRUE(toggles[1]->isOn);
    EXPECT_FALSE(toggles[0]->isOn);
    // The group switches the old toggle off before the new one reports that it is on.
    EXPECT_EQ(log, (std::vector<std::string>{"0off", "1on"}));
    Tap({540, 960});  // the one that is on stays on
    EXPECT_TRUE(toggles[1]->isOn);
    // With this set, a tap on the active toggle may leave the whole group off.
    group->allowSwitchOff = true;
    Tap({540, 960});
    EXPECT_FALSE(toggles[1]->isOn);
    EXPECT_FALSE(group->AnyTogglesOn());
    // A toggle on its own just flips.
    toggles[2]->SetGroup(nullptr);
    toggles[2]->SetIsOn(true);
    toggles[2]->SetIsOn(false);
    EXPECT_FALSE(toggles[2]->isOn);
}

TEST_F(EventSystemTest, ScriptTargetsResolveToInteractableNamedControls) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    auto* panel = MakeRect("SettingsPanel", &canvas->transform(), {0, 0}, {1, 1}, {}, {});
    int clicks = 0;
    ui::Button* done = MakeButton("DoneButton", panel, {100, -300}, {200, 100}, &clicks);
    std::optional<Vector2> at = ui::UISystem::FindClickTarget("DoneButton");
    // Stops the test on an empty result, since the position is dereferenced below.
    ASSERT_TRUE(at);
    // The target point is the button's centre in screen pixels: 540 + 100 and 960 - 300.
    EXPECT_NEAR(at->x, 640, 0.01f);
    EXPECT_NEAR(at->y, 660, 0.01f);
    // A path with the parent's name finds the same control.
    EXPECT_TRUE(ui::UISystem::FindClickTarget("SettingsPanel/DoneButton"));
    Tap(*at);
    EXPECT_EQ(clicks, 1);
    done->SetInteractable(false);
    EXPECT_FALSE(ui::UISystem::FindClickTarget("DoneButton"));
    // Restored so that the failed lookups below have the group or the inactive panel as their
    // cause.
    done->SetInteractable(true);
    // A hidden card that lets the pointer through (a group not blocking ray casts) is no target.
    auto* group = panel->gameObject().AddComponent<ui::CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_FALSE(ui::UISystem::FindClickTarget("DoneButton"));
    group->blocksRaycasts = true;
    EXPECT_TRUE(ui::UISystem::FindClickTarget("DoneButton"));
    // An inactive parent hides the button from the lookup, although the button's own state is
    // unchanged.
    panel->gameObject().SetActive(false);
    EXPECT_FALSE(ui::UISystem::FindClickTarget("DoneButton"));
    EXPECT_FALSE(ui::UISystem::FindClickTarget("Nothing"));
}

// The name index follows objects made, renamed and destroyed; of two controls of one name the one
// a click reaches wins, and the upper canvas before the lower.
TEST_F(EventSystemTest, ClickTargetsFollowNewRenamedAndDestroyedObjects) {
    // The higher order puts the second canvas on top. Its button will sit at x 740 and the lower
    // one's at x 340, so the x of the result tells which was chosen.
    ui::Canvas* lower = MakeCanvas("Lower", 0);
    ui::Canvas* upper = MakeCanvas("Upper", 5);
    MakeButton("Go", &lower->transform(), {-200, 0}, {200, 100}, nullptr);
    EXPECT_NEAR(ui::UISystem::FindClickTarget("Go")->x, 340, 0.01f);
    ui::Button* top = MakeButton("Go", &upper->transform(), {200, 0}, {200, 100}, nullptr);
    EXPECT_NEAR(ui::UISystem::FindClickTarget("Go")->x, 740, 0.01f);
    // Covered by a ray-cast target of the upper canvas, the upper one loses to the one a click reaches.
    MakeImage("Cover", &upper->transform(), {200, 0}, {300, 300});
    EXPECT_NEAR(ui::UISystem::FindClickTarget("Go")->x, 340, 0.01f);
    // Renaming must drop the button from its old name and list it under the new one. It is still
    // covered, yet it is found because no other control competes for the name.
    top->gameObject().SetName("Stop");
    EXPECT_NEAR(ui::UISystem::FindClickTarget("Stop")->x, 740, 0.01f);
    EXPECT_NEAR(ui::UISystem::FindClickTarget("Go")->x, 340, 0.01f);
    scene.DestroyImmediate(&top->gameObject());
    EXPECT_FALSE(ui::UISystem::FindClickTarget("Stop"));
    // The upper canvas no longer has a child of this name, so the path finds nothing there, while
    // the lower one still resolves.
    EXPECT_FALSE(ui::UISystem::FindClickTarget("Upper/Go"));
    EXPECT_TRUE(ui::UISystem::FindClickTarget("Lower/Go"));
}

TEST_F(EventSystemTest, EventSystemReadsTouchesFromInput) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton("B", &canvas->transform(), {0, 0}, {200, 200}, &clicks);
    // Input state is static and outlives a test, so it is cleared before the touch is fed and
    // again at the end.
    engine::input::Input::Reset();
    engine::input::Input::FeedPointer(0, engine::input::PointerAction::Down, {540, 960});
    // The fed pointer has to pass through the input update before the scene update, in which the
    // event system reads it.
    engine::input::Input::Update();
    // Components get their start before their first update.
    scene.RunStarts();
    scene.RunUpdate();
    // Press and release go into separate frames, so the event system sees one after the other.
    engine::input::Input::FeedPointer(0, engine::input::PointerAction::Up, {540, 960});
    engine::input::Input::Update();
    scene.RunUpdate();
    EXPECT_EQ(clicks, 1);
    engine::input::Input::Reset();
}

}  // namespace
}  // namespace pw::test
