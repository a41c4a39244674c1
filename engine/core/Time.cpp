/*
 * Adds each frame's length to both clocks; at time scale 0 game time stands still while real time
 * runs on.
 */
#include "engine/core/Time.h"

namespace pw::engine::core {

void Time::Advance(double realDelta) {
    state_.frame += 1;
    state_.unscaledDelta = realDelta;
    state_.delta = realDelta * state_.timeScale;
    state_.unscaledTime += state_.unscaledDelta;
    state_.time += state_.delta;
}

void Time::Reset() { state_ = State{}; }

}  // namespace pw::engine::core
