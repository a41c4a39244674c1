// An unlock progress display: a sprite revealed by a material ("UI/UnlockReveal", see
// MaterialImage) whose "_Progress" holds the fill and "_SpriteRect" the sprite's place in its
// texture. The widget works on its own copy of the image's material, made on first use. Fill
// changes, the percentage text and the timed fill behave as in GenericProgressBar, without the
// colour ramp.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "widgets/MaterialImage.h"

namespace Tandrel::UI::Widgets {

class UnlockProgressWidget : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<MaterialImage> fillImage;
    pw::engine::core::Ref<pw::engine::ui::Text> progressText;
    bool useTimedFill = false;
    float timedFillSpeed = 1;
    pw::engine::core::Event<> OnTimedFillFinished;

    static void Reflect(pw::engine::core::Fields<UnlockProgressWidget>& f);

    float FillAmount();
    // The widget's own material (made from the image's on first use and put on the image).
    pw::engine::render::Material* FillImageMaterial();
    void SetFill(float fillAmount, bool instant);
    void UpdateFill(float fillAmount);
    void SetSprite(std::shared_ptr<pw::engine::ui::Sprite> sprite);
    // Writes "_SpriteRect" for `sprite` (the whole texture when it has none).
    void UpdateSpriteRectData(const std::shared_ptr<pw::engine::ui::Sprite>& sprite);

    void OnCreate() override;
    void PostUpdate() override;

private:
    float _timedFillTargetAmount = 0;
    int _timedFillDirectionSign = 0;
    std::shared_ptr<pw::engine::render::Material> _fillImageMaterial;
};

}  // namespace Tandrel::UI::Widgets
