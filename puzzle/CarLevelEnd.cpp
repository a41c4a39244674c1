/*
 * Hands the finished puzzle over to a drivable car in timed stages. LevelEndSequence schedules a
 * delayed call, that call starts three tweens towards the car's pose, and the end of the scale
 * tween swaps the objects and schedules the caller's action. The puzzle and car are read again
 * through their Refs at each stage, since either may be gone by then.
 */
#include "puzzle/CarLevelEnd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SplineFollower.h"
#include "engine/tween/Transforms.h"
#include "puzzle/ExplodedPuzzleMiniGame.h"
#include "puzzle/LevelEndEnvironment.h"
#include "puzzle/Puzzle.h"

using namespace pw::engine;
using core::Ref;
using tween::Ease;
namespace Transforms = tween::Transforms;
using Game = MiniGame::TestMiniGame::ExplodedPuzzleMiniGame;

void CarLevelEnd::Reflect(core::Fields<CarLevelEnd>& f) {
    f.Field("referenceCar", &CarLevelEnd::referenceCar);
}

void CarLevelEnd::LevelEndSequence(Puzzle* actualPuzzle, std::function<void()> action) {
    Ref<Puzzle> puzzle(actualPuzzle);
    auto& calls = gameObject().scene().delayedCalls();
    calls.Schedule(
        0.75f,
        [this, puzzle, action = std::move(action)]() mutable {
            Puzzle* p = puzzle.get();
            render::SplineFollower* car = referenceCar.get();
            // Without both objects there is nothing to line up, but the action still runs at once
            // so the caller is not left waiting.
            if (!p || !car) {
                if (action) action();
                return;
            }
            Game* game = Game::instance.get();
            if (game && game->levelEndEnvironment)
                p->transform().SetParent(&game->levelEndEnvironment->transform(), true);
            core::Transform& target = car->transform();
            Transforms::Move(p->transform(), target.position(), 0.5f).SetEase(Ease::Linear);
            Transforms::Rotate(p->transform(), target.rotation(), 0.5f).SetEase(Ease::Linear);
            // The three tweens share one length, so a single completion callback on the scale
            // tween marks the end of them all.
            Transforms::Scale(p->transform(), target.localScale(), 0.5f)
                .SetEase(Ease::Linear)
                .OnComplete([this, puzzle, action = std::move(action)] {
                    render::SplineFollower* follower = referenceCar.get();
                    if (Puzzle* q = puzzle.get()) q->gameObject().SetActive(false);
                    if (follower) {
                        follower->gameObject().SetActive(true);
                        follower->followSpeed = 15.0f;
                    }
                    gameObject().scene().delayedCalls().Schedule(
                        1.0f,
                        [action] {
                            if (action) action();
                        },
                        this, true);
                });
        },
        this, true);
}
