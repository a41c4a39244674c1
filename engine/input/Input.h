// Touches, mouse, keyboard and raw axes as the game reads them each frame. The platform back-end
// (window), the script player (headless) or a test feeds events through the Feed* calls; the engine
// turns them into this frame's state at the input phase.
#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace pw::engine::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    math::Vector2 position;       // pixels, origin bottom-left
    math::Vector2 deltaPosition;  // since the last frame
    float deltaTime = 0;
    int tapCount = 1;
};

}  // namespace pw::engine::input
