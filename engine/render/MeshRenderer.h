// Draws the mesh of the object's MeshFilter with a material. `sharedMaterial` is the material as
// authored, possibly shared with other renderers; material() gives this renderer its own instance
// (made on first call, a copy of the shared one), so changing it touches only this renderer.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"

namespace pw::engine::render {

class MeshFilter;

class MeshRenderer : public core::Component {
public:
    MaterialRef sharedMaterialRef;  // "material" in data
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;  // among transparent renderers at the same distance

    static void Reflect(core::Fields<MeshRenderer>& f);

    Material* sharedMaterial() const { return sharedMaterialRef.get().get(); }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own instance (made from the shared material on first call).
    Material* material();
    std::shared_ptr<Material> materialPtr();
    bool HasInstance() const { return instance_ != nullptr; }
    // What is drawn: the instance when there is one, else the shared material.
    Material* drawnMaterial() const;

    MeshFilter* filter() const;
    math::Bounds worldBounds() const;

    bool visible() const { return IsActiveAndEnabled(); }

    // The world matrix motion vectors last saw, and their frame number then (see MotionVectors).
    math::Matrix4x4 motionMatrix;
    uint64_t motionFrame = 0;

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<MeshRenderer*>& All() { return live_; }

private:
    std::shared_ptr<Material> instance_;
    static inline std::vector<MeshRenderer*> live_{};
};

}  // namespace pw::engine::render
