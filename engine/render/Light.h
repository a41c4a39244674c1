// A directional light (the sun): colour, intensity and the direction from the object's rotation
// (it shines along its forward axis). RenderSettings names which light is the sun; with none set,
// the first enabled directional light is used.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace pw::engine::render {

enum class LightType { Directional = 1 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public core::Component {
public:
    LightType type = LightType::Directional;
    math::Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.6f;

    static void Reflect(core::Fields<Light>& f);

    math::Vector3 direction() const;  // where the light travels (world)

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<Light*>& All() { return live_; }

private:
    static inline std::vector<Light*> live_{};
};

}  // namespace pw::engine::render

PW_ENUM_NAMES(pw::engine::render::LightType, {"Directional", 1})
PW_ENUM_NAMES(pw::engine::render::LightShadows, {"None", 0}, {"Hard", 1}, {"Soft", 2})
