// The dancing ending: an animated copy of the object replaces the puzzle, dances and rises or sinks.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace pw::engine::render {
class Animator;
}

class AnimatedLevelEndPuzzle : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::render::Animator> animatorController;
    static int Dance;  // hash of the trigger "Dance"
    float finalY = 0;

    static void Reflect(pw::engine::core::Fields<AnimatedLevelEndPuzzle>& f);

    void StartDancing();     // sets the "Dance" trigger
    void GoToFinalHeight();  // local Y to finalY in 1 s
};
