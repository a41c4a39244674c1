/*
 * Chooses the material an object is drawn with, computes its world bounds and keeps the list of
 * enabled renderers. The renderer's own instance takes precedence over the shared material once it
 * exists.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace pw::engine::render {

void MeshRenderer::Reflect(core::Fields<MeshRenderer>& f) {
    f.Field("material", &MeshRenderer::sharedMaterialRef)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows)
        .Field("sortingOrder", &MeshRenderer::sortingOrder);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    sharedMaterialRef.Set(std::move(m));
    // Without this the old copy would go on being drawn. A raw pointer from material() outlives
    // this call only if someone holds the shared pointer.
    instance_.reset();
}

std::shared_ptr<Material> MeshRenderer::materialPtr() {
    if (!instance_) {
        const auto& shared = sharedMaterialRef.get();
        instance_ = shared ? shared->Clone() : std::make_shared<Material>("Lit");
    }
    return instance_;
}

Material* MeshRenderer::material() {
    return materialPtr().get();
}

Material* MeshRenderer::drawnMaterial() const {
    return instance_ ? instance_.get() : sharedMaterial();
}

MeshFilter* MeshRenderer::filter() const {
    return gameObject().GetComponent<MeshFilter>();
}

math::Bounds MeshRenderer::worldBounds() const {
    MeshFilter* f = filter();
    if (!f || !f->mesh()) return math::Bounds(transform().position(), {});
    const math::Bounds& b = f->mesh()->bounds();
    const auto& m = transform().LocalToWorld();
    // Starts from a point inside the mesh's box, so the result does not stretch to the world
    // origin.
    math::Bounds out(m.MultiplyPoint3x4(b.center), {});
    // Bits 0, 1 and 2 of i choose max or min on x, y and z: 5 gives (max, min, max). Rotation can
    // make any corner the outermost, so all eight are transformed.
    for (int i = 0; i < 8; ++i) {
        math::Vector3 c{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                        i & 4 ? b.max().z : b.min().z};
        out.Encapsulate(m.MultiplyPoint3x4(c));
    }
    return out;
}

void MeshRenderer::OnEnable() {
    live_.push_back(this);
}
void MeshRenderer::OnDisable() {
    std::erase(live_, this);
}

}  // namespace pw::engine::render
