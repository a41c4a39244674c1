// An upgrade offer: a title, a price and two icons that switch to grey sprites while the offer
// cannot be taken (the button is then unusable).
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/SpriteRef.h"

namespace Tandrel::UI::Widgets {

class UpgradeButton : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::ui::Button> button;
    pw::engine::core::Ref<pw::engine::ui::Text> titleText;
    pw::engine::core::Ref<pw::engine::ui::Text> currencyText;
    pw::engine::core::Ref<pw::engine::ui::Image> upgradeIconImage;
    pw::engine::core::Ref<pw::engine::ui::Image> currencyIconImage;
    SpriteRef upgradeIconDisabledSprite;
    SpriteRef currencyIconDisabledSprite;

    static void Reflect(pw::engine::core::Fields<UpgradeButton>& f);

    bool IsEnabled() const { return _isEnabled; }
    void SetCurrency(int currencyAmount);
    void SetTitleText(const std::string& text);
    void SetEnabled(bool enabled);

    void OnCreate() override;

private:
    bool _isEnabled = true;
    std::shared_ptr<pw::engine::ui::Sprite> _upgradeIconOriginalSprite;
    std::shared_ptr<pw::engine::ui::Sprite> _currencyIconOriginalSprite;
};

}  // namespace Tandrel::UI::Widgets
