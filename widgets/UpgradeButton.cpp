/*
 * Shows the title and price of an offer and switches its button and icons between a usable and a
 * greyed state. OnCreate records the icons' starting sprites and SetEnabled(true) puts them back,
 * so OnCreate has to run before the first SetEnabled call. Each reference is checked before use,
 * so a layout may leave parts unassigned.
 */
#include "widgets/UpgradeButton.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

void UpgradeButton::Reflect(core::Fields<UpgradeButton>& f) {
    f.Field("button", &UpgradeButton::button)
        .Field("titleText", &UpgradeButton::titleText)
        .Field("currencyText", &UpgradeButton::currencyText)
        .Field("upgradeIconImage", &UpgradeButton::upgradeIconImage)
        .Field("currencyIconImage", &UpgradeButton::currencyIconImage)
        .Field("upgradeIconDisabledSprite", &UpgradeButton::upgradeIconDisabledSprite)
        .Field("currencyIconDisabledSprite", &UpgradeButton::currencyIconDisabledSprite);
}

void UpgradeButton::OnCreate() {
    _isEnabled = true;
    if (ui::Image* i = upgradeIconImage.get()) _upgradeIconOriginalSprite = i->sprite();
    if (ui::Image* i = currencyIconImage.get()) _currencyIconOriginalSprite = i->sprite();
}

void UpgradeButton::SetCurrency(int currencyAmount) {
    if (ui::Text* t = currencyText.get()) t->SetText(std::to_string(currencyAmount));
}

void UpgradeButton::SetTitleText(const std::string& text) {
    if (ui::Text* t = titleText.get()) t->SetText(text);
}

void UpgradeButton::SetEnabled(bool enabled) {
    // Stored even when no button or icon is assigned, so IsEnabled still reports the last request.
    _isEnabled = enabled;
    if (ui::Button* b = button.get()) b->SetInteractable(enabled);
    if (ui::Image* i = upgradeIconImage.get())
        i->SetSprite(enabled ? _upgradeIconOriginalSprite : upgradeIconDisabledSprite.get());
    if (ui::Image* i = currencyIconImage.get())
        i->SetSprite(enabled ? _currencyIconOriginalSprite : currencyIconDisabledSprite.get());
}

}  // namespace Tandrel::UI::Widgets
