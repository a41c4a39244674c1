// A named node of the scene: an active flag (its own and in the hierarchy), a layer, a Transform
// and components. Created by Scene::CreateGameObject; destroyed by Scene::Destroy (end of frame).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace pw::engine::core {

class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const override { return name_; }
    void SetName(std::string name) {
        name_ = std::move(name);
        ++renameCount_;
    }
    // Grows with every SetName: lets look-ups by name know when to index again.
    static uint64_t RenameCount() { return renameCount_; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_->children())
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene& scene, std::string name);
    // While one child's subtree is read, the next child's transform and object are asked for: in a
    // large tree they are no longer in the cache.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
        const std::vector<Transform*>& kids = transform_->children();
        for (size_t i = 0; i < kids.size(); ++i) {
            if (i + 2 < kids.size()) __builtin_prefetch(kids[i + 2]);
            if (i + 1 < kids.size()) __builtin_prefetch(&kids[i + 1]->gameObject());
            kids[i]->gameObject().CollectInChildren<T>(out, includeInactive);
        }
    }
    void RefreshActiveInHierarchy();

    Scene* scene_;
    int sceneSlot_ = -1;  // where the scene keeps it
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    static inline uint64_t renameCount_ = 0;
};

}  // namespace pw::engine::core
