// The layer above every panel once loading has finished: the settings button and its popup.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/ui/Button.h"
#include "ui/SettingsPopup.h"

class GeneralPanel : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::ui::Button> settingsButton;
    pw::engine::core::Ref<SettingsPopup> settingsPopup;

    static void Reflect(pw::engine::core::Fields<GeneralPanel>& f);
    void OnCreate() override;
};
