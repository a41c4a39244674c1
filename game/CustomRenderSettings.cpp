/*
 * Lists the fields of each settings struct for the reflection system, pairing a string name with a
 * member pointer. The strings are separate from the C++ names, so renaming a member does not
 * rename its field.
 */
#include "game/CustomRenderSettings.h"

using pw::engine::core::Fields;

void CustomSkybox::Reflect(Fields<CustomSkybox>& f) {
    f.Field("enabled", &CustomSkybox::enabled).Field("skyboxMaterial", &CustomSkybox::skyboxMaterial);
}

void CustomSunSource::Reflect(Fields<CustomSunSource>& f) {
    f.Field("enabled", &CustomSunSource::enabled).Field("sunSourceLight", &CustomSunSource::sunSourceLight);
}

void CustomLightningColor::Reflect(Fields<CustomLightningColor>& f) {
    // All the colours are listed whatever lightningSource says, so the ones the chosen source does
    // not use are still exposed.
    f.Field("enabled", &CustomLightningColor::enabled)
        .Field("lightningSource", &CustomLightningColor::lightningSource)
        .Field("intensityMultiplier", &CustomLightningColor::intensityMultiplier)
        .Field("skyColor", &CustomLightningColor::skyColor)
        .Field("equatorColor", &CustomLightningColor::equatorColor)
        .Field("groundColor", &CustomLightningColor::groundColor)
        .Field("ambientColor", &CustomLightningColor::ambientColor);
}

void CustomFog::Reflect(Fields<CustomFog>& f) {
    // fogDistances and fogDensity are both listed regardless of fogMode, so changing the mode
    // leaves the other values in place.
    f.Field("enabled", &CustomFog::enabled)
        .Field("fogColor", &CustomFog::fogColor)
        .Field("fogMode", &CustomFog::fogMode)
        .Field("fogDistances", &CustomFog::fogDistances)
        .Field("fogDensity", &CustomFog::fogDensity);
}

void CustomRenderSettings::Reflect(Fields<CustomRenderSettings>& f) {
    // The four parts are fields of struct type, each described by its own Reflect above. A new
    // setting inside a part belongs there, while a new part needs an entry here.
    f.Field("enabled", &CustomRenderSettings::enabled)
        .Field("customSkybox", &CustomRenderSettings::customSkybox)
        .Field("customSunSource", &CustomRenderSettings::customSunSource)
        .Field("customLightningColor", &CustomRenderSettings::customLightningColor)
        .Field("customFog", &CustomRenderSettings::customFog);
}
