/*
 * Plays an exploded-puzzle level by feeding pointer events, a small step per Update. Update first
 * finishes a press or drag already begun, then waits until the level takes taps and its pieces are
 * at rest, asks NextMove for the next piece of a solving plan, and presses where TapPoint finds
 * that piece in sight. If there is no such point, StartSpin drags the object round and a later
 * Update looks again. _step tells which gesture is open, and _readySince, negative when unset,
 * times the pause before an action. When no plan, progress or sight of the piece can be had, it
 * logs an error and disables itself.
 */
#include "puzzle/PuzzleAutoplayer.h"

#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "puzzle/ExplodedPuzzleMiniGame.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzlePiece.h"
#include "puzzle/PuzzleSolver.h"
#include "utility/InputHandler.h"

using namespace pw::engine;
using core::Log;
using input::Input;
using input::PointerAction;
using math::Vector2;
using math::Vector3;
using Game = MiniGame::TestMiniGame::ExplodedPuzzleMiniGame;
using Tandrel::Utility::GenericUtilities::InputHandler;

namespace {

constexpr float kTapDistance = 30.0f;  // the mini-game's ray length
constexpr int kDragFrames = 10;

// The input handler's camera is preferred and the mini-game's is the fallback; the result is null
// when neither is set, so callers must check it.
core::Camera* TapCamera() {
    if (core::Camera* c = InputHandler::GameCamera.get()) return c;
    Game* game = Game::instance.get();
    return game ? game->miniGameCamera.get() : nullptr;
}

uint32_t PieceMask() {
    Game* game = Game::instance.get();
    return game ? static_cast<uint32_t>(game->puzzlePieceLayer) : 0u;
}

// z > 0 rejects points behind the camera, and the margin keeps taps a pixel inside the border: at
// width 1000, x may run from 1 to 999.
bool OnScreen(Vector3 p) {
    return p.z > 0 && p.x >= 1 && p.y >= 1 && p.x <= core::Screen::width() - 1 &&
           p.y <= core::Screen::height() - 1;
}

physics::Collider* HitAt(core::Camera& cam, Vector2 screen, uint32_t mask) {
    physics::PhysicsWorld* world = physics::Physics::world();
    if (!world) return nullptr;
    physics::RaycastHit hit;
    if (!world->Raycast(cam.ScreenPointToRay(screen), hit, kTapDistance, mask)) return nullptr;
    return hit.collider;
}

// A screen point whose ray meets no piece (to press for starting, arming input or spinning).
std::optional<Vector2> EmptyPoint(bool preferLow) {
    core::Camera* cam = TapCamera();
    float w = static_cast<float>(core::Screen::width()), h = static_cast<float>(core::Screen::height());
    std::vector<Vector2> tries = {{0.5f * w, 0.22f * h}, {0.2f * w, 0.3f * h}, {0.2f * w, 0.7f * h},
                                  {0.5f * w, 0.8f * h},  {0.1f * w, 0.5f * h}, {0.5f * w, 0.12f * h}};
    if (!preferLow) std::swap(tries[0], tries[3]);
    // Without a camera no ray can be cast, so the first point is taken untested.
    for (Vector2 p : tries)
        if (!cam || !HitAt(*cam, p, PieceMask())) return p;
    return std::nullopt;
}

}  // namespace

