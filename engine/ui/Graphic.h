// Base of everything the UI draws: a colour, whether it is a ray-cast target, and the mesh it makes
// in its rect's local space. The colour drawn is color x tint x the canvas-group alpha above; the
// tint belongs to controls (button transitions, toggle checkmarks) and can cross-fade over time.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/math/Color.h"
#include "engine/ui/MeshBuilder.h"

namespace pw::engine::ui {

class Canvas;
class RectTransform;

class Graphic : public core::Component {
public:
    math::Color color = math::Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    math::Color GetColor() const { return color; }
    void SetColor(math::Color c) { color = c; }
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // The tint (white when untouched). Cross-fades run in real time unless `ignoreTimeScale` is
    // false; a duration of 0 applies at once.
    math::Color tint() const { return tint_; }
    void SetTint(math::Color c);
    void CrossFadeColor(math::Color target, float duration, bool ignoreTimeScale = true, bool useAlpha = false);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = true);

    // Geometry in local space (rect()-relative); the default is a quad over the rect.
    virtual void PopulateMesh(MeshBuilder& mesh) const;
    // A point in local space that ray casts should accept (inside the rect already checked).
    virtual bool IsRaycastLocationValid(math::Vector2 local) const {
        (void)local;
        return true;
    }

    void Update() override;
    static void Reflect(core::Fields<Graphic>& f);

private:
    void CrossFade(math::Color target, float duration, bool ignoreTimeScale, bool rgb, bool alpha);
    math::Color tint_ = math::Color::white();
    math::Color fadeFrom_, fadeTo_;
    float fadeTime_ = 0, fadeDuration_ = 0;
    bool fading_ = false, fadeUnscaled_ = true;
};

}  // namespace pw::engine::ui
