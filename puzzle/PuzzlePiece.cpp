/*
 * Drives one piece through its flights. OnClicked compares the states of the piece and its target
 * and picks a mount, a dismount or a refusal. Each of these sets the piece to Moving, shuts
 * Game::CanClick, changes the parent and builds a tween sequence whose completion sets the resting
 * state and opens clicks again. OnTriggerContact can break into such a flight, and _previousState
 * then decides which way the piece returns. The opening and closing flights share the sequence but
 * leave pieceState alone. Initialize must have run first, with the piece in its exploded pose and
 * its target pose already set.
 */
#include "puzzle/PuzzlePiece.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Transforms.h"
#include "game/GameSounds.h"
#include "puzzle/ExplodedPuzzleMiniGame.h"
#include "puzzle/Puzzle.h"

using namespace pw::engine;
using core::Log;
using core::Transform;
using tween::Ease;
using tween::Sequence;
using tween::Tween;
namespace Transforms = tween::Transforms;
using Game = MiniGame::TestMiniGame::ExplodedPuzzleMiniGame;

namespace {

// A plain distance between the two triples, with no wrap at 360: 359.9999 and 0 count as
// different, and the piece then gets a timed turn.
bool SameAngles(math::Vector3 a, math::Vector3 b) {
    return math::Vector3::Distance(a, b) < 1e-3f;  // Euler angles as the transform reports them, in [0, 360)
}

}  // namespace

void PuzzlePiece::Reflect(core::Fields<PuzzlePiece>& f) {
    f.Field("pieceID", &PuzzlePiece::pieceID)
        .Field("targetPuzzlePieceID", &PuzzlePiece::targetPuzzlePieceID)
        .Field("canSnapEvenTargetIsSnapped", &PuzzlePiece::canSnapEvenTargetIsSnapped)
        .Field("isStable", &PuzzlePiece::isStable)
        .Field("pieceState", &PuzzlePiece::pieceState)
        .Field("trailRendererGoingDefault", &PuzzlePiece::trailRendererGoingDefault)
        .Field("trailRendererGoingTarget", &PuzzlePiece::trailRendererGoingTarget)
        .Field("goToDefaultPosOnOpenning", &PuzzlePiece::goToDefaultPosOnOpenning)
        .Field("_targetLocalPosition", &PuzzlePiece::_targetLocalPosition)
        .Field("_targetLocalRotation", &PuzzlePiece::_targetLocalRotation)
        .Field("_mountingEaseType", &PuzzlePiece::_mountingEaseType)
        .Field("_isGoingDefaultOnOpenning", &PuzzlePiece::_isGoingDefaultOnOpenning);
}

// Looks the renderer up when Initialize has not cached it yet, so the outline can be read or
// written before then.
render::Material* PuzzlePiece::material() const {
    render::MeshRenderer* r = _renderer.get();
    if (!r) r = gameObject().GetComponent<render::MeshRenderer>();
    return r ? r->material() : nullptr;
}

float PuzzlePiece::OutlineWidth() const {
    render::Material* m = material();
    return m ? m->GetFloat("_OutlineWidth") : 0.0f;
}

void PuzzlePiece::SetOutlineWidth(float width) {
    if (render::Material* m = material()) m->SetFloat("_OutlineWidth", width);
}

