// A behaviour attached to a game object. The scene calls, in this order: OnCreate (once, when the
// object is first active), OnEnable, OnStart (before the first Update), Update, PostUpdate each frame,
// OnDisable, OnDestroy; OnTriggerContact on physics contacts; the application notifications.
#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace pw::engine::physics {
class Collider;
}

namespace pw::engine::core {

class GameObject;
class Transform;
struct TypeDesc;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& Name() const override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Lower runs first (lifecycle batches and the per-frame passes); ties keep creation order.
    virtual int ExecutionOrder() const { return 0; }
    // The registered type of this component, or null for an unregistered one.
    const TypeDesc* Type() const;

    // Routines owned by this component; they stop when it is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // The base versions do nothing; the first call tells the scene that this type has none of its
    // own, so the per-frame passes skip it from then on.
    virtual void Update();
    virtual void PostUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerContact(physics::Collider& other) { (void)other; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;    // OnCreate called
    bool live_ = false;       // between OnEnable and OnDisable
    bool started_ = false;    // OnStart called
    bool destroyed_ = false;  // OnDestroy called
    int updateSlot_ = -1;     // index in the scene's update list
    uint8_t passSkips_ = 0;   // Scene::kSkip... bits: per-frame calls this type does not override
    uint64_t sequence_ = 0;   // creation order, for stable sorting
};

}  // namespace pw::engine::core
