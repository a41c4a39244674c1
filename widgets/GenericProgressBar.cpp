/*
 * Shows a fill value on an image, a text and a colour, either at once or over several frames.
 * SetFill stores the target, then jumps through UpdateFill or records a direction. PostUpdate
 * steps onward from the fill read back from the image, which is the only store of the current
 * value.
 */
#include "widgets/GenericProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "widgets/TimedFill.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

void GenericProgressBar::Reflect(core::Fields<GenericProgressBar>& f) {
    f.Field("fillImage", &GenericProgressBar::fillImage)
        .Field("progressText", &GenericProgressBar::progressText)
        .Field("useDynamicColoring", &GenericProgressBar::useDynamicColoring)
        .Field("startDynamicColor", &GenericProgressBar::startDynamicColor)
        .Field("endDynamicColor", &GenericProgressBar::endDynamicColor)
        .Field("useTimedFill", &GenericProgressBar::useTimedFill)
        .Field("timedFillSpeed", &GenericProgressBar::timedFillSpeed);
}

float GenericProgressBar::FillAmount() const {
    const ui::Image* image = fillImage.get();
    return image ? image->fillAmount : 0.0f;
}

void GenericProgressBar::OnCreate() {
    // With the target at the image's own fill, the timed fill has nothing to move at the start;
    // the next call brings text and colour in line with it.
    _timedFillTargetAmount = FillAmount();
    UpdateFill(FillAmount());
}

void GenericProgressBar::UpdateFill(float fillAmount) {
    if (ui::Image* image = fillImage.get()) {
        image->SetFillAmount(fillAmount);
        if (useDynamicColoring)
            image->color = math::Color::Lerp(startDynamicColor, endDynamicColor, fillAmount);
    }
    if (ui::Text* text = progressText.get()) text->SetText(FillPercentText(fillAmount));
}

void GenericProgressBar::SetFill(float fillAmount, bool instant) {
    const float current = FillAmount();
    if (math::Approximately(fillAmount, current)) return;
    // SetFill(1.5, true) at 0.4 shows 1. The target is stored for jumps too, or PostUpdate would
    // go on stepping with an older one.
    fillAmount = math::Clamp01(fillAmount);
    _timedFillTargetAmount = fillAmount;
    if (!useTimedFill || instant) {
        UpdateFill(fillAmount);
        return;
    }
    _timedFillDirectionSign = TimedFillDirection(current, fillAmount);
}

void GenericProgressBar::PostUpdate() {
    if (!useTimedFill) return;
    auto step = StepTimedFill(FillAmount(), _timedFillTargetAmount, _timedFillDirectionSign, timedFillSpeed,
                              core::Time::deltaTime());
    if (!step) return;
    UpdateFill(step->value);
    // Raised after UpdateFill, so listeners that read FillAmount get the value just applied.
    if (step->arrived) OnTimedFillFinished.Raise();
}

}  // namespace Tandrel::UI::Widgets
