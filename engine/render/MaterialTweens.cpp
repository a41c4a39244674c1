/*
 * Builds tweens from a getter and a setter that work on a material property by name. The lambdas
 * capture the material pointer and the name by value, so both outlive the call; the material must
 * not be null.
 */
#include "engine/render/MaterialTweens.h"

namespace pw::engine::render::MaterialTweens {

namespace {
// Without an owner the tween gets no target and is not tied to any object's life.
tween::Tween Bound(tween::Tween t, const core::Object* owner) {
    if (owner) t.SetTarget(owner);
    return t;
}
}  // namespace

// A missing property reads as white, so the tween then starts from white.
tween::Tween Color(std::shared_ptr<Material> m, math::Color end, float duration, const std::string& property,
                   const core::Object* owner) {
    return Bound(tween::Tween::To([m, property] { return m->GetColor(property); },
                                  [m, property](math::Color c) { m->SetColor(property, c); }, end, duration),
                 owner);
}

tween::Tween Fade(std::shared_ptr<Material> m, float endAlpha, float duration, const std::string& property,
                  const core::Object* owner) {
    // The setter reads the colour afresh and replaces only alpha, so red, green and blue changes
    // made meanwhile survive.
    return Bound(tween::Tween::To(
                     [m, property] { return m->GetColor(property).a; },
                     [m, property](float a) { m->SetColor(property, m->GetColor(property).WithAlpha(a)); },
                     endAlpha, duration),
                 owner);
}

tween::Tween Float(std::shared_ptr<Material> m, const std::string& property, float end, float duration,
                   const core::Object* owner) {
    // A missing float reads as 0, and the first set creates it.
    return Bound(tween::Tween::To([m, property] { return m->GetFloat(property); },
                                  [m, property](float v) { m->SetFloat(property, v); }, end, duration),
                 owner);
}

tween::Tween Vector(std::shared_ptr<Material> m, const std::string& property, math::Vector4 end,
                    float duration, const core::Object* owner) {
    // Tweened as a colour (four floats); the tween engine has no Vector4 form.
    return Bound(tween::Tween::To(
                     [m, property] {
                         math::Vector4 v = m->GetVector(property);
                         return math::Color(v.x, v.y, v.z, v.w);
                     },
                     [m, property](math::Color c) {
                         // Components map in order, x to r through w to a, and back: (1, 2, 3, 4)
                         // travels as r=1, g=2, b=3, a=4.
                         m->SetVector(property, {c.r, c.g, c.b, c.a});
                     },
                     math::Color(end.x, end.y, end.z, end.w), duration),
                 owner);
}

}  // namespace pw::engine::render::MaterialTweens
