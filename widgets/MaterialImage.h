// An image drawn through a material of its own, for widgets whose look is driven by named
// material properties. The UI draws on the CPU, so the material's shader name picks how the mesh
// is made:
//   "UI/Default"       the plain image;
//   "UI/UnlockReveal"  the sprite as a dark silhouette, revealed in full colour from the bottom up
//                      to "_Progress" (0..1); "_SpriteRect" (min u, min v, max u, max v of the
//                      sprite in its texture) maps the reveal onto the sprite's texels.
// Other shaders draw the plain image. Subclasses (GradientColorImage) draw their own.
#pragma once
#include <memory>

#include "engine/core/Types.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

namespace Tandrel::UI::Widgets {

class MaterialImage : public pw::engine::ui::Image {
public:
    pw::engine::math::Color lockedColor{0.16f, 0.17f, 0.24f, 0.9f};  // the silhouette of "UI/UnlockReveal"

    static void Reflect(pw::engine::core::Fields<MaterialImage>& f);

    const std::shared_ptr<pw::engine::render::Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<pw::engine::render::Material> m) { material_ = std::move(m); }

    void PopulateMesh(pw::engine::ui::MeshBuilder& mesh) const override;

private:
    void PopulateReveal(pw::engine::ui::MeshBuilder& mesh) const;
    std::shared_ptr<pw::engine::render::Material> material_;
};

}  // namespace Tandrel::UI::Widgets
