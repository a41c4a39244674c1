/*
 * Changes a single component of a transform's position, Euler angles or scale, in world or local
 * space where offered. Each setter reads the whole vector, replaces one component through With and
 * writes the whole vector back, so the other two are whatever the getter reports at that moment.
 * Changing several components this way costs one read and one write for each.
 */
#include "utility/TransformUtilities.h"

namespace Tandrel::Utility::GenericUtilities::Extensions {

using pw::engine::math::Quaternion;
using pw::engine::math::Vector3;

namespace {
// Works on its own copy of v. The conditional selects the component itself, so it can be assigned
// to; 0 means x, 1 means y and any other axis means z.
Vector3 With(Vector3 v, int axis, float value) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
    return v;
}
}  // namespace

void SetPositionX(Transform& t, float x) {
    t.SetPosition(With(t.position(), 0, x));
}
void SetPositionY(Transform& t, float y) {
    t.SetPosition(With(t.position(), 1, y));
}
void SetPositionZ(Transform& t, float z) {
    t.SetPosition(With(t.position(), 2, z));
}
void SetLocalPositionX(Transform& t, float x) {
    t.SetLocalPosition(With(t.localPosition(), 0, x));
}
void SetLocalPositionY(Transform& t, float y) {
    t.SetLocalPosition(With(t.localPosition(), 1, y));
}
void SetLocalPositionZ(Transform& t, float z) {
    t.SetLocalPosition(With(t.localPosition(), 2, z));
}
void SetEulerAnglesX(Transform& t, float x) {
    t.SetEulerAngles(With(t.eulerAngles(), 0, x));
}
void SetEulerAnglesY(Transform& t, float y) {
    t.SetEulerAngles(With(t.eulerAngles(), 1, y));
}
void SetEulerAnglesZ(Transform& t, float z) {
    t.SetEulerAngles(With(t.eulerAngles(), 2, z));
}
void SetLocalEulerAnglesX(Transform& t, float x) {
    t.SetLocalEulerAngles(With(t.localEulerAngles(), 0, x));
}
void SetLocalEulerAnglesY(Transform& t, float y) {
    t.SetLocalEulerAngles(With(t.localEulerAngles(), 1, y));
}
void SetLocalEulerAnglesZ(Transform& t, float z) {
    t.SetLocalEulerAngles(With(t.localEulerAngles(), 2, z));
}
void SetLocalScaleX(Transform& t, float x) {
    t.SetLocalScale(With(t.localScale(), 0, x));
}
void SetLocalScaleY(Transform& t, float y) {
    t.SetLocalScale(With(t.localScale(), 1, y));
}
void SetLocalScaleZ(Transform& t, float z) {
    t.SetLocalScale(With(t.localScale(), 2, z));
}

// The local values are set after SetParent, so they overwrite whatever local pose re-parenting
// leaves behind. The parent pointer is handed on unchecked.
void SetParentAndResetTransform(Transform& t, Transform* parent) {
    t.SetParent(parent);
    t.SetLocalPosition(Vector3{});
    t.SetLocalRotation(Quaternion::identity());
    t.SetLocalScale(Vector3::one());
}

}  // namespace Tandrel::Utility::GenericUtilities::Extensions
