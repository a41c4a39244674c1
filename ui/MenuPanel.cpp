/*
 * Hides the settings popup at creation and opens it from the settings button; the start button
 * gets no handler here, and references left empty are skipped.
 */
#include "ui/MenuPanel.h"

using namespace pw::engine;

void MenuPanel::Reflect(core::Fields<MenuPanel>& f) {
    f.Base<UIPanel>()
        .Field("startButton", &MenuPanel::startButton)
        .Field("settingsButton", &MenuPanel::settingsButton)
        .Field("settingsPopup", &MenuPanel::settingsPopup);
}

void MenuPanel::OnCreate() {
    if (SettingsPopup* p = settingsPopup.get()) p->Hide();
    if (ui::Button* b = settingsButton.get())
        b->onClick.Subscribe(*this, [this] {
            if (SettingsPopup* p = settingsPopup.get()) p->Show();
        });
}
