/*
 * Holds the scene-wide look in one static State and writes each setter's change to the trace. A
 * setter stores its value first and then hands Traced the name of the group it belongs to with a
 * small value, so listeners can tell fog from ambient changes. The inline getters read the same
 * State, and the renderer pulls them while drawing, so a change shows from the next frame it
 * draws. EffectiveSun picks the light that sunlight and shadows come from.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

namespace pw::engine::render {

namespace {

core::TraceFields ColorJson(Color c) {
    return core::TraceFields::array({c.r, c.g, c.b, c.a});
}

void Traced(const char* what, core::TraceFields value) {
    core::Trace::Record("render", core::TraceFields{{"what", what}, {"value", std::move(value)}});
}

const char* FogModeName(FogMode m) {
    switch (m) {
        case FogMode::Linear:
            return "Linear";
        case FogMode::Exponential:
            return "Exponential";
        case FogMode::ExponentialSquared:
            return "ExponentialSquared";
    }
    // Reached only by a number that matches no enumerator, such as 7 cast to FogMode; the trace
    // then still gets a readable name.
    return "Linear";
}

const char* AmbientName(AmbientMode m) {
    switch (m) {
        case AmbientMode::Skybox:
            return "Skybox";
        case AmbientMode::Trilight:
            return "Trilight";
        case AmbientMode::Flat:
            return "Flat";
        case AmbientMode::Custom:
            return "Custom";
    }
    return "Custom";
}

}  // namespace

// The state is built on the first call, so code that runs during static initialisation can use it
// whatever the order of the source files.
RenderSettings::State& RenderSettings::s() {
    static State state;
    return state;
}

// Assigning a fresh State brings back every default initialiser at once, drops the hold on the
// skybox material and clears the sun.
void RenderSettings::Reset() {
    s() = State{};
}

void RenderSettings::SetAmbientMode(AmbientMode m) {
    s().ambientMode = m;
    Traced("ambient", {{"mode", AmbientName(m)}});
}
void RenderSettings::SetAmbientIntensity(float v) {
    s().ambientIntensity = v;
    Traced("ambient", {{"intensity", v}});
}
void RenderSettings::SetAmbientSkyColor(Color c) {
    s().ambientSky = c;
    Traced("ambient", {{"skyColor", ColorJson(c)}});
}
void RenderSettings::SetAmbientEquatorColor(Color c) {
    s().ambientEquator = c;
    Traced("ambient", {{"equatorColor", ColorJson(c)}});
}
void RenderSettings::SetAmbientGroundColor(Color c) {
    s().ambientGround = c;
    Traced("ambient", {{"groundColor", ColorJson(c)}});
}
void RenderSettings::SetAmbientLight(Color c) {
    s().ambientLight = c;
    Traced("ambient", {{"color", ColorJson(c)}});
}

void RenderSettings::SetFog(bool on) {
    s().fog = on;
    Traced("fog", {{"enabled", on}});
}
void RenderSettings::SetFogColor(Color c) {
    s().fogColor = c;
    Traced("fog", {{"color", ColorJson(c)}});
}
void RenderSettings::SetFogMode(FogMode m) {
    s().fogMode = m;
    Traced("fog", {{"mode", FogModeName(m)}});
}
void RenderSettings::SetFogStartDistance(float v) {
    s().fogStart = v;
    Traced("fog", {{"start", v}});
}
void RenderSettings::SetFogEndDistance(float v) {
    s().fogEnd = v;
    Traced("fog", {{"end", v}});
}
void RenderSettings::SetFogDensity(float v) {
    s().fogDensity = v;
    Traced("fog", {{"density", v}});
}

void RenderSettings::SetSkybox(std::shared_ptr<Material> m) {
    s().skybox = std::move(m);
    // The argument has been moved from, so the stored pointer is read: the trace shows the
    // material's name, its shader when unnamed, or null when the skybox is cleared.
    const auto& sky = s().skybox;
    Traced("skybox",
           sky ? core::TraceFields(sky->name.empty() ? sky->shader : sky->name) : core::TraceFields(nullptr));
}

void RenderSettings::SetSun(Light* light) {
    s().sun = core::Ref<Light>(light);
    Traced("sun", light ? core::TraceFields(light->gameObject().Name()) : core::TraceFields(nullptr));
}

Light* RenderSettings::EffectiveSun() {
    // The chosen sun counts only while active and enabled; otherwise the first directional light
    // in the list takes over. The result may be null, which callers must handle.
    if (Light* l = s().sun.get(); l && l->IsActiveAndEnabled()) return l;
    for (Light* l : Light::All())
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

void RenderSettings::SetShadows(bool on) {
    s().shadows = on;
    Traced("shadows", on);
}

void RenderSettings::SetGradientSky(Color top, Color horizon, Color bottom) {
    s().skyTop = top;
    s().skyHorizon = horizon;
    s().skyBottom = bottom;
    Traced("skybox",
           {{"top", ColorJson(top)}, {"horizon", ColorJson(horizon)}, {"bottom", ColorJson(bottom)}});
}

}  // namespace pw::engine::render
