/*
 * Exposes a light's settings as named data fields and keeps the shared list behind All() in step
 * with enabling and disabling.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace pw::engine::render {

void Light::Reflect(core::Fields<Light>& f) {
    f.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
}

math::Vector3 Light::direction() const {
    return transform().forward();
}

void Light::OnEnable() {
    live_.push_back(this);
}
void Light::OnDisable() {
    // The list holds raw pointers, so a light must leave it before being destroyed.
    std::erase(live_, this);
}

}  // namespace pw::engine::render
