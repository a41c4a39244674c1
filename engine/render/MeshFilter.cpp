/*
 * Settles lazily which mesh an object draws. A mesh set in code wins; otherwise the shape fields
 * and world scale are compared with those of the last build, and a new primitive is fetched only
 * when the resolved shape differs.
 */
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace pw::engine::render {

namespace {

// Square of the largest stretch the world matrix gives a local axis.
float WorldScaleSq(const math::Matrix4x4& m) {
    // A column is the image of one local axis, so its squared length is that axis's squared scale.
    // A scale of (3,1,2) gives 9, and the root is taken only when something changed.
    auto column = [&](int c) {
        return m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c);
    };
    return std::max({column(0), column(1), column(2)});
}

}  // namespace

void MeshFilter::Reflect(core::Fields<MeshFilter>& f) {
    f.Field("shape", &MeshFilter::shape)
        .Field("size", &MeshFilter::size)
        .Field("radius", &MeshFilter::radius)
        .Field("segments", &MeshFilter::segments);
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() const {
    if (custom_) return mesh_;
    float scaleSq = WorldScaleSq(transform().LocalToWorld());
    if (mesh_ && built_ == Shape() && scaleSq == builtScaleSq_) return mesh_;
    built_ = Shape();
    builtScaleSq_ = scaleSq;
    MeshShape resolved = Primitives::Resolve(built_, std::sqrt(scaleSq));
    // A new scale often resolves to the same segments, and then the current mesh stays. The
    // warning sits inside this branch so that it is not logged on every call.
    if (!mesh_ || !(resolved == resolved_)) {
        if (built_.segments > Primitives::kMaxSegments)
            core::Log::Warning("The mesh of '" + gameObject().Name() + "' asks for " +
                               std::to_string(built_.segments) + " segments; it is built with " +
                               std::to_string(Primitives::kMaxSegments) + ".");
        resolved_ = resolved;
        mesh_ = Primitives::Get(resolved_);
    }
    return mesh_;
}

void MeshFilter::SetShape(const MeshShape& s) {
    shape = s.shape;
    size = s.size;
    radius = s.radius;
    segments = s.segments;
    custom_ = false;
}

}  // namespace pw::engine::render
