#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace pw::engine::physics {

using math::Ray;
using math::Vector3;

void PhysicsWorld::Step(core::Phase phase) {
    if (phase == core::Phase::Physics) StepContacts();
}

void PhysicsWorld::Add(Collider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end()) return;
    colliders_.push_back(c);
    Entry e;
    e.collider = c;
    e.id = c->InstanceId();
    entries_.push_back(e);
}

void PhysicsWorld::Remove(Collider* c) {
    auto it = std::find(colliders_.begin(), colliders_.end(), c);
    if (it == colliders_.end()) return;
    size_t i = static_cast<size_t>(it - colliders_.begin());
    colliders_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
}

void PhysicsWorld::Refresh(Entry& e) {
    const math::Matrix4x4& m = e.collider->transform().LocalToWorld();
    Vector3 size;
    float radius = 0;
    e.collider->ShapeParams(size, radius);
    if (e.valid && std::memcmp(&m, &e.matrix, sizeof m) == 0 && e.center == e.collider->center && e.size == size &&
        e.radius == radius)
        return;
    e.matrix = m;
    e.center = e.collider->center;
    e.size = size;
    e.radius = radius;
    e.shape = e.collider->worldShape();
    math::Bounds b = e.collider->bounds();
    e.min = b.min();
    e.max = b.max();
    e.valid = true;
}

template <class F>
void PhysicsWorld::ForEachHit(const Ray& ray, float maxDistance, uint32_t mask, QueryTriggerInteraction triggers,
                              F&& onHit) const {
    bool seeTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    Vector3 inv;
    for (int i = 0; i < 3; ++i) inv[i] = ray.direction[i] != 0 ? 1.0f / ray.direction[i] : 1e30f;
    for (Entry& e : entries_) {
        Collider* c = e.collider;
        if (!(mask & (1u << (c->gameObject().layer() & 31)))) continue;
        if (c->isTrigger && !seeTriggers) continue;
        Refresh(e);
        // Bounds first: a slab test against the world box.
        float tNear = 0, tFar = maxDistance;
        bool out = false;
        for (int a = 0; a < 3 && !out; ++a) {
            float t1 = (e.min[a] - ray.origin[a]) * inv[a], t2 = (e.max[a] - ray.origin[a]) * inv[a];
            if (t1 > t2) std::swap(t1, t2);
            tNear = std::max(tNear, t1);
            tFar = std::min(tFar, t2);
            out = tNear > tFar;
        }
        if (out) continue;
        float d = 0;
        Vector3 n;
        if (!RayShape(ray, e.shape, maxDistance, d, n)) continue;
        maxDistance = onHit(c, d, n, maxDistance);
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t mask,
                           QueryTriggerInteraction triggers) const {
    bool found = false;
    ForEachHit(ray, maxDistance, mask, triggers, [&](Collider* c, float d, Vector3 n, float) {
        hit.point = ray.GetPoint(d);
        hit.normal = n;
        hit.distance = d;
        hit.collider = c;
        found = true;
        return d;  // only nearer hits from here on
    });
    return found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t mask,
                                                 QueryTriggerInteraction triggers) const {
    std::vector<RaycastHit> hits;
    ForEachHit(ray, maxDistance, mask, triggers, [&](Collider* c, float d, Vector3 n, float max) {
        hits.push_back(RaycastHit{ray.GetPoint(d), n, d, c});
        return max;
    });
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

void PhysicsWorld::StepContacts() {
    std::vector<Entry*> live;
    live.reserve(entries_.size());
    for (Entry& e : entries_) {
        if (!e.collider->IsActiveAndEnabled()) continue;
        Refresh(e);
        live.push_back(&e);
    }
    // Sweep along x: only pairs whose x ranges overlap are tested further.
    std::sort(live.begin(), live.end(), [](const Entry* a, const Entry* b) { return a->min.x < b->min.x; });
    std::unordered_set<std::pair<uint64_t, uint64_t>, PairHash> now;
    std::vector<std::pair<Collider*, Collider*>> fresh;
    for (size_t i = 0; i < live.size(); ++i) {
        Entry& a = *live[i];
        for (size_t j = i + 1; j < live.size() && live[j]->min.x <= a.max.x; ++j) {
            Entry& b = *live[j];
            if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
            if (a.min.y > b.max.y || b.min.y > a.max.y || a.min.z > b.max.z || b.min.z > a.max.z) continue;
            if (a.collider->gameObject().InstanceId() == b.collider->gameObject().InstanceId()) continue;
            if (!ShapesOverlap(a.shape, b.shape)) continue;
            auto key = a.id < b.id ? std::make_pair(a.id, b.id) : std::make_pair(b.id, a.id);
            now.insert(key);
            if (!touching_.count(key))
                fresh.push_back(a.id < b.id ? std::make_pair(a.collider, b.collider) : std::make_pair(b.collider, a.collider));
        }
    }
    touching_ = std::move(now);
    // The same order on every run: by the instance ids of the pair.
    std::sort(fresh.begin(), fresh.end(), [](const auto& x, const auto& y) {
        return std::make_pair(x.first->InstanceId(), x.second->InstanceId()) <
               std::make_pair(y.first->InstanceId(), y.second->InstanceId());
    });
    std::vector<std::pair<core::Ref<Collider>, core::Ref<Collider>>> pairs;
    pairs.reserve(fresh.size());
    for (auto& [a, b] : fresh) pairs.emplace_back(core::Ref<Collider>(a), core::Ref<Collider>(b));
    // Listeners may destroy or disable anything: every call is checked against what is still live.
    auto deliver = [](const core::Ref<Collider>& self, const core::Ref<Collider>& other) {
        if (!self || !other) return;
        std::vector<core::Ref<core::Component>> targets;
        for (auto& c : self->gameObject().components()) targets.emplace_back(c.get());
        for (auto& t : targets) {
            if (!other) return;
            if (t && t->IsActiveAndEnabled() && !t->IsDestroyRequested()) t->OnTriggerContact(*other);
        }
    };
    for (auto& [a, b] : pairs) {
        deliver(a, b);
        deliver(b, a);
    }
}

PhysicsWorld* Physics::world() {
    core::Engine* e = core::Engine::Current();
    return e ? &e->GetOrAddService<PhysicsWorld>() : nullptr;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t mask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = world();
    return w && w->Raycast(ray, hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t mask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, mask, triggers);
}

}  // namespace pw::engine::physics
