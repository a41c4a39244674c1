#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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
    if (index_.count(c)) return;
    Entry e;
    e.collider = c;
    e.transform = &c->transform();
    e.shape.sphere = dynamic_cast<SphereCollider*>(c) != nullptr;
    if (!e.shape.sphere && !dynamic_cast<BoxCollider*>(c)) return;  // a shape this world does not know
    index_[c] = entries_.size();
    colliders_.push_back(c);
    entries_.push_back(e);
    triggers_.push_back(c->isTrigger);
    Refresh(entries_.size() - 1, true);
    treeStale_ = true;
}

// The last entry takes the removed one's place.
void PhysicsWorld::Remove(Collider* c) {
    auto it = index_.find(c);
    if (it == index_.end()) return;
    const size_t i = it->second, last = entries_.size() - 1;
    index_.erase(it);
    if (i != last) {
        entries_[i] = entries_[last];
        colliders_[i] = colliders_[last];
        triggers_[i] = triggers_[last];
        index_[colliders_[i]] = i;
    }
    entries_.pop_back();
    colliders_.pop_back();
    triggers_.pop_back();
    treeStale_ = true;
}

namespace {
float Area(const Vector3& mn, const Vector3& mx) {
    const Vector3 d = mx - mn;
    return 2 * (d.x * d.y + d.y * d.z + d.z * d.x);
}
}  // namespace

void PhysicsWorld::SyncTransforms() const {
    bool moved = false;
    for (size_t i = 0; i < entries_.size(); ++i) moved |= Refresh(i);
    if (moved || treeStale_) pairsStale_ = true;
    if (!treeStale_ && moved) Refit();
    if (treeStale_) Rebuild();
}

void PhysicsWorld::Rebuild() const {
    nodes_.clear();
    order_.resize(entries_.size());
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    if (!entries_.empty()) Build(0, static_cast<uint32_t>(entries_.size()));
    builtArea_ = 0;
    inner_.clear();
    for (size_t n = 0; n < nodes_.size(); ++n) {
        builtArea_ += nodes_[n].area;
        if (!nodes_[n].leaf()) inner_.push_back(static_cast<int32_t>(n));
    }
    treeStale_ = false;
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
    nodes_[static_cast<size_t>(index)].area = Area(mn, mx);
    if (count == 1) {
        nodes_[static_cast<size_t>(index)].link = -1 - static_cast<int32_t>(order_[first]);
        return index;
    }
    Vector3 ext = cmax - cmin;
    int axis = ext.x >= ext.y && ext.x >= ext.z ? 0 : (ext.y >= ext.z ? 1 : 2);
    uint32_t half = count / 2;
    auto begin = order_.begin() + first;
    std::nth_element(begin, begin + half, begin + count, [&](uint32_t a, uint32_t b) {
        return entries_[a].min[axis] + entries_[a].max[axis] < entries_[b].min[axis] + entries_[b].max[axis];
    });
    Build(first, half);
    nodes_[static_cast<size_t>(index)].link = Build(first + half, count - half);
    return index;
}

