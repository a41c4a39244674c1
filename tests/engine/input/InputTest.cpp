// Input folding: touch phases, deltas and tap counts; presses and releases in one frame; mouse as
// finger 0 and finger 0 as the mouse; keys, key names and raw axes.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace pw::engine;
using input::Input;
using input::Key;
using input::PointerAction;
using input::TouchPhase;
using math::Vector2;

// Feeds raw pointer, mouse and key events and reads the result through the static Input calls.
// What was fed shows up after the next Step(), so each check follows one.
class InputTest : public pw::test::EngineTest {
protected:
    void SetUp() override {
        // Input is static and outlives a test's engine, so state from an earlier test is cleared
        // before the service starts.
        Input::Reset();
        engine.GetOrAddService<input::InputService>();
    }
    void TearDown() override {
        Input::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesWithDeltas) {
    Input::FeedPointer(0, PointerAction::Down, {100, 200});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // A new touch has no earlier position to measure from, so its delta is zero.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero());
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::FeedPointer(0, PointerAction::Move, {110, 200});
    Input::FeedPointer(0, PointerAction::Move, {130, 190});  // merged with the move before
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Measured from the position of the last frame, not of the last event: (130, 190) minus (100,
    // 200).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 190));
    Input::FeedPointer(0, PointerAction::Up, {140, 190});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The release carries a position of its own, and the last stretch from x 130 to 140 still
    // counts as movement in the Ended frame.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
    // An ended touch is reported for one frame, then leaves the list.
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreSeenOnTwoFrames) {
    Input::FeedPointer(0, PointerAction::Down, {5, 5});
    Input::FeedPointer(0, PointerAction::Up, {5, 5});
    Input::FeedPointer(3, PointerAction::Move, {1, 1});  // a finger that never went down
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Nothing new is fed here: the release was held back a frame so that Began could be seen
    // first.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SecondFingerAndCancel) {
    Input::FeedPointer(0, PointerAction::Down, {5, 5});
    Step();
    Input::FeedPointer(1, PointerAction::Down, {50, 50});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Input::FeedPointer(0, PointerAction::Cancel, {5, 5});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // GetTouch takes a place in the list, not a finger id: with finger 0 gone, finger 1 moves up
    // to index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, TapCountRisesForQuickNearbyTaps) {
    // Makes one whole tap and returns the count seen in the frame of the press.
    auto tap = [&](Vector2 p) {
        Input::FeedPointer(0, PointerAction::Down, p);
        Step();
        int count = Input::GetTouch(0).tapCount;
        Input::FeedPointer(0, PointerAction::Up, p);
        // The first step shows the touch as Ended and the second drops it, so the next tap starts
        // with an empty list.
        Step(2);
        return count;
    };
    EXPECT_EQ(tap({100, 100}), 1);
    // 10 units from the tap before, and soon after it, so the count goes on. The next one lands
    // 390 units away and starts again at 1.
    EXPECT_EQ(tap({110, 100}), 2);
    EXPECT_EQ(tap({500, 100}), 1);  // too far
    // The next tap lands on the same spot as the last, so only the pause can reset the count.
    StepSeconds(1.0);
    EXPECT_EQ(tap({500, 100}), 1);  // too late
}

TEST_F(InputTest, FingerZeroDrivesTheMouseAndMouseActsAsFingerZero) {
    Input::FeedPointer(0, PointerAction::Down, {40, 60});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(40, 60));
    Input::FeedPointer(0, PointerAction::Up, {40, 60});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Lets the ended touch and the button release pass before the mouse takes over as the source.
    Step();

    Input::SetMouseAsTouch(true);
    // Moved before the press, so that the touch begins at this point.
    Input::FeedMouseMove({300, 400});
    Input::FeedMouseButton(0, true);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(300, 400));
    Input::FeedMouseMove({320, 400});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The mouse axis is a scaled delta: 20 units of movement read as 2, a factor of 0.1.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 2.0f);
    Input::FeedMouseButton(1, true);  // the right button is no finger
    Input::FeedMouseButton(0, false);
    // Both buttons change in the same frame, yet only the left one affects the touch, which ends
    // while the right button reads as newly pressed.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // A button that was never fed reads as not pressed.
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, KeysAndRawAxes) {
    Input::FeedKey(Key::D, true);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::D));
    EXPECT_TRUE(Input::GetKey(Key::D));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    Input::FeedKey(Key::LeftArrow, true);
    Input::FeedKey(Key::UpArrow, true);
    Step();
    // D is still held, but GetKeyDown is true only in the frame of the press.
    EXPECT_FALSE(Input::GetKeyDown(Key::D));
    // D gives +1 and the left arrow -1; held together they cancel out.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // An unknown axis name reads as zero.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Nope"), 0.0f);
    // A press and release in one frame: down now, up on the next frame.
    Input::FeedKey(Key::Escape, true);
    Input::FeedKey(Key::Escape, false);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    // No event is fed in between: the release was kept for this frame, as with a quick touch.
    Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST(InputKeyNames, LookupIgnoresCaseAndKnowsAliases) {
    struct Case {
        const char* name;
        // nullopt stands for a name that must not be found.
        std::optional<Key> key;
    } cases[] = {{"a", Key::A},
                 {"Escape", Key::Escape},
                 {"esc", Key::Escape},
                 {"1", Key::Alpha1},
                 {"Alpha9", Key::Alpha9},
                 {"F12", Key::F12},
                 {"backquote", Key::Backquote},
                 {"Return", Key::Enter},
                 {"left", Key::LeftArrow},
                 {"Space", Key::Space},
                 {"", std::nullopt},
                 {"F13", std::nullopt},
                 {"None", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(input::KeyFromName(c.name), c.key) << c.name;
    EXPECT_STREQ(input::KeyName(Key::Backquote), "Backquote");
    // Takes each key from value 1 up to Count to its name and back, so a key with no name, or one
    // sharing its name with another key, fails here. A key added before Count is covered without a
    // change to this loop.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i)
        EXPECT_EQ(input::KeyFromName(input::KeyName(static_cast<Key>(i))), static_cast<Key>(i));
}

}  // namespace
