/*
 * Takes a puzzle from set-up to solved. Initalize gathers the pieces, links each to its target and
 * shows them mounted; PuzzleStart then opens the order groups one after another and lets the
 * player click. From there the pieces drive it: their CheckWholePuzzle event makes the puzzle test
 * all completion flags, and the first complete result starts one of four endings. Every ending
 * leads to OnPuzzleCompleted, which drops the subscriptions and raises OnPuzzleSolved. Click and
 * listen permission are static flags on the game, not state of the puzzle.
 */
#include "puzzle/Puzzle.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Transforms.h"
#include "game/GameSounds.h"
#include "puzzle/AnimatedLevelEndPuzzle.h"
#include "puzzle/CarLevelEnd.h"
#include "puzzle/ExplodedPuzzleMiniGame.h"
#include "puzzle/LevelEndEnvironment.h"

using namespace pw::engine;
using core::Log;
using core::Ref;
using core::Routine;
using core::WaitSeconds;
using tween::Ease;
namespace Transforms = tween::Transforms;
using Game = MiniGame::TestMiniGame::ExplodedPuzzleMiniGame;

namespace {

// How many pieces ahead a pass over the pieces asks for the one it will read.
constexpr size_t kAhead = 8;

// Asks for the lines of piece `i` of `list` (if there is one) that the set-up passes read.
void PrefetchPiece(const std::vector<Ref<PuzzlePiece>>& list, size_t i) {
    // Indices past the end are accepted, so loops can ask for i + kAhead without a check of their
    // own.
    if (i >= list.size()) return;
    if (const PuzzlePiece* p = list[i].get()) {
        __builtin_prefetch(&p->pieceID);
        __builtin_prefetch(&p->wantedPuzzlePieces);
    }
}

}  // namespace

void Puzzle::Reflect(core::Fields<Puzzle>& f) {
    f.Field("order", &Puzzle::order);
}

void Puzzle::OnCreate() {
    order.OnAfterDeserialize();
}

// Clearing first lets a repeated Initalize rebuild the list without doubles.
void Puzzle::GetPuzzlePieces() {
    puzzlePieces.clear();
    for (PuzzlePiece* p : gameObject().GetComponentsInChildren<PuzzlePiece>()) puzzlePieces.emplace_back(p);
}

// The wanted pieces of a piece are those that name its id as their target: if pieces 2 and 3 both
// target id 1, piece 1 wants 2 and 3. Grouping by target first avoids comparing every pair. Pieces
// sharing an id each get the full list.
void Puzzle::FindWantedPieces() {
    std::unordered_map<int, std::vector<PuzzlePiece*>> byTarget;  // target id -> pieces, in list order
    for (auto& q : puzzlePieces)
        if (q) byTarget[q->targetPuzzlePieceID].push_back(q.get());
    for (auto& p : puzzlePieces) {
        if (!p) continue;
        p->wantedPuzzlePieces.clear();
        if (auto it = byTarget.find(p->pieceID); it != byTarget.end())
            p->wantedPuzzlePieces.assign(it->second.begin(), it->second.end());
    }
}

void Puzzle::SubscribeEvents() {
    // Dropping old subscriptions first keeps a second Initalize from making each event call the
    // check twice.
    UnsubscribeEvents();
    for (auto& p : puzzlePieces)
        if (p)
            _subscriptions.push_back(
                {p, p->CheckWholePuzzle.Subscribe(*this, [this] { CheckWholePuzzle(); })});
}

void Puzzle::UnsubscribeEvents() {
    // A piece may have gone since it subscribed; its Ref then gives null and there is nothing to
    // undo.
    for (auto& [piece, subscription] : _subscriptions)
        if (PuzzlePiece* p = piece.get()) p->CheckWholePuzzle.Unsubscribe(subscription);
    _subscriptions.clear();
}

