/*
 * Kills any slide still running before starting a new one; without a marker it does nothing.
 */
#include "puzzle/LevelEndEnvironment.h"

#include "engine/tween/Transforms.h"

void LevelEndEnvironment::GoToFinalTransform() {
    pw::engine::core::Transform* marker = finalTransform.get();
    if (!marker) return;
    _slide.Kill();
    _slide = pw::engine::tween::Transforms::LocalMove(transform(), marker->localPosition(), 0.75f);
}
