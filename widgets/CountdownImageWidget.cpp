/*
 * Plays a row of sprites as timed stages on one image. StartCountdown activates the object and
 * stamps the start time; Update derives the current stage from the elapsed time, lets UpdateSprite
 * swap the picture when it changes and ApplyScale animate it, then ends the run and hides the
 * object. A negative countdownStartTime means that no countdown is running.
 */
#include "widgets/CountdownImageWidget.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

CountdownImageWidget::CountdownImageWidget() {
    scaleAnimationCurve = WidgetCurve(tween::Curve::EaseInOut(0, 0, 1, 1));
    // ApplyScale blends alpha from 1 towards endAlpha by this curve, so the image stays opaque for
    // the first 55% of a stage and fades in the rest.
    alphaAnimationCurve.keys = {{0, 0, 0, 0}, {0.55f, 0, 0, 0}, {1, 1, 0, 0}};
}

void CountdownImageWidget::Reflect(core::Fields<CountdownImageWidget>& f) {
    f.Field("numberSprites", &CountdownImageWidget::numberSprites)
        .Field("finalSprite", &CountdownImageWidget::finalSprite)
        .Field("scaleAnimationCurve", &CountdownImageWidget::scaleAnimationCurve)
        .Field("alphaAnimationCurve", &CountdownImageWidget::alphaAnimationCurve)
        .Field("endScale", &CountdownImageWidget::endScale)
        .Field("endAlpha", &CountdownImageWidget::endAlpha)
        .Field("numberDuration", &CountdownImageWidget::numberDuration)
        .Field("finalSpriteDuration", &CountdownImageWidget::finalSpriteDuration);
}

void CountdownImageWidget::OnCreate() {
    _image = gameObject().GetComponent<ui::Image>();
    // An object first activated by StartCountdown is being shown on purpose.
    if (!_starting) gameObject().SetActive(false);
}

void CountdownImageWidget::StartCountdown(bool wait) {
    waitFinalSprite = wait;
    // OnCreate reads this flag to decide whether to hide the object, so it must be set before
    // SetActive, which may trigger the first creation, and cleared right after.
    _starting = true;
    gameObject().SetActive(true);
    _starting = false;
    countdownStartTime = core::Time::time();
    const int count = static_cast<int>(numberSprites.size());
    countdownTotalDuration = numberDuration * static_cast<float>(count);
    stageCount = count;
    if (finalSprite) {
        countdownTotalDuration += finalSpriteDuration;
        stageCount += 1;
    }
}

void CountdownImageWidget::Update() {
    if (countdownStartTime < 0) return;
    const float elapsed = core::Time::time() - countdownStartTime;
    const int count = static_cast<int>(numberSprites.size());
    // The stage number, counted from 0. A numberDuration of zero or less skips the numbers and
    // goes straight to the final sprite.
    const int i = numberDuration > 0 ? static_cast<int>(std::floor(elapsed / numberDuration)) : count;
    if (i < count) {
        // The array is walked backwards: with three sprites and 0.75 s each, elapsed 0.8 gives i =
        // 1 and shows index 1, after index 2 in the first stage. The factor passed on is (0.8 -
        // 0.75) / 0.75, about 0.07.
        UpdateSprite(numberSprites[static_cast<size_t>(count - 1 - i)].get());
        ApplyScale(
            math::Clamp((elapsed - static_cast<float>(i) * numberDuration) / numberDuration, 0.0f, 1.0f));
    } else if (std::shared_ptr<ui::Sprite> last = finalSprite.get()) {
        // Tested before UpdateSprite, because after the swap the image already holds the final
        // sprite and its first showing could no longer be recognised.
        const bool firstShown = !_image || _image->sprite() != last;
        if (firstShown && !waitFinalSprite) OnCountdownFinished.Raise();
        UpdateSprite(last);
        const float local = elapsed - static_cast<float>(count) * numberDuration;
        ApplyScale(finalSpriteDuration > 0 ? math::Clamp(local / finalSpriteDuration, 0.0f, 1.0f) : 1.0f);
    }
    if (elapsed > countdownTotalDuration) {
        countdownStartTime = -1;
        // Without a final sprite there is no first showing of it to report, so the end is reported.
        if (waitFinalSprite || !finalSprite) OnCountdownFinished.Raise();
        gameObject().SetActive(false);
    }
}

void CountdownImageWidget::UpdateSprite(const std::shared_ptr<ui::Sprite>& sprite) {
    // Update passes a sprite on each frame of a stage; returning early keeps the resizing below to
    // actual changes.
    if (!_image || _image->sprite() == sprite) return;
    _image->SetSprite(nullptr);
    if (sprite && sprite->texture)
        if (ui::RectTransform* rt = _image->rectTransform())
            rt->SetSizeDelta(
                {static_cast<float>(sprite->texture->width), static_cast<float>(sprite->texture->height)});
    _image->SetSprite(sprite);
    _image->SetNativeSize();
}

// factor is the progress through the stage, from 0 to 1. If the scale curve gives 0.5 and endScale
// is 1.5, the image is drawn at 1.25 times unit size.
void CountdownImageWidget::ApplyScale(float factor) {
    const float s = scaleAnimationCurve.Evaluate(factor);
    const float a = alphaAnimationCurve.Evaluate(factor);
    if (!_image) return;
    _image->transform().SetLocalScale(math::Vector3::one() * math::Lerp(1, endScale, s));
    _image->SetAlpha(math::Lerp(1, endAlpha, a));
}

}  // namespace Tandrel::UI::Widgets