// The target must not be null. The current parent, position and angles become the exploded pose
// that later flights return to, so this has to run before LevelBeginningFakeMount or a flight
// moves the piece.
void PuzzlePiece::Initialize(PuzzlePiece* target) {
    if (!wantedPuzzlePieces.empty())
        _isWantingOtherPieces = true;
    else
        isAllWantedPiecesMounted = true;
    targetPuzzlePiece = target;
    // The list starts with the piece itself, so walking it covers the flying piece and those
    // mounted directly on it. OnMountCompleted adds riders and OnDismountCompleted removes them.
    _childPuzzlePieces.assign(1, Ref<PuzzlePiece>(this));
    _renderer = gameObject().GetComponent<render::MeshRenderer>();
    material();  // makes the renderer's own instance now, before any flash writes to it
    _pieceMovementSequence = Sequence();
    _colorIndicatorSequence = Sequence::Create();
    _outlineColorIndicatorSequence = Sequence::Create();
    _defaultParent = transform().parent();
    _defaultLocalPosition = transform().localPosition();
    _defaultLocalRotation = transform().localEulerAngles();
    // Decides TurnDuration for every later flight: 0.25 when the angles differ, 0 when they match.
    // SetTargetLocalPoisition does not refresh it, so the target angles must be set before this
    // line.
    _isRotationOnMounting = !SameAngles(_defaultLocalRotation, _targetLocalRotation);
    _targetParent = &target->transform();
    if (_copyObject) gameObject().scene().Destroy(_copyObject.get());
    // An empty object left at this piece's exploded place. Pieces that target this one fly to it
    // in GitGelOnFail while this piece itself is mounted elsewhere.
    core::GameObject* copy = gameObject().scene().CreateGameObject(
        gameObject().Name() + " _fakeTargetParentObject", _defaultParent.get());
    copy->transform().SetLocalPosition(_defaultLocalPosition);
    copy->transform().SetLocalRotation(math::Quaternion::identity());
    copy->transform().SetLocalScale(transform().localScale());
    _copyObject = copy;
    pieceState = isStable ? PieceState::Stable : PieceState::DefaultState;
    _initialized = true;
}

// Puts the piece in its mounted pose at once, without a tween. pieceState stays DefaultState and
// the target's child list is untouched, so to the rules of play the piece still floats.
void PuzzlePiece::LevelBeginningFakeMount() {
    if (!_initialized || pieceState == PieceState::Stable || !_targetParent) return;
    transform().SetParent(_targetParent.get(), true);
    transform().SetLocalPosition(_targetLocalPosition);
    transform().SetLocalEulerAngles(_targetLocalRotation);
}

void PuzzlePiece::OnClicked() {
    if (!_initialized) return;
    PuzzlePiece* target = targetPuzzlePiece.get();
    if (!target) return;
    PieceState targetState = target->pieceState;
    // Nothing is played or flashed while the piece or its target is moving, and a stable piece
    // ignores taps altogether.
    if (pieceState == PieceState::Stable || pieceState == PieceState::Moving) return;
    if (targetState == PieceState::Moving) return;
    // A target that is itself mounted blocks both mounting and dismounting, unless
    // canSnapEvenTargetIsSnapped lifts the rule.
    bool targetFree = targetState == PieceState::DefaultState || targetState == PieceState::Stable;
    if (pieceState == PieceState::DefaultState) {
        if (targetFree || canSnapEvenTargetIsSnapped) {
            MountThePiece();
        } else {
            // A refused mount shows the attempt as a flight there and back; a refused dismount
            // below only flashes the target, and the piece stays where it is.
            GameSounds::Play(GameSound::PieceRefuse);
            GitGelOnFail();
            target->TurnRed();
            Log::Info("Cant mount this piece before getting his target to default pos!");
        }
    } else if (pieceState == PieceState::Mounted) {
        if (targetFree || canSnapEvenTargetIsSnapped) {
            DismountThePiece();
        } else {
            GameSounds::Play(GameSound::PieceRefuse);
            target->TurnRed();
            Log::Info("Parent is mounted, so dismount it first!");
        }
    }
}

// The old sequence is killed first, so two flights never pull on the same transform through
// _pieceMovementSequence.
void PuzzlePiece::StartFlight() {
    _pieceMovementSequence.Kill();
    _pieceMovementSequence = Sequence::Create();
    _pieceMovementSequence.SetTarget(this);
}

// Pieces riding on this one switch their trails along with it, since the child list holds both.
void PuzzlePiece::TrailsTo(bool isGoingTarget) {
    for (auto& c : _childPuzzlePieces)
        if (PuzzlePiece* p = c.get()) p->AdjustTrailRenderer(isGoingTarget);
}

void PuzzlePiece::MountThePiece() {
    GameSounds::Play(GameSound::PieceTap);
    Game::CanClick = false;
    // SendClickedPieceBackOnCollision reads this to know where the flight began, so it must be
    // saved before the state turns to Moving.
    _previousState = pieceState;
    pieceState = PieceState::Moving;
    // The tweens below work in local coordinates of the target, so the parent has to change before
    // they are built.
    transform().SetParent(_targetParent.get(), true);
    TrailsTo(true);
    StartFlight();
    // Moves first and turns in place afterwards. The dismount runs the two steps the other way
    // round, and PuzzleModel sweeps its flights in the same order.
    _pieceMovementSequence.Append(
        Transforms::LocalMove(transform(), _targetLocalPosition, 0.25f).SetEase(_mountingEaseType));
    _pieceMovementSequence.Append(Transforms::LocalRotate(transform(), _targetLocalRotation, TurnDuration())
                                      .SetEase(_mountingEaseType));
    _pieceMovementSequence.OnComplete([this] { OnMountCompleted(); });
}

