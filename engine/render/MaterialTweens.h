// Tween shortcuts for material properties, on the tween engine's generic To(): colour, a colour's
// alpha (fade), a float and a vector by property name. A renderer given as owner binds the tween to
// it, so the tween dies with the renderer; the material stays alive while the tween runs.
#pragma once
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace pw::engine::core {
class Object;
}

namespace pw::engine::render::MaterialTweens {

tween::Tween Color(std::shared_ptr<Material> m, math::Color end, float duration,
                   const std::string& property = "_Color", const core::Object* owner = nullptr);
tween::Tween Fade(std::shared_ptr<Material> m, float endAlpha, float duration,
                  const std::string& property = "_Color", const core::Object* owner = nullptr);
tween::Tween Float(std::shared_ptr<Material> m, const std::string& property, float end, float duration,
                   const core::Object* owner = nullptr);
tween::Tween Vector(std::shared_ptr<Material> m, const std::string& property, math::Vector4 end,
                    float duration, const core::Object* owner = nullptr);

}  // namespace pw::engine::render::MaterialTweens
