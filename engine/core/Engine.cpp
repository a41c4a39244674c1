/*
 * Builds the engine around one scene and drives each frame by alternating service phases with
 * scene passes in a fixed order.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace pw::engine::core {

Engine::Engine() {
    if (current_) Log::Error("A second engine was made while one is live; the newest one is current.");
    current_ = this;
    Time::Reset();
    scene_ = std::make_unique<Scene>();
}

Engine::~Engine() {
    // The scene goes first, so components being destroyed can still find their services.
    scene_.reset();
    services_.clear();
    if (current_ == this) current_ = nullptr;
}

void Engine::StepServices(Phase phase) {
    // Looping by index stays valid when a Step adds a service and the vector reallocates; the
    // added one is then reached in the same phase.
    for (size_t i = 0; i < services_.size(); ++i)
        if (services_[i]->Wants(phase)) services_[i]->Step(phase);
}

void Engine::Step(double realDelta) {
    Time::Advance(realDelta);
    StepServices(Phase::Physics);
    StepServices(Phase::Input);
    scene_->RunStarts();
    scene_->RunUpdate();
    scene_->routines().Tick(false);
    StepServices(Phase::Tweens);
    scene_->delayedCalls().Tick();
    scene_->RunPostUpdate();
    StepServices(Phase::Render);
    scene_->routines().Tick(true);
    StepServices(Phase::EndOfFrame);
    scene_->FlushDestroyed();
}

}  // namespace pw::engine::core
