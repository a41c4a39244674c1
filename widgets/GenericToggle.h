// Toggles with the kit's press feedback (PressFeedback.h): GenericToggle keeps its sprite (the
// checkmark graphic shows the value); ImageToggle shows one sprite while off and selectedSprite
// while on, switching the sprite at the click before the value flips.
#pragma once
#include "engine/core/Types.h"
#include "engine/ui/Toggle.h"
#include "widgets/PressFeedback.h"

namespace Tandrel::UI::Widgets {

class GenericToggle : public PressFeedback<pw::engine::ui::Toggle> {
public:
    static void Reflect(pw::engine::core::Fields<GenericToggle>& f);
};

class ImageToggle : public PressFeedback<pw::engine::ui::Toggle> {
public:
    SpriteRef selectedSprite;  // shown while on

    static void Reflect(pw::engine::core::Fields<ImageToggle>& f);
    void OnPointerClick(pw::engine::ui::PointerEventData& e) override;

protected:
    std::shared_ptr<pw::engine::ui::Sprite> UsableSprite() const override;
};

}  // namespace Tandrel::UI::Widgets
