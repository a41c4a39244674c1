// The scene's global look: ambient light (a flat colour, a sky/equator/ground gradient, or taken
// from the skybox) with an intensity, fog (linear, exponential, exponential squared), the skybox
// material (a gradient sky when none), the sun (a Light) and the shadow switch. Each change is
// traced as kind "render" {"what": "fog"|"ambient"|"sun"|"skybox"|"shadows", "value": ...}.
#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/math/Color.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace pw::engine::render {

// Numbers as the per-level data gives them.
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
public:
    static AmbientMode ambientMode() { return s().ambientMode; }
    static float ambientIntensity() { return s().ambientIntensity; }
    static Color ambientSkyColor() { return s().ambientSky; }
    static Color ambientEquatorColor() { return s().ambientEquator; }
    static Color ambientGroundColor() { return s().ambientGround; }
    static Color ambientLight() { return s().ambientLight; }
    static void SetAmbientMode(AmbientMode m);
    static void SetAmbientIntensity(float v);
    static void SetAmbientSkyColor(Color c);
    static void SetAmbientEquatorColor(Color c);
    static void SetAmbientGroundColor(Color c);
    static void SetAmbientLight(Color c);

    static bool fog() { return s().fog; }
    static Color fogColor() { return s().fogColor; }
    static FogMode fogMode() { return s().fogMode; }
    static float fogStartDistance() { return s().fogStart; }
    static float fogEndDistance() { return s().fogEnd; }
    static float fogDensity() { return s().fogDensity; }
    static void SetFog(bool on);
    static void SetFogColor(Color c);
    static void SetFogMode(FogMode m);
    static void SetFogStartDistance(float v);
    static void SetFogEndDistance(float v);
    static void SetFogDensity(float v);

    // The skybox material; null draws the built-in gradient sky.
    static const std::shared_ptr<Material>& skybox() { return s().skybox; }
    static void SetSkybox(std::shared_ptr<Material> m);
    // The sun; null falls back on the first enabled directional light.
    static Light* sun() { return s().sun.get(); }
    static void SetSun(Light* light);
    static Light* EffectiveSun();

    static bool shadows() { return s().shadows; }
    static void SetShadows(bool on);

    // The colours of the built-in gradient sky (used when no skybox material is set).
    static Color skyTopColor() { return s().skyTop; }
    static Color skyHorizonColor() { return s().skyHorizon; }
    static Color skyBottomColor() { return s().skyBottom; }
    static void SetGradientSky(Color top, Color horizon, Color bottom);

    // Back to the start-up look (tests and scene changes); not traced.
    static void Reset();

private:
    struct State {
        AmbientMode ambientMode = AmbientMode::Trilight;
        float ambientIntensity = 1.0f;
        Color ambientSky = Color(0.52f, 0.56f, 0.66f, 1);
        Color ambientEquator = Color(0.42f, 0.42f, 0.46f, 1);
        Color ambientGround = Color(0.26f, 0.24f, 0.22f, 1);
        Color ambientLight = Color(0.55f, 0.55f, 0.60f, 1);
        bool fog = false;
        Color fogColor = Color(0.80f, 0.86f, 0.95f, 1);
        FogMode fogMode = FogMode::Linear;
        float fogStart = 20.0f;
        float fogEnd = 80.0f;
        float fogDensity = 0.01f;
        std::shared_ptr<Material> skybox;
        core::Ref<Light> sun;
        bool shadows = true;
        Color skyTop = Color(0.35f, 0.62f, 0.95f, 1);
        Color skyHorizon = Color(0.80f, 0.90f, 1.00f, 1);
        Color skyBottom = Color(0.95f, 0.93f, 0.88f, 1);
    };
    static State& s();
};

}  // namespace pw::engine::render

PW_ENUM_NAMES(pw::engine::render::AmbientMode, {"Skybox", 0}, {"Trilight", 1}, {"Flat", 3}, {"Custom", 4})
PW_ENUM_NAMES(pw::engine::render::FogMode, {"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3})
