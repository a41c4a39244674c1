/*
 * Creates game objects, wakes and stops their components, runs the per-frame passes and tears
 * objects down. Activation sorts the components to wake by execution order and enables them;
 * Enable gives each an entry in updates_ and queues its first start. RunStarts drains that queue,
 * and from then on the passes reach the component. updates_ and skips_ run in parallel, indexed by
 * updateSlot_, so entries may move only while no pass is walking. Destroy marks and queues, and
 * FlushDestroyed removes. Component callbacks can change the scene midway, so references are
 * tested again after them.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace pw::engine::core {

Scene::Scene() = default;

Scene::~Scene() {
    // Done here, while the lists and schedulers still exist, because the destroy callbacks can use
    // them.
    DestroyAll();
}

// The transform bypasses OnComponentAdded but still takes a sequence number, so AddedCount() grows
// by one per object; ActivateBuilt relies on that.
GameObject* Scene::CreateGameObject(const std::string& name, Transform* parent,
                                    std::unique_ptr<Transform> transform) {
    std::unique_ptr<GameObject> owned(new GameObject(*this, name));
    GameObject* go = owned.get();
    if (!transform) transform = std::make_unique<Transform>();
    go->transform_ = transform.get();
    go->layer_ = transform->DefaultLayer();
    transform->gameObject_ = go;
    transform->sequence_ = ++sequence_;
    // With these flags set, Activate finds nothing to call for a transform, and it gets no update
    // entry. OnDestroy still runs for it, because created_ is true.
    transform->created_ = transform->live_ = transform->started_ = true;
    go->components_.push_back(std::move(transform));
    if (freeSlots_.empty()) {
        go->sceneSlot_ = static_cast<int>(objects_.size());
        objects_.push_back(std::move(owned));
    } else {
        // The slot freed last is used first: with slots 0 to 4 and slot 2 just freed, the new
        // object takes slot 2 and objects_ does not grow.
        go->sceneSlot_ = freeSlots_.back();
        freeSlots_.pop_back();
        objects_[static_cast<size_t>(go->sceneSlot_)] = std::move(owned);
    }
    go->transform_->parent_ = parent;
    if (parent)
        parent->AddChild(go->transform_);
    else
        roots_.push_back(go->transform_);
    go->activeInHierarchy_ = parent ? parent->gameObject().activeInHierarchy() : true;
    return go;
}

GameObject* Scene::FindRoot(const std::string& name) const {
    for (Transform* r : roots_)
        if (r->gameObject().Name() == name && !r->gameObject().IsDestroyRequested()) return &r->gameObject();
    return nullptr;
}

// For "Root/Child/Grandchild" the slash is at 4: FindRoot gets "Root" and Transform::Find gets
// "Child/Grandchild". Only the first root of that name is searched.
GameObject* Scene::Find(const std::string& path) const {
    size_t slash = path.find('/');
    GameObject* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform().Find(path.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
}

// On an inactive object the component only gets its number, which later settles ties in update
// order; OnCreate waits until the object becomes active.
void Scene::OnComponentAdded(Component* c) {
    c->sequence_ = ++sequence_;
    if (c->gameObject().activeInHierarchy()) Activate({c});
}

// A child whose effective state stays the same is left out with its whole subtree, since nothing
// below it changes either.
void Scene::SetSubtreeActive(GameObject* root, bool active) {
    // The objects that flip, in tree order. A child is read when its turn comes, not when its parent
    // lists it, so in a large tree each object is read once while it is fresh in memory.
    root->activeInHierarchy_ = active;
    std::vector<Transform*> stack;
    std::vector<OrderedRef> woken;
    std::vector<Component*> stopped;
    for (GameObject* go = root; go;) {
        for (auto& c : go->components_) {
            // Transforms are marked live at creation and must stay out of `stopped`, or Disable
            // would clear that flag.
            if (c.get() == go->transform_) continue;
            if (active)
                woken.push_back({c->ExecutionOrder(), Ref<Component>(c.get())});
            else
                stopped.push_back(c.get());
        }
        // Pushed in reverse so that the first child is popped first, which gives tree order.
        const auto& kids = go->transform_->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
        go = nullptr;
        while (!go && !stack.empty()) {
            GameObject& child = stack.back()->gameObject();
            stack.pop_back();
            const bool now = child.activeSelf_ && active;
            if (now != child.activeInHierarchy_) {
                child.activeInHierarchy_ = now;
                go = &child;
            }
        }
    }
    if (active) {
        Activate(woken);
    } else {
        // No callback has run yet, so the raw pointers still hold. After the first OnDisable they
        // may not: it can destroy or disable a later component, which the tests below catch.
        std::vector<Ref<Component>> refs(stopped.begin(), stopped.end());
        for (auto& r : refs)
            if (r && r->live_) Disable(r.get());
    }
}

void Scene::ActivateBuilt(const BuiltTree& tree, bool active) {
    if (tree.objects.empty()) return;
    GameObject* root = tree.objects.front().go;
    // The lists are used only if they account for everything added since firstAdded: 3 objects and
    // 5 components must have raised the count by 8. A ninth addition sends the call to the
    // ordinary walk.
    if (!active || root->activeSelf_ ||
        AddedCount() - tree.firstAdded != tree.objects.size() + tree.parts.size()) {
        root->SetActive(active);
        return;
    }
    // As SetActive and the activation walk would: an object flips when its parent did, and the
    // components of the objects that flip wake in execution order, then tree order.
    root->activeSelf_ = true;
    const Transform* parent = root->transform_->parent();
    // Under an inactive parent only activeSelf_ changes; the tree wakes when the parent does.
    if ((parent && !parent->gameObject().activeInHierarchy_) || root->activeInHierarchy_) return;
    root->activeInHierarchy_ = true;
    std::vector<uint8_t> flipped(tree.objects.size(), 0);
    flipped[0] = 1;
    constexpr size_t kAhead = 8;
    for (size_t i = 1; i < tree.objects.size(); ++i) {
        if (i + kAhead < tree.objects.size()) __builtin_prefetch(tree.objects[i + kAhead].go);
        const BuiltTree::Object& o = tree.objects[i];
        // Parents precede children in the list, so the parent's flag is final here. If object 1 is
        // switched off, its child 2 finds flipped[1] at 0 and stays asleep whatever its own
        // activeSelf_ says.
        if (!flipped[static_cast<size_t>(o.parent)]) continue;
        GameObject* go = o.go;
        if (go->activeSelf_ != go->activeInHierarchy_) {
            go->activeInHierarchy_ = go->activeSelf_;
            flipped[i] = 1;
        }
    }
    std::vector<OrderedRef> woken;
    woken.reserve(tree.parts.size());
    for (const BuiltTree::Part& part : tree.parts)
        if (flipped[static_cast<size_t>(part.object)]) woken.push_back({part.order, part.component});
    Activate(woken);
}

void Scene::Activate(const std::vector<Component*>& batch) {
    // Each component's order is asked once: the sort moves keys and does not visit the components.
    std::vector<OrderedRef> order;
    order.reserve(batch.size());
    for (Component* c : batch) order.push_back({c->ExecutionOrder(), Ref<Component>(c)});
    Activate(order);
}

void Scene::Activate(std::vector<OrderedRef>& order) {
    // Stable, so equal orders keep the sequence they were gathered in: A, B, C with orders 0, -5,
    // 0 wake as B, A, C.
    std::stable_sort(order.begin(), order.end(),
                     [](const OrderedRef& a, const OrderedRef& b) { return a.order < b.order; });
    // Components a few places ahead, and then their objects, are asked for early: in a large batch
    // they are no longer in the cache, and fetching them one by one would wait for each in turn.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i + kAhead < order.size()) __builtin_prefetch(order[i + kAhead].ref.RawPointer());
        if (i + kAhead / 2 < order.size())
            if (const Component* next = order[i + kAhead / 2].ref.get())
                __builtin_prefetch(next->gameObject_);
        const Ref<Component>& r = order[i].ref;
        Component* c = r.get();
        // Callbacks of earlier entries can destroy or deactivate later ones, so the state is read
        // when the turn comes.
        if (!c || c->destroyed_ || c->IsDestroyRequested() || !c->gameObject().activeInHierarchy()) continue;
        if (!c->created_) {
            // Set before the call, so a nested activation from inside OnCreate does not call it
            // again.
            c->created_ = true;
            c->OnCreate();
        }
        // OnCreate may have destroyed the component, so `r` is tested before `c` is read. It may
        // also have enabled it already, which live_ shows. With enabled_ false the component stays
        // created but not live.
        if (r && c->enabled_ && !c->live_ && !c->IsDestroyRequested() && c->gameObject().activeInHierarchy())
            Enable(c);
    }
}

// The entry is made before OnEnable runs, because CallPostUpdateDirectly does nothing for a
// component without one.
void Scene::Enable(Component* c) {
    c->live_ = true;
    const auto skips = static_cast<uint8_t>(c->passSkips_ | (c->started_ ? 0 : kUnstarted));
    if (HasEntry(c)) {
        // Back in its place; a pass under way leaves it for the next, as it does a new entry.
        const auto slot = static_cast<size_t>(c->updateSlot_);
        skips_[slot] = static_cast<uint8_t>(skips | (walking_ > 0 ? kJoined : 0));
        if (walking_ > 0) joined_.push_back(slot);
    } else {
        // Appended past sortedCount_. A pass under way fixed its count earlier and does not reach
        // it; the next PrepareUpdateList moves it into place.
        c->updateSlot_ = static_cast<int>(updates_.size());
        updates_.push_back({c, nullptr});
        skips_.push_back(skips);
        unsorted_ = true;
    }
    // A component switched off and on again before its start is queued twice; RunStarts drops the
    // second reference by started_.
    if (!c->started_) pendingStart_.emplace_back(c);
    c->OnEnable();
}

// The entry stays as a hole that still points at the component, so enabling it again needs no
// sort. The direct post-update call is dropped and OnEnable has to set it anew. Delayed calls are
// left pending; destruction cancels them.
void Scene::Disable(Component* c) {
    c->live_ = false;
    routines_.StopOwnedBy(c);
    if (HasEntry(c)) {
        const auto slot = static_cast<size_t>(c->updateSlot_);
        updates_[slot].postUpdate = nullptr;
        skips_[slot] = kHole;
    } else {
        c->updateSlot_ = -1;
    }
    c->OnDisable();
}

// Must run before the component is freed, because PrepareUpdateList reads the component of each
// entry that is not null. The slot is only emptied, as moving entries would upset a pass under
// way.
void Scene::Forget(Component* c) {
    if (HasEntry(c)) {
        const auto slot = static_cast<size_t>(c->updateSlot_);
        updates_[slot] = {};
        skips_[slot] = kHole;
        holes_ = true;
    }
    c->updateSlot_ = -1;
}

// Holes are squeezed out and the components added since the last pass are sorted and merged in,
// so a pass after a few enables costs a merge, not a full sort.
void Scene::PrepareUpdateList() {
    // A pass nested in another takes the list as it is, since the outer walk goes by index.
    if (walking_ > 0) return;
    // Must precede the squeeze, while the slot numbers in joined_ still fit.
    for (size_t slot : joined_) skips_[slot] &= static_cast<uint8_t>(~kJoined);
    joined_.clear();
    if (holes_) {
        // For A, null, B, C with sortedCount_ 3 the list becomes A, B, C with sortedCount_ 2:
        // dropping entries keeps the sorted part sorted, and C is still to be merged.
        size_t kept = 0, keptSorted = 0;
        for (size_t i = 0; i < updates_.size(); ++i)
            if (updates_[i].c) {
                if (i < sortedCount_) ++keptSorted;
                updates_[kept++] = updates_[i];
            }
        updates_.resize(kept);
        sortedCount_ = keptSorted;
        holes_ = false;
        // Even with nothing to merge, entries have moved, so updateSlot_ and skips_ must be
        // rebuilt below.
        unsorted_ = true;
    }
    if (unsorted_) {
        auto before = [](const Entry& a, const Entry& b) {
            // Must be the same rule as the sort of the new entries below, since the merge needs
            // both halves in one order. On equal orders the component added first goes first.
            int oa = a.c->ExecutionOrder(), ob = b.c->ExecutionOrder();
            return oa != ob ? oa < ob : a.c->sequence_ < b.c->sequence_;
        };
        // The new entries are sorted by keys read once each, then merged in.
        struct Key {
            int order;
            uint64_t sequence;
            Entry e;
        };
        std::vector<Key> added;
        added.reserve(updates_.size() - sortedCount_);
        for (size_t i = sortedCount_; i < updates_.size(); ++i)
            added.push_back({updates_[i].c->ExecutionOrder(), updates_[i].c->sequence_, updates_[i]});
        std::stable_sort(added.begin(), added.end(), [](const Key& a, const Key& b) {
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        });
        for (size_t i = 0; i < added.size(); ++i) updates_[sortedCount_ + i] = added[i].e;
        const auto mid = updates_.begin() + static_cast<std::ptrdiff_t>(sortedCount_);
        std::inplace_merge(updates_.begin(), mid, updates_.end(), before);
        skips_.resize(updates_.size());
        for (size_t i = 0; i < updates_.size(); ++i) {
            Component* c = updates_[i].c;
            c->updateSlot_ = static_cast<int>(i);
            // Rebuilt from the component's own state: passSkips_ keeps the skip and idle bits
            // while a disable overwrites the slot with kHole.
            skips_[i] = c->live_ ? static_cast<uint8_t>(c->passSkips_ | (c->started_ ? 0 : kUnstarted)) : kHole;
        }
        sortedCount_ = updates_.size();
        unsorted_ = false;
    }
}

void Scene::SkipPass(Component* c, uint8_t pass) {
    c->passSkips_ |= pass;
    // Without an entry only passSkips_ holds the bit, and Enable copies it into the slot later.
    if (HasEntry(c)) skips_[static_cast<size_t>(c->updateSlot_)] |= pass;
}

void Scene::SetUpdateIdle(Component* c, bool idle) {
    c->passSkips_ = static_cast<uint8_t>(idle ? c->passSkips_ | kIdle : c->passSkips_ & ~kIdle);
    if (HasEntry(c)) {
        uint8_t& slot = skips_[static_cast<size_t>(c->updateSlot_)];
        slot = static_cast<uint8_t>(idle ? slot | kIdle : slot & ~kIdle);
    }
}

void Scene::CallPostUpdateDirectly(Component* c, PostUpdateCall call) {
    if (HasEntry(c)) updates_[static_cast<size_t>(c->updateSlot_)].postUpdate = call;
}

void Scene::RunStarts() {
    // A component enabled by an OnStart lands in the emptied queue and is started in this same
    // call, in a later batch.
    while (!pendingStart_.empty()) {
        // By execution order, components destroyed meanwhile last; each order is asked once.
        std::vector<OrderedRef> batch;
        batch.reserve(pendingStart_.size());
        for (Ref<Component>& r : pendingStart_) {
            const Component* c = r.get();
            batch.push_back({c ? c->ExecutionOrder() : 0, std::move(r)});
        }
        pendingStart_.clear();
        std::stable_sort(batch.begin(), batch.end(), [](const OrderedRef& a, const OrderedRef& b) {
            const bool goneA = !a.ref, goneB = !b.ref;
            return goneA != goneB ? goneB : a.order < b.order;
        });
        for (auto& [key, r] : batch) {
            Component* c = r.get();
            // A component disabled before its start is dropped here; Enable queues it again when
            // it comes back.
            if (!c || !c->live_ || c->started_) continue;
            c->started_ = true;
            if (HasEntry(c)) skips_[static_cast<size_t>(c->updateSlot_)] &= static_cast<uint8_t>(~kUnstarted);
            c->OnStart();
        }
    }
}

// The skip bits say which entries are live and started (a disabled component's entry turns kHole
// at once, a started one clears its kUnstarted), so the walk reads no component it does not call.
template <class F>
void Scene::ForEachLive(F&& f, uint8_t skip) {
    PrepareUpdateList();
    ++walking_;
    // Fixed before the first call, so entries appended by callbacks wait for the next pass. The
    // skip bits are read at each step, so a component disabled by an earlier one is not called.
    size_t count = updates_.size();
    for (size_t i = 0; i < count; ++i) {
        if (skips_[i] & (skip | kHole | kUnstarted | kJoined)) continue;
        f(updates_[i]);
    }
    --walking_;
}

void Scene::RunUpdate() {
    ForEachLive([](const Entry& e) { e.c->Update(); }, kSkipUpdate | kIdle);
}

void Scene::RunPostUpdate() {
    // kIdle is not in this mask, so an idle component still gets its post-update.
    ForEachLive(
        [](const Entry& e) {
            if (e.postUpdate)
                e.postUpdate(*e.c);
            else
                e.c->PostUpdate();
        },
        kSkipPostUpdate);
}

// With no skip mask, components that sit out Update are notified too; those not yet started are
// not.
void Scene::NotifyPause(bool paused) {
    ForEachLive([paused](const Entry& e) { e.c->OnApplicationPause(paused); });
}

void Scene::NotifyFocus(bool focused) {
    ForEachLive([focused](const Entry& e) { e.c->OnApplicationFocus(focused); });
}

void Scene::NotifyQuit() {
    ForEachLive([](const Entry& e) { e.c->OnApplicationQuit(); });
}

int Scene::LiveComponentCount() const {
    int n = 0;
    // Components waiting for their first start count as live here.
    for (size_t i = 0; i < updates_.size(); ++i) n += updates_[i].c && !(skips_[i] & kHole) ? 1 : 0;
    return n;
}

void Scene::AddRoot(GameObject* go) {
    roots_.push_back(&go->transform());
}

void Scene::RemoveRoot(GameObject* go) {
    std::erase(roots_, &go->transform());
}

void Scene::SetRootIndex(GameObject* go, int index) {
    RemoveRoot(go);
    // The index applies to the list without the object: moving A to 5 in A, B, C clamps to 2 and
    // gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, &go->transform());
}

// Marking the whole subtree at once keeps Activate from waking its components between the request
// and the flush.
void Scene::MarkDestroyRequested(GameObject* go) {
    go->destroyRequested_ = true;
    for (auto& c : go->components_) c->destroyRequested_ = true;
    for (Transform* child : go->transform_->children()) MarkDestroyRequested(&child->gameObject());
}

void Scene::Destroy(Object* object) {
    if (!object || !object->IsAlive()) return;
    if (auto* t = dynamic_cast<Transform*>(object)) {
        Log::Error("Destroy: a transform cannot be destroyed on its own; destroy its game object '" +
                   t->Name() + "'.");
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object))
        MarkDestroyRequested(go);
    else
        object->destroyRequested_ = true;
    // Two requests queue the object twice; the flush finds the second reference null and skips it.
    destroyQueue_.emplace_back(object);
}

// A transform is ignored here without the error that Destroy logs.
void Scene::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        MarkDestroyRequested(go);
        DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object); c && !dynamic_cast<Transform*>(c)) {
        c->destroyRequested_ = true;
        DestroyComponentNow(c);
    }
}

void Scene::FlushDestroyed() {
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        // Swapped out first, because callbacks may call Destroy and grow the queue. The outer loop
        // handles those requests in the same flush.
        batch.swap(destroyQueue_);
        for (auto& r : batch) {
            Object* o = r.get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyObjectNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

// Works in stages over the subtree: OnDisable, then OnDestroy, then leaving the update list, and
// the memory last. An OnDestroy can therefore still reach other objects of the subtree that
// callbacks have not removed.
void Scene::DestroyObjectNow(GameObject* root) {
    const int slot = root->sceneSlot_;
    if (slot < 0 || slot >= static_cast<int>(objects_.size()) ||
        objects_[static_cast<size_t>(slot)].get() != root)
        return;
    std::vector<Ref<GameObject>> subtree;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        subtree.emplace_back(go);
        const auto& kids = go->transform_->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    for (auto& g : subtree) {
        if (!g) continue;
        for (size_t i = g->components_.size(); i-- > 0;) {
            Component* c = g->components_[i].get();
            if (c->live_ && !dynamic_cast<Transform*>(c)) Disable(c);
        }
    }
    for (auto& g : subtree) {
        if (!g) continue;
        for (size_t i = g->components_.size(); i-- > 0;) {
            Component* c = g->components_[i].get();
            if (c->created_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
        }
    }
    for (auto& g : subtree)
        if (g)
            for (auto& c : g->components_) Forget(c.get());
    // A callback may have destroyed the root itself, and then it must not be read again.
    if (!root->IsAlive()) return;
    Transform* parent = root->transform_->parent_;
    if (parent)
        parent->RemoveChild(root->transform_);
    else
        std::erase(roots_, root->transform_);
    // In reverse, so children are freed before their parents.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = it->get();
        if (!g) continue;
        for (auto& c : g->components_) delayed_.CancelOwnedBy(c.get());
        g->transform_->DropChildren();
        std::unique_ptr<GameObject> dead = std::move(objects_[static_cast<size_t>(g->sceneSlot_)]);
        freeSlots_.push_back(g->sceneSlot_);
    }
}

void Scene::DestroyComponentNow(Component* c) {
    GameObject& go = c->gameObject();
    if (c->live_) Disable(c);
    if (c->created_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
    }
    Forget(c);
    delayed_.CancelOwnedBy(c);
    auto& list = go.components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    // Comes last because it frees the component, which the steps above still read.
    if (it != list.end()) list.erase(it);
}

void Scene::DestroyAll() {
    // roots_ is read again each turn, so a root created by a destroy callback is taken down as
    // well.
    while (!roots_.empty()) {
        GameObject* go = &roots_.back()->gameObject();
        MarkDestroyRequested(go);
        DestroyObjectNow(go);
    }
    // Cleared after the callbacks, which may have queued or started more.
    destroyQueue_.clear();
    routines_.Clear();
    delayed_.Clear();
}

}  // namespace pw::engine::core
