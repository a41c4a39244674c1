// Applies a level's authored look to the engine's global render settings, and puts back the look
// the scene started with (captured when the changer is created).
#pragma once
#include "game/CustomRenderSettings.h"
#include "game/RenderSettingsChangerBase.h"

class RenderSettingsChanger : public RenderSettingsChangerBase {
public:
    using CustomRenderSettings = ::CustomRenderSettings;

    CustomRenderSettings _defaultRenderSettings;

    static void Reflect(pw::engine::core::Fields<RenderSettingsChanger>& f) { (void)f; }

    void OnCreate() override;
    void ChangeRenderSettings(const CustomRenderSettings& renderSettings) override;
    void SetDefaultRenderSettings() override;

    // The engine's current settings as a block with every part switched on (fog as the engine has it).
    static CustomRenderSettings Capture();
};
