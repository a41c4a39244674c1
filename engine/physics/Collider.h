// Colliders: shapes on a game object that ray casts hit and that raise trigger contacts. A collider
// takes part while it is enabled and its object is active in the hierarchy; its world shape follows
// the transform (position, rotation and the lossy scale), read afresh at every query and step.
//   BoxCollider     a box of `size` around `center` (local units); SetFromBounds sizes it from a
//                   mesh's local bounds.
//   SphereCollider  a sphere of `radius` around `center`, scaled by the largest axis of the scale.
// Contacts: while at least one of two overlapping colliders `isTrigger`, the first physics step that
// finds them overlapping calls OnTriggerContact(other) on every live component of both objects.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace pw::engine::physics {

// A collider's shape in world space: an oriented box (axes of unit length, half extents along
// them) or a sphere. What a change of pose rewrites comes first, the box's axes last.
struct WorldShape {
    math::Vector3 center{};
    math::Vector3 halfExtents{};  // box
    float radius = 0;             // sphere
    bool sphere = false;
    math::Vector3 axes[3]{math::Vector3::right(), math::Vector3::up(), math::Vector3::forward()};
};

// The parts of a world shape from the transform's world values, as WorldShapeOn builds them.
math::Vector3 BoxHalfExtents(const math::Vector3& size, const math::Vector3& lossyScale);
void SetBoxAxes(WorldShape& box, const math::Quaternion& rotation);
float SphereRadius(float radius, const math::Vector3& lossyScale);

class Collider : public core::Component {
public:
    ~Collider() override;
    bool isTrigger = false;
    math::Vector3 center{};

    // The ray against this collider alone; a ray that starts inside the shape does not hit it.
    // Ignores enabled/active state and layers, as a query of one named collider should.
    bool Raycast(const math::Ray& ray, RaycastHit& hit, float maxDistance) const;
    // The world shape now, and its world axis-aligned bounds.
    WorldShape worldShape() const { return WorldShapeOn(transform()); }
    math::Bounds bounds() const;
    // The world shape on `own`, this collider's transform (for callers that hold it already).
    virtual WorldShape WorldShapeOn(const core::Transform& own) const = 0;
    // Enabled and active in the hierarchy.
    bool IsLive() const { return IsActiveAndEnabled(); }

    static void Reflect(core::Fields<Collider>& f);

    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider : public Collider {
public:
    math::Vector3 size = math::Vector3::one();

    // Centre and size from local-space bounds (a mesh's bounds).
    void SetFromBounds(const math::Bounds& localBounds);
    WorldShape WorldShapeOn(const core::Transform& own) const override;
    static void Reflect(core::Fields<BoxCollider>& f);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    WorldShape WorldShapeOn(const core::Transform& own) const override;
    static void Reflect(core::Fields<SphereCollider>& f);
};

// Exact tests on world shapes (boxes by separating axes); shared by the world and the benchmarks.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
// World axis-aligned bounds of a world shape.
math::Bounds BoundsOf(const WorldShape& s);
// Distance along the ray to the shape's surface, when it hits from outside within maxDistance.
bool RayShape(const math::Ray& ray, const WorldShape& s, float maxDistance, float& distance,
              math::Vector3& normal);

}  // namespace pw::engine::physics
