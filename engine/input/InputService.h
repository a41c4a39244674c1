// The engine service that folds fed input into the frame's state at Phase::Input. Install it with
// Engine::GetOrAddService<InputService>(); a script player (ScriptPlayer.h) may be attached to it.
#pragma once
#include <memory>

#include "engine/core/Engine.h"

namespace pw::engine::input {

class ScriptPlayer;

class InputService : public core::Service {
public:
    InputService();
    ~InputService() override;

    void Step(core::Phase phase) override;
    bool Wants(core::Phase phase) const override { return phase == core::Phase::Input; }

    // Steps whose time has come are fed before the frame's input is folded.
    void SetScript(std::unique_ptr<ScriptPlayer> player);
    ScriptPlayer* script() const { return script_.get(); }

private:
    std::unique_ptr<ScriptPlayer> script_;
};

}  // namespace pw::engine::input
