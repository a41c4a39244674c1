/*
 * Holds the tint and its cross-fade for UI elements, and supplies a plain quad as the default
 * mesh. Both public fades go through CrossFade, which stores the start, end and clock that Update
 * then advances each frame. Only one fade exists at a time; a new one or SetTint replaces it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace pw::engine::ui {

void Graphic::Reflect(core::Fields<Graphic>& f) {
    f.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void Graphic::SetTint(math::Color c) {
    tint_ = c;
    fading_ = false;
}

void Graphic::CrossFadeColor(math::Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    CrossFade(target, duration, ignoreTimeScale, true, useAlpha);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Only alpha is applied; the colour channels keep their current tint.
    CrossFade(tint_.WithAlpha(alpha), duration, ignoreTimeScale, false, true);
}

void Graphic::CrossFade(math::Color target, float duration, bool ignoreTimeScale, bool rgb, bool alpha) {
    math::Color to = tint_;
    if (rgb) to = math::Color(target.r, target.g, target.b, to.a);
    if (alpha) to.a = target.a;
    if (duration <= 0) {
        tint_ = to;
        fading_ = false;
        return;
    }
    // Starts from the tint as it is now, so a fade begun in the middle of another doesn't jump.
    fadeFrom_ = tint_;
    fadeTo_ = to;
    fadeTime_ = 0;
    fadeDuration_ = duration;
    fadeUnscaled_ = ignoreTimeScale;
    fading_ = true;
}

void Graphic::Update() {
    if (!fading_) return;
    fadeTime_ += fadeUnscaled_ ? core::Time::unscaledDeltaTime() : core::Time::deltaTime();
    // The duration is above zero here, as CrossFade applies the rest at once. After 0.1 s of 0.4
    // s, t is 0.25.
    const float t = fadeTime_ / fadeDuration_;
    if (t >= 1) {
        tint_ = fadeTo_;
        fading_ = false;
    } else {
        tint_ = math::Color::LerpUnclamped(fadeFrom_, fadeTo_, t);
    }
}

void Graphic::PopulateMesh(MeshBuilder& mesh) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const math::Rect r = rt->rect();
    mesh.AddQuad(nullptr, r.min(), r.max(), {0, 0}, {1, 1}, color);
}

}  // namespace pw::engine::ui