std::optional<Vector2> PuzzleAutoplayer::TapPoint(const PuzzlePiece& piece) {
    core::Camera* cam = TapCamera();
    if (!cam) return std::nullopt;
    uint32_t mask = PieceMask();
    for (physics::Collider* c : piece.gameObject().GetComponents<physics::Collider>()) {
        if (!c->IsLive()) continue;
        physics::WorldShape s = c->worldShape();
        std::vector<Vector3> points = {s.center};
        Vector3 e[3];
        // e[a] reaches from the centre to the surface along axis a, so the factors below are
        // fractions of the half size. Six faces with 25 points each, plus the centre, give 151
        // candidates per collider.
        for (int a = 0; a < 3; ++a) e[a] = s.axes[a] * (s.sphere ? s.radius : (&s.halfExtents.x)[a]);
        // The centre, then a grid over each face just inside its edges.
        const float grid[] = {0.0f, -0.45f, 0.45f, -0.85f, 0.85f};
        for (int a = 0; a < 3; ++a)
            for (float side : {-0.9f, 0.9f})
                for (float u : grid)
                    for (float v : grid)
                        points.push_back(s.center + e[a] * side + e[(a + 1) % 3] * u + e[(a + 2) % 3] * v);
        // A projected point may still be covered by another piece, or lie off a sphere's surface,
        // so it counts only when the ray's hit belongs to this very object. Colliders outside the
        // piece mask do not take part.
        for (Vector3 p : points) {
            Vector3 screen = cam->WorldToScreenPoint(p);
            if (!OnScreen(screen)) continue;
            Vector2 at{screen.x, screen.y};
            physics::Collider* hit = HitAt(*cam, at, mask);
            if (hit && &hit->gameObject() == &piece.gameObject()) return at;
        }
    }
    return std::nullopt;
}

std::optional<Vector2> PuzzleAutoplayer::ScreenPointOfPiece(const std::string& name) {
    Game* game = Game::instance.get();
    Puzzle* puzzle = game ? game->actualPuzzle.get() : nullptr;
    if (!puzzle) return std::nullopt;
    for (auto& p : puzzle->puzzlePieces)
        if (p && p->gameObject().Name() == name) return TapPoint(*p);
    return std::nullopt;
}

// Sends the press alone; the next Update sends the release at the same stored point.
void PuzzleAutoplayer::Tap(Vector2 at) {
    Input::FeedPointer(0, PointerAction::Down, at);
    _dragAt = at;
    _step = Step::Release;
}

bool PuzzleAutoplayer::StartSpin() {
    // The candidates lie at half the width or left of it, so a drag of 0.45 of the width ends at
    // 0.95 at most and stays on screen.
    std::optional<Vector2> from = EmptyPoint(true);
    if (!from) return false;
    _dragFrom = *from;
    _dragAt = *from;
    _dragFrame = 0;
    Input::FeedPointer(0, PointerAction::Down, *from);
    _step = Step::Drag;
    ++_spins;
    return true;
}

std::optional<SolverMove> PuzzleAutoplayer::NextMove(const std::vector<SolverPiece>& pieces,
                                                     const std::vector<bool>& mounted, std::string& fault) {
    std::vector<std::string> names;
    for (const SolverPiece& p : pieces) names.push_back(p.name);
    // The plan's moves refer to pieces by index, so it holds only while the same names come in the
    // same order.
    bool kept = names == _planPieces && _planStep < _plan.size();
    // Unchanged flags skip this block, and the same move is returned again. With a plan to mount 0
    // and then 1 from {false, false}, seeing {true, false} steps on to piece 1, while {false,
    // true} drops the plan.
    if (kept && mounted != _planState) {
        // The last move landed: step on. Anything else means the pieces left the plan.
        std::vector<bool> after = _planState;
        after[_plan[_planStep].piece] = _plan[_planStep].mount;
        kept = mounted == after && ++_planStep < _plan.size();
        if (kept) _planState = after;
    }
    if (!kept) {
        SolverResult plan = PuzzleSolver::Solve(pieces, mounted);
        if (!plan.solvable || plan.moves.empty()) {
            fault = plan.faults.empty() ? std::string("nothing to tap") : plan.faults[0];
            _plan.clear();
            return std::nullopt;
        }
        _plan = std::move(plan.moves);
        _planStep = 0;
        _planState = mounted;
        _planPieces = std::move(names);
    }
    return _plan[_planStep];
}

