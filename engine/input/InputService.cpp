/*
 * Once a frame, feeds due script steps and then folds the queued input into the frame's state.
 */
#include "engine/input/InputService.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptPlayer.h"

namespace pw::engine::input {

// Both are defined here, where ScriptPlayer is complete, as unique_ptr's deleter requires.
InputService::InputService() = default;
InputService::~InputService() = default;

void InputService::Step(core::Phase phase) {
    if (phase != core::Phase::Input) return;
    if (script_) script_->Tick(core::Time::unscaledTimeAsDouble());
    Input::Update();
}

void InputService::SetScript(std::unique_ptr<ScriptPlayer> player) {
    script_ = std::move(player);
}

}  // namespace pw::engine::input
