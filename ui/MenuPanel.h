// The menu screen: a start button (no behaviour of its own) and a settings button that opens the
// settings popup.
#pragma once
#include "engine/ui/Button.h"
#include "ui/SettingsPopup.h"
#include "ui/UIPanel.h"

class MenuPanel : public UIPanel {
public:
    pw::engine::core::Ref<pw::engine::ui::Button> startButton;
    pw::engine::core::Ref<pw::engine::ui::Button> settingsButton;
    pw::engine::core::Ref<SettingsPopup> settingsPopup;

    static void Reflect(pw::engine::core::Fields<MenuPanel>& f);
    void OnCreate() override;
};
