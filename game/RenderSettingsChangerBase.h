// What the game manager asks of the scene's per-level look switcher: put back the look the scene
// started with, and apply a level's own block of render settings when the level is prepared.
#pragma once
#include "engine/core/Component.h"
#include "game/CustomRenderSettings.h"

class RenderSettingsChangerBase : public pw::engine::core::Component {
public:
    virtual void SetDefaultRenderSettings() = 0;
    virtual void ChangeRenderSettings(const CustomRenderSettings& renderSettings) = 0;
};
