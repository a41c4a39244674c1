// Sequences: append, join, insert, intervals and callbacks in time order even when one frame spans
// the whole timeline; loops of a whole sequence; nesting; killing; targets of nested tweens.
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "tests/support/TweenFixture.h"

using namespace pw::engine;
using namespace pw::engine::tween;

namespace {

class TweenSequence : public pw::test::TweenFixture {
protected:
    float a = 0, b = 0, c = 0, d = 0;

    // The getter and setter hold v by reference, so it has to outlive the tween; the callers pass
    // fixture members. Linear easing lets the tests work out midway values by hand.
    Tween Noted(float& v, float duration, const std::string& name) {
        return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, duration)
            .SetEase(Ease::Linear)
            .OnStart(Note(name + ".start"))
            .OnComplete(Note(name + ".complete"));
    }

    // A [0,1]  B [0,0.5]  interval [1,1.5]  C [1.5,2.5]  D [0.75,1.25]
    // callbacks: first (prepended, 0), mid (1.2), end (2.5)
    Sequence Build() {
        // Append places an item at the current end, and Join gives B the start time of A, the item
        // appended last. D ends at 1.25, so inserting it does not lengthen the timeline. The end
        // callback is appended when the length is 1 + 0.5 + 1 = 2.5, and prepending a callback
        // takes no time, so nothing shifts.
        Sequence s = Sequence::Create();
        s.Append(Noted(a, 1, "A"))
            .Join(Noted(b, 0.5f, "B"))
            .AppendInterval(0.5f)
            .Append(Noted(c, 1, "C"))
            .Insert(0.75f, Noted(d, 0.5f, "D"))
            .InsertCallback(1.2f, Note("mid"))
            .AppendCallback(Note("end"))
            .PrependCallback(Note("first"))
            .OnStart(Note("seq.start"))
            .OnComplete(Note("seq.complete"))
            .OnKill(Note("seq.kill"));
        return s;
    }

    // At time 0 the prepended callback comes before the tweens, and A starts before B because it
    // was added first. The same list is expected from one huge frame and from many small ones, so
    // the order must not depend on the frame length.
    const std::vector<std::string> kInOrder = {
        "seq.start", "first",      "A.start", "B.start",    "B.complete", "D.start",      "A.complete",
        "mid",       "D.complete", "C.start", "C.complete", "end",        "seq.complete", "seq.kill"};
};

}  // namespace

