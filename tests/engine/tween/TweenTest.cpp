// Value tweens: timing, eases, exact end values, loops, relative and "from" forms, speed, time
// scale, callbacks, control calls, targets, and safety of handles and callbacks.
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "tests/support/TweenFixture.h"

using namespace pw::engine;
using namespace pw::engine::tween;
using math::Color;
using math::Quaternion;
using math::Vector2;
using math::Vector3;

namespace {

// These fixtures add nothing to the base. Google Test names a suite after its fixture class, so
// separate classes let the groups be listed and filtered apart.
class TweenBasics : public pw::test::TweenFixture {};
class TweenLoops : public pw::test::TweenFixture {};
class TweenTime : public pw::test::TweenFixture {};
class TweenCallbacks : public pw::test::TweenFixture {};
class TweenControl : public pw::test::TweenFixture {};
class TweenTargets : public pw::test::TweenFixture {};
class TweenSafety : public pw::test::TweenFixture {};

// Reads and writes the caller's variable by reference, so it has to live as long as the tween is
// stepped. No ease is set, which leaves the default to callers that do not choose one.
Tween FloatTo(float& v, float end, float duration) {
    return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
}

}  // namespace

TEST_F(TweenBasics, FollowsTheEaseAndLandsExactlyOnTheEndValue) {
    float v = 0.1f;
    Tween t = FloatTo(v, 0.7f, 1.0f);  // default OutQuad
    Step(1, 0.25);
    // OutQuad at 0.25 is 0.4375, so v is 0.1 + 0.2625 = 0.3625.
    EXPECT_NEAR(v, 0.1f + 0.6f * Evaluate(Ease::OutQuad, 0.25f), 1e-6f);
    Step(1, 0.25);
    EXPECT_NEAR(v, 0.1f + 0.6f * 0.75f, 1e-6f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    Step(1, 0.6);  // past the end
    // Exact on purpose: the last write has to be the end value itself, since start plus difference
    // can round to a neighbouring float.
    EXPECT_EQ(v, 0.7f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TweenBasics, EveryValueKindInterpolatesAndEndsExactly) {
    Vector2 v2{1, 2};
    Vector3 v3{0, 0, 0};
    Color c = Color::black();
    Quaternion q = Quaternion::identity();
    Tween::To([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2{3, -2}, 1).SetEase(Ease::Linear);
    Tween::To([&] { return v3; }, [&](Vector3 x) { v3 = x; }, Vector3{0.3f, 0.6f, 0.9f}, 1)
        .SetEase(Ease::Linear);
    Tween::To([&] { return c; }, [&](Color x) { c = x; }, Color(1, 0.5f, 0.25f, 0), 1).SetEase(Ease::Linear);
    Quaternion end = Quaternion::Euler(0, 90, 0);
    Tween::To([&] { return q; }, [&](Quaternion x) { q = x; }, end, 1).SetEase(Ease::Linear);
    Step(1, 0.5);
    // Midpoints are worked out per component: (1 + 3) / 2 = 2 and (2 - 2) / 2 = 0. The colour also
    // fades its alpha from 1 to 0.
    EXPECT_TRUE(math::Approximately(v2, Vector2{2, 0}));
    EXPECT_TRUE(math::Approximately(v3, Vector3{0.15f, 0.3f, 0.45f}));
    EXPECT_TRUE(math::Approximately(c, Color(0.5f, 0.25f, 0.125f, 0.5f)));
    EXPECT_TRUE(math::Approximately(q, Quaternion::Euler(0, 45, 0)));
    Step(1, 0.5);
    EXPECT_EQ(v2, (Vector2{3, -2}));
    EXPECT_EQ(v3, (Vector3{0.3f, 0.6f, 0.9f}));
    EXPECT_EQ(c, Color(1, 0.5f, 0.25f, 0));
    EXPECT_EQ(q, end);
}

TEST_F(TweenBasics, EulerTweenKeepsTurnsBeyond360) {
    Vector3 e{0, 0, 0};
    // The angles are interpolated as plain numbers. As a rotation 720 degrees equals no turn at
    // all, so a quaternion tween would stand still.
    Tween::ToEuler([&] { return e; }, [&](Vector3 x) { e = x; }, Vector3{0, 720, 0}, 1).SetEase(Ease::Linear);
    Step(1, 0.25);
    EXPECT_NEAR(e.y, 180.0f, 1e-3f);
    Step(1, 0.75);
    EXPECT_EQ(e.y, 720.0f);
}

TEST_F(TweenBasics, DelayWaitsAndStartValuesAreReadWhenTheTweenStarts) {
    float v = 0;
    FloatTo(v, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Step(1, 0.25);
    EXPECT_EQ(v, 0);
    v = 4;  // changed during the delay: the tween starts from here
    Step(1, 0.5);
    // 0.75 s have passed, 0.5 of them delay, so a quarter of the way from 4 to 10 is done: 5.5.
    EXPECT_NEAR(v, 4 + 6 * 0.25f, 1e-5f);
}

TEST_F(TweenBasics, CustomCurvesAndFunctionsReplaceTheEase) {
    float a = 0, b = 0;
    FloatTo(a, 1, 1).SetEase(Curve::Linear(0, 0, 1, 1));
    FloatTo(b, 1, 1).SetEase([](float t) { return t * t * t; });
    Step(1, 0.5);
    EXPECT_NEAR(a, 0.5f, 1e-6f);
    EXPECT_NEAR(b, 0.125f, 1e-6f);
}

TEST_F(TweenBasics, RelativeAndFromForms) {
    float rel = 5, from = 5, fromRel = 5;
    // The end value is an offset here, so this runs from 5 to 7.
    FloatTo(rel, 2, 1).SetRelative().SetEase(Ease::Linear);
    // From swaps the ends: the tween starts at the given 1 and returns to the 5 the variable held.
    FloatTo(from, 1, 1).From().SetEase(Ease::Linear);
    EXPECT_EQ(from, 1);  // set to the from value at once
    // With true the given value is an offset from the current one, so this starts at 5 + 3 = 8 and
    // returns to 5; half-way is 6.5.
    FloatTo(fromRel, 3, 1).From(true).SetEase(Ease::Linear);
    EXPECT_EQ(fromRel, 8);
    Step(1, 0.5);
    EXPECT_NEAR(rel, 6, 1e-5f);
    EXPECT_NEAR(from, 3, 1e-5f);
    EXPECT_NEAR(fromRel, 6.5f, 1e-5f);
    Step(1, 0.5);
    EXPECT_EQ(rel, 7);
    EXPECT_EQ(from, 5);
    EXPECT_EQ(fromRel, 5);

    Quaternion q = Quaternion::Euler(0, 30, 0);
    // Relative rotations are composed, and about one axis the angles add up: 30 + 40 = 70.
    Tween::To([&] { return q; }, [&](Quaternion x) { q = x; }, Quaternion::Euler(0, 40, 0), 1).SetRelative();
    Step(1, 1.0);
    EXPECT_TRUE(math::Approximately(q, Quaternion::Euler(0, 70, 0)));
}

TEST_F(TweenBasics, SpeedBasedDurationIsDistanceOverSpeed) {
    Vector3 p{0, 0, 0};
    // The last argument is a speed here, not a time. The distance is sqrt(9 + 16) = 5, so the
    // tween takes 5 / 2 = 2.5 s, and after 0.5 s it has covered a fifth.
    Tween t = Tween::To([&] { return p; }, [&](Vector3 x) { p = x; }, Vector3{0, 3, 4}, 2.0f)
                  .SetSpeedBased()
                  .SetEase(Ease::Linear);
    Step(1, 0.5);  // 5 units at 2 per second: 2.5 s
    EXPECT_NEAR(t.Duration(), 2.5f, 1e-5f);
    EXPECT_NEAR(p.y, 3 * 0.2f, 1e-5f);
    Step(1, 2.0);
    EXPECT_EQ(p, (Vector3{0, 3, 4}));
}

TEST_F(TweenBasics, ValueAndProgressHaveNoOwner) {
    std::vector<float> seen;
    Tween::Value(10, 20, 1, [&](float x) { seen.push_back(x); }).SetEase(Ease::Linear);
    float startSeen = -1, progress = -1;
    float source = 3;
    // The second function runs when the tween starts, not when it is made, so it sees the 9
    // assigned below and not the 3.
    Tween::Progress(
        1, [&](float p) { progress = p; }, [&] { startSeen = source; })
        .SetDelay(0.25f);
    source = 9;
    Step(1, 0.5);
    Step(1, 0.5);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 15, 1e-5f);
    EXPECT_EQ(seen[1], 20);
    EXPECT_EQ(startSeen, 9);  // read after the delay
    // 1 s less the 0.25 s delay leaves 0.75 of the duration.
    EXPECT_NEAR(progress, Evaluate(Ease::OutQuad, 0.75f), 1e-5f);
}

TEST_F(TweenLoops, RestartYoyoAndIncrementalTable) {
    struct Case {
        LoopType type;
        float at[6];  // values after each 0.5 s step of a 1 s linear tween 0 -> 10, 3 loops
    };
    const Case cases[] = {
        {LoopType::Restart, {5, 0, 5, 0, 5, 10}},
        {LoopType::Yoyo, {5, 10, 5, 0, 5, 10}},
        {LoopType::Incremental, {5, 10, 15, 20, 25, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        float v = 0;
        int steps = 0, completes = 0;
        FloatTo(v, 10, 1)
            .SetEase(Ease::Linear)
            .SetLoops(3, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        for (int i = 0; i < 6; ++i) {
            Step(1, 0.5);
            EXPECT_NEAR(v, c.at[i], 1e-4f) << "step " << i;
        }
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(tweens().ActiveCount(), 0);
    }
}

TEST_F(TweenLoops, YoyoWithAnEvenCountEndsExactlyOnTheStartAndEasesBackwards) {
    float v = 0.3f;
    FloatTo(v, 1.7f, 1).SetLoops(2, LoopType::Yoyo).SetEase(Ease::InQuad);
    Step(1, 1.25);  // a quarter into the way back: InQuad played backwards
    // A quarter of the way back is position 0.75 of the forward curve: 0.3 + 1.4 * 0.5625 =
    // 1.0875.
    EXPECT_NEAR(v, 0.3f + 1.4f * Evaluate(Ease::InQuad, 0.75f), 1e-5f);
    Step(1, 5.0);
    EXPECT_EQ(v, 0.3f);
}

TEST_F(TweenLoops, InfiniteLoopsRunUntilKilledAndCountLoopsInOneBigStep) {
    float v = 0;
    int steps = 0;
    Tween t =
        FloatTo(v, 1, 0.5f).SetLoops(-1, LoopType::Incremental).SetEase(Ease::Linear).OnStepComplete([&] {
            ++steps;
        });
    // 10.25 / 0.5 = 20.5 loops in a single frame: 20 step callbacks have to fire, and the value
    // stands half-way into the next loop, at 20.5.
    Step(1, 10.25);
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(t.CompletedLoops(), 20);
    EXPECT_NEAR(v, 20.5f, 1e-3f);
    // An endless tween has no total length and reports -1.
    EXPECT_EQ(t.Duration(), -1.0f);
    EXPECT_TRUE(t.IsActive());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTime, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    float scaled = 0, unscaled = 0;
    FloatTo(scaled, 1, 1).SetEase(Ease::Linear);
    FloatTo(unscaled, 1, 1).SetEase(Ease::Linear).SetUnscaledTime();
    bool called = false;
    Tween::DelayedCall(0.5f, [&] { called = true; });
    core::Time::SetTimeScale(0);
    // 31 frames of 1/60 s are about 0.517 s, one frame beyond the delay of 0.5, so rounding cannot
    // leave the call just short of its time.
    Step(31);
    EXPECT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 31 / 60.0f, 1e-4f);
    EXPECT_TRUE(called);  // delayed calls run in real time by default
    core::Time::SetTimeScale(2);
    Step(15);
    // 15 frames at double speed are 0.5 s of game time; the unscaled tween has seen 31 + 15 = 46
    // plain frames.
    EXPECT_NEAR(scaled, 0.5f, 1e-4f);
    EXPECT_NEAR(unscaled, 46 / 60.0f, 1e-4f);
}

TEST_F(TweenTime, ScaledDelayedCallWaitsForGameTimeAndOwnTimeScaleSpeedsUp) {
    bool called = false;
    // The last argument, false, puts the call on game time, so the 60 frames at scale 0 below
    // bring it no closer.
    Tween::DelayedCall(
        0.5f, [&] { called = true; }, false);
    float fast = 0;
    FloatTo(fast, 1, 1).SetEase(Ease::Linear).SetTimeScale(2);
    core::Time::SetTimeScale(0);
    Step(60);
    EXPECT_FALSE(called);
    core::Time::SetTimeScale(1);
    Step(1, 0.25);
    // The tween's own scale of 2 multiplies the frame: 0.25 s counts as 0.5.
    EXPECT_NEAR(fast, 0.5f, 1e-5f);
    Step(1, 0.25);
    EXPECT_TRUE(called);
}

TEST_F(TweenTime, TweensMadeInAnUpdateMoveThatFrameAndThoseMadeInCallbacksTheNext) {
    float a = 0, b = 0;
    // b's tween is born while the manager is already stepping. It does not take part in that
    // frame, so b stays 0 until the next one.
    FloatTo(a, 1, 1).SetEase(Ease::Linear).OnStart([&] { FloatTo(b, 1, 1).SetEase(Ease::Linear); });
    Step(1, 0.25);
    EXPECT_NEAR(a, 0.25f, 1e-6f);
    EXPECT_EQ(b, 0);
    Step(1, 0.25);
    EXPECT_NEAR(b, 0.25f, 1e-6f);
}

TEST_F(TweenCallbacks, FireInOrderEachOnce) {
    float v = 0;
    FloatTo(v, 1, 1)
        .SetLoops(2)
        .OnStart(Note("start"))
        .OnUpdate(Note("update"))
        .OnStepComplete(Note("step"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    Step(1, 0.5);
    Step(1, 0.5);
    Step(1, 5);
    // The first frame starts the tween, the second ends loop one, and the 5 s frame ends loop two.
    // That long frame still gives a single update, and each frame's update comes before its step
    // callback.
    std::vector<std::string> want = {"start",  "update", "update",   "step",
                                     "update", "step",   "complete", "kill"};
    EXPECT_EQ(log, want);
}

// Each callback's slot is read only when it was set: setting, clearing and replacing one, also from
// inside a callback of the same tween, decides what fires, and a reused record starts with none.
TEST_F(TweenCallbacks, WhatFiresIsWhatWasLastSet) {
    float a = 0, b = 0, c = 0;
    Tween ta = FloatTo(a, 1, 1).SetLoops(2);
    // Runs at the end of the first loop and changes its own slots while it is being called. ta is
    // captured by reference, so it has to stay in scope until the step is over.
    ta.OnStepComplete([&] {
        log.push_back("a.step");
        ta.OnComplete(Note("a.complete"));
        // The 3 s frame also finishes the second loop; with the slot cleared, "a.step" must appear
        // just once.
        ta.OnStepComplete(nullptr);
    });
    FloatTo(b, 1, 1).OnComplete(Note("never")).OnComplete(nullptr).OnKill(Note("b.kill"));
    Step(1, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"a.step", "a.complete", "b.kill"}));
    log.clear();
    Step(1, 0);  // the finished records go back to the pool
    FloatTo(c, 1, 1);
    Step(1, 3);
    EXPECT_EQ(c, 1);
    // If the reused record still held callbacks from ta or tb, they would show up here.
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenCallbacks, KillFiresKillOnlyAndKillCompletingFiresCompleteFirst) {
    float a = 0, b = 0;
    Tween ta = FloatTo(a, 1, 1).OnComplete(Note("a.complete")).OnKill(Note("a.kill"));
    Tween tb = FloatTo(b, 1, 1).OnComplete(Note("b.complete")).OnKill(Note("b.kill"));
    Step(1, 0.1);
    ta.Kill();
    // Killing with true first takes the tween to its end value, so the completion is logged before
    // the kill and b is 1.
    tb.Kill(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a.kill", "b.complete", "b.kill"}));
    EXPECT_LT(a, 1);
    EXPECT_EQ(b, 1);
    ta.Kill();  // dead handles are no-ops
    tb.Complete();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenControl, PausePlayGotoRestartComplete) {
    float v = 0;
    // Auto-kill is off so that the tween outlives its completion and the same handle can restart
    // it below.
    Tween t = FloatTo(v, 10, 1).SetEase(Ease::Linear).SetAutoKill(false).OnComplete(Note("complete"));
    Step(1, 0.25);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Step(1, 0.25);
    EXPECT_NEAR(v, 2.5f, 1e-5f);
    t.Play();
    Step(1, 0.25);
    EXPECT_NEAR(v, 5, 1e-5f);
    t.Goto(0.9f);  // pauses there
    EXPECT_NEAR(v, 9, 1e-5f);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_NEAR(t.Elapsed(), 0.9f, 1e-5f);
    t.Restart();
    // Restart writes the start value at once, without waiting for a frame, and resumes the tween
    // that Goto had paused.
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(t.IsPlaying());
    Step(1, 0.5);
    EXPECT_NEAR(v, 5, 1e-5f);
    t.Complete();
    EXPECT_EQ(v, 10);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // kept: auto-kill is off
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
    t.Restart();
    Step(1, 2);
    // The second run completes again, so completion fires once per run and not once per tween.
    EXPECT_EQ(log.size(), 2u);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControl, GotoTheEndCompletesAndCompleteOnInfiniteLoopsEndsTheLoopInProgress) {
    float v = 0;
    Tween t = FloatTo(v, 4, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
    // A time beyond the duration is taken as the end. Reaching it completes the tween, and with
    // auto-kill left on it is also killed.
    t.Goto(5);
    EXPECT_EQ(v, 4);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));

    float w = 0;
    Tween loop = FloatTo(w, 1, 1).SetLoops(-1, LoopType::Incremental).SetEase(Ease::Linear);
    // Two loops are done and the third is half-way, at 2.5. Completing ends that third loop, so w
    // lands on 3.
    Step(1, 2.5);
    loop.Complete();
    EXPECT_EQ(w, 3);
    EXPECT_FALSE(loop.IsActive());
}

TEST_F(TweenTargets, KillAllOfATargetLeavesOthers) {
    auto* a = scene.CreateGameObject("A");
    auto* b = scene.CreateGameObject("B");
    float x = 0, y = 0, z = 0;
    FloatTo(x, 1, 1).SetTarget(a);
    FloatTo(y, 1, 1).SetTarget(a).OnKill(Note("y.kill"));
    FloatTo(z, 1, 1).SetTarget(b);
    EXPECT_TRUE(Tween::IsTweening(a));
    // Returns how many tweens were killed. Only y's tween has a kill callback, so the log shows
    // one entry for the two.
    EXPECT_EQ(Tween::KillAll(a), 2);
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_TRUE(Tween::IsTweening(b));
    EXPECT_EQ(log, (std::vector<std::string>{"y.kill"}));
    EXPECT_EQ(Tween::PauseAll(b), 1);
    // A paused tween does not count as tweening unless the second argument asks for paused ones as
    // well.
    EXPECT_FALSE(Tween::IsTweening(b));
    EXPECT_TRUE(Tween::IsTweening(b, true));
    // Completing works on a paused tween too, and auto-kill then removes it, which leaves nothing
    // active.
    EXPECT_EQ(Tween::CompleteAll(b), 1);
    EXPECT_EQ(z, 1);
    EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TweenTargets, ADestroyedTargetsTweenDiesSilently) {
    auto* go = scene.CreateGameObject("Piece");
    auto* t = &go->transform();
    // Getter and setter use the transform directly, so they must not be called once it is gone.
    // SetTarget is what ties the tween to the transform's life.
    Tween tw = Tween::To([t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); },
                         Vector3{5, 0, 0}, 1)
                   .SetTarget(t)
                   .OnUpdate(Note("update"))
                   .OnComplete(Note("complete"))
                   .OnKill(Note("kill"));
    Step(1, 0.25);
    EXPECT_EQ(log.size(), 1u);
    scene.Destroy(go);
    Step(1, 0.25);  // still alive this frame: destruction happens at its end
    Step(1, 0.25);
    Step(1, 1.0);
    // One update came before the destroy call and one in the frame at whose end the object went;
    // the later frames add nothing, not even a kill.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update"}));
    EXPECT_FALSE(tw.IsActive());
    tw.Complete();  // safe on a dead target
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenSafety, HandlesOfDeadTweensStayDeadAfterTheirSlotIsReused) {
    float v = 0;
    Tween old = FloatTo(v, 1, 1);
    old.Kill();
    Tween fresh = FloatTo(v, 2, 1);
    EXPECT_EQ(fresh.id().slot, old.id().slot);  // the pool reuses the slot
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    old.Pause();
    // Setters on a dead handle do nothing. If they went by the slot alone, the delay would land on
    // the fresh tween, which the Delay check below would show.
    old.SetDelay(3).SetLoops(4).OnComplete(Note("never"));
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_EQ(fresh.Delay(), 0.0f);
    // A handle made without a tween behaves like a dead one: it can be asked and completed without
    // effect.
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.Complete();
}

TEST_F(TweenSafety, CallbacksMayMakeKillAndCompleteTweens) {
    float a = 0, b = 0, c = 0;
    Tween tb = FloatTo(b, 1, 10).OnKill(Note("b.kill"));
    // Declared before it is assigned so that the lambda can refer to it; the callback first runs
    // inside Step, when the handle is already set.
    Tween ta;
    ta = FloatTo(a, 1, 1).OnUpdate([&] {
        tb.Kill();
        ta.Kill();                                       // kills itself while its own callback runs
        // Growing the pool while a record in it is being stepped would break the running step if
        // records moved in memory.
        for (int i = 0; i < 100; ++i) FloatTo(c, 1, 1);  // pool grows during the callback
    });
    Step(1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"b.kill"}));
    // ta and tb are dead, so just the 100 new tweens count. They were made during the step and
    // move from the next frame on.
    EXPECT_EQ(tweens().ActiveCount(), 100);
    Step(1, 2);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(tweens().ActiveCount(), 0);
}

// The pool grows by whole blocks while a sequence's own child is being stepped: the sequence, its
// children and its timeline callbacks must all stay where the running step holds them.
TEST_F(TweenSafety, ASequenceKeepsPlayingWhileItsChildsCallbackGrowsThePool) {
    float a = 0, b = 0, other = 0;
    bool grown = false;
    Sequence s = Sequence::Create();
    s.Append(FloatTo(a, 1, 0.5f).SetEase(Ease::Linear).OnUpdate([&] {
         // The update callback runs every frame, and the flag limits the growth to the first one.
         if (grown) return;
         grown = true;
         for (int i = 0; i < 300; ++i) FloatTo(other, 1, 0.1f);
     }))
        .AppendCallback(Note("middle"))
        .Append(FloatTo(b, 2, 0.5f))
        .OnComplete(Note("done"));
    Step(1);
    // The 300 made in the callback, the two children and the sequence itself make 303.
    EXPECT_GE(tweens().PoolSize(), 303);
    // 70 more frames are about 1.17 s, which covers the two children of 0.5 s each.
    Step(70);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"middle", "done"}));
    EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TweenSafety, ThrowingCallbacksAndSettersAreLoggedNotPropagated) {
    core::Log::ResetCounts();
    float v = 0;
    // The setter has already run when the update callback throws, so v still moves.
    FloatTo(v, 1, 1).OnUpdate([] { throw std::runtime_error("boom"); });
    Tween bad =
        Tween::To([] { return 0.0f; }, [](float) { throw std::runtime_error("bad setter"); }, 1.0f, 1.0f);
    EXPECT_NO_THROW(Step(2));
    EXPECT_GT(v, 0);
    // A setter that throws ends its tween, unlike a throwing callback, so it is not called again
    // on later frames.
    EXPECT_FALSE(bad.IsActive());
    // At least one error from the callback and one from the setter.
    EXPECT_GE(core::Log::ErrorCount(), 2);
}

TEST_F(TweenSafety, MakingAndKillingManyTweensReusesThePool) {
    float v = 0;
    std::vector<Tween> made;
    for (int round = 0; round < 5; ++round) {
        made.clear();
        for (int i = 0; i < 2000; ++i) made.push_back(FloatTo(v, 1, 1).OnComplete([] {}));
        // The whole round is killed before the next begins. The records are free again without a
        // frame in between, so 10000 tweens fit in a pool of 2000.
        for (Tween& t : made) t.Kill();
        if (round == 0) {
            EXPECT_EQ(tweens().PoolSize(), 2000);
        }
    }
    EXPECT_EQ(tweens().PoolSize(), 2000);
    EXPECT_EQ(tweens().ActiveCount(), 0);
}
