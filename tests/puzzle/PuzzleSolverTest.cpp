// The tap-order solver: orders it finds obey the blocking rules, and each kind of broken piece graph
// is refused with a reason that names the pieces.
#include <gtest/gtest.h>

#include <map>

#include "puzzle/PuzzleSolver.h"

namespace {

SolverPiece P(const char* name, int id, int target, bool stable = false, bool snap = false) {
    return SolverPiece{name, id, target, stable, snap};
}

// Replays the moves under the tap rules and reports whether the last mount leaves every piece complete.
bool Replays(const std::vector<SolverPiece>& pieces, const std::vector<SolverMove>& moves) {
    std::vector<int> target = PuzzleSolver::TargetIndices(pieces);
    std::vector<bool> mounted(pieces.size(), false);
    for (const SolverMove& m : moves) {
        int t = target[m.piece];
        bool targetMounted = t >= 0 && !pieces[t].isStable && mounted[t];
        if (pieces[m.piece].isStable || t < 0) return false;
        if (mounted[m.piece] == m.mount) return false;
        if (targetMounted && !pieces[m.piece].canSnapEvenTargetIsSnapped) return false;
        mounted[m.piece] = m.mount;
    }
    if (moves.empty() || !moves.back().mount) return false;
    for (size_t p = 0; p < pieces.size(); ++p)
        for (size_t q = 0; q < pieces.size(); ++q)
            if (pieces[q].targetPuzzlePieceID == pieces[p].pieceID && !mounted[q]) return false;
    return true;
}

TEST(PuzzleSolver, FindsOrdersThatObeyTheRules) {
    struct Case {
        const char* what;
        std::vector<SolverPiece> pieces;
        size_t expectedMoves;
    };
    std::vector<Case> cases = {
        {"flat: every piece on a fixed base",
         {P("Base", 1, -1, true), P("A", 2, 1), P("B", 3, 1), P("C", 4, 1)},
         3},
        {"a chain must be built from its tip",
         {P("Base", 1, -1, true), P("A", 2, 1), P("B", 3, 2), P("C", 4, 3)},
         3},
        {"sub-assemblies on a base",
         {P("Body", 1, -1, true), P("Wheel", 2, 1), P("Hub", 3, 2), P("Roof", 4, 1), P("Light", 5, 4),
          P("Antenna", 6, 4)},
         5},
        {"a snapping piece may go on last",
         {P("Base", 1, -1, true), P("A", 2, 1), P("Cap", 3, 2, false, true)},
         2},
        {"no base: the root floats and is mounted by nobody",
         {P("Stand", 1, -1, true), P("Root", 2, 1), P("Leaf", 3, 2)},
         2},
    };
    for (const Case& c : cases) {
        SolverResult r = PuzzleSolver::Solve(c.pieces);
        ASSERT_TRUE(r.solvable) << c.what << ": " << (r.faults.empty() ? "" : r.faults[0]);
        EXPECT_EQ(r.moves.size(), c.expectedMoves) << c.what;
        EXPECT_TRUE(Replays(c.pieces, r.moves)) << c.what;
    }
}

TEST(PuzzleSolver, MountsTipsBeforeTheirCarrier) {
    std::vector<SolverPiece> pieces = {P("Base", 1, -1, true), P("Carrier", 2, 1), P("Tip", 3, 2)};
    SolverResult r = PuzzleSolver::Solve(pieces);
    ASSERT_TRUE(r.solvable);
    ASSERT_EQ(r.moves.size(), 2u);
    EXPECT_EQ(pieces[r.moves[0].piece].name, "Tip");
    EXPECT_EQ(pieces[r.moves[1].piece].name, "Carrier");
}

TEST(PuzzleSolver, RefusesBrokenGraphsWithAReason) {
    struct Case {
        const char* what;
        std::vector<SolverPiece> pieces;
        const char* reason;  // a piece of the first fault's text
    };
    std::vector<Case> cases = {
        {"missing target",
         {P("Base", 1, -1, true), P("Lost", 2, 9)},
         "'Lost' targets id 9, which no piece has"},
        {"self target", {P("Base", 1, -1, true), P("Loop", 2, 2)}, "'Loop' targets itself"},
        {"cycle", {P("Base", 1, -1, true), P("A", 2, 3), P("B", 3, 2)}, "target each other in a cycle"},
        {"stable piece with a target",
         {P("Base", 1, 2, true), P("A", 2, -1, true), P("B", 3, 1)},
         "stable piece 'Base' targets 'A'"},
        {"duplicate ids", {P("Base", 1, -1, true), P("A", 2, 1), P("B", 2, 1)}, "share the id 2"},
        {"nothing to mount", {P("Base", 1, -1, true)}, "no piece can be mounted"},
    };
    for (const Case& c : cases) {
        SolverResult r = PuzzleSolver::Solve(c.pieces);
        EXPECT_FALSE(r.solvable) << c.what;
        ASSERT_FALSE(r.faults.empty()) << c.what;
        EXPECT_NE(r.faults[0].find(c.reason), std::string::npos) << c.what << ": " << r.faults[0];
    }
}

TEST(PuzzleSolver, SolvesThirtyPieceTreesQuickly) {
    std::vector<SolverPiece> pieces = {P("Base", 0, -1, true)};
    for (int i = 1; i < 30; ++i) pieces.push_back(P("Piece", i, i <= 5 ? 0 : (i - 1) / 5));
    SolverResult r = PuzzleSolver::Solve(pieces);
    ASSERT_TRUE(r.solvable);
    EXPECT_EQ(r.moves.size(), 29u);
    EXPECT_TRUE(Replays(pieces, r.moves));
    EXPECT_LE(r.statesSearched, 40);
}

// Two plates on a fixed post, one behind the other along the line they fly in on: the back plate's
// flight passes through where the front plate sits, so it must go on first, and random orders that
// put the front plate on first see the back plate sent back.
std::vector<SolverPiece> Layered() {
    using pw::engine::math::Vector3;
    auto box = [](Vector3 half) {
        pw::engine::physics::WorldShape s;
        s.halfExtents = half;
        return s;
    };
    SolverPiece post = P("Post", 1, -1, true);
    post.shapes = {box({0.2f, 1.0f, 0.2f})};
    SolverPiece front = P("Front", 2, 1), back = P("Back", 3, 1);
    front.defaultPose.position = {0, 2.0f, -1.0f};  // floats above, out of the line
    front.targetLocalPose.position = {0, 0, -1.0f};
    back.defaultPose.position = {0, 0, -3.0f};
    back.targetLocalPose.position = {0, 0, -0.5f};
    front.shapes = back.shapes = {box({0.5f, 0.5f, 0.05f})};
    return {post, front, back};
}

TEST(PuzzleSolver, OrdersFlightsSoNoPieceIsSentBack) {
    std::vector<SolverPiece> pieces = Layered();
    SolverResult r = PuzzleSolver::Solve(pieces);
    ASSERT_TRUE(r.solvable) << (r.faults.empty() ? "" : r.faults[0]);
    ASSERT_EQ(r.moves.size(), 2u);
    EXPECT_EQ(pieces[r.moves[0].piece].name, "Back");
    PuzzleModel model(pieces);
    std::vector<bool> mounted(3, false);
    std::string touched;
    EXPECT_EQ(model.Tap(mounted, 1), TapOutcome::Mounted);
    EXPECT_EQ(model.Tap(mounted, 2, &touched), TapOutcome::SentBack);
    EXPECT_EQ(touched, "Front");
    RandomOrders orders = PuzzleSolver::TryRandomOrders(pieces, 200, 7);
    EXPECT_EQ(orders.orders, 200);
    EXPECT_GT(orders.sendBacks, 50);
    EXPECT_GT(orders.succeeded, 50);
    EXPECT_LT(orders.succeeded, 150);
}

TEST(PuzzleSolver, SaysWhichFlightsBlockEachOther) {
    std::vector<SolverPiece> pieces = Layered();
    // The front plate floats in the back plate's way home, and once on it sits in that way too.
    pieces[1].defaultPose.position = {0, 0, -3.0f};
    pieces[2].defaultPose.position = {0, 0, -4.0f};
    SolverResult r = PuzzleSolver::Solve(pieces);
    ASSERT_FALSE(r.solvable);
    ASSERT_FALSE(r.faults.empty());
    EXPECT_NE(r.faults.back().find("touches"), std::string::npos) << r.faults.back();
}

}  // namespace

