/*
 * Shows and hides the popup through its canvas group, leaving the object's active state alone.
 * IsShown doubles as a gate for the switches: Show sets them from the stored values before raising
 * it, so the change events this may cause are ignored, and later changes by the player are stored.
 * The panels that hold the popup hide it when they are created.
 */
#include "ui/SettingsPopup.h"

#include "engine/core/GameObject.h"
#include "game/GameManager.h"
#include "game/GameSounds.h"
#include "ui/UIMarketing.h"
#include "ui/UIPanel.h"

using namespace pw::engine;

void SettingsPopup::Reflect(core::Fields<SettingsPopup>& f) {
    f.Field("closeButton", &SettingsPopup::closeButton)
        .Field("termsOfUseButton", &SettingsPopup::termsOfUseButton)
        .Field("privacyPolicyButton", &SettingsPopup::privacyPolicyButton)
        .Field("privacyChoicesButton", &SettingsPopup::privacyChoicesButton)
        .Field("vibrationToggle", &SettingsPopup::vibrationToggle)
        .Field("soundToggle", &SettingsPopup::soundToggle)
        .Field("_canvasGroup", &SettingsPopup::_canvasGroup);
}

ui::CanvasGroup& SettingsPopup::canvasGroup() {
    // Found or added on first use, since Hide can be called before OnCreate has run.
    if (!_canvasGroup) {
        ui::CanvasGroup* g = gameObject().GetComponent<ui::CanvasGroup>();
        _canvasGroup = g ? g : gameObject().AddComponent<ui::CanvasGroup>();
    }
    return *_canvasGroup;
}

void SettingsPopup::OnCreate() {
    // Both Show and the engine can call this; the guard keeps each button from being subscribed
    // twice.
    if (_created) return;
    _created = true;
    if (auto* b = closeButton.get()) b->onClick.Subscribe(*this, [this] { Hide(); });
    if (auto* b = termsOfUseButton.get())
        b->onClick.Subscribe(*this, [] { UIMarketing::OpenTermsOfUsePage(); });
    if (auto* b = privacyPolicyButton.get())
        b->onClick.Subscribe(*this, [] { UIMarketing::OpenPrivacyPolicyPage(); });
    if (auto* b = privacyChoicesButton.get())
        b->onClick.Subscribe(*this, [] { UIMarketing::ShowPrivacyChoices(); });
    if (auto* t = vibrationToggle.get())
        t->onValueChanged.Subscribe(*this, [this](bool value) { OnVibrationToggled(value); });
    if (auto* t = soundToggle.get())
        t->onValueChanged.Subscribe(*this, [this](bool value) { OnSoundToggled(value); });
}

void SettingsPopup::Show() {
    OnCreate();  // a popup shown before its object was first active still gets its buttons
    if (auto* t = vibrationToggle.get()) {
        GameManager* gm = GameManager::Instance();
        // Without a game manager the vibration switch shows as on.
        t->SetIsOn(gm ? gm->IsVibrationEnabled() : true);
    }
    if (auto* t = soundToggle.get()) t->SetIsOn(GameSounds::IsSoundEnabled());
    ui::CanvasGroup& g = canvasGroup();
    g.alpha = 1;
    g.interactable = true;
    g.blocksRaycasts = true;
    // Traced only on a real change, so calling Show twice gives one entry, and the first Hide of a
    // popup never shown gives none.
    if (!IsShown) UIPanel::TracePanel("SettingsPopup", true);
    IsShown = true;
}

void SettingsPopup::Hide() {
    ui::CanvasGroup& g = canvasGroup();
    // Alpha 0 alone would leave an invisible popup catching presses; turning off blocksRaycasts
    // lets them reach what lies beneath.
    g.alpha = 0;
    g.interactable = false;
    g.blocksRaycasts = false;
    if (IsShown) UIPanel::TracePanel("SettingsPopup", false);
    IsShown = false;
}

void SettingsPopup::OnVibrationToggled(bool value) {
    if (!IsShown) return;
    // Without a game manager the choice isn't stored, but the button sound is still requested.
    if (GameManager* gm = GameManager::Instance()) gm->SetIsVibrationEnabled(value);
    GameSounds::Play(GameSound::ButtonPress);
}

void SettingsPopup::OnSoundToggled(bool value) {
    if (!IsShown) return;
    // Stored before the sound is played, so the click already follows the new setting.
    GameSounds::SetIsSoundEnabled(value);
    GameSounds::Play(GameSound::ButtonPress);  // heard when switched on
}
