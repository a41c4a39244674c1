// Rotations: Euler order (Z, then X, then Y) and its inverse into [0, 360), look rotation, slerp,
// inverse, angle between.
#include <gtest/gtest.h>

#include <random>

#include "engine/math/Quaternion.h"

using namespace pw::engine::math;

namespace {

// The tolerance is absolute and applies to each component, which suits the short vectors used
// here.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(QuaternionEuler, AppliesZThenXThenY) {
    // Products act from right to left: the 50 about Z comes first, then 40 about X, then 30 about
    // Y. Euler takes the same angles in the order x, y, z.
    Quaternion composed = Quaternion::AngleAxis(30, Vector3::up()) *
                          Quaternion::AngleAxis(40, Vector3::right()) *
                          Quaternion::AngleAxis(50, Vector3::forward());
    EXPECT_TRUE(Approximately(Quaternion::Euler(40, 30, 50), composed));
    // Left-handed, Y up, Z forward: yaw 90 turns forward to the right, pitch 90 looks down,
    // roll 90 turns up to the left.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::up(), Vector3::left());
}

TEST(QuaternionEuler, BackToEulerIsInZeroTo360AndRoundTrips) {
    struct Case {
        // "out" is the form that has to come back: -90 becomes 270, and 720.5 loses two full turns
        // to become 0.5. Pitches beyond 90 either way are not listed, as they come back as another
        // triple for the same rotation.
        Vector3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{-90, 0, 0}, {270, 0, 0}},       {{0, -45, 0}, {0, 315, 0}},
        {{10, 20, 30}, {10, 20, 30}},   {{0, 0, -10}, {0, 0, 350}},       {{0, 360, 0}, {0, 0, 0}},
        {{0, 720.5f, 0}, {0, 0.5f, 0}}, {{30, 200, 300}, {30, 200, 300}},
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            // 359.99999 and 0 are the same angle.
            float d = std::fabs(DeltaAngle(e[i], c.out[i]));
            EXPECT_LT(d, 1e-2f) << "axis " << i << " of " << c.in.x << "," << c.in.y << "," << c.in.z;
        }
    }
    // The fixed seed lets a failure be repeated. The order in which the three arguments are drawn
    // is left to the compiler, which does no harm as the axes share one range.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    for (int i = 0; i < 500; ++i) {
        Quaternion q = Quaternion::Euler(angle(rng), angle(rng), angle(rng));
        Vector3 e = q.EulerAngles();
        // Compares rotations and not angles, because different triples can mean the same rotation.
        EXPECT_TRUE(Approximately(Quaternion::Euler(e), q, 0.05f)) << i;
    }
}

TEST(QuaternionEuler, StraightUpOrDownFoldsRollIntoYaw) {
    // At pitch 90 yaw and roll turn about the same line, so only their difference survives: (90,
    // 30, 20) is the same rotation as (90, 10, 0). The test therefore checks the pitch and the
    // whole rotation, not yaw and roll.
    Quaternion q = Quaternion::Euler(90, 30, 20);
    Vector3 e = q.EulerAngles();
    EXPECT_NEAR(e.x, 90, 1e-2f);
    EXPECT_TRUE(Approximately(Quaternion::Euler(e), q, 0.05f));
    // The opposite pole, where the pitch reads back as 270.
    Quaternion down = Quaternion::Euler(-90, 10, 0);
    EXPECT_TRUE(Approximately(Quaternion::Euler(down.EulerAngles()), down, 0.05f));
}

TEST(QuaternionLookRotation, ForwardAlongDirectionUpTowardsUp) {
    // Some directions are not of unit length, and the last two run along the up axis, where up
    // gives no help in choosing the roll.
    const Vector3 dirs[] = {{0, 0, 1},      {1, 0, 0}, {0, 0, -1}, {1, 2, 3},
                            {-4, -1, 0.5f}, {0, 1, 0}, {0, -1, 0}};
    for (Vector3 d : dirs) {
        Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::forward(), d.Normalized());
        Vector3 up = q * Vector3::up();
        EXPECT_NEAR(Vector3::Dot(up, d.Normalized()), 0.0f, 1e-4f);
        // For a nearly vertical direction the rotated up lies almost flat and the sign of its y
        // says nothing, so those are skipped.
        if (std::fabs(d.Normalized().y) < 0.99f) {
            EXPECT_GT(up.y, 0.0f);
        }
    }
    EXPECT_TRUE(Approximately(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
    // A zero vector has no direction, and the answer is no rotation.
    EXPECT_TRUE(Approximately(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
}

TEST(QuaternionSlerp, InterpolatesAlongTheShortestArc) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_TRUE(Approximately(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
    EXPECT_TRUE(Approximately(Quaternion::Slerp(a, b, 0), a));
    EXPECT_TRUE(Approximately(Quaternion::Slerp(a, b, 1), b));
    EXPECT_TRUE(Approximately(Quaternion::Slerp(a, b, 2), b));  // clamped
    EXPECT_TRUE(
        Approximately(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::AngleAxis(180, Vector3::up())));
    // The same rotation written negated still takes the short way.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // Without turning the sign round, halfway would lie at 225 degrees and not at 45.
    EXPECT_TRUE(Approximately(Quaternion::Slerp(a, negB, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
    // 350 degrees round Y is 10 degrees the other way.
    Quaternion c = Quaternion::Euler(0, 350, 0);
    // Halfway from 0 to 350 by the short way is 355; plain averaging of the angles would give 175.
    EXPECT_NEAR(Quaternion::Slerp(a, c, 0.5f).EulerAngles().y, 355.0f, 1e-2f);
}

TEST(QuaternionInverse, UndoesTheRotation) {
    Quaternion q = Quaternion::Euler(20, 130, -40);
    EXPECT_TRUE(Approximately(q * Quaternion::Inverse(q), Quaternion::identity()));
    Vector3 v{1, 2, 3};
    ExpectNear(Quaternion::Inverse(q) * (q * v), v);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0, 30)), 30.0f, 1e-2f);
    EXPECT_NEAR(Vector3::Angle(Vector3::up(), Vector3::right()), 90.0f, 1e-4f);
    // Checks what the rotation does to the vector, not which rotation it is.
    EXPECT_TRUE(Approximately(Quaternion::FromToRotation(Vector3::up(), Vector3::forward()) * Vector3::up(),
                              Vector3::forward()));
    // Opposite vectors have a zero cross product, so it yields no axis. Any axis square to them
    // would do, which is why only the result is compared.
    EXPECT_TRUE(Approximately(Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(),
                              Vector3::down()));
}
