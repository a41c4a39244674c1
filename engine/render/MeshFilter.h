// Holds the mesh an object draws: a primitive described by data ({"shape":"sphere","size":[1,1,1]})
// or a mesh set in code. The mesh renderer on the same object draws it. A primitive without
// `segments` takes the triangle budget for its world size (its size under the object's world
// scale), settled again when that scale changes; equal primitives share one cached mesh.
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

    // The mesh: set in code, or built (and cached) from the shape fields and world scale on first use.
    const std::shared_ptr<Mesh>& mesh() const;
    void SetMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        custom_ = mesh_ != nullptr;
    }
    void SetShape(const MeshShape& s);
    MeshShape Shape() const { return {shape, size, radius, segments}; }

private:
    mutable std::shared_ptr<Mesh> mesh_;
    mutable MeshShape built_{};        // the shape fields the mesh was made for
    mutable MeshShape resolved_{};     // with the segments the budget gave them
    mutable float builtScaleSq_ = -1;  // square of the world scale it was made at
    bool custom_ = false;
};

}  // namespace pw::engine::render
