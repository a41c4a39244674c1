/*
 * Copies the engine's static RenderSettings into a settings block and writes such a block back.
 * OnCreate takes one snapshot through Capture, ChangeRenderSettings overwrites the globals from a
 * given block, and SetDefaultRenderSettings sends the snapshot down that same path. The globals
 * are shared, so OnCreate has to run before the first change, or the changed look would become the
 * default.
 */
#include "puzzle/RenderSettingsChanger.h"

#include "engine/render/RenderSettings.h"

using namespace pw::engine;
using render::AmbientMode;
using render::FogMode;
using render::RenderSettings;

// The flags are forced on because ChangeRenderSettings skips a skybox, sun or ambient part whose
// flag is off, and the snapshot must put all of them back.
CustomRenderSettings RenderSettingsChanger::Capture() {
    CustomRenderSettings d;
    d.enabled = true;
    d.customSkybox.enabled = true;
    d.customSkybox.skyboxMaterial.Set(RenderSettings::skybox());
    d.customSunSource.enabled = true;
    d.customSunSource.sunSourceLight = RenderSettings::sun();
    d.customLightningColor.enabled = true;
    d.customLightningColor.lightningSource = static_cast<int32_t>(RenderSettings::ambientMode());
    d.customLightningColor.intensityMultiplier = RenderSettings::ambientIntensity();
    d.customLightningColor.skyColor = RenderSettings::ambientSkyColor();
    d.customLightningColor.equatorColor = RenderSettings::ambientEquatorColor();
    d.customLightningColor.groundColor = RenderSettings::ambientGroundColor();
    d.customLightningColor.ambientColor = RenderSettings::ambientLight();
    // Copied, not forced on: this flag is the fog switch itself, so a scene that began without fog
    // gets none back.
    d.customFog.enabled = RenderSettings::fog();
    d.customFog.fogColor = RenderSettings::fogColor();
    d.customFog.fogMode = static_cast<int32_t>(RenderSettings::fogMode());
    d.customFog.fogDistances = {RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance()};
    d.customFog.fogDensity = RenderSettings::fogDensity();
    return d;
}

void RenderSettingsChanger::OnCreate() {
    _defaultRenderSettings = Capture();
}

// A part that is switched off keeps whatever was applied before it, so a skybox from an earlier
// block stays until another block or the default replaces it.
void RenderSettingsChanger::ChangeRenderSettings(const CustomRenderSettings& settings) {
    if (!settings.enabled) return;
    if (settings.customSkybox.enabled) RenderSettings::SetSkybox(settings.customSkybox.skyboxMaterial.get());
    if (settings.customSunSource.enabled)
        RenderSettings::SetSun(settings.customSunSource.sunSourceLight.get());
    const CustomLightningColor& a = settings.customLightningColor;
    if (a.enabled) {
        // With another number, such as 2, the ambient mode stays as it is, while the intensity and
        // colours below are still written.
        if (a.lightningSource == 0 || a.lightningSource == 1 || a.lightningSource == 3)
            RenderSettings::SetAmbientMode(static_cast<AmbientMode>(a.lightningSource));
        RenderSettings::SetAmbientIntensity(a.intensityMultiplier);
        RenderSettings::SetAmbientSkyColor(a.skyColor);
        RenderSettings::SetAmbientEquatorColor(a.equatorColor);
        RenderSettings::SetAmbientGroundColor(a.groundColor);
        RenderSettings::SetAmbientLight(a.ambientColor);
    }
    const CustomFog& fog = settings.customFog;
    // Here the flag is a value to write and not a gate: a block with fog off turns fog off, and
    // its colour, distances and density are stored all the same.
    RenderSettings::SetFog(fog.enabled);
    RenderSettings::SetFogColor(fog.fogColor);
    // A mode outside 1..3 would name no fog formula; keep the engine's current one.
    if (fog.fogMode >= 1 && fog.fogMode <= 3) RenderSettings::SetFogMode(static_cast<FogMode>(fog.fogMode));
    RenderSettings::SetFogStartDistance(fog.fogDistances.x);
    RenderSettings::SetFogEndDistance(fog.fogDistances.y);
    RenderSettings::SetFogDensity(fog.fogDensity);
}

void RenderSettingsChanger::SetDefaultRenderSettings() {
    ChangeRenderSettings(_defaultRenderSettings);
}
