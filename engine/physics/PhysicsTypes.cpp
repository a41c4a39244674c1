/*
 * Enters the collider base class and its two concrete shapes in the core type registry, under
 * their class names.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/Types.h"
#include "engine/physics/Collider.h"

namespace pw::engine::physics {

void RegisterPhysicsTypes() {
    core::TypeRegistry::Register<Collider>("Collider");
    core::TypeRegistry::Register<BoxCollider>("BoxCollider");
    core::TypeRegistry::Register<SphereCollider>("SphereCollider");
}

}  // namespace pw::engine::physics
