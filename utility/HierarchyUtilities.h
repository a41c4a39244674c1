// Scene hierarchy extensions of the generic utilities: destroying every child of a transform and
// the world box around the renderers or colliders of an object and its active descendants.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"

namespace Tandrel::Utility::GenericUtilities::Extensions {

// Every child present at the call goes at the end of the frame.
void DestroyAllChildren(pw::engine::core::Transform& transform);
// Box around the world bounds of every mesh renderer (our only renderer with bounds) of the object
// and its active descendants; centre and size zero when there is none.
pw::engine::math::Bounds CalculateCumulativeBoundsByRenderer(const pw::engine::core::GameObject& sceneObject);
// The same around every collider.
pw::engine::math::Bounds CalculateCumulativeBoundsByCollider(const pw::engine::core::GameObject& sceneObject);

}  // namespace Tandrel::Utility::GenericUtilities::Extensions