// Safe to call again, as it rebuilds the lists and clears the level-end latch. The order matters:
// wanted pieces need the gathered list, and initialRotation must be read before the puzzle is
// turned, because the endings rotate back to it. The reference puzzle's piece list is read as it
// stands, so it has to be filled beforehand.
void Puzzle::Initalize(Puzzle* referencePuzzle) {
    GetPuzzlePieces();
    FindWantedPieces();
    SubscribeEvents();
    initialRotation = transform().localEulerAngles();
    _referencePuzzle = referencePuzzle;
    _levelEndStarted = false;
    // Where ids repeat, the last piece with the id counts (as a search from the front that keeps
    // going would find).
    auto lastById = [](const std::vector<Ref<PuzzlePiece>>& list) {
        // Each later piece overwrites an earlier one with the same id, which makes the last one
        // count.
        std::unordered_map<int, PuzzlePiece*> byId;
        for (size_t i = 0; i < list.size(); ++i) {
            PrefetchPiece(list, i + kAhead);
            if (PuzzlePiece* p = list[i].get()) byId[p->pieceID] = p;
        }
        return byId;
    };
    std::unordered_map<int, PuzzlePiece*> reference;
    if (referencePuzzle) reference = lastById(referencePuzzle->puzzlePieces);

    // One pass over the pieces reads what the rest needs: in a large level each piece is far away in
    // memory, and every pass over them waits for it again.
    const size_t count = puzzlePieces.size();
    std::unordered_map<int, PuzzlePiece*> byId;
    std::unordered_map<const PuzzlePiece*, size_t> indexOf;
    std::vector<int> targetIds(count, 0);
    std::vector<uint8_t> stable(count, 0);
    for (size_t i = 0; i < count; ++i) {
        PrefetchPiece(puzzlePieces, i + kAhead);
        PuzzlePiece* p = puzzlePieces[i].get();
        if (!p) continue;
        // Where the reference has a piece with the same id, its local pose becomes this piece's
        // target pose. Without a match the piece keeps the target it had.
        if (referencePuzzle)
            if (auto it = reference.find(p->pieceID); it != reference.end())
                p->SetTargetLocalPoisition(it->second->transform().localPosition(),
                                           it->second->transform().localEulerAngles());
        // The flag counts only what is mounted now, whatever the level file says.
        p->isAllWantedPiecesMounted = p->wantedPuzzlePieces.empty();
        byId[p->pieceID] = p;
        targetIds[i] = p->targetPuzzlePieceID;
        stable[i] = p->isStable;
    }
    for (size_t i = count; i-- > 0;)
        if (puzzlePieces[i]) indexOf[puzzlePieces[i].get()] = i;  // the first place of a piece listed twice
    std::vector<PuzzlePiece*> target(count, nullptr);
    std::vector<long> targetIndex(count, -1);  // the target's place, for a movable target
    for (size_t i = 0; i < count; ++i)
        if (puzzlePieces[i])
            if (auto it = byId.find(targetIds[i]); it != byId.end()) {
                target[i] = it->second;
                // The lookup cannot fail: byId holds only pieces from this list, and indexOf has
                // an entry for each of them.
                const size_t at = indexOf.at(it->second);
                // A stable target ends the chain, as does a missing one; both leave -1.
                if (!stable[at]) targetIndex[i] = static_cast<long>(at);
            }
    // A movable piece whose chain of targets (through movable pieces) comes back to it would be
    // parented under itself. Each chain is walked once: 1 on the walk under way, 2 when settled.
    std::vector<uint8_t> seen(count, 0), inCycle(count, 0);
    std::vector<size_t> walk;
    for (size_t i = 0; i < count; ++i) {
        walk.clear();
        long j = static_cast<long>(i);
        // The walk stops at the chain's end or at a piece already seen, so all walks together
        // visit each piece once.
        while (j >= 0 && seen[static_cast<size_t>(j)] == 0) {
            seen[static_cast<size_t>(j)] = 1;
            walk.push_back(static_cast<size_t>(j));
            j = targetIndex[static_cast<size_t>(j)];
        }
        // Only the loop itself is marked, not the pieces leading into it. With targets 0 to 1, 1
        // to 2 and 2 to 1, the walk is 0, 1, 2 and returns to 1, so 1 and 2 are marked while 0
        // still gets its target.
        if (j >= 0 && seen[static_cast<size_t>(j)] == 1)  // came back onto this walk: a cycle from j on
            for (auto k = std::find(walk.begin(), walk.end(), static_cast<size_t>(j)); k != walk.end(); ++k)
                inCycle[*k] = 1;
        // Settling the walk keeps a later chain that runs into it from being mistaken for a new
        // cycle.
        for (size_t k : walk) seen[k] = 2;
    }
    // Each piece is set up and then shown mounted on its target; setting one up reads nothing that
    // showing another one mounted changes.
    for (size_t i = 0; i < count; ++i) {
        PrefetchPiece(puzzlePieces, i + kAhead);
        PuzzlePiece* p = puzzlePieces[i].get();
        if (!p) continue;
        // A piece without a target is not initialized; if it is stable it takes the Stable state,
        // otherwise its state is left alone.
        if (!target[i]) {
            if (p->isStable) p->pieceState = PieceState::Stable;
        } else if (!p->isStable && inCycle[i]) {
            Log::Error("Puzzle piece '" + p->gameObject().Name() +
                       "' targets itself through its chain of targets; " + "it stays where it is.");
        } else {
            p->Initialize(target[i]);
        }
        p->LevelBeginningFakeMount();
    }
}

