/*
 * Turns colliders into world-space shapes and answers overlap, ray and bounds questions about
 * them. WorldShapeOn applies the transform once, giving a sphere or an oriented box, and the
 * geometry functions work on that shape alone, without looking at transforms. Colliders join the
 * physics world when enabled and leave it when disabled or destroyed.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace pw::engine::physics {

using math::Bounds;
using math::Ray;
using math::Vector3;

namespace {

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The world box's point closest to `p`, and the point's coordinates in the box frame.
Vector3 LocalOf(const WorldShape& box, Vector3 p) {
    // Projecting the offset on the three axes undoes the box's rotation, so callers can treat the
    // box as axis-aligned and centred at the origin. This relies on unit-length axes.
    Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axes[0]), Vector3::Dot(d, box.axes[1]), Vector3::Dot(d, box.axes[2])};
}

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
    // Comparing squares avoids a square root; spheres that just touch count as overlapping.
    float r = a.radius + b.radius;
    return (a.center - b.center).SqrMagnitude() <= r * r;
}

bool SphereBox(const WorldShape& s, const WorldShape& box) {
    Vector3 local = LocalOf(box, s.center);
    float sq = 0;
    for (int i = 0; i < 3; ++i) {
        float e = box.halfExtents[i];
        float v = local[i];
        // How far the centre lies outside the box on this axis: with e = 1, v = 3 gives 2, v =
        // -1.5 gives 0.5, and anything within -1 to 1 gives 0. The squares add up to the squared
        // distance to the nearest point of the box.
        float excess = v < -e ? -e - v : (v > e ? v - e : 0.0f);
        sq += excess * excess;
    }
    return sq <= s.radius * s.radius;
}

// Separating axis test over the 15 candidate axes of two oriented boxes.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + 1e-6f;  // parallel edges give a near-zero cross product
        }
    Vector3 d = b.center - a.center;
    // From here on the test works in a's frame: t is the centre offset along a's axes and r holds
    // the cosines between the two sets of axes.
    float t[3] = {Vector3::Dot(d, a.axes[0]), Vector3::Dot(d, a.axes[1]), Vector3::Dot(d, a.axes[2])};
    const Vector3& ea = a.halfExtents;
    const Vector3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        // Each box's reach along the tested axis. For aligned boxes with half extents of 1 and
        // centres 3 apart, 3 exceeds 1 + 1 and the boxes are separate; one such axis is enough to
        // stop.
        float ra = ea[i], rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j], rb = eb[j];
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis here is the cross product of a's axis i and b's axis j. It is perpendicular
            // to both, so those two extents add nothing and only the other two of each box appear.
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            float dist = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.sphere && b.sphere) return SphereSphere(a, b);
    if (a.sphere) return SphereBox(a, b);
    if (b.sphere) return SphereBox(b, a);
    return BoxBox(a, b);
}

// Finds where a ray enters a shape from outside; a ray starting inside gives no hit. The direction
// must have unit length, since the sphere formula leaves out its squared length and the result is
// compared with maxDistance. The outputs are written only on a hit.
bool RayShape(const Ray& ray, const WorldShape& s, float maxDistance, float& distance, Vector3& normal) {
    if (s.sphere) {
        Vector3 oc = ray.origin - s.center;
        float c = oc.SqrMagnitude() - s.radius * s.radius;
        if (c <= 0) return false;  // starts inside
        float b = Vector3::Dot(oc, ray.direction);
        if (b > 0) return false;  // outside and pointing away
        float disc = b * b - c;
        if (disc < 0) return false;
        // The smaller root is the entry point. From 5 units before the centre of a sphere of
        // radius 1, aimed at it: c = 24, b = -5, disc = 1, so t = 4.
        float t = -b - std::sqrt(disc);
        if (t < 0 || t > maxDistance) return false;
        distance = t;
        normal = (ray.GetPoint(t) - s.center).Normalized();
        return true;
    }
    Vector3 o = LocalOf(s, ray.origin);
    Vector3 dir{Vector3::Dot(ray.direction, s.axes[0]), Vector3::Dot(ray.direction, s.axes[1]),
                Vector3::Dot(ray.direction, s.axes[2])};
    float tNear = -1e30f, tFar = 1e30f;
    int nearAxis = -1;
    float nearSign = 0;
    for (int i = 0; i < 3; ++i) {
        float e = s.halfExtents[i];
        // A ray parallel to this pair of faces never crosses them, so it misses if it starts
        // outside them and otherwise leaves the interval unchanged. This also avoids dividing by
        // zero.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (o[i] < -e || o[i] > e) return false;
            continue;
        }
        float inv = 1.0f / dir[i];
        float t1 = (-e - o[i]) * inv, t2 = (e - o[i]) * inv;
        float sign = -1.0f;  // entering through the -e face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // The ray is inside the box only once it has entered all the slabs, so the latest entry
        // counts, and its axis gives the face for the normal.
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (nearAxis < 0 || tNear < 0 || tNear > maxDistance) return false;  // inside, behind or too far
    distance = tNear;
    normal = s.axes[nearAxis] * nearSign;
    return true;
}

void Collider::Reflect(core::Fields<Collider>& f) {
    f.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float d = 0;
    Vector3 n;
    if (!RayShape(ray, worldShape(), maxDistance, d, n)) return false;
    // Filled in only after a hit, so a miss leaves the caller's earlier contents as they were.
    hit.point = ray.GetPoint(d);
    hit.normal = n;
    hit.distance = d;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

Bounds Collider::bounds() const {
    return BoundsOf(worldShape());
}

Bounds BoundsOf(const WorldShape& s) {
    if (s.sphere) return Bounds::FromCenterExtents(s.center, Vector3(s.radius, s.radius, s.radius));
    // Each axis adds its full reach in world directions. A box with half extents of 1, turned 45
    // degrees about z, reaches about 0.707 + 0.707 = 1.414 in x and y.
    Vector3 e = Abs(s.axes[0] * s.halfExtents.x) + Abs(s.axes[1] * s.halfExtents.y) +
                Abs(s.axes[2] * s.halfExtents.z);
    return Bounds::FromCenterExtents(s.center, e);
}

Collider::~Collider() {
    // Takes the collider out of the world before its memory goes, so no pointer to it remains
    // there. The derived part is already destroyed by now, hence the call to the base version by
    // name.
    Collider::OnDisable();
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = Physics::world()) w->Add(this);
}

void Collider::OnDisable() {
    if (core::Engine* e = core::Engine::Current())
        if (PhysicsWorld* w = e->GetService<PhysicsWorld>()) w->Remove(this);
}

void BoxCollider::SetFromBounds(const Bounds& localBounds) {
    center = localBounds.center;
    size = localBounds.size();
}

Vector3 BoxHalfExtents(const Vector3& size, const Vector3& lossyScale) {
    // Mirroring scales are made positive, as the overlap and ray tests need extents of zero or
    // more: size (2, 4, 6) at scale (-1, 1, 0.5) gives (1, 2, 1.5).
    return Abs(Vector3::Scale(size, lossyScale)) * 0.5f;
}

void SetBoxAxes(WorldShape& box, const math::Quaternion& q) {
    box.axes[0] = q * Vector3::right();
    box.axes[1] = q * Vector3::up();
    box.axes[2] = q * Vector3::forward();
}

float SphereRadius(float radius, const Vector3& lossyScale) {
    Vector3 sc = Abs(lossyScale);
    // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at scale
    // (1, -3, 2) becomes 1.5.
    return std::fabs(radius) * std::max({sc.x, sc.y, sc.z});
}

WorldShape BoxCollider::WorldShapeOn(const core::Transform& t) const {
    WorldShape s;
    // The axes take rotation only; scale goes into the half extents, which keeps the axes at unit
    // length for the projections.
    SetBoxAxes(s, t.rotation());
    s.center = t.TransformPoint(center);
    s.halfExtents = BoxHalfExtents(size, t.lossyScale());
    return s;
}

void BoxCollider::Reflect(core::Fields<BoxCollider>& f) {
    f.Base<Collider>().Field("size", &BoxCollider::size);
}

WorldShape SphereCollider::WorldShapeOn(const core::Transform& t) const {
    WorldShape s;
    s.sphere = true;
    s.center = t.TransformPoint(center);
    s.radius = SphereRadius(radius, t.lossyScale());
    return s;
}

void SphereCollider::Reflect(core::Fields<SphereCollider>& f) {
    f.Base<Collider>().Field("radius", &SphereCollider::radius);
}

}  // namespace pw::engine::physics
