// A level's authored look: skybox, sun, ambient lighting and fog, each part with its own switch.
#pragma once
#include <string>

#include "engine/core/Types.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"

// Holds a level's look as plain data, one struct per part, gathered in CustomRenderSettings with a
// switch for the whole. Every switch starts off, so a default-constructed value asks for no
// change. The query methods at the end combine a part's switch with its mode number, which spares
// callers from comparing raw integers.
struct CustomSkybox {
    bool enabled = false;
    pw::engine::render::MaterialRef skyboxMaterial;  // empty: the built-in gradient sky
    static void Reflect(pw::engine::core::Fields<CustomSkybox>& f);
};

struct CustomSunSource {
    bool enabled = false;
    pw::engine::core::Ref<pw::engine::render::Light> sunSourceLight;
    static void Reflect(pw::engine::core::Fields<CustomSunSource>& f);
};

struct CustomLightningColor {
    bool enabled = false;
    int32_t lightningSource = 0;  // 0 skybox, 1 gradient, 3 flat, 4 custom
    float intensityMultiplier = 1;
    // Channels are written as bytes over 255, so 192 gives about 0.753.
    pw::engine::math::Color skyColor{192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1};
    pw::engine::math::Color equatorColor{29 / 255.0f, 32 / 255.0f, 34 / 255.0f, 1};
    pw::engine::math::Color groundColor{12 / 255.0f, 11 / 255.0f, 9 / 255.0f, 1};
    // Kept apart from skyColor, though both start at the same grey.
    pw::engine::math::Color ambientColor{192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1};
    static void Reflect(pw::engine::core::Fields<CustomLightningColor>& f);
};

struct CustomFog {
    bool enabled = false;
    // Starts as black with zero alpha.
    pw::engine::math::Color fogColor{0, 0, 0, 0};
    int32_t fogMode = 1;  // 1 linear, 2 exponential, 3 exponential squared
    pw::engine::math::Vector2 fogDistances{0, 0};
    float fogDensity = 0;
    static void Reflect(pw::engine::core::Fields<CustomFog>& f);
};

// The queries below test only the part's own switch, not the outer enabled, so a caller that cares
// about the whole must check that as well.
struct CustomRenderSettings {
    bool enabled = false;
    CustomSkybox customSkybox;
    CustomSunSource customSunSource;
    CustomLightningColor customLightningColor;
    CustomFog customFog;
    static void Reflect(pw::engine::core::Fields<CustomRenderSettings>& f);

    // Mode 1 is the default, so turning fog on without choosing a mode gives linear fog.
    bool IsFogLinear() const { return customFog.enabled && customFog.fogMode == 1; }
    // Covers both exponential modes; a caller that must tell 2 from 3 has to read fogMode. For a
    // mode outside 1 to 3, this and IsFogLinear are both false.
    bool IsFogExponential() const {
        return customFog.enabled && (customFog.fogMode == 2 || customFog.fogMode == 3);
    }
    // Source 0 is the default, so this holds as soon as the lighting part is switched on.
    bool IsSourceSkybox() const {
        return customLightningColor.enabled && customLightningColor.lightningSource == 0;
    }
    bool IsSourceTrilight() const {
        return customLightningColor.enabled && customLightningColor.lightningSource == 1;
    }
    // Source 4 matches none of the three source queries, so all of them return false for it even
    // with the part enabled.
    bool IsSourceFlat() const {
        return customLightningColor.enabled && customLightningColor.lightningSource == 3;
    }
};
