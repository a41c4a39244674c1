// Transform extensions of the generic utilities: replace one component of a position, Euler angles
// or scale (world or local) keeping the other two, and re-parent with a reset local pose.
#pragma once
#include "engine/core/Transform.h"

namespace Tandrel::Utility::GenericUtilities::Extensions {

using pw::engine::core::Transform;

void SetPositionX(Transform& transform, float x);
void SetPositionY(Transform& transform, float y);
void SetPositionZ(Transform& transform, float z);
void SetLocalPositionX(Transform& transform, float x);
void SetLocalPositionY(Transform& transform, float y);
void SetLocalPositionZ(Transform& transform, float z);
void SetEulerAnglesX(Transform& transform, float x);
void SetEulerAnglesY(Transform& transform, float y);
void SetEulerAnglesZ(Transform& transform, float z);
void SetLocalEulerAnglesX(Transform& transform, float x);
void SetLocalEulerAnglesY(Transform& transform, float y);
void SetLocalEulerAnglesZ(Transform& transform, float z);
void SetLocalScaleX(Transform& transform, float x);
void SetLocalScaleY(Transform& transform, float y);
void SetLocalScaleZ(Transform& transform, float z);
// Parent first, then local position 0, rotation identity and scale 1.
void SetParentAndResetTransform(Transform& transform, Transform* parent);

}  // namespace Tandrel::Utility::GenericUtilities::Extensions