void Puzzle::PuzzleStart() {
    GameSounds::Play(GameSound::PuzzleExplode);
    StartRoutine(LevelBeginningOpenningRoutine());
}

// Null, with an error logged, when the index has no entry. Callers count from 0 to Count() - 1, so
// the keys need to be consecutive from 0; at a gap they skip the pieces but still wait.
const PuzzlePieceList* Puzzle::Group(int index) const {
    auto it = order.Entries().find(index);
    if (it == order.Entries().end()) {
        Log::Error("Puzzle '" + gameObject().Name() + "' has no order group " + std::to_string(index) + ".");
        return nullptr;
    }
    return &it->second;
}

// Groups open in ascending order, each starting after the wait for the one before. One piece that
// rotates on mounting lengthens the wait for its whole group from 0.35 to 0.6 s.
Routine Puzzle::LevelBeginningOpenningRoutine() {
    int n = static_cast<int>(order.Count());
    for (int i = 0; i < n; ++i) {
        const PuzzlePieceList* group = Group(i);
        bool rotates = false;
        if (group)
            for (auto& p : group->puzzlePiecesFromList)
                if (PuzzlePiece* piece = p.get()) {
                    rotates = rotates || piece->_isRotationOnMounting;
                    piece->OpenningToDefault(0.35f);
                }
        // There is no wait after the last group, so clicking is allowed as soon as its pieces set
        // off. Three groups without rotation take 2 x 0.35 = 0.7 s until then.
        if (i < n - 1) co_await WaitSeconds(rotates ? 0.6f : 0.35f);
    }
    ActivatePieces();
}

void Puzzle::ActivatePieces() {
    for (auto& p : puzzlePieces)
        if (p) p->isActive = true;
    Game::CanClick = true;
}

// Runs on every piece's event, so the latch is needed to start the ending only once. Null entries
// are ignored, and the latch stays set until the next Initalize.
void Puzzle::CheckWholePuzzle() {
    if (_levelEndStarted) return;
    for (auto& p : puzzlePieces)
        if (p && !p->isAllWantedPiecesMounted) return;
    _levelEndStarted = true;
    StartRoutine(LevelEndOpenningClosingRoutine());
}

