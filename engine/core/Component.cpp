/*
 * Passes a component's requests on to its game object and, through it, to the scene, which does
 * the actual activation, pass skipping and routine work. gameObject_ is null until
 * GameObject::AddComponent sets it, so these calls must not be made from a component's
 * constructor.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

namespace pw::engine::core {

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::Name() const { return gameObject_->Name(); }

const TypeDesc* Component::Type() const { return TypeRegistry::FindByCppType(typeid(*this)); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Scene& scene = gameObject_->scene();
    if (value) {
        // Under an inactive object only the flag is stored.
        if (gameObject_->activeInHierarchy()) scene.Activate({this});
    } else if (live_) {
        // A component that is not live is not handed to Disable, so turning one off under an
        // inactive object changes only the flag.
        scene.Disable(this);
    }
}

// An override must not call this base version, or the scene is told to skip the override too.
void Component::Update() {
    gameObject_->scene().SkipPass(this, Scene::kSkipUpdate);
}

void Component::PostUpdate() {
    gameObject_->scene().SkipPass(this, Scene::kSkipPostUpdate);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_->activeInHierarchy()) {
        Log::Error("StartRoutine: '" + Name() + "' is inactive; activate it before starting a routine.");
        // 0 stands for no routine started.
        return 0;
    }
    return gameObject_->scene().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { gameObject_->scene().routines().Stop(handle); }

void Component::StopAllRoutines() { gameObject_->scene().routines().StopOwnedBy(this); }

}  // namespace pw::engine::core
