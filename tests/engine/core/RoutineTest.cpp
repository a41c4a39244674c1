/*
 * Checks when coroutines and delayed calls owned by scene objects resume, and what stops them. A
 * small component offers routines that write the frame number to a log or count their ticks. Each
 * test starts them, steps the engine frame by frame and compares the log or count with the frames
 * expected. Time scale is the other input: at zero, game time stands still while real time runs
 * on.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace pw::engine::core;

namespace {

class Runner : public Component {
public:
    std::vector<std::string> log;
    Routine Waits(float game, float real) {
        log.push_back("begin");
        co_await WaitSeconds(game);
        log.push_back("game@" + std::to_string(Time::frameCount()));
        co_await WaitRealSeconds(real);
        log.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Routine Inner() {
        co_await WaitFrames(2);
        log.push_back("inner@" + std::to_string(Time::frameCount()));
    }
    // Awaiting a routine goes on in the frame it ends: Inner finishes its two frames at frame 2,
    // and outer is logged at 2 as well, not 3.
    Routine Outer() {
        co_await Inner();
        log.push_back("outer@" + std::to_string(Time::frameCount()));
    }
    Routine Forever(int* ticks) {
        while (true) {
            ++*ticks;
            co_await NextFrame();
        }
    }
};

using Routines = pw::test::EngineTest;

TEST_F(Routines, GameAndRealWaitsResumeOnTheRightFrames) {
    auto* r = scene.CreateGameObject("R")->AddComponent<Runner>();
    Step();  // frame 1
    r->StartRoutine(r->Waits(0.5f, 0.25f));
    // StartRoutine runs the body at once up to its first wait, so begin is there before any
    // further step.
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
    Step(60);
    // 0.5 s of game time = 30 frames after frame 1; then 15 frames of real time.
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "game@31", "real@46"}));
}

TEST_F(Routines, TimeScaleZeroFreezesGameWaitsButNotRealOnes) {
    auto* a = scene.CreateGameObject("A")->AddComponent<Runner>();
    a->StartRoutine(a->Waits(0.1f, 0.0f));
    auto* b = scene.CreateGameObject("B")->AddComponent<Runner>();
    b->StartRoutine(b->Waits(0.0f, 0.0f));
    Time::SetTimeScale(0);
    Step(120);
    EXPECT_EQ(a->log.size(), 1u);  // still waiting on game time
    EXPECT_EQ(b->log.size(), 3u) << ::testing::PrintToString(b->log);  // zero game wait resumes next frame, real wait runs on
    Time::SetTimeScale(1);
    // 0.1 s is about six frames of 1/60 s; the seventh leaves room for the zero real wait that
    // follows.
    Step(7);
    EXPECT_EQ(a->log.size(), 3u);
}

TEST_F(Routines, NestedRoutineResumesItsCaller) {
    auto* r = scene.CreateGameObject("R")->AddComponent<Runner>();
    r->StartRoutine(r->Outer());
    Step(3);
    EXPECT_EQ(r->log, (std::vector<std::string>{"inner@2", "outer@2"}));
}

TEST_F(Routines, OwnerDestroyedMidWaitStopsTheRoutine) {
    GameObject* go = scene.CreateGameObject("R");
    auto* r = go->AddComponent<Runner>();
    int ticks = 0;
    r->StartRoutine(r->Forever(&ticks));
    Step(3);
    // One tick comes from StartRoutine itself and one from each of the three frames.
    EXPECT_EQ(ticks, 4);
    scene.Destroy(go);
    Step(5);
    EXPECT_EQ(ticks, 5);  // ran in the frame of the destroy call, never after
    EXPECT_EQ(scene.routines().Count(), 0);
}

TEST_F(Routines, DisablingTheOwnerStopsItsRoutines) {
    auto* r = scene.CreateGameObject("R")->AddComponent<Runner>();
    int ticks = 0;
    r->StartRoutine(r->Forever(&ticks));
    r->gameObject().SetActive(false);
    r->gameObject().SetActive(true);
    Step(3);
    // The only tick is the one from the start: switching the object back on does not revive a
    // stopped routine.
    EXPECT_EQ(ticks, 1);
}

TEST_F(Routines, DelayedCallsUseRealTimeAndDieWithTheirOwner) {
    GameObject* go = scene.CreateGameObject("Owner");
    int fired = 0, orphan = 0;
    Time::SetTimeScale(0);
    scene.delayedCalls().Schedule(0.5f, [&] { ++fired; }, nullptr, true);
    scene.delayedCalls().Schedule(0.5f, [&] { ++orphan; }, go, true);
    // Adds 100 rather than 1, so a call that slipped past Cancel would stand out in the count.
    auto cancelled = scene.delayedCalls().Schedule(0.1f, [&] { fired += 100; });
    scene.delayedCalls().Cancel(cancelled);
    scene.Destroy(go);
    // At 1/60 s a frame, 0.5 s of real time is 30 frames: 29 are too few, and two more are enough
    // even with rounding. The owner goes at the end of the first of them, long before its call is
    // due.
    Step(29);
    EXPECT_EQ(fired, 0);
    Step(2);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(orphan, 0);
    Time::SetTimeScale(1);
}

}  // namespace
