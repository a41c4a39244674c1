// Transform shortcuts: moves, rotations and scales in world and local space, punches and shakes that
// come home, jumps, and their binding to the transform.
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Transforms.h"
#include "tests/support/TweenFixture.h"

using namespace pw::engine;
using namespace pw::engine::tween;
using math::Quaternion;
using math::Vector3;

namespace {

// Runs transform tweens on a small scene and compares the pose at chosen moments with values
// worked out by hand. Each test starts tweens on a transform and advances them with Step, whose
// arguments are a number of steps and the seconds in each. The parent's offset and doubled scale
// make world and local coordinates of the child differ, so a mix-up of the two spaces shows up as
// a wrong number.
class TweenTransforms : public pw::test::TweenFixture {
protected:
    core::Transform& parent = scene.CreateGameObject("Parent")->transform();
    // Members are initialised in declaration order, so parent must stay above child, which takes
    // its address.
    core::Transform& child = scene.CreateGameObject("Child", &parent)->transform();
    void SetUp() override {
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalScale({2, 2, 2});
    }
};

}  // namespace

TEST_F(TweenTransforms, MoveIsWorldAndLocalMoveIsLocal) {
    // The child starts at world (10, 0, 0), so half of a linear move lands on (12, 1, 0).
    Transforms::Move(child, {14, 2, 0}, 1).SetEase(Ease::Linear);
    Step(1, 0.5);
    EXPECT_TRUE(math::Approximately(child.position(), {12, 1, 0}));
    Step(1, 0.5);
    EXPECT_TRUE(math::Approximately(child.position(), {14, 2, 0}));
    Transforms::LocalMove(child, {0, 0, 3}, 1);
    // The parent moves during the same step as the child's local move, and the child's local
    // target must come out unaffected by it.
    Transforms::MoveY(parent, 5, 1);
    Step(1, 1);
    EXPECT_EQ(child.localPosition(), (Vector3{0, 0, 3}));
    EXPECT_EQ(parent.localPosition(), (Vector3{10, 5, 0}));
}

TEST_F(TweenTransforms, RotateTakesTheShortArcOrSpinsBeyond360) {
    core::Transform& t = scene.CreateGameObject("Spinner")->transform();
    Transforms::Rotate(t, Vector3{0, 270, 0}, 1).SetEase(Ease::Linear);  // short way: -90
    Step(1, 0.5);
    // Halfway along the -90 degree arc is -45, which reads back as 315. The long way round would
    // give 135.
    EXPECT_NEAR(t.eulerAngles().y, 315, 1e-2f);
    Step(1, 0.5);
    std::vector<float> ys;
    Transforms::LocalRotate(t, Vector3{0, 720, 0}, 1, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetRelative()
        .OnUpdate([&] { ys.push_back(t.localEulerAngles().y); });
    // Relative to 270, the 720 degrees are two full turns, so the last sample is back at 270.
    Step(4, 0.25);
    ASSERT_EQ(ys.size(), 4u);
    EXPECT_NEAR(ys[0], 90, 1e-2f);   // 270 + 180
    EXPECT_NEAR(ys[1], 270, 1e-2f);  // 270 + 360
    EXPECT_TRUE(math::Approximately(t.localRotation(), Quaternion::Euler(0, 270, 0)));
}

TEST_F(TweenTransforms, ScaleAndPunchesReturnToTheStart) {
    Transforms::Scale(child, 3, 1);
    Step(1, 1);
    EXPECT_EQ(child.localScale(), (Vector3{3, 3, 3}));
    child.SetLocalPosition({1, 1, 1});
    // Height above the starting y of 1, updated on each tween step.
    float farthest = 0;
    Transforms::PunchPosition(child, {0, 2, 0}, 1, 6, 0.5f).SetEase(Ease::Linear).OnUpdate([&] {
        farthest = std::max(farthest, child.localPosition().y - 1);
    });
    // Scale and rotation punches overlap the position punch on the same transform, and each must
    // restore its own property.
    Transforms::PunchScale(child, {1, 1, 1}, 1);
    Transforms::PunchRotation(child, {0, 0, 30}, 1);
    Step(60);
    // Two extra steps carry the one-second tweens past their end before the resting pose is
    // compared.
    Step(2);
    EXPECT_NEAR(farthest, 2, 0.15f);
    EXPECT_TRUE(math::Approximately(child.localPosition(), {1, 1, 1}));
    EXPECT_TRUE(math::Approximately(child.localScale(), {3, 3, 3}));
    EXPECT_TRUE(math::Approximately(child.localRotation(), Quaternion::identity()));
}

TEST_F(TweenTransforms, ShakesStayWithinStrengthAndEndWhereTheyStarted) {
    // A fixed seed makes the shake the same on each run.
    core::Random::Seed(3);
    child.SetLocalPosition({0, 5, 0});
    float maxOff = 0;
    Transforms::ShakePosition(child, 1, {0.5f, 0.5f, 0.5f}, 20).OnUpdate([&] {
        maxOff = std::max(maxOff, (child.localPosition() - Vector3{0, 5, 0}).Magnitude());
    });
    Transforms::ShakeRotation(child, 1);
    Transforms::ShakeScale(child, 1);
    Step(30);
    EXPECT_GT(maxOff, 0.05f);
    // Each axis may stray by 0.5, so the farthest corner lies 0.5 * sqrt(3), about 0.866, from the
    // start.
    EXPECT_LE(maxOff, 0.5f * std::sqrt(3.0f) + 1e-4f);
    Step(40);
    EXPECT_TRUE(math::Approximately(child.localPosition(), {0, 5, 0}));
    EXPECT_TRUE(math::Approximately(child.localScale(), {1, 1, 1}));
    EXPECT_TRUE(math::Approximately(child.localRotation(), Quaternion::identity()));
}

TEST_F(TweenTransforms, JumpHopsToTheEnd) {
    core::Transform& t = scene.CreateGameObject("Hopper")->transform();
    std::vector<float> heights;
    // Two hops share one second, so each lasts half a second and peaks at height 2 after a
    // quarter.
    Transforms::Jump(t, {4, 0, 0}, 2, 2, 1).OnUpdate([&] { heights.push_back(t.position().y); });
    Step(1, 0.25);  // top of the first hop
    Step(1, 0.25);  // between hops: on the ground
    Step(1, 0.5);
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_NEAR(heights[0], 2, 1e-4f);
    EXPECT_NEAR(heights[1], 0, 1e-4f);
    EXPECT_EQ(t.position(), (Vector3{4, 0, 0}));
}

TEST_F(TweenTransforms, ShortcutsAreBoundToTheirTransform) {
    core::GameObject* go = scene.CreateGameObject("Temp");
    core::Transform& t = go->transform();
    Transforms::Move(t, {1, 1, 1}, 1).OnComplete(Note("complete"));
    Transforms::PunchScale(t, {1, 1, 1}, 1);
    EXPECT_TRUE(Tween::IsTweening(&t));
    // Both tweens count as killed, and the move's complete callback must not run.
    EXPECT_EQ(Tween::KillAll(&t), 2);
    Tween again = Transforms::Scale(t, 2, 1).OnKill(Note("kill"));
    // From here t refers to a destroyed transform, so the checks go through the tween handle. The
    // empty log also shows that losing the target does not run the kill callback.
    scene.DestroyImmediate(go);
    Step(5);
    EXPECT_FALSE(again.IsActive());
    EXPECT_TRUE(log.empty());
}
