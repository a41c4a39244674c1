#include "widgets/GenericProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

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
    _timedFillTargetAmount = FillAmount();
    UpdateFill(FillAmount());
}

void GenericProgressBar::UpdateFill(float fillAmount) {
    if (ui::Image* image = fillImage.get()) {
        image->SetFillAmount(fillAmount);
        if (useDynamicColoring)
            image->color = math::Color::Lerp(startDynamicColor, endDynamicColor, fillAmount);
    }
    if (ui::Text* text = progressText.get())
        text->SetText(std::to_string(static_cast<int>(std::floor(fillAmount * 100.0f))) + "%");
}

void GenericProgressBar::SetFill(float fillAmount, bool instant) {
    const float current = FillAmount();
    if (math::Approximately(fillAmount, current)) return;
    fillAmount = math::Clamp01(fillAmount);
    _timedFillTargetAmount = fillAmount;
    if (!useTimedFill || instant) {
        UpdateFill(fillAmount);
        return;
    }
    _timedFillDirectionSign = fillAmount - current < 0 ? -1 : 1;
}

void GenericProgressBar::PostUpdate() {
    if (!useTimedFill) return;
    const float fill = FillAmount();
    if (math::Approximately(fill, _timedFillTargetAmount)) return;
    const float step = timedFillSpeed * core::Time::deltaTime();
    const float next = _timedFillDirectionSign < 0 ? std::max(fill - step, _timedFillTargetAmount)
                                                   : std::min(fill + step, _timedFillTargetAmount);
    // Arrivals land exactly on the target.
    const bool arrived = math::Approximately(next, _timedFillTargetAmount);
    UpdateFill(arrived ? _timedFillTargetAmount : next);
    if (arrived) OnTimedFillFinished.Raise();
}

}  // namespace Tandrel::UI::Widgets