// Children always come after their parent, so a backward pass sees children first. Shapes that
// moved far apart from where the tree grouped them swell its nodes: past twice the area it was
// built with, it is built afresh.
void PhysicsWorld::Refit() const {
    float area = 0;
    for (size_t n = nodes_.size(); n-- > 0;) {
        Node& node = nodes_[n];
        if (node.leaf()) {
            node.min = entries_[node.entry()].min;
            node.max = entries_[node.entry()].max;
        } else {
            const Node& l = nodes_[n + 1];
            const Node& r = nodes_[static_cast<size_t>(node.link)];
            node.min = Vector3::Min(l.min, r.min);
            node.max = Vector3::Max(l.max, r.max);
        }
        node.area = Area(node.min, node.max);
        area += node.area;
    }
    if (area > 2 * builtArea_ + 1e-6f) treeStale_ = true;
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
// Bitwise, so a change of sign of a zero counts and an unchanged NaN does not.
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// The shape is built from the transform's world values the way WorldShapeOn builds it, so it is
// the collider's current world shape; nothing is kept to tell a move but the shape itself.
bool PhysicsWorld::Refresh(size_t i, bool fresh) const {
    Entry& e = entries_[i];
    const core::Transform& t = *e.transform;
    const Collider& c = *e.collider;
    WorldShape& s = e.shape;
    if (triggers_[i] != c.isTrigger) {
        triggers_[i] = c.isTrigger;
        pairsStale_ = true;
    }
    const Vector3 center = t.TransformPoint(c.center);
    if (s.sphere) {
        const float radius = SphereRadius(static_cast<const SphereCollider&>(c).radius, t.lossyScale());
        if (!fresh && Same(center, s.center) && Same(radius, s.radius)) return false;
        s.radius = radius;
    } else {
        const math::Quaternion rotation = t.rotation();
        const Vector3 half = BoxHalfExtents(static_cast<const BoxCollider&>(c).size, t.lossyScale());
        if (!fresh && Same(center, s.center) && Same(rotation, e.rotation) && Same(half, s.halfExtents))
            return false;
        s.halfExtents = half;
        if (fresh || !Same(rotation, e.rotation)) SetBoxAxes(s, rotation);
        e.rotation = rotation;
    }
    s.center = center;
    const math::Bounds b = BoundsOf(s);
    e.min = b.min();
    e.max = b.max();
    return true;
}

// All six comparisons at once and no jump: the pair search tests thousands of boxes a frame, with
// outcomes no predictor learns. Lane 3 compares the area with the link and is ignored.
bool PhysicsWorld::Node::Overlaps(const Node& o) const {
    using F4 = float __attribute__((vector_size(16)));
    using I4 = int32_t __attribute__((vector_size(16)));
    F4 aMin, aMax, bMin, bMax;
    const char* a = reinterpret_cast<const char*>(this);
    const char* b = reinterpret_cast<const char*>(&o);
    std::memcpy(&aMin, a, sizeof aMin);
    std::memcpy(&aMax, a + offsetof(Node, max), sizeof aMax);
    std::memcpy(&bMin, b, sizeof bMin);
    std::memcpy(&bMax, b + offsetof(Node, max), sizeof bMax);
    const I4 both = (aMin <= bMax) & (bMin <= aMax);
#if defined(__SSE__)
    return (_mm_movemask_ps(reinterpret_cast<__m128>(both)) & 7) == 7;
#else
    return (both[0] & both[1] & both[2]) != 0;
#endif
}

template <class F>
void PhysicsWorld::ForEachHit(const Ray& ray, float maxDistance, uint32_t mask,
                              QueryTriggerInteraction triggers, F&& onHit) const {
    bool seeTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    // Poses are re-read when a transform moved or a new frame began (collider fields may change
    // without a transform moving; those are seen from the next frame on).
    if (treeStale_ || (Physics::autoSyncTransforms && (syncedEpoch_ != core::Transform::ChangeEpoch() ||
                                                       syncedFrame_ != core::Time::frameCount()))) {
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
        const int32_t at = stack[--top];
        const Node& node = nodes_[static_cast<size_t>(at)];
        if (!SlabHit(node.min, node.max, o, inv, maxDistance)) continue;
        if (!node.leaf()) {
            stack[top++] = node.link;
            stack[top++] = at + 1;
            continue;
        }
        Entry& e = entries_[node.entry()];
        Collider* c = e.collider;
        if (!(mask & (1u << (c->gameObject().layer() & 31)))) continue;
        if (c->isTrigger && !seeTriggers) continue;
        float d = 0;
        Vector3 nrm;
        if (!RayShape(ray, e.shape, maxDistance, d, nrm)) continue;
        maxDistance = onHit(c, d, nrm, maxDistance);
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

// Leaves hold one entry each and their bounds are that entry's, so only pairs whose world bounds
// overlap reach the exact test. No component is read before a pair is found: the world holds live
// colliders only (they join when enabled and leave when disabled), the trigger flags are the
// sync's, and two colliders are on one object exactly when they share its transform.
void PhysicsWorld::TestPair(uint32_t i, uint32_t j) {
    const Entry& a = entries_[i];
    const Entry& b = entries_[j];
    if (!triggers_[i] && !triggers_[j]) return;
    if (a.transform == b.transform) return;
    if (!ShapesOverlap(a.shape, b.shape)) return;
    const uint64_t ia = a.collider->InstanceId(), ib = b.collider->InstanceId();
    contacts_.push_back(ia < ib ? Contact{ia, ib, a.collider, b.collider}
                                : Contact{ib, ia, b.collider, a.collider});
}

// Two leaves meet at one inner node only, the lowest above both, with one below each of its
// children: so the pairs are those between the two children of every inner node. Overlapping pairs
// of nodes wait in a queue; each is split into the pairs of the larger node's children with the
// other node, and only those that overlap join the queue, so far-apart branches are ruled out with
// one box test. A pair joins by arithmetic on the queue's end rather than by a jump, and the pairs
// in the queue do not depend on one another, so the processor works on several at once instead of
// guessing each test's outcome.
void PhysicsWorld::FindPairs() {
    const Node* nodes = nodes_.data();
    // Picks a when `first`, else b, by arithmetic: the choice of node to split is a coin toss too.
    auto pick = [](bool first, int32_t a, int32_t b) { return b ^ ((a ^ b) & -static_cast<int32_t>(first)); };
    if (pairQueue_.size() < 2 * inner_.size() + 2) pairQueue_.resize(2 * inner_.size() + 2);
    NodePair* queue = pairQueue_.data();
    size_t end = 0;
    for (const int32_t n : inner_) {
        queue[end] = {n + 1, nodes[n].link};
        end += nodes[n + 1].Overlaps(nodes[nodes[n].link]);
    }
    for (size_t at = 0; at < end; ++at) {
        if (pairQueue_.size() < end + 2) {
            pairQueue_.resize(2 * pairQueue_.size());
            queue = pairQueue_.data();
        }
        const NodePair p = queue[at];
        const Node& nx = nodes[p.a];
        const Node& ny = nodes[p.b];
        const bool leafX = nx.leaf(), leafY = ny.leaf();
        if (leafX && leafY) {  // rare: most overlapping nodes hold no overlapping leaves
            TestPair(nx.entry(), ny.entry());
            continue;
        }
        const bool splitX = (!leafX) & (leafY | (nx.area >= ny.area));
        const int32_t split = pick(splitX, p.a, p.b);
        const int32_t other = pick(splitX, p.b, p.a);
        const int32_t right = pick(splitX, nx.link, ny.link);
        const Node& o = nodes[other];
        queue[end] = {split + 1, other};
        end += nodes[split + 1].Overlaps(o);
        queue[end] = {right, other};
        end += nodes[right].Overlaps(o);
    }
}

void PhysicsWorld::StepContacts() {
    SyncTransforms();
    // When no shape, trigger flag or collider changed since the last search, its pairs still touch.
    if (!pairsStale_) return;
    pairsStale_ = false;
    contacts_.clear();
    FindPairs();
    // Sorted by the instance ids of the pair: the order contacts are raised in, the same on every run.
    std::sort(contacts_.begin(), contacts_.end());
    fresh_.clear();
    std::set_difference(contacts_.begin(), contacts_.end(), touching_.begin(), touching_.end(),
                        std::back_inserter(fresh_));
    touching_.swap(contacts_);
    if (fresh_.empty()) return;
    std::vector<std::pair<core::Ref<Collider>, core::Ref<Collider>>> pairs;
    pairs.reserve(fresh_.size());
    for (const Contact& c : fresh_)
        pairs.emplace_back(core::Ref<Collider>(c.first), core::Ref<Collider>(c.second));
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
