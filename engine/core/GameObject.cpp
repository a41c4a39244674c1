/*
 * Owns a game object's components and works out its active state, leaving lifecycle calls and
 * subtree changes to the scene.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace pw::engine::core {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Marking the object dead first makes every Ref to it test null while its components are being
    // destroyed.
    MarkDead();
    // Components go in reverse order of addition; the transform (first) goes last.
    while (!components_.empty()) components_.pop_back();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (dynamic_cast<Transform*>(component.get()) && transform_) {
        Log::Error("GameObject '" + name_ + "' already has a transform; create it with the transform it needs.");
        return nullptr;
    }
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    // The owner is set and the component stored before the scene is told, so both are in place for
    // whatever the scene does with it.
    scene_->OnComponentAdded(c);
    return c;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* p = transform_->parent();
    // The parent's cached state already covers all its ancestors. With activeSelf_ true under an
    // inactive parent, now is false and the scene is left alone.
    bool now = activeSelf_ && (p ? p->gameObject().activeInHierarchy_ : true);
    if (now == activeInHierarchy_) return;
    scene_->SetSubtreeActive(this, now);
}

}  // namespace pw::engine::core
