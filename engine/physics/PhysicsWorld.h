// The physics service: keeps the live colliders, answers ray casts, and at Phase::Physics raises the
// trigger contacts of pairs that have newly come to overlap since the previous step. Colliders join
// it by themselves when enabled (the service is added to the current engine on first use).
// One bounding-volume tree over the colliders' world bounds serves both: ray casts walk it, and the
// contact step takes the pairs of overlapping leaves from it, so a step costs about n log n for n
// colliders. The tree is rebuilt when colliders come or go or when refitting to moved
// shapes has loosened it; otherwise it is refitted in place. A step in which no shape, trigger flag
// or collider changed finds the same pairs, so it skips the search. Working lists keep their
// storage from step to step.
// Physics is the static front door for game code: it asks the current engine's world.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace pw::engine::physics {

class PhysicsWorld : public core::Service {
public:
    void Step(core::Phase phase) override;
    bool Wants(core::Phase phase) const override { return phase == core::Phase::Physics; }

    // Nearest hit of the live colliders whose object's layer is in `mask`, within maxDistance.
    bool Raycast(const math::Ray& ray, RaycastHit& hit, float maxDistance = 1e30f,
                 uint32_t mask = LayerMask::kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // Every hit, nearest first.
    std::vector<RaycastHit> RaycastAll(
        const math::Ray& ray, float maxDistance = 1e30f, uint32_t mask = LayerMask::kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

    // Finds new trigger pairs and raises their contacts (what Step does at Phase::Physics).
    void StepContacts();
    // Brings every collider's world shape up to date with its transform. Queries do it first while
    // Physics::autoSyncTransforms is on; the physics step always does it.
    void SyncTransforms() const;
    const std::vector<Collider*>& colliders() const { return colliders_; }

    // Collider side.
    void Add(Collider* c);
    void Remove(Collider* c);

private:
    mutable uint64_t syncedEpoch_ = ~0ull;  // transform change epoch at the last query-time sync
    mutable int64_t syncedFrame_ = -1;      // frame of that sync
    // A collider with its world shape, two cache lines. The sync reads only the first: it builds
    // the shape's centre, half extents or radius and the box's rotation from the transform and the
    // collider, and the shape counts as moved when one of them differs from what is kept here.
    // The second line holds the box's axes, rebuilt only when it turns, and the bounds.
    struct alignas(64) Entry {
        core::Transform* transform = nullptr;  // the collider's own (one per game object)
        Collider* collider = nullptr;
        math::Quaternion rotation{};  // box: the world rotation its axes come from
        WorldShape shape;
        math::Vector3 min{}, max{};  // world bounds
    };
    // Laid out for 64-bit pointers; with 32-bit ones (the web build) the first line holds a little more.
    static_assert(sizeof(void*) != 8 ||
                      (sizeof(Entry) == 128 && offsetof(Entry, shape) + offsetof(WorldShape, axes) == 64),
                  "the sync reads the first cache line of an entry; the axes and bounds fill the second");
    // Two overlapping colliders, the one with the lower instance id first.
    struct Contact {
        uint64_t low = 0, high = 0;
        Collider* first = nullptr;
        Collider* second = nullptr;
        bool operator<(const Contact& o) const { return low != o.low ? low < o.low : high < o.high; }
    };
    // 32 bytes, two to a cache line; nodes are stored depth first, so an inner node's left child is
    // the node after it.
    struct Node {
        math::Vector3 min{};
        float area = 0;  // surface area of the bounds
        math::Vector3 max{};
        int32_t link = -1;  // an inner node's right child; a leaf's entry as -1 - entry
        bool leaf() const { return link < 0; }
        uint32_t entry() const { return static_cast<uint32_t>(-1 - link); }
        bool Overlaps(const Node& o) const;  // the bounds touch or overlap
    };
    static_assert(offsetof(Node, area) == 12 && offsetof(Node, link) == 28,
                  "min and max each start four floats");
    bool Refresh(size_t i, bool fresh = false) const;  // true when the shape changed (or is fresh)
    int32_t Build(uint32_t first, uint32_t count) const;
    void Rebuild() const;
    void Refit() const;
    // Adds the pairs of leaves whose shapes overlap to contacts_.
    void FindPairs();
    void TestPair(uint32_t i, uint32_t j);
    bool SlabHit(const math::Vector3& mn, const math::Vector3& mx, const math::Vector3& o,
                 const math::Vector3& inv, float maxDistance) const;
    template <class F>
    void ForEachHit(const math::Ray& ray, float maxDistance, uint32_t mask, QueryTriggerInteraction triggers,
                    F&& onHit) const;

    mutable std::vector<Entry> entries_;
    // A bounding-volume tree over entries_, rebuilt when colliders come or go and refitted when
    // shapes move.
    mutable std::vector<Node> nodes_;
    mutable std::vector<uint32_t> order_;
    mutable std::vector<int32_t> inner_;  // the tree's inner nodes
    mutable bool treeStale_ = true;
    mutable bool pairsStale_ = true;  // a shape, trigger flag or collider changed since the last pair search
    mutable float builtArea_ = 0;     // surface area of the tree's nodes when it was last built
    std::vector<Collider*> colliders_;       // same order as entries_
    mutable std::vector<uint8_t> triggers_;  // each entry's isTrigger as of the last sync, same order
    std::unordered_map<const Collider*, size_t> index_;  // collider -> its place in entries_
    std::vector<Contact> contacts_;                      // this step's overlapping pairs, sorted
    std::vector<Contact> touching_;                      // the previous step's, sorted
    std::vector<Contact> fresh_;                         // pairs in contacts_ but not in touching_
    struct NodePair {
        int32_t a, b;
    };
    std::vector<NodePair> pairQueue_;  // the pair search's overlapping node pairs; only its storage is kept
};

class Physics {
public:
    // Whether queries with UseGlobal see triggers (default true: pieces are triggers).
    static inline bool queriesHitTriggers = true;
    // On: every query first checks each collider's transform, so it sees moves made since the last
    // physics step. Off: queries see the poses of the last step or SyncTransforms (and colliders
    // enabled since), which makes many queries in one frame much cheaper.
    static inline bool autoSyncTransforms = true;

    // The current engine's world (added when missing); null without an engine.
    static PhysicsWorld* world();
    static bool Raycast(const math::Ray& ray, RaycastHit& hit, float maxDistance = 1e30f,
                        uint32_t mask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const math::Ray& ray, float maxDistance = 1e30f,
                        uint32_t mask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace pw::engine::physics
