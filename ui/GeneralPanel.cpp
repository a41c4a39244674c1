/*
 * Hides the settings popup at creation and shows it on a press of the settings button; the popup
 * is looked up at each press, and either reference may be empty.
 */
#include "ui/GeneralPanel.h"

using namespace pw::engine;

void GeneralPanel::Reflect(core::Fields<GeneralPanel>& f) {
    f.Field("settingsButton", &GeneralPanel::settingsButton)
        .Field("settingsPopup", &GeneralPanel::settingsPopup);
}

void GeneralPanel::OnCreate() {
    if (SettingsPopup* p = settingsPopup.get()) p->Hide();
    if (ui::Button* b = settingsButton.get())
        b->onClick.Subscribe(*this, [this] {
            if (SettingsPopup* p = settingsPopup.get()) p->Show();
        });
}
