#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace pw::engine::physics {

using math::Ray;
using math::Vector3;

void PhysicsWorld::Step(core::Phase phase) {
    if (phase == core::Phase::Physics) StepContacts();
}

void PhysicsWorld::Add(Collider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end()) return;
    Entry e;
    e.collider = c;
    e.id = c->InstanceId();
    e.sphere = dynamic_cast<SphereCollider*>(c) != nullptr;
    if (!e.sphere && !dynamic_cast<BoxCollider*>(c)) return;  // a shape this world does not know
    colliders_.push_back(c);
    entries_.push_back(e);
    entries_.back().transform = &c->transform();
    Refresh(entries_.size() - 1);
    treeStale_ = true;
}

void PhysicsWorld::Remove(Collider* c) {
    auto it = std::find(colliders_.begin(), colliders_.end(), c);
    if (it == colliders_.end()) return;
    size_t i = static_cast<size_t>(it - colliders_.begin());
    colliders_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    treeStale_ = true;
}

void PhysicsWorld::SyncTransforms() const {
    bool moved = false;
    for (size_t i = 0; i < entries_.size(); ++i) moved |= Refresh(i);
    if (treeStale_) {
        nodes_.clear();
        order_.resize(entries_.size());
        for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
        if (!entries_.empty()) Build(0, static_cast<uint32_t>(entries_.size()));
        treeStale_ = false;
    } else if (moved) {
        Refit();
    }
}

int32_t PhysicsWorld::Build(uint32_t first, uint32_t count) const {
    int32_t index = static_cast<int32_t>(nodes_.size());
    nodes_.emplace_back();
    Vector3 mn = entries_[order_[first]].min, mx = entries_[order_[first]].max;
    Vector3 cmin = (mn + mx) * 0.5f, cmax = cmin;
    for (uint32_t k = first; k < first + count; ++k) {
        const Entry& e = entries_[order_[k]];
        mn = Vector3::Min(mn, e.min);
        mx = Vector3::Max(mx, e.max);
        Vector3 c = (e.min + e.max) * 0.5f;
        cmin = Vector3::Min(cmin, c);
        cmax = Vector3::Max(cmax, c);
    }
    nodes_[static_cast<size_t>(index)].min = mn;
    nodes_[static_cast<size_t>(index)].max = mx;
    if (count <= 2) {
        nodes_[static_cast<size_t>(index)].first = first;
        nodes_[static_cast<size_t>(index)].count = count;
        return index;
    }
    Vector3 ext = cmax - cmin;
    int axis = ext.x >= ext.y && ext.x >= ext.z ? 0 : (ext.y >= ext.z ? 1 : 2);
    uint32_t half = count / 2;
    auto begin = order_.begin() + first;
    std::nth_element(begin, begin + half, begin + count, [&](uint32_t a, uint32_t b) {
        return entries_[a].min[axis] + entries_[a].max[axis] < entries_[b].min[axis] + entries_[b].max[axis];
    });
    int32_t left = Build(first, half);
    int32_t right = Build(first + half, count - half);
    nodes_[static_cast<size_t>(index)].left = left;
    nodes_[static_cast<size_t>(index)].right = right;
    return index;
}

// Children always come after their parent, so a backward pass sees children first.
void PhysicsWorld::Refit() const {
    for (size_t n = nodes_.size(); n-- > 0;) {
        Node& node = nodes_[n];
        if (node.left < 0) {
            node.min = entries_[order_[node.first]].min;
            node.max = entries_[order_[node.first]].max;
            for (uint32_t k = node.first + 1; k < node.first + node.count; ++k) {
                node.min = Vector3::Min(node.min, entries_[order_[k]].min);
                node.max = Vector3::Max(node.max, entries_[order_[k]].max);
            }
        } else {
            const Node& l = nodes_[static_cast<size_t>(node.left)];
            const Node& r = nodes_[static_cast<size_t>(node.right)];
            node.min = Vector3::Min(l.min, r.min);
            node.max = Vector3::Max(l.max, r.max);
        }
    }
}

