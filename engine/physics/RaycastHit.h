// What a ray cast reports: the world point and surface normal hit, the distance along the ray and
// the collider. `collider` is valid for the frame of the query (hold a Ref to keep it longer).
#pragma once
#include "engine/math/Vector3.h"

namespace pw::engine::physics {

class Collider;

struct RaycastHit {
    math::Vector3 point{};
    math::Vector3 normal{};
    float distance = 0;
    Collider* collider = nullptr;
};

// Whether a query sees trigger colliders: as Physics::queriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

}  // namespace pw::engine::physics