void PuzzlePiece::DismountThePiece() {
    GameSounds::Play(GameSound::PieceTap);
    Game::CanClick = false;
    _previousState = pieceState;
    pieceState = PieceState::Moving;
    // The stored default pose is local to the default parent, so the piece leaves its target
    // before the tweens are set up.
    transform().SetParent(_defaultParent.get(), true);
    TrailsTo(false);
    StartFlight();
    _pieceMovementSequence.Append(
        Transforms::LocalRotate(transform(), _defaultLocalRotation, TurnDuration()).SetEase(Ease::Linear));
    _pieceMovementSequence.Append(
        Transforms::LocalMove(transform(), _defaultLocalPosition, 0.25f).SetEase(Ease::Linear));
    _pieceMovementSequence.OnComplete([this] { OnDismountCompleted(); });
}

// Flies to where the piece would sit if its target were still at its exploded place, then home
// again. There is no turn, and the state it had before the tap is restored at the end.
void PuzzlePiece::GitGelOnFail() {
    Game::CanClick = false;
    _previousState = pieceState;
    pieceState = PieceState::Moving;
    PuzzlePiece* target = targetPuzzlePiece.get();
    core::GameObject* fake = target ? target->_copyObject.get() : nullptr;
    transform().SetParent(fake ? &fake->transform() : _defaultParent.get(), true);
    TrailsTo(true);
    StartFlight();
    _pieceMovementSequence.Append(
        Transforms::LocalMove(transform(), _targetLocalPosition, 0.25f).SetEase(Ease::Linear));
    // The way home is given in the default parent's coordinates, so the parent changes between the
    // two moves. After a contact the return flight owns the parent and the trails, and this step
    // must leave them alone.
    _pieceMovementSequence.AppendCallback([this] {
        if (_isCollidedWithOtherPiece) return;
        transform().SetParent(_defaultParent.get(), true);
        TrailsTo(false);
    });
    _pieceMovementSequence.Append(
        Transforms::LocalMove(transform(), _defaultLocalPosition, 0.25f).SetEase(Ease::Linear));
    _pieceMovementSequence.OnComplete([this] {
        if (_isCollidedWithOtherPiece) return;
        Game::CanClick = true;
        pieceState = _previousState;
    });
}

void PuzzlePiece::TurnRed() {
    Log::Info("CALLED TURN RED");
    _colorIndicatorSequence.Kill();
    _outlineColorIndicatorSequence.Kill();
    _colorIndicatorSequence = Sequence::Create();
    _outlineColorIndicatorSequence = Sequence::Create();
    // The outline grows from 0 to 0.01 and shrinks back to 0, 0.25 each way, so the flash lasts
    // 0.5 in all. The second tween starts from the completion of the first.
    Tween::Value(0.0f, 0.01f, 0.25f, [this](float w) { SetOutlineWidth(w); })
        .SetEase(Ease::Linear)
        .SetTarget(this)
        .OnComplete([this] {
            Tween::Value(0.01f, 0.0f, 0.25f, [this](float w) { SetOutlineWidth(w); })
                .SetEase(Ease::Linear)
                .SetTarget(this);
        });
}

void PuzzlePiece::OpenningToDefault(float speed) {
    FlyToDefault(speed, true);
}

void PuzzlePiece::OpenningToDefaultOnLevelEnd(float speed) {
    FlyToDefault(speed, goToDefaultPosOnOpenning);
}

// `speed` is passed on as the duration of the move, so a larger value makes a slower flight.
// pieceState is not changed, so OnTriggerContact does not take this for a tapped flight.
void PuzzlePiece::FlyToDefault(float speed, bool moveToDefaultPosition) {
    if (!_initialized || pieceState == PieceState::Stable) return;
    transform().SetParent(_defaultParent.get(), true);
    TrailsTo(false);
    StartFlight();
    _pieceMovementSequence.Append(
        Transforms::LocalRotate(transform(), _defaultLocalRotation, TurnDuration()).SetEase(Ease::Linear));
    if (moveToDefaultPosition)
        _pieceMovementSequence.Append(
            Transforms::LocalMove(transform(), _defaultLocalPosition, speed).SetEase(Ease::Linear));
    _pieceMovementSequence.SetEase(Ease::Linear);
}

