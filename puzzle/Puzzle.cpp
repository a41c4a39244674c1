#include "puzzle/Puzzle.h"

#include <algorithm>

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

void Puzzle::Reflect(core::Fields<Puzzle>& f) {
    f.Field("order", &Puzzle::order);
}

void Puzzle::OnCreate() {
    order.OnAfterDeserialize();
}

void Puzzle::GetPuzzlePieces() {
    puzzlePieces.clear();
    for (PuzzlePiece* p : gameObject().GetComponentsInChildren<PuzzlePiece>()) puzzlePieces.emplace_back(p);
}

void Puzzle::FindWantedPieces() {
    for (auto& p : puzzlePieces) {
        if (!p) continue;
        p->wantedPuzzlePieces.clear();
        for (auto& q : puzzlePieces)
            if (q && p->pieceID == q->targetPuzzlePieceID) p->wantedPuzzlePieces.push_back(q);
    }
}

void Puzzle::SubscribeEvents() {
    UnsubscribeEvents();
    for (auto& p : puzzlePieces)
        if (p)
            _subscriptions.push_back(
                {p, p->CheckWholePuzzle.Subscribe(*this, [this] { CheckWholePuzzle(); })});
}

void Puzzle::UnsubscribeEvents() {
    for (auto& [piece, subscription] : _subscriptions)
        if (PuzzlePiece* p = piece.get()) p->CheckWholePuzzle.Unsubscribe(subscription);
    _subscriptions.clear();
}

void Puzzle::Initalize(Puzzle* referencePuzzle) {
    GetPuzzlePieces();
    FindWantedPieces();
    SubscribeEvents();
    initialRotation = transform().localEulerAngles();
    _referencePuzzle = referencePuzzle;
    _levelEndStarted = false;
    if (referencePuzzle)
        for (auto& p : puzzlePieces)
            for (auto& r : referencePuzzle->puzzlePieces)
                if (p && r && r->pieceID == p->pieceID)
                    p->SetTargetLocalPoisition(r->transform().localPosition(),
                                               r->transform().localEulerAngles());

    // The flag counts only what is mounted now, whatever the level file says.
    for (auto& p : puzzlePieces)
        if (p) p->isAllWantedPiecesMounted = p->wantedPuzzlePieces.empty();

    std::vector<PuzzlePiece*> target(puzzlePieces.size(), nullptr);
    for (size_t i = 0; i < puzzlePieces.size(); ++i)
        for (auto& t : puzzlePieces)
            if (puzzlePieces[i] && t && puzzlePieces[i]->targetPuzzlePieceID == t->pieceID)
                target[i] = t.get();
    auto indexOf = [&](PuzzlePiece* p) {
        for (size_t i = 0; i < puzzlePieces.size(); ++i)
            if (puzzlePieces[i].get() == p) return static_cast<int>(i);
        return -1;
    };
    for (size_t i = 0; i < puzzlePieces.size(); ++i) {
        PuzzlePiece* p = puzzlePieces[i].get();
        if (!p) continue;
        if (!target[i]) {
            if (p->isStable) p->pieceState = PieceState::Stable;
            continue;
        }
        // A movable piece whose chain of targets comes back to it would be parented under itself.
        bool cycle = false;
        if (!p->isStable) {
            int j = static_cast<int>(i);
            for (size_t steps = 0; steps <= puzzlePieces.size(); ++steps) {
                PuzzlePiece* t = target[j];
                if (!t || t->isStable) break;
                if (t == p) {
                    cycle = true;
                    break;
                }
                j = indexOf(t);
                if (j < 0) break;
            }
        }
        if (cycle) {
            Log::Error("Puzzle piece '" + p->gameObject().Name() +
                       "' targets itself through its chain of targets; " + "it stays where it is.");
            continue;
        }
        p->Initialize(target[i]);
    }
    for (auto& p : puzzlePieces)
        if (p) p->LevelBeginningFakeMount();
}

void Puzzle::PuzzleStart() {
    GameSounds::Play(GameSound::PuzzleExplode);
    StartRoutine(LevelBeginningOpenningRoutine());
}

const PuzzlePieceList* Puzzle::Group(int index) const {
    auto it = order.Entries().find(index);
    if (it == order.Entries().end()) {
        Log::Error("Puzzle '" + gameObject().Name() + "' has no order group " + std::to_string(index) + ".");
        return nullptr;
    }
    return &it->second;
}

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
        if (i < n - 1) co_await WaitSeconds(rotates ? 0.6f : 0.35f);
    }
    ActivatePieces();
}

void Puzzle::ActivatePieces() {
    for (auto& p : puzzlePieces)
        if (p) p->isActive = true;
    Game::CanClick = true;
}

void Puzzle::CheckWholePuzzle() {
    if (_levelEndStarted) return;
    for (auto& p : puzzlePieces)
        if (p && !p->isAllWantedPiecesMounted) return;
    _levelEndStarted = true;
    StartRoutine(LevelEndOpenningClosingRoutine());
}

Routine Puzzle::LevelEndOpenningClosingRoutine() {
    Game::CanClick = false;
    Game::listenInput = false;
    Game* game = Game::instance.get();
    if (game && game->hasAnimatedLevelEndModel && game->animatedModel) {
        AnimatedLevelEndPuzzle* model = game->animatedModel.get();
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
        game->carLevelEnd->LevelEndSequence(this, [self = Ref<Puzzle>(this)] {
            if (self) self->OnPuzzleCompleted();
        });
        co_return;
    }
    Transforms::LocalRotate(transform(), initialRotation, 0.5f);
    int n = static_cast<int>(order.Count());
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
    for (int k = n - 1; k >= 0; --k) {
        const PuzzlePieceList* group = Group(k);
        if (group)
            for (auto& p : group->puzzlePiecesFromList)
                if (p) p->ClosingToTarget(0.35f);
        co_await WaitSeconds(wait(group));
    }
    OnPuzzleCompleted();
}

void Puzzle::LevelEndVerticalAnimation(float finalY) {
    Game* game = Game::instance.get();
    std::vector<Ref<PuzzlePiece>> list;
    if (game) list = game->orderedPuzzlePieces;
    for (auto& p : list)
        if (p) p->PrepareForLevelEndVerticalAnimation();
    Transforms::LocalMoveY(transform(), transform().localPosition().y + 1.0f, 0.25f);
    int n = static_cast<int>(list.size());
    float d = 0.075f;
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
    OnPuzzleCompleted();
    gameObject().scene().delayedCalls().Schedule(
        d,
        [this, list, finalY] {
            Transforms::LocalMoveY(transform(), finalY, 0.25f);
            float back = 0.075f;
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

void Puzzle::OnPuzzleCompleted() {
    UnsubscribeEvents();
    OnPuzzleSolved.Raise();
}
