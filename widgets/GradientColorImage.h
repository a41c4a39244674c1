// An image drawn as a background colour with a band of a second colour: the band is centred at
// foreColorPosition along the image's width (0..1), foreColorWidth wide, full strength at its centre
// falling off linearly to its edges; foreColorSolidifyFactor (0..1) widens the full-strength middle.
// The settings reach the drawing through the image's own material copy ("_BackColor", "_ForeColor",
// "_ForeColorProperties" = (position, width, solidify, 0)), written by UpdateGradientMaterial when
// they changed and read when the mesh is made. With a bordered sprite the strip takes the sprite's
// 9-slice shape (a pill sprite gives it rounded ends), the colours running across the slices.
#pragma once
#include <memory>

#include "engine/core/Types.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

namespace Tandrel::UI::Widgets {

class GradientColorImage : public pw::engine::ui::Image {
public:
    pw::engine::math::Color backColor{0.96f, 0.65f, 0.13f, 1};
    pw::engine::math::Color foreColor{0.56f, 0.83f, 0.16f, 1};
    float foreColorPosition = 0.5f;
    float foreColorWidth = 0.25f;
    float foreColorSolidifyFactor = 0;

    static void Reflect(pw::engine::core::Fields<GradientColorImage>& f);

    // The material drawn with (made on first use from the image's own, or a fresh "UI/Gradient").
    pw::engine::render::Material* renderMaterial();
    // Pushes the settings into the material when they differ from it; true when something changed.
    bool UpdateGradientMaterial();
    int RebuildCount() const { return _rebuilds; }

    void OnEnable() override;
    void PostUpdate() override;
    void PopulateMesh(pw::engine::ui::MeshBuilder& mesh) const override;

private:
    std::shared_ptr<pw::engine::render::Material> _renderMaterial;
    int _rebuilds = 0;
};

}  // namespace Tandrel::UI::Widgets
