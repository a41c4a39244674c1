/*
 * Queues callbacks in a service added to the current engine on first use and runs them in its
 * Input phase.
 */
#include "sdk/SdkCallbacks.h"

#include <exception>

#include "engine/core/Log.h"

namespace pw::sdk {

void SdkCallbacks::Later(std::function<void()> fn) {
    engine::core::Engine* e = engine::core::Engine::Current();
    if (!e) {
        engine::core::Log::Error("An outside-service answer was dropped: no engine is running.");
        return;
    }
    e->GetOrAddService<SdkCallbacks>().queued_.push_back(std::move(fn));
}

void SdkCallbacks::Step(engine::core::Phase phase) {
    if (phase != engine::core::Phase::Input || queued_.empty()) return;
    // Taken out first, so a Later call made by a callback waits for the next frame.
    std::vector<std::function<void()>> now;
    now.swap(queued_);
    for (auto& fn : now) {
        // A callback that throws a std::exception is logged and the rest still run.
        try {
            fn();
        } catch (const std::exception& ex) {
            engine::core::Log::Error(std::string("An outside-service answer failed: ") + ex.what());
        }
    }
}

}  // namespace pw::sdk