TEST_F(TweenSequence, OneHugeFrameFiresEveryCallbackOnceInTimeOrder) {
    Sequence s = Build();
    EXPECT_NEAR(s.Duration(), 2.5f, 1e-6f);
    Step(1, 100.0);
    EXPECT_EQ(log, kInOrder);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(d, 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TweenSequence, SmallFramesFireTheSameCallbacksAtTheirTimes) {
    Sequence s = Build();
    std::vector<std::pair<std::string, float>> when;
    // Stamps the entries logged since the last update with the sequence's time at this frame,
    // which is how the checks below know when something fired.
    s.OnUpdate([&] {
        while (when.size() < log.size()) when.push_back({log[when.size()], s.Elapsed()});
    });
    // 200 frames of 1/60 s make 3.33 s, enough to pass the end at 2.5.
    Step(200, 1.0 / 60);
    EXPECT_EQ(log, kInOrder);
    // Each callback fires on the first frame at or after its time.
    auto at = [&](const std::string& name) {
        for (auto& [n, t] : when)
            if (n == name) return t;
        // No expected time is negative, so a name that was never logged fails the checks.
        return -1.0f;
    };
    EXPECT_NEAR(at("B.complete"), 0.5f, 1.0f / 60 + 1e-4f);
    // Centre and tolerance of 1/120 together allow 1.2 to 1.2 + 1/60: not early, and at most one
    // frame late.
    EXPECT_NEAR(at("mid"), 1.2f + 1.0f / 120, 1.0f / 120 + 1e-4f);
    EXPECT_NEAR(at("C.start"), 1.5f + 1.0f / 120, 1.0f / 120 + 1e-4f);
}

TEST_F(TweenSequence, MidwayValuesFollowTheTimeline) {
    // The handle is dropped at once; the sequence plays on without it.
    Build();
    Step(1, 0.25);
    EXPECT_NEAR(a, 0.25f, 1e-5f);
    EXPECT_NEAR(b, 0.5f, 1e-5f);
    EXPECT_EQ(d, 0);
    Step(1, 0.75);  // t = 1
    EXPECT_EQ(a, 1);
    // D started at 0.75 and lasts 0.5, so at t = 1 it is (1 - 0.75) / 0.5 = half done.
    EXPECT_NEAR(d, 0.5f, 1e-5f);
    EXPECT_EQ(c, 0);
    Step(1, 1.0);  // t = 2
    EXPECT_NEAR(c, 0.5f, 1e-5f);
}

TEST_F(TweenSequence, RestartLoopsReplayTheWholeTimeline) {
    Sequence s = Sequence::Create();
    s.Append(Tween::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1).SetEase(Ease::Linear))
        .InsertCallback(0, Note("zero"))
        .AppendCallback(Note("end"))
        .SetLoops(3)
        .OnStepComplete(Note("step"))
        .OnComplete(Note("done"));
    Step(1, 0.5);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    // 0.5 + 0.75 = 1.25 s in total, so the second loop stands at 0.25.
    Step(1, 0.75);  // into the second loop: rewound and moved on
    EXPECT_NEAR(a, 0.25f, 1e-5f);
    Step(1, 10);
    EXPECT_EQ(a, 1);
    // The callback at time 0 fires again in every loop, and the last loop reports its step before
    // the completion.
    EXPECT_EQ(log, (std::vector<std::string>{"zero", "end", "step", "zero", "end", "step", "zero", "end",
                                             "step", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequence, YoyoLoopsPlayTheTimelineBackwards) {
    Sequence s = Sequence::Create();
    s.Append(Tween::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1).SetEase(Ease::Linear))
        .Append(Tween::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    // Two seconds forward and 0.5 s back put the timeline at 1.5, the middle of the second tween.
    Step(1, 2.5);  // half-way back through the second tween
    EXPECT_EQ(a, 1);
    EXPECT_NEAR(b, 0.5f, 1e-5f);
    Step(1, 1.0);  // half-way back through the first
    EXPECT_EQ(b, 0);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    // The total is now 4.5 s, past the 4 s of both passes, so the playback ends on the start
    // values.
    Step(1, 1.0);
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequence, NestedSequencesAndKillingTheOuterKillsEveryChild) {
    Tween ta = Tween::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1).OnKill(Note("A.kill"));
    Tween tb = Tween::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1).OnKill(Note("B.kill"));
    Sequence inner = Sequence::Create();
    inner.Append(tb).OnKill(Note("inner.kill"));
    Sequence outer = Sequence::Create();
    outer.Append(ta).Append(inner).OnKill(Note("outer.kill"));
    EXPECT_NEAR(outer.Duration(), 2, 1e-6f);
    EXPECT_TRUE(inner.IsNested());
    // Nested tweens are not counted on their own; the outer sequence is the one active entry.
    EXPECT_EQ(tweens().ActiveCount(), 1);
    inner.Kill();  // refused: belongs to the outer sequence
    EXPECT_TRUE(inner.IsActive());
    Step(1, 1.5);
    EXPECT_EQ(a, 1);
    EXPECT_GT(b, 0);
    outer.Kill();
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_FALSE(inner.IsActive());
    // A parent reports its kill before its children, and children follow in timeline order, so
    // inner comes before the B it holds.
    EXPECT_EQ(log, (std::vector<std::string>{"outer.kill", "A.kill", "inner.kill", "B.kill"}));
}

TEST_F(TweenSequence, NestedSequenceCallbacksAndLoopedChildrenKeepTheirTimes) {
    Sequence inner = Sequence::Create();
    inner.AppendInterval(0.5f).AppendCallback(Note("inner"));
    Tween looped = Tween::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 0.25f)
                       .SetLoops(2, LoopType::Yoyo)
                       .OnStepComplete(Note("loop"));
    Sequence outer = Sequence::Create();
    // The looped child takes both of its loops, 2 * 0.25 = 0.5 s, so inner covers 0.5 to 1.0. Its
    // callback therefore falls at 1.0, after the outer one at 0.6. The yoyo child ends where it
    // began, which is why a is 0 at the end.
    outer.Append(looped).Append(inner).InsertCallback(0.6f, Note("outer"));
    EXPECT_NEAR(outer.Duration(), 1.0f, 1e-6f);
    Step(1, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"loop", "loop", "outer", "inner"}));
    EXPECT_EQ(a, 0);
}