void PuzzleAutoplayer::Update() {
    // Open gestures come before the checks on the game, so a press gets its release even if the
    // level was solved or went away meanwhile.
    if (_step == Step::Release) {
        Input::FeedPointer(0, PointerAction::Up, _dragAt);
        _step = Step::Idle;
        _readySince = -1;
        return;
    }
    if (_step == Step::Drag) {
        // About 45 degrees at the fallback density: a drag to the right turns the object left.
        float width = static_cast<float>(core::Screen::width()) * 0.45f;
        // On a screen 1000 wide each step adds 45 pixels; the tenth sends Up at 450 instead of
        // Move.
        ++_dragFrame;
        _dragAt = _dragFrom + Vector2(width * static_cast<float>(_dragFrame) / kDragFrames, 0);
        Input::FeedPointer(0, _dragFrame >= kDragFrames ? PointerAction::Up : PointerAction::Move, _dragAt);
        if (_dragFrame >= kDragFrames) {
            _step = Step::Idle;
            _readySince = -1;
        }
        return;
    }
    Game* game = Game::instance.get();
    if (!game || game->IsPuzzleSolved() || Input::touchCount() > 0) return;
    Puzzle* puzzle = game->actualPuzzle.get();
    if (!puzzle) return;
    // The checks below that find a piece moving or clicks blocked unset this time, so the whole
    // pause runs again before the pieces are looked at once more.
    if (_readySince < 0) _readySince = core::Time::time();
    if (core::Time::time() - _readySince < tapInterval) return;
    if (!game->IsActive || !Game::listenInput) {
        // The tap that starts the level, or the release that arms piece taps.
        if (game->IsPrepared || game->IsActive)
            if (std::optional<Vector2> p = EmptyPoint(false)) Tap(*p);
        return;
    }
    std::vector<bool> mounted;
    for (auto& p : puzzle->puzzlePieces) {
        if (!p) continue;
        // Every flight has landed (the opening's too), so the pieces stand where the plan expects.
        if (p->pieceState == PieceState::Moving || p->_pieceMovementSequence.IsActive()) {
            _readySince = -1;
            return;
        }
        mounted.push_back(p->pieceState == PieceState::Mounted);
    }
    std::vector<SolverPiece> pieces = PuzzleSolver::PiecesOf(*puzzle);
    if (!Game::CanClick) {
        _readySince = -1;
        return;
    }
    std::string fault;
    std::optional<SolverMove> move = NextMove(pieces, mounted, fault);
    if (!move) {
        Log::Error("Autoplay finds no tap order for '" + game->gameObject().Name() + "': " + fault);
        SetEnabled(false);
        return;
    }
    // The flags above leave out null entries, so the move's index need not fit puzzlePieces; the
    // piece is found by name instead.
    PuzzlePiece* next = nullptr;
    for (auto& p : puzzle->puzzlePieces)
        if (p && p->gameObject().Name() == pieces[move->piece].name) next = p.get();
    if (!next) return;
    // The first tap on a piece leaves the count at 0, eight further rounds are allowed and the
    // ninth gives up. Rounds that only spin count too while the piece is still the last one
    // tapped.
    if (next == _lastTapped.get() && ++_repeats > 8) {
        Log::Error("Autoplay: piece '" + next->gameObject().Name() +
                   "' does not stay mounted (sent back each time).");
        SetEnabled(false);
        return;
    }
    if (next != _lastTapped.get()) _repeats = 0;
    if (std::optional<Vector2> at = TapPoint(*next)) {
        _misses = 0;
        _lastTapped = next;
        ++_taps;
        Tap(*at);
        return;
    }
    // Sixteen spins in a row may fail to bring the piece into sight; the seventeenth miss gives up
    // before StartSpin can open another drag.
    if (++_misses > 16 || !StartSpin()) {
        Log::Error("Autoplay cannot find piece '" + next->gameObject().Name() + "' on screen.");
        SetEnabled(false);
    }
}
