// The engine service of sound: at the end of every frame it places the listener, pushes each
// source's pose and settings, drops finished one-shots and, on the loopback device of a silent run,
// mixes the frame's worth of samples (and throws them away) so playback keeps time with the game.
// Clip capture turns that off and pulls the samples itself.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"

namespace pw::engine::audio {

class AudioService : public core::Service {
public:
    void Step(core::Phase phase) override;
    bool Wants(core::Phase phase) const override { return phase == core::Phase::EndOfFrame; }

private:
    std::vector<int16_t> scratch_;
    double owed_ = 0;  // frames of samples not mixed yet
};

}  // namespace pw::engine::audio