bool PhysicsWorld::SlabHit(const Vector3& mn, const Vector3& mx, const Vector3& o, const Vector3& inv,
                           float maxDistance) const {
    float ax = (mn.x - o.x) * inv.x, bx = (mx.x - o.x) * inv.x;
    float ay = (mn.y - o.y) * inv.y, by = (mx.y - o.y) * inv.y;
    float az = (mn.z - o.z) * inv.z, bz = (mx.z - o.z) * inv.z;
    float tNear = std::max(std::max(std::min(ax, bx), std::min(ay, by)), std::max(std::min(az, bz), 0.0f));
    float tFar =
        std::min(std::min(std::max(ax, bx), std::max(ay, by)), std::min(std::max(az, bz), maxDistance));
    return tNear <= tFar;
}

namespace {
bool SameMatrix(const math::Matrix4x4& a, const math::Matrix4x4& b) {
    uint32_t ua[16], ub[16], diff = 0;
    std::memcpy(ua, a.m.data(), sizeof ua);
    std::memcpy(ub, b.m.data(), sizeof ub);
    for (int k = 0; k < 16; ++k) diff |= ua[k] ^ ub[k];
    return diff == 0;
}
}  // namespace

bool PhysicsWorld::Refresh(size_t i) const {
    Entry& e = entries_[i];
    const math::Matrix4x4& m = e.transform->LocalToWorld();
    Vector3 size;
    float radius = 0;
    if (e.sphere)
        radius = static_cast<const SphereCollider*>(e.collider)->radius;
    else
        size = static_cast<const BoxCollider*>(e.collider)->size;
    if (e.valid && SameMatrix(m, e.matrix) && e.center == e.collider->center && e.size == size &&
        e.radius == radius)
        return false;
    e.matrix = m;
    e.center = e.collider->center;
    e.size = size;
    e.radius = radius;
    e.shape = e.collider->worldShape();
    math::Bounds b = e.collider->bounds();
    e.min = b.min();
    e.max = b.max();
    e.valid = true;
    return true;
}

template <class F>
void PhysicsWorld::ForEachHit(const Ray& ray, float maxDistance, uint32_t mask,
                              QueryTriggerInteraction triggers, F&& onHit) const {
    bool seeTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    // Poses are re-read when a transform moved or a new frame began (collider fields may change
    // without a transform moving; those are seen from the next frame on).
    if (treeStale_ || (Physics::autoSyncTransforms &&
                       (syncedEpoch_ != core::Transform::ChangeEpoch() || syncedFrame_ != core::Time::frameCount()))) {
        SyncTransforms();
        syncedEpoch_ = core::Transform::ChangeEpoch();
        syncedFrame_ = core::Time::frameCount();
    }
    if (nodes_.empty()) return;
    Vector3 inv;
    for (int i = 0; i < 3; ++i) inv[i] = ray.direction[i] != 0 ? 1.0f / ray.direction[i] : 1e30f;
    const Vector3 o = ray.origin;
    int32_t stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes_[static_cast<size_t>(stack[--top])];
        if (!SlabHit(node.min, node.max, o, inv, maxDistance)) continue;
        if (node.left >= 0) {
            stack[top++] = node.right;
            stack[top++] = node.left;
            continue;
        }
        for (uint32_t k = node.first; k < node.first + node.count; ++k) {
            Entry& e = entries_[order_[k]];
            Collider* c = e.collider;
            if (!(mask & (1u << (c->gameObject().layer() & 31)))) continue;
            if (c->isTrigger && !seeTriggers) continue;
            float d = 0;
            Vector3 nrm;
            if (!RayShape(ray, e.shape, maxDistance, d, nrm)) continue;
            maxDistance = onHit(c, d, nrm, maxDistance);
        }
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
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

void PhysicsWorld::StepContacts() {
    std::vector<Entry*> live;
    live.reserve(entries_.size());
    SyncTransforms();
    for (Entry& e : entries_)
        if (e.collider->IsActiveAndEnabled()) live.push_back(&e);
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
                fresh.push_back(a.id < b.id ? std::make_pair(a.collider, b.collider)
                                            : std::make_pair(b.collider, a.collider));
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
