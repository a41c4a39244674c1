// The engine: one scene, the services that plug into the frame (physics, input, tweens, renderer...)
// and Step, the one function that says the frame order:
//   time, physics (+ trigger contacts), input, start, update, routines, tweens, delayed calls,
//   post-update, render, end-of-frame routines, destruction.
#pragma once
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Scene.h"

namespace pw::engine::core {

enum class Phase { Physics, Input, Tweens, Render, EndOfFrame };

// A subsystem stepped by the engine at the phases it asks for.
class Service {
public:
    virtual ~Service() = default;
    virtual void Step(Phase phase) = 0;
    virtual bool Wants(Phase phase) const = 0;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine (one at a time); null before one is made or after it is gone.
    static Engine* Current() { return current_; }
    Scene& scene() { return *scene_; }

    // Runs one frame that lasted `realDelta` seconds of real time.
    void Step(double realDelta);

    // Services: one per type, owned by the engine and destroyed after the scene.
    template <class S>
    S* GetService() const {
        for (auto& s : services_)
            if (auto* p = dynamic_cast<S*>(s.get())) return p;
        return nullptr;
    }
    template <class S, class... A>
    S& GetOrAddService(A&&... args) {
        if (S* s = GetService<S>()) return *s;
        services_.push_back(std::make_unique<S>(std::forward<A>(args)...));
        return static_cast<S&>(*services_.back());
    }

private:
    void StepServices(Phase phase);
    static inline Engine* current_ = nullptr;
    std::vector<std::unique_ptr<Service>> services_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace pw::engine::core
