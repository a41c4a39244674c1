/*
 * Draws one quad or two, chosen by the shader name: PopulateMesh hands a reveal material to
 * PopulateReveal and leaves the rest, a missing material included, to the base image.
 */
#include "widgets/MaterialImage.h"

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

void MaterialImage::Reflect(core::Fields<MaterialImage>& f) {
    f.Base<ui::Image>().Field("lockedColor", &MaterialImage::lockedColor);
}

void MaterialImage::PopulateMesh(ui::MeshBuilder& mesh) const {
    if (material_ && material_->shader == "UI/UnlockReveal") {
        PopulateReveal(mesh);
        return;
    }
    ui::Image::PopulateMesh(mesh);
}

void MaterialImage::PopulateReveal(ui::MeshBuilder& mesh) const {
    std::shared_ptr<ui::Sprite> s = sprite();
    const math::Rect r = rectTransform()->rect();
    const ui::Texture* tex = s && s->texture ? s->texture.get() : nullptr;
    const math::Vector4 sr = material_->GetVector("_SpriteRect", {0, 0, 1, 1});
    const float progress = math::Clamp01(material_->GetFloat("_Progress", 0));
    math::Color locked = lockedColor;
    // The image's own alpha fades the silhouette too: 0.9 with a color alpha of 0.5 gives 0.45.
    locked.a *= color.a;
    mesh.AddQuad(tex, {r.x, r.y}, {r.x + r.width, r.y + r.height}, {sr.x, sr.y}, {sr.z, sr.w}, locked);
    if (progress <= 0) return;
    const float top = r.y + r.height * progress;
    // The texture is cut at the same share as the quad, so the coloured part matches the
    // silhouette beneath: v from 0.2 to 0.6 at progress 0.25 stops at 0.3.
    const float vTop = sr.y + (sr.w - sr.y) * progress;
    mesh.AddQuad(tex, {r.x, r.y}, {r.x + r.width, top}, {sr.x, sr.y}, {sr.z, vTop}, color);
}

}  // namespace Tandrel::UI::Widgets
