/*
 * Shows a fill amount through a material property and a percent label. The material itself holds
 * the current fill, so reads and writes go through FillImageMaterial, which creates the widget's
 * own material on first use. SetFill either applies a value at once or sets a target that
 * PostUpdate approaches frame by frame.
 */
#include "widgets/UnlockProgressWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "widgets/TimedFill.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

namespace {
constexpr const char* kProgress = "_Progress";
constexpr const char* kSpriteRect = "_SpriteRect";
}  // namespace

void UnlockProgressWidget::Reflect(core::Fields<UnlockProgressWidget>& f) {
    f.Field("fillImage", &UnlockProgressWidget::fillImage)
        .Field("progressText", &UnlockProgressWidget::progressText)
        .Field("useTimedFill", &UnlockProgressWidget::useTimedFill)
        .Field("timedFillSpeed", &UnlockProgressWidget::timedFillSpeed);
}

render::Material* UnlockProgressWidget::FillImageMaterial() {
    if (!_fillImageMaterial) {
        MaterialImage* image = fillImage.get();
        if (!image) return nullptr;
        // Works on a clone, so changing the progress does not alter the material the image was
        // given.
        _fillImageMaterial = image->material() ? image->material()->Clone()
                                               : std::make_shared<render::Material>("UI/UnlockReveal");
        image->SetMaterial(_fillImageMaterial);
        // Needs _fillImageMaterial to be set already, because the rect is written into it.
        UpdateSpriteRectData(image->sprite());
    }
    return _fillImageMaterial.get();
}

float UnlockProgressWidget::FillAmount() {
    render::Material* m = FillImageMaterial();
    return m ? m->GetFloat(kProgress, 0) : 0.0f;
}

void UnlockProgressWidget::OnCreate() {
    // Target and current fill start equal, so PostUpdate has nothing to do until SetFill is
    // called.
    _timedFillTargetAmount = FillAmount();
    UpdateFill(FillAmount());
}

void UnlockProgressWidget::UpdateFill(float fillAmount) {
    if (render::Material* m = FillImageMaterial()) m->SetFloat(kProgress, fillAmount);
    if (ui::Text* text = progressText.get()) text->SetText(FillPercentText(fillAmount));
}

void UnlockProgressWidget::SetFill(float fillAmount, bool instant) {
    const float current = FillAmount();
    if (math::Approximately(fillAmount, current)) return;
    fillAmount = math::Clamp01(fillAmount);
    // Set for instant fills too; otherwise PostUpdate would pull the fill back towards the old
    // target. An instant fill does not raise OnTimedFillFinished.
    _timedFillTargetAmount = fillAmount;
    if (!useTimedFill || instant) {
        UpdateFill(fillAmount);
        return;
    }
    _timedFillDirectionSign = TimedFillDirection(current, fillAmount);
}

void UnlockProgressWidget::PostUpdate() {
    if (!useTimedFill) return;
    auto step = StepTimedFill(FillAmount(), _timedFillTargetAmount, _timedFillDirectionSign, timedFillSpeed,
                              core::Time::deltaTime());
    if (!step) return;
    UpdateFill(step->value);
    // Raised after the final value is shown, and once per arrival, since later steps find the fill
    // on its target and return nothing.
    if (step->arrived) OnTimedFillFinished.Raise();
}

void UnlockProgressWidget::SetSprite(std::shared_ptr<ui::Sprite> sprite) {
    if (MaterialImage* image = fillImage.get()) image->SetSprite(sprite);
    // Has no effect before the material exists; its creation then takes the rect from the image's
    // sprite.
    UpdateSpriteRectData(sprite);
}

void UnlockProgressWidget::UpdateSpriteRectData(const std::shared_ptr<ui::Sprite>& sprite) {
    render::Material* m = _fillImageMaterial.get();
    if (!m) return;
    math::Vector4 r{0, 0, 1, 1};
    if (sprite && sprite->texture && sprite->texture->width > 0 && sprite->texture->height > 0) {
        const float w = static_cast<float>(sprite->texture->width),
                    h = static_cast<float>(sprite->texture->height);
        // Stores the two corners as shares of the texture, not a corner and a size: a 64 by 64
        // sprite at (64, 32) in a 256 by 128 texture gives (0.25, 0.25, 0.5, 0.75). Without a
        // usable texture the full range 0 to 1 stays.
        r = {sprite->rect.x / w, sprite->rect.y / h, (sprite->rect.x + sprite->rect.width) / w,
             (sprite->rect.y + sprite->rect.height) / h};
    }
    m->SetVector(kSpriteRect, r);
}

}  // namespace Tandrel::UI::Widgets