TEST_F(TweenSequence, CompleteFiresWhatIsLeftAndGotoJumpsSilently) {
    Sequence s = Build();
    // By 0.6 the sequence has started and B has finished; clearing the log leaves only what
    // Complete still has to fire.
    Step(1, 0.6);
    log.clear();
    s.Complete();
    EXPECT_EQ(log, (std::vector<std::string>{"D.start", "A.complete", "mid", "D.complete", "C.start",
                                             "C.complete", "end", "seq.complete", "seq.kill"}));

    log.clear();
    // The new tweens read their start values from these variables, and at 1 they would have no
    // distance to cover.
    a = b = c = d = 0;
    Sequence g = Build();
    g.Goto(1.0f);
    EXPECT_EQ(a, 1);
    EXPECT_NEAR(d, 0.5f, 1e-5f);
    EXPECT_TRUE(log.empty());
    g.Goto(0.0f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(d, 0);
}

TEST_F(TweenSequence, ANestedTweenWhoseTargetIsDestroyedDiesSilentlyAndTheRestPlays) {
    auto* go = scene.CreateGameObject("Gone");
    Sequence s = Sequence::Create();
    s.Append(Tween::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1)
                 .SetTarget(go)
                 .OnComplete(Note("gone.complete"))
                 .OnKill(Note("gone.kill")))
        .Join(Tween::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1))
        .AppendCallback(Note("end"));
    Step(1, 0.25);
    // Destroyed at once and not at the end of a frame, so the next step already finds the target
    // gone.
    scene.DestroyImmediate(go);
    Step(1, 5);
    EXPECT_EQ(b, 1);
    EXPECT_LT(a, 1);
    // Neither callback of the dead tween is logged, but its place in the timeline remains and the
    // rest finishes.
    EXPECT_EQ(log, (std::vector<std::string>{"end"}));
}

TEST_F(TweenSequence, RefusesItemsOnceStartedAndTweensThatAlreadyPlay) {
    Tween playing = Tween::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1);
    Sequence s = Sequence::Create();
    s.AppendInterval(1);
    Step(1, 0.1);
    s.Append(Tween::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1));
    EXPECT_NEAR(s.Duration(), 1, 1e-6f);
    Sequence t = Sequence::Create();
    // Both appends are refused, the first because the tween has already been stepped on its own
    // and the second because a sequence cannot contain itself. The duration therefore stays 0.
    t.Append(playing).Append(t);
    EXPECT_FALSE(playing.IsNested());
    EXPECT_EQ(t.Duration(), 0);
}

TEST_F(TweenSequence, RestartRewindsChildrenAndReplaysCallbacks) {
    Sequence s = Sequence::Create();
    s.Append(Tween::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1).SetEase(Ease::Linear))
        .InsertCallback(0, Note("zero"))
        .InsertCallback(0.5f, Note("half"))
        .SetAutoKill(false);
    Step(1, 0.75);
    s.Restart();
    EXPECT_EQ(a, 0);
    Step(1, 0.75);
    EXPECT_NEAR(a, 0.75f, 1e-5f);
    // Each 0.75 s run passes the callbacks at 0 and 0.5, so the second pair shows that Restart
    // re-armed them.
    EXPECT_EQ(log, (std::vector<std::string>{"zero", "half", "zero", "half"}));
}
