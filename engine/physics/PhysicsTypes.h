// Registers the physics components (BoxCollider, SphereCollider) with the type registry.
#pragma once

namespace pw::engine::physics {

void RegisterPhysicsTypes();

}  // namespace pw::engine::physics
