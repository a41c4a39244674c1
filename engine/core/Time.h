// Game time (scaled by the global time scale) and real time, the frame counter and the target
// frame rate. The engine advances it once per frame; everything else reads it.
#pragma once
#include <cstdint>

namespace pw::engine::core {

struct TimeState {
    double delta = 0, unscaledDelta = 0;  // seconds of the current frame
    double time = 0, unscaledTime = 0;    // seconds since start
    float timeScale = 1;
    int64_t frame = 0;
    int targetFrameRate = -1;  // -1: platform default
};

class Time {
public:
    static float deltaTime() { return static_cast<float>(state_.delta); }
    static float unscaledDeltaTime() { return static_cast<float>(state_.unscaledDelta); }
    static float time() { return static_cast<float>(state_.time); }
    static double timeAsDouble() { return state_.time; }
    static float unscaledTime() { return static_cast<float>(state_.unscaledTime); }
    static double unscaledTimeAsDouble() { return state_.unscaledTime; }
    static float realtimeSinceStartup() { return static_cast<float>(state_.unscaledTime); }
    static float timeScale() { return state_.timeScale; }
    static void SetTimeScale(float s) { state_.timeScale = s < 0 ? 0 : s; }
    static int64_t frameCount() { return state_.frame; }
    static int targetFrameRate() { return state_.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { state_.targetFrameRate = fps; }

    // Engine side: start a frame that lasted `realDelta` seconds of real time.
    static void Advance(double realDelta);
    static void Reset();

private:
    using State = TimeState;
    static inline State state_{};
};

}  // namespace pw::engine::core
