// The scene: owns every game object, runs the component lifecycle and the per-frame passes, and
// destroys objects at the end of the frame. Structural changes during a pass are safe: objects
// added during a pass are updated from the next frame on; removed ones are skipped.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"

namespace pw::engine::core {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Creates an active object under `parent` (a root object when null). `transform` replaces the
    // plain Transform (a RectTransform for UI objects).
    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr,
                                 std::unique_ptr<Transform> transform = nullptr);
    // Deferred to the end of the frame; a game object takes its children with it.
    void Destroy(Object* object);
    // At once; for tools and tests, never from inside a component's own callbacks.
    void DestroyImmediate(Object* object);
    void DestroyAll();

    // What a builder made below a root it keeps inactive while filling it in, gathered as it went:
    // every object in tree order (the root first) with its parent's place in the list, and every
    // component it added (transforms aside), in order, with its object's place and execution order.
    struct BuiltTree {
        struct Object {
            GameObject* go;
            int parent;
        };
        struct Part {
            int object;
            int order;
            Ref<Component> component;
        };
        std::vector<Object> objects;
        std::vector<Part> parts;
        uint64_t firstAdded = 0;  // the scene's AddedCount() when building began
    };
    // Transforms and components added to the scene so far.
    uint64_t AddedCount() const { return sequence_; }
    // The built root's SetActive(active), waking the tree from the builder's lists instead of walking
    // it again (in a large tree, memory long out of the cache); when the scene gained anything the
    // lists do not hold meanwhile, the tree is walked.
    void ActivateBuilt(const BuiltTree& tree, bool active);

    const std::vector<Transform*>& RootTransforms() const { return roots_; }
    GameObject* FindRoot(const std::string& name) const;
    // "Root/Child/Grandchild"; null when missing.
    GameObject* Find(const std::string& path) const;
    int ObjectCount() const { return static_cast<int>(objects_.size() - freeSlots_.size()); }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Transform* r : roots_)
            if (T* t = r->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Transform* r : roots_)
            for (T* t : r->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }

    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayed_; }

    // Frame passes, called by Engine::Step in its order.
    void RunStarts();
    void RunUpdate();
    void RunPostUpdate();
    void FlushDestroyed();

    // Application notifications, delivered to every live component.
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();

    // The live components in update order (for services that walk them, such as physics contacts).
    int LiveComponentCount() const;

    // Per-frame calls a component type leaves to the base (Component::Update and PostUpdate report
    // themselves on their first call), so the passes step over it without touching it.
    static constexpr uint8_t kSkipUpdate = 1, kSkipPostUpdate = 2;
    void SkipPass(Component* c, uint8_t pass);
    // A component with nothing to do for now (an idle particle system) sits out Update until it
    // says otherwise; the pass then steps over it without touching it.
    void SetUpdateIdle(Component* c, bool idle);
    // The post-update pass calls `call(*c)` in place of c->PostUpdate(), so it reaches the
    // component's own fields without reading its first line (for types stepped by the thousand,
    // such as trails). Set from OnEnable; it holds until the component is disabled.
    using PostUpdateCall = void (*)(Component&);
    void CallPostUpdateDirectly(Component* c, PostUpdateCall call);

private:
    static constexpr uint8_t kUnstarted = 0x20;  // OnStart not called yet
    static constexpr uint8_t kIdle = 0x40;       // sits out Update (SetUpdateIdle)
    static constexpr uint8_t kJoined = 0x10;     // switched back on during a pass: waits for the next
    static constexpr uint8_t kHole = 0x80;       // an entry whose component is off (kept) or gone (null)
    // A live component and what the post-update pass calls for it (null: its PostUpdate).
    struct Entry {
        Component* c = nullptr;
        PostUpdateCall postUpdate = nullptr;
    };
    // A component with its execution order, read once before sorting a batch.
    struct OrderedRef {
        int order;
        Ref<Component> ref;
    };
    friend class GameObject;
    friend class Transform;
    friend class Component;
    void OnComponentAdded(Component* c);
    void SetSubtreeActive(GameObject* go, bool active);
    void Activate(const std::vector<Component*>& batch);
    void Activate(std::vector<OrderedRef>& order);  // sorts `order` by execution order, then wakes each
    void Enable(Component* c);
    void Disable(Component* c);
    // A component that is being destroyed leaves the update list for good.
    void Forget(Component* c);
    bool HasEntry(const Component* c) const {
        return c->updateSlot_ >= 0 && static_cast<size_t>(c->updateSlot_) < updates_.size() &&
               updates_[static_cast<size_t>(c->updateSlot_)].c == c;
    }
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    void SetRootIndex(GameObject* go, int index);
    void MarkDestroyRequested(GameObject* go);
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void PrepareUpdateList();
    template <class F>
    void ForEachLive(F&& f, uint8_t skip = 0);

    std::vector<std::unique_ptr<GameObject>> objects_;  // each object at its slot; empty slots are free
    std::vector<int> freeSlots_;
    std::vector<Transform*> roots_;
    // Enabled components, and disabled ones at the place they return to (kHole), so switching a
    // component off and on again re-sorts nothing; null where a destroyed one was.
    std::vector<Entry> updates_;
    std::vector<uint8_t> skips_;                // per updates_ entry: kSkip... bits, kHole, kJoined
    std::vector<size_t> joined_;                // entries marked kJoined
    size_t sortedCount_ = 0;                    // updates_ is in order up to here; later ones were added
    std::vector<Ref<Component>> pendingStart_;  // enabled, not yet started
    std::vector<Ref<Object>> destroyQueue_;
    RoutineScheduler routines_;
    DelayedCalls delayed_;
    uint64_t sequence_ = 0;
    int walking_ = 0;     // > 0 while a pass walks updates_
    bool holes_ = false;  // updates_ holds nulls (Forget)
    bool unsorted_ = false;
};

}  // namespace pw::engine::core
