// Effects that rewrite the mesh of the graphic on the same object before it is drawn: Shadow adds a
// copy offset by effectDistance in effectColor under the graphic; Outline adds four (one per
// diagonal). With useGraphicAlpha the copies also take the alpha of each vertex they copy.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/MeshBuilder.h"

namespace pw::engine::ui {

class MeshEffect : public core::Component {
public:
    virtual void ModifyMesh(MeshBuilder& mesh) const = 0;
};

class Shadow : public MeshEffect {
public:
    math::Color effectColor{0, 0, 0, 0.5f};
    math::Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;

    static void Reflect(core::Fields<Shadow>& f);
    void ModifyMesh(MeshBuilder& mesh) const override;

protected:
    // Copies every run's original vertices once per offset, below the originals.
    void AddCopies(MeshBuilder& mesh, const math::Vector2* offsets, int count) const;
};

class Outline : public Shadow {
public:
    static void Reflect(core::Fields<Outline>& f);
    void ModifyMesh(MeshBuilder& mesh) const override;
};

}  // namespace pw::engine::ui
