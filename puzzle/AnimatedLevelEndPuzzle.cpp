/*
 * Runs the animated ending through two independent calls: one fires the Animator trigger, the
 * other tweens the local height.
 */
#include "puzzle/AnimatedLevelEndPuzzle.h"

#include "engine/render/Animator.h"
#include "engine/tween/Transforms.h"

using namespace pw::engine;

int AnimatedLevelEndPuzzle::Dance = render::Animator::StringToHash("Dance");

void AnimatedLevelEndPuzzle::Reflect(core::Fields<AnimatedLevelEndPuzzle>& f) {
    f.Field("animatorController", &AnimatedLevelEndPuzzle::animatorController)
        .Field("finalY", &AnimatedLevelEndPuzzle::finalY);
}

void AnimatedLevelEndPuzzle::StartDancing() {
    // With no live animator the call does nothing, and the height tween still works.
    if (render::Animator* a = animatorController.get()) a->SetTrigger(Dance);
}

void AnimatedLevelEndPuzzle::GoToFinalHeight() {
    tween::Transforms::LocalMoveY(transform(), finalY, 1.0f);
}