void PuzzlePiece::ClosingToTarget(float speed) {
    if (!_initialized || pieceState == PieceState::Stable) return;
    transform().SetParent(_targetParent.get(), true);
    TrailsTo(true);
    StartFlight();
    // A piece that is not moved out at the level end needs no move back in and only turns.
    if (goToDefaultPosOnOpenning)
        _pieceMovementSequence.Append(
            Transforms::LocalMove(transform(), _targetLocalPosition, speed).SetEase(_mountingEaseType));
    _pieceMovementSequence.Append(
        Transforms::LocalRotate(transform(), _targetLocalRotation, TurnDuration()).SetEase(Ease::Linear));
    _pieceMovementSequence.SetEase(Ease::Linear);
}

void PuzzlePiece::PrepareForLevelEndVerticalAnimation() {
    Game* game = Game::instance.get();
    Puzzle* puzzle = game ? game->actualPuzzle.get() : nullptr;
    if (!puzzle) return;
    // The stored position has to be relative to the puzzle, so the piece is put under the puzzle
    // before it is read.
    transform().SetParent(&puzzle->transform(), true);
    _levelEndInitialPos = transform().localPosition();
}

void PuzzlePiece::AdjustTrailRenderer(bool isGoingTarget) {
    if (auto* t = trailRendererGoingTarget.get()) t->SetEnabled(isGoingTarget);
    if (auto* d = trailRendererGoingDefault.get()) d->SetEnabled(!isGoingTarget);
}

void PuzzlePiece::DeactivateTrails() {
    if (auto* t = trailRendererGoingTarget.get()) t->SetEnabled(false);
    if (auto* d = trailRendererGoingDefault.get()) d->SetEnabled(false);
}

bool PuzzlePiece::CheckWantedPiecesState() {
    // An empty list gives true, so a piece that nothing mounts on always passes. A null entry
    // gives false.
    isAllWantedPiecesMounted = std::all_of(wantedPuzzlePieces.begin(), wantedPuzzlePieces.end(),
                                           [](auto& w) { return w && w->pieceState == PieceState::Mounted; });
    return isAllWantedPiecesMounted;
}

bool PuzzlePiece::StuckPieceOnCorrectMount() {
    bool all = std::all_of(wantedPuzzlePieces.begin(), wantedPuzzlePieces.end(),
                           [](auto& w) { return w && w->pieceState == PieceState::Mounted; });
    isAllWantedPiecesMounted = all;
    // Only the first enabled particle system found on the piece or its children is played.
    if (all)
        for (render::ParticleSystem* ps : gameObject().GetComponentsInChildren<render::ParticleSystem>())
            if (ps->enabled()) {
                ps->Play();
                break;
            }
    return all;
}

void PuzzlePiece::OnMountCompleted() {
    // A contact has already handed the piece to the return flight, which sets the state and
    // reopens clicks itself.
    if (_isCollidedWithOtherPiece) return;
    GameSounds::Play(GameSound::PieceMount);
    // Has to come before the target's CheckWantedPiecesState, which counts this piece only when
    // its state reads Mounted.
    pieceState = PieceState::Mounted;
    Game::CanClick = true;
    PuzzlePiece* target = targetPuzzlePiece.get();
    if (target) {
        target->_childPuzzlePieces.emplace_back(this);
        target->CheckWantedPiecesState();
    }
    StuckPieceOnCorrectMount();
    // With C on B and B on A, C raises the check on landing since nothing targets it, and B raises
    // it only if C already sits on it.
    if (isAllWantedPiecesMounted) {
        Log::Info("This Piece mounted correctly");
        CheckWholePuzzle.Raise();
    }
}

void PuzzlePiece::OnDismountCompleted() {
    if (_isCollidedWithOtherPiece) return;
    if (PuzzlePiece* target = targetPuzzlePiece.get()) {
        // Once off the list, the piece no longer switches trails with its old target or counts as
        // carried by it.
        std::erase_if(target->_childPuzzlePieces,
                      [this](const Ref<PuzzlePiece>& p) { return p.get() == this; });
        target->isAllWantedPiecesMounted = false;
    }
    pieceState = PieceState::DefaultState;
    Game::CanClick = true;
}

