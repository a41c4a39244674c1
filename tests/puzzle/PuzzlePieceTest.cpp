// Piece rules on a small level, driven through real taps (Input -> ray cast through the level
// camera) and the tween clock: mount, dismount, refuse with the go-and-come-back flight and the
// outline flash, snapping, send-back on contact, and completion of sub-assemblies and the puzzle.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/PuzzleFixture.h"

namespace pw::test {
namespace {

using engine::math::Vector3;

float Near(Vector3 a, Vector3 b) {
    return Vector3::Distance(a, b);
}

class PuzzlePieceRules : public PuzzleLevelTest {};

TEST_F(PuzzlePieceRules, TapTable) {
    struct Case {
        const char* what;
        std::vector<const char*> before;  // tapped first, each left to land
        const char* tapped;
        PieceState state;     // of the tapped piece once everything has landed
        const char* parent;   // its parent then
        const char* flashed;  // the piece whose outline flashes, or null
        bool moves = true;    // the tapped piece leaves its place on the way
    };
    const std::vector<Case> cases = {
        {"mount onto a floating target", {}, "Tip", PieceState::Mounted, "Carrier", nullptr},
        {"mount onto the fixed base", {}, "Carrier", PieceState::Mounted, "Base", nullptr},
        {"refused while the target is mounted",
         {"Carrier"},
         "Tip",
         PieceState::DefaultState,
         "Puzzle",
         "Carrier"},
        {"a snapping piece mounts onto a mounted target",
         {"Carrier"},
         "Snapper",
         PieceState::Mounted,
         "Carrier",
         nullptr},
        {"dismount from the fixed base", {"Carrier"}, "Carrier", PieceState::DefaultState, "Puzzle", nullptr},
        {"dismount from a floating target", {"Tip"}, "Tip", PieceState::DefaultState, "Puzzle", nullptr},
        {"a mounted piece on a mounted target only flashes it",
         {"Tip", "Carrier"},
         "Tip",
         PieceState::Mounted,
         "Carrier",
         "Carrier",
         false},
        {"a stable piece ignores taps", {}, "Base", PieceState::Stable, "Puzzle", nullptr, false},
        {"bumping another piece sends it back", {}, "Runner", PieceState::DefaultState, "Puzzle", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.reset();
        box = std::make_unique<LevelSandbox>();
        Build();
        Play();
        for (const char* name : c.before) {
            ASSERT_TRUE(Tap(Piece(name)));
            Seconds(0.7);
        }
        PuzzlePiece& tapped = Piece(c.tapped);
        Vector3 startWorld = tapped.transform().position();
        ASSERT_TRUE(Tap(tapped));
        float peak = 0, travel = 0;
        for (int f = 0; f < 45; ++f) {
            box->Step();
            if (c.flashed) peak = std::max(peak, Piece(c.flashed).OutlineWidth());
            travel = std::max(travel, Near(tapped.transform().position(), startWorld));
        }
        EXPECT_EQ(travel > 0.2f, c.moves) << "travelled " << travel;
        EXPECT_EQ(tapped.pieceState, c.state);
        EXPECT_EQ(tapped.transform().parent()->gameObject().Name(), c.parent);
        EXPECT_TRUE(Game::CanClick);
        if (c.flashed) {
            EXPECT_NEAR(peak, 0.01f, 0.0015f);
            EXPECT_FLOAT_EQ(Piece(c.flashed).OutlineWidth(), 0.0f);
        }
        Vector3 expected = c.state == PieceState::DefaultState ? tapped._defaultLocalPosition
                           : c.state == PieceState::Mounted    ? tapped._targetLocalPosition
                                                               : tapped.transform().localPosition();
        EXPECT_LT(Near(tapped.transform().localPosition(), expected), 1e-3f);
        if (c.state == PieceState::Stable) {
            EXPECT_LT(Near(tapped.transform().position(), startWorld), 1e-5f);
        }
    }
}

TEST_F(PuzzlePieceRules, RefusedPieceGoesTowardsTheFloatingPlaceAndComesBack) {
    Build();
    Play();
    ASSERT_TRUE(Tap(Piece("Carrier")));
    Seconds(0.7);
    PuzzlePiece& tip = Piece("Tip");
    PuzzlePiece& carrier = Piece("Carrier");
    Vector3 home = tip.transform().position();
    // Where the tip would sit on the carrier's floating place: carrier default (0, 2.5) + (0, 0.4).
    Vector3 probe(0, 2.9f, 0);
    ASSERT_TRUE(Tap(tip));  // the press landed one frame ago
    EXPECT_EQ(tip.pieceState, PieceState::Moving);
    EXPECT_FALSE(Game::CanClick);
    Seconds(0.23);
    EXPECT_LT(Near(tip.transform().position(), probe), 0.15f);
    EXPECT_NEAR(carrier.OutlineWidth(), 0.01f, 0.002f);
    Seconds(0.27);
    EXPECT_LT(Near(tip.transform().position(), home), 1e-3f);
    EXPECT_EQ(tip.pieceState, PieceState::DefaultState);
    EXPECT_NEAR(carrier.OutlineWidth(), 0.0f, 0.002f);
    EXPECT_EQ(carrier.pieceState, PieceState::Mounted);
}

TEST_F(PuzzlePieceRules, TapsDuringAFlightDoNothing) {
    Build();
    Play();
    ASSERT_TRUE(Tap(Piece("Tip")));
    ASSERT_TRUE(Tap(Piece("Snapper")));
    Seconds(0.6);
    EXPECT_EQ(Piece("Tip").pieceState, PieceState::Mounted);
    EXPECT_EQ(Piece("Snapper").pieceState, PieceState::DefaultState);
}

TEST_F(PuzzlePieceRules, SubAssemblyThenWholePuzzleCompletes) {
    Build();
    // Without the floating wall in the runner's way the level can be solved.
    box->scene().Find("Mini/Puzzle/Wall")->SetActive(false);
    int solved = 0;
    double solvedAt = 0;
    box->puzzleLevel()->actualPuzzle->OnPuzzleSolved.Subscribe([&] {
        ++solved;
        solvedAt = box->seconds();
    });
    Play();
    PuzzlePiece& carrier = Piece("Carrier");
    EXPECT_FALSE(carrier.isAllWantedPiecesMounted);  // wanted pieces float at the start
    ASSERT_TRUE(Tap(Piece("Tip")));
    Seconds(0.6);
    EXPECT_TRUE(Piece("Tip").isAllWantedPiecesMounted);
    EXPECT_TRUE(
        Piece("Tip").gameObject().GetComponentInChildren<engine::render::ParticleSystem>()->isPlaying());
    EXPECT_FALSE(carrier.isAllWantedPiecesMounted);
    ASSERT_TRUE(Tap(Piece("Snapper")));
    Seconds(0.6);
    EXPECT_TRUE(carrier.isAllWantedPiecesMounted);
    ASSERT_TRUE(Tap(carrier));
    Seconds(0.6);
    EXPECT_FALSE(Piece("Base").isAllWantedPiecesMounted);  // the runner still floats
    EXPECT_EQ(solved, 0);
    ASSERT_TRUE(Tap(Piece("Runner")));
    Seconds(0.6);
    EXPECT_TRUE(Piece("Base").isAllWantedPiecesMounted);
    EXPECT_FALSE(Game::CanClick);
    EXPECT_FALSE(Game::listenInput);
    EXPECT_TRUE(box->puzzleLevel()->actualPuzzle->IsLevelEndStarted());
    // Replay: the groups fly out and back (two groups: 4 x 0.35 s), then the puzzle reports itself solved.
    Seconds(1.6);
    EXPECT_EQ(solved, 1);
    while (!box->finished() && box->seconds() < solvedAt + 5) box->Step();
    EXPECT_TRUE(box->finished());
    EXPECT_NEAR(box->seconds() - solvedAt, 3.0, 0.1);
    for (const char* name : {"Carrier", "Tip", "Snapper", "Runner"})
        EXPECT_EQ(Piece(name).pieceState, PieceState::Mounted);
}

TEST_F(PuzzlePieceRules, DismountingClearsTheTargetsFlagEvenWithOtherPiecesOnIt) {
    Build();
    Play();
    ASSERT_TRUE(Tap(Piece("Tip")));
    Seconds(0.6);
    ASSERT_TRUE(Tap(Piece("Snapper")));
    Seconds(0.6);
    ASSERT_TRUE(Piece("Carrier").isAllWantedPiecesMounted);
    ASSERT_TRUE(Tap(Piece("Snapper")));
    Seconds(0.6);
    EXPECT_EQ(Piece("Snapper").pieceState, PieceState::DefaultState);
    EXPECT_FALSE(Piece("Carrier").isAllWantedPiecesMounted);
    EXPECT_EQ(Piece("Tip").pieceState, PieceState::Mounted);
}

TEST_F(PuzzlePieceRules, CarriedPiecesFlyWithTheirCarrierWithoutBeingSentBack) {
    Build();
    Play();
    ASSERT_TRUE(Tap(Piece("Tip")));
    Seconds(0.6);
    ASSERT_TRUE(Tap(Piece("Carrier")));
    Seconds(0.6);
    EXPECT_EQ(Piece("Carrier").pieceState, PieceState::Mounted);
    // The tip rode along: it sits on the assembled carrier now.
    EXPECT_LT(Near(Piece("Tip").transform().position(), Vector3(0, 0.9f, 0)), 1e-3f);
}

TEST_F(PuzzlePieceRules, TheOpeningBlowsTheObjectApartGroupByGroup) {
    Build();
    box->Prepare();
    // Assembled: every movable piece sits on its target.
    EXPECT_LT(Near(Piece("Tip").transform().position(), Vector3(0, 0.9f, 0)), 1e-3f);
    EXPECT_EQ(Piece("Tip").transform().parent()->gameObject().Name(), "Carrier");
    EXPECT_FALSE(Game::CanClick);
    box->Start();
    Seconds(0.2);
    // Group 0 (tip, snapper, runner) flies first; the carrier waits 0.35 s.
    EXPECT_EQ(Piece("Carrier").transform().parent()->gameObject().Name(), "Base");
    EXPECT_FALSE(Game::CanClick);
    Seconds(0.2);
    EXPECT_TRUE(Game::CanClick);  // right after the last group is sent off
    Seconds(0.5);
    for (const char* name : {"Carrier", "Tip", "Snapper", "Runner"}) {
        PuzzlePiece& p = Piece(name);
        EXPECT_EQ(p.pieceState, PieceState::DefaultState) << name;
        EXPECT_LT(Near(p.transform().localPosition(), p._defaultLocalPosition), 1e-3f) << name;
        EXPECT_TRUE(p.isActive) << name;
    }
}

}  // namespace
}  // namespace pw::test
