// The settings popup: the sound and vibration switches, the terms-of-use and privacy-policy
// documents, the privacy choices (the consent panel again, to change or withdraw consent) and a
// close button. Showing it sets the switches from the stored settings without writing them back;
// only a change made while the popup is shown is stored (and clicks a button sound). Shown and
// hidden are traced as kind "panel".
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"

class SettingsPopup : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::ui::Button> closeButton;
    pw::engine::core::Ref<pw::engine::ui::Button> termsOfUseButton;
    pw::engine::core::Ref<pw::engine::ui::Button> privacyPolicyButton;
    pw::engine::core::Ref<pw::engine::ui::Button> privacyChoicesButton;
    pw::engine::core::Ref<pw::engine::ui::Toggle> vibrationToggle;
    pw::engine::core::Ref<pw::engine::ui::Toggle> soundToggle;
    pw::engine::core::Ref<pw::engine::ui::CanvasGroup> _canvasGroup;
    bool IsShown = false;

    static void Reflect(pw::engine::core::Fields<SettingsPopup>& f);

    void Show();
    void Hide();

    void OnCreate() override;

private:
    pw::engine::ui::CanvasGroup& canvasGroup();
    void OnVibrationToggled(bool value);
    void OnSoundToggled(bool value);
    bool _created = false;
};
