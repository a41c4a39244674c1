/*
 * Emits one quad covering the object's rect, in the graphic's colour, and adds nothing when the
 * object has no RectTransform.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace pw::engine::ui {

void RawImage::Reflect(core::Fields<RawImage>& f) { f.Base<Graphic>().Field("uvRect", &RawImage::uvRect); }

void RawImage::PopulateMesh(MeshBuilder& mesh) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const math::Rect r = rt->rect();
    mesh.AddQuad(texture.get(), r.min(), r.max(), uvRect.min(), uvRect.max(), color);
}

}  // namespace pw::engine::ui