namespace {

// A base, a carrier floating above it with a child mounted on it and a grandchild on the child, and
// a wall beside the carrier's way down.
struct Rig {
    std::vector<SolverPiece> pieces;
    Rig(float childX, float grandchildX) {
        using pw::engine::math::Vector3;
        auto box = [](Vector3 half) {
            pw::engine::physics::WorldShape s;
            s.halfExtents = half;
            return s;
        };
        SolverPiece base = P("Base", 1, -1, true), wall = P("Wall", 5, -1, true);
        base.shapes = {box({1.0f, 0.1f, 1.0f})};
        wall.defaultPose.position = {2.0f, 2.0f, 0};
        wall.shapes = {box({0.2f, 0.2f, 0.2f})};
        SolverPiece carrier = P("Carrier", 2, 1), child = P("Child", 3, 2),
                    grandchild = P("Grandchild", 4, 3);
        carrier.defaultPose.position = {0, 4.0f, 0};
        carrier.targetLocalPose.position = {0, 0.35f, 0};
        child.targetLocalPose.position = {childX, 0, 0};
        grandchild.targetLocalPose.position = {grandchildX - childX, 0, 0};
        child.defaultPose.position = {childX, 6.0f, 0};
        grandchild.defaultPose.position = {grandchildX, 8.0f, 0};
        carrier.shapes = child.shapes = grandchild.shapes = {box({0.2f, 0.2f, 0.2f})};
        pieces = {base, carrier, child, grandchild, wall};
    }
};

TEST(PuzzleModel, TapRulesAndWhoseContactsSendBack) {
    struct Case {
        const char* what;
        float childX, grandchildX;
        TapOutcome carrierMount;
    };
    const Case cases[] = {
        {"nothing in the way", 0.5f, 1.0f, TapOutcome::Mounted},
        {"the child mounted on the carrier sweeps the wall", 2.0f, 1.0f, TapOutcome::SentBack},
        {"a grandchild rides along untested", 0.5f, 2.0f, TapOutcome::Mounted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig(c.childX, c.grandchildX);
        PuzzleModel model(rig.pieces);
        std::vector<bool> mounted(5, false);
        EXPECT_EQ(model.Tap(mounted, 3), TapOutcome::Mounted);  // grandchild onto the floating child
        EXPECT_EQ(model.Tap(mounted, 2), TapOutcome::Mounted);  // child onto the floating carrier
        EXPECT_EQ(model.Tap(mounted, 1), c.carrierMount);
        if (c.carrierMount != TapOutcome::Mounted) continue;
        EXPECT_TRUE(model.Complete(mounted));
        // A mounted carrier's pieces are refused (they cannot snap); the stable base takes no tap.
        EXPECT_EQ(model.Tap(mounted, 2), TapOutcome::Refused);
        EXPECT_EQ(model.Tap(mounted, 0), TapOutcome::Ignored);
        EXPECT_EQ(model.Tap(mounted, 1), TapOutcome::Dismounted);
        EXPECT_NEAR(model.PoseOf(mounted, 3).position.y, 4.0f, 1e-5f);  // carried back up
    }
}

TEST(PuzzleModel, SnappingPiecesMountOntoAMountedTarget) {
    Rig rig(0.5f, 1.0f);
    rig.pieces[2].canSnapEvenTargetIsSnapped = true;
    PuzzleModel model(rig.pieces);
    std::vector<bool> mounted(5, false);
    EXPECT_EQ(model.Tap(mounted, 1), TapOutcome::Mounted);  // the carrier goes on first
    EXPECT_EQ(model.Tap(mounted, 3), TapOutcome::Mounted);
    EXPECT_EQ(model.Tap(mounted, 2), TapOutcome::Mounted);  // snaps onto the mounted carrier
    EXPECT_NEAR(model.PoseOf(mounted, 3).position.y, 0.35f, 1e-5f);
    EXPECT_TRUE(model.Complete(mounted));
}

}  // namespace