// The cases are tested in a fixed order and the first match wins: animated model, vertical, car,
// then the general open-and-close. A level with several flags set gets only the first of these.
// Input is shut off before any of them.
Routine Puzzle::LevelEndOpenningClosingRoutine() {
    Game::CanClick = false;
    Game::listenInput = false;
    Game* game = Game::instance.get();
    if (game && game->hasAnimatedLevelEndModel && game->animatedModel) {
        AnimatedLevelEndPuzzle* model = game->animatedModel.get();
        // The model takes over the puzzle's current turn, so its rotation back begins where the
        // player left the object. Completion is raised at once, without waiting for the 0.75 s
        // tween.
        model->transform().SetLocalRotation(transform().localRotation());
        Transforms::LocalRotate(model->transform(), initialRotation, 0.75f);
        OnPuzzleCompleted();
        co_return;
    }
    if (game && game->isCodedVerticalLevelEnd) {
        LevelEndVerticalAnimation(game->actualPuzzleFinalY);
        co_return;
    }
    if (game && game->isCarLevel && game->carLevelEnd) {
        if (LevelEndEnvironment* env = game->levelEndEnvironment.get()) env->GoToFinalTransform();
        if (render::ParticleSystem* ps = game->levelEndParticleSystem.get()) ps->Play();
        Game::_isPlayedParticle = true;
        // Completion waits for the car sequence to call back. The Ref is tested then because the
        // puzzle may be gone by that time.
        game->carLevelEnd->LevelEndSequence(this, [self = Ref<Puzzle>(this)] {
            if (self) self->OnPuzzleCompleted();
        });
        co_return;
    }
    Transforms::LocalRotate(transform(), initialRotation, 0.5f);
    int n = static_cast<int>(order.Count());
    // The longer wait needs a piece that both rotates on mounting and goes to its default position
    // on opening; the first condition alone is not enough here, unlike at the start.
    auto wait = [](const PuzzlePieceList* group) {
        if (group)
            for (auto& p : group->puzzlePiecesFromList)
                if (p && p->_isRotationOnMounting && p->goToDefaultPosOnOpenning) return 0.6f;
        return 0.35f;
    };
    for (int i = 0; i < n; ++i) {
        const PuzzlePieceList* group = Group(i);
        if (group)
            for (auto& p : group->puzzlePiecesFromList)
                if (p) p->OpenningToDefaultOnLevelEnd(0.35f);
        co_await WaitSeconds(wait(group));
    }
    // Closing runs in reverse, so the group opened last goes back first. Unlike the start, both
    // loops also wait after their final group, so two groups without rotation take 4 x 0.35 = 1.4
    // s before completion is raised.
    for (int k = n - 1; k >= 0; --k) {
        const PuzzlePieceList* group = Group(k);
        if (group)
            for (auto& p : group->puzzlePiecesFromList)
                if (p) p->ClosingToTarget(0.35f);
        co_await WaitSeconds(wait(group));
    }
    OnPuzzleCompleted();
}

// Fans the ordered pieces out along y with a twist, then collapses them again. Pieces are prepared
// first because both halves measure from _levelEndInitialPos.
void Puzzle::LevelEndVerticalAnimation(float finalY) {
    Game* game = Game::instance.get();
    std::vector<Ref<PuzzlePiece>> list;
    if (game) list = game->orderedPuzzlePieces;
    for (auto& p : list)
        if (p) p->PrepareForLevelEndVerticalAnimation();
    Transforms::LocalMoveY(transform(), transform().localPosition().y + 1.0f, 0.25f);
    int n = static_cast<int>(list.size());
    float d = 0.075f;
    // Earlier pieces rise higher, turn further and arrive sooner. With four pieces, the first goes
    // up 0.09 and turns 12 degrees in 0.075 s; the last returns to its initial height and zero
    // turn in 0.3 s.
    for (int i = 0; i < n; ++i) {
        if (PuzzlePiece* p = list[i].get()) {
            Transforms::LocalMoveY(p->transform(),
                                   p->_levelEndInitialPos.y + static_cast<float>(n - 1 - i) * 0.03f, d)
                .SetEase(Ease::InCubic);
            Transforms::LocalRotate(p->transform(), math::Vector3(0, 0, static_cast<float>(n - 1 - i) * 4.0f),
                                    0.25f)
                .SetEase(Ease::Linear);
        }
        d += 0.075f;
    }
    // Raised while the pieces are still moving, so listeners must not take the solved event as the
    // end of the animation.
    OnPuzzleCompleted();
    // After the loop d is one step longer than the last piece's move, 0.375 s for four pieces, so
    // the collapse starts when the fan is complete. The list is captured by value and does not
    // depend on the game's list staying unchanged.
    gameObject().scene().delayedCalls().Schedule(
        d,
        [this, list, finalY] {
            Transforms::LocalMoveY(transform(), finalY, 0.25f);
            float back = 0.075f;
            // The collapse goes from the last piece to the first, each taking 0.075 s longer than
            // the one before.
            for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
                if (PuzzlePiece* p = list[i].get()) {
                    Transforms::LocalMoveY(p->transform(), p->_levelEndInitialPos.y, back)
                        .SetEase(Ease::InCubic);
                    Transforms::LocalRotate(p->transform(), math::Vector3(0, 0, 0), 0.25f)
                        .SetEase(Ease::Linear);
                }
                back += 0.075f;
            }
        },
        this, true);
}

// Unsubscribing comes first, so piece events during or after the solved handlers no longer reach
// this puzzle.
void Puzzle::OnPuzzleCompleted() {
    UnsubscribeEvents();
    OnPuzzleSolved.Raise();
}
