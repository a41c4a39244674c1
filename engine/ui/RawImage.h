// A texture drawn over the rect through a uv rectangle; without a texture, a plain colour quad.
#pragma once
#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Texture.h"

namespace pw::engine::ui {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    math::Rect uvRect{0, 0, 1, 1};

    static void Reflect(core::Fields<RawImage>& f);
    void PopulateMesh(MeshBuilder& mesh) const override;
};

}  // namespace pw::engine::ui
