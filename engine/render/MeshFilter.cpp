#include "engine/render/MeshFilter.h"

namespace pw::engine::render {

void MeshFilter::Reflect(core::Fields<MeshFilter>& f) {
    f.Field("shape", &MeshFilter::shape)
        .Field("size", &MeshFilter::size)
        .Field("radius", &MeshFilter::radius)
        .Field("segments", &MeshFilter::segments);
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() const {
    if (!custom_ && (!mesh_ || !(built_ == Shape()))) {
        built_ = Shape();
        mesh_ = Primitives::Get(built_);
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
