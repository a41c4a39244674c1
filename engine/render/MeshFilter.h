// Holds the mesh an object draws: a primitive described by data ({"shape":"sphere","size":[1,1,1]})
// or a mesh set in code. The mesh renderer on the same object draws it.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Primitives.h"

namespace pw::engine::render {

class MeshFilter : public core::Component {
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    Vector3 size{1, 1, 1};
    float radius = 0.1f;
    int segments = 0;

    static void Reflect(core::Fields<MeshFilter>& f);

    // The mesh: set in code, or built (and cached) from the shape fields on first use.
    const std::shared_ptr<Mesh>& mesh() const;
    void SetMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        custom_ = mesh_ != nullptr;
    }
    void SetShape(const MeshShape& s);
    MeshShape Shape() const { return {shape, size, radius, segments}; }

private:
    mutable std::shared_ptr<Mesh> mesh_;
    mutable MeshShape built_{};
    bool custom_ = false;
};

}  // namespace pw::engine::render
