// A progress bar: a filled image with an optional percentage text, an optional colour ramp by fill
// and an optional timed fill that moves the bar at timedFillSpeed per second towards the target,
// raising OnTimedFillFinished when it arrives (late in the frame).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tandrel::UI::Widgets {

class GenericProgressBar : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::ui::Image> fillImage;
    pw::engine::core::Ref<pw::engine::ui::Text> progressText;
    bool useDynamicColoring = false;
    pw::engine::math::Color startDynamicColor{0.93f, 0.33f, 0.29f, 1};
    pw::engine::math::Color endDynamicColor{0.40f, 0.80f, 0.35f, 1};
    bool useTimedFill = false;
    float timedFillSpeed = 1;
    pw::engine::core::Event<> OnTimedFillFinished;

    static void Reflect(pw::engine::core::Fields<GenericProgressBar>& f);

    float FillAmount() const;
    // Ignored when f is about the current fill; otherwise clamps it and jumps (instant or untimed)
    // or starts a timed fill.
    void SetFill(float fillAmount, bool instant);
    // Shows f now: fill, "{0}%" text and the colour ramp.
    void UpdateFill(float fillAmount);
    float TargetFillAmount() const { return _timedFillTargetAmount; }

    void OnCreate() override;
    void PostUpdate() override;

private:
    float _timedFillTargetAmount = 0;
    int _timedFillDirectionSign = 0;
};

}  // namespace Tandrel::UI::Widgets