void PuzzlePiece::SendClickedPieceBackOnCollision() {
    if (!_initialized) return;
    GameSounds::Play(GameSound::PieceSendBack);
    Game::CanClick = false;
    // Set before the kill, so that a completion callback of the broken flight returns early
    // instead of settling the piece. It is cleared only when the return flight ends.
    _isCollidedWithOtherPiece = true;
    _pieceMovementSequence.Kill();
    // A broken dismount goes back to the target, moving and then turning, the reverse of the way
    // it came. pieceState stays Moving, so another contact on the way starts the return afresh
    // from where the piece is.
    if (_previousState == PieceState::Mounted) {
        transform().SetParent(_targetParent.get(), true);
        _pieceMovementSequence = Sequence::Create();
        _pieceMovementSequence.SetTarget(this);
        TrailsTo(true);
        _pieceMovementSequence.Append(
            Transforms::LocalMove(transform(), _targetLocalPosition, 0.25f).SetEase(Ease::Linear));
        _pieceMovementSequence.Append(
            Transforms::LocalRotate(transform(), _targetLocalRotation, TurnDuration()).SetEase(Ease::Linear));
        _pieceMovementSequence.OnComplete([this] {
            pieceState = PieceState::Mounted;
            _isCollidedWithOtherPiece = false;
            Game::CanClick = true;
        });
        return;
    }
    // A broken mount or refused flight goes home by turning first and moving second.
    transform().SetParent(_defaultParent.get(), true);
    _pieceMovementSequence = Sequence::Create();
    _pieceMovementSequence.SetTarget(this);
    TrailsTo(false);
    _pieceMovementSequence.Append(
        Transforms::LocalRotate(transform(), _defaultLocalRotation, TurnDuration()).SetEase(Ease::Linear));
    _pieceMovementSequence.Append(
        Transforms::LocalMove(transform(), _defaultLocalPosition, 0.25f).SetEase(Ease::Linear));
    _pieceMovementSequence.OnComplete([this] {
        pieceState = PieceState::DefaultState;
        _isCollidedWithOtherPiece = false;
        Game::CanClick = true;
        Game::checkPuzzlePieceCollision = true;
    });
}

void PuzzlePiece::SendClickedPieceBack(PuzzlePiece* clickedPiece) {
    if (clickedPiece) clickedPiece->SendClickedPieceBackOnCollision();
}

void PuzzlePiece::SetTargetLocalPoisition(Vector3 targetPosition, Vector3 targetEulerAngles) {
    _targetLocalPosition = targetPosition;
    _targetLocalRotation = targetEulerAngles;
}

void PuzzlePiece::OnTriggerContact(physics::Collider& other) {
    if (!isActive || !_initialized) return;
    PuzzlePiece* clicked = Game::clickedPuzzlePiece.get();
    // Only a flight started by a tap is sent back; an idle piece listed as mounted stays put.
    if (!clicked || clicked->pieceState != PieceState::Moving) return;
    // The contact may be reported by the tapped piece or by one riding on it; both send the whole
    // group back.
    bool carried = std::any_of(clicked->_childPuzzlePieces.begin(), clicked->_childPuzzlePieces.end(),
                               [this](const Ref<PuzzlePiece>& p) { return p.get() == this; });
    if (!carried) return;
    PuzzlePiece* otherPiece = other.gameObject().GetComponent<PuzzlePiece>();
    // Each piece may touch its own target, but the rule does not work the other way: a carrier
    // that newly touches its rider is sent back. An object without a PuzzlePiece also counts as an
    // obstacle.
    if (otherPiece && otherPiece == targetPuzzlePiece.get()) return;
    Log::Info("Piece '" + clicked->gameObject().Name() + "' bumped into '" + other.gameObject().Name() +
              "' and goes back.");
    clicked->SendClickedPieceBackOnCollision();
}

void PuzzlePiece::OnDestroy() {
    // The sequences' callbacks hold a bare `this`, so they must not outlive the piece.
    _pieceMovementSequence.Kill();
    _colorIndicatorSequence.Kill();
    _outlineColorIndicatorSequence.Kill();
}
