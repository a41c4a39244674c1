/*
 * Registers the fields of the button and the toggles by name, and chooses and swaps the image
 * toggle's sprite.
 */
#include "widgets/GenericButton.h"

#include "widgets/GenericToggle.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

void GenericButton::Reflect(core::Fields<GenericButton>& f) {
    // Taking the address of an inherited member yields a pointer to a member of the declaring
    // base; the cast makes it one of this class.
    f.Base<ui::Button>().Field("disabledSprite",
                               static_cast<SpriteRef GenericButton::*>(&GenericButton::disabledSprite));
}

void GenericToggle::Reflect(core::Fields<GenericToggle>& f) {
    f.Base<ui::Toggle>().Field("disabledSprite",
                               static_cast<SpriteRef GenericToggle::*>(&GenericToggle::disabledSprite));
}

void ImageToggle::Reflect(core::Fields<ImageToggle>& f) {
    f.Base<ui::Toggle>()
        .Field("disabledSprite", static_cast<SpriteRef ImageToggle::*>(&ImageToggle::disabledSprite))
        .Field("selectedSprite", &ImageToggle::selectedSprite);
}

std::shared_ptr<ui::Sprite> ImageToggle::UsableSprite() const {
    // While on with no selectedSprite set, this falls back to the original sprite.
    return isOn && selectedSprite ? selectedSprite.get() : _originalImageSprite;
}

void ImageToggle::OnPointerClick(ui::PointerEventData& e) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // isOn still holds the value from before the click, so the choice is inverted here.
    if (ui::Image* image = TargetImage())
        image->SetSprite(isOn ? _originalImageSprite : selectedSprite.get());
    ui::Toggle::OnPointerClick(e);
}

}  // namespace Tandrel::UI::Widgets
