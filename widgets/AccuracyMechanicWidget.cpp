/*
 * Runs a timing meter: Update moves a pin to and fro by the clock, remembers its place as a 0..1
 * factor and, on a press, raises OnUserClicked with the score for that place. The area's position
 * and width feed both the gradient image and ScoreAt, so after changing them directly, call
 * UpdateGradientColorImage to keep the picture in step with the scoring.
 */
#include "widgets/AccuracyMechanicWidget.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

namespace {
// Accepts the mouse button or the touch with finger id 0; further fingers are ignored.
bool PrimaryPressedThisFrame() {
    if (input::Input::GetMouseButtonDown(0)) return true;
    for (const input::Touch& t : input::Input::touches())
        if (t.fingerId == 0 && t.phase == input::TouchPhase::Began) return true;
    return false;
}
}  // namespace

void AccuracyMechanicWidget::Reflect(core::Fields<AccuracyMechanicWidget>& f) {
    f.Field("gradientColorImage", &AccuracyMechanicWidget::gradientColorImage)
        .Field("pinImage", &AccuracyMechanicWidget::pinImage)
        .Field("falseAreaColor", &AccuracyMechanicWidget::falseAreaColor)
        .Field("correctAreaColor", &AccuracyMechanicWidget::correctAreaColor)
        .Field("correctAreaPosition", &AccuracyMechanicWidget::correctAreaPosition)
        .Field("correctAreaWidth", &AccuracyMechanicWidget::correctAreaWidth)
        .Field("correctAreaSolidifyFactor", &AccuracyMechanicWidget::correctAreaSolidifyFactor)
        .Field("pinLoopDuration", &AccuracyMechanicWidget::pinLoopDuration)
        .Field("autoRandomPosition", &AccuracyMechanicWidget::autoRandomPosition);
}

// Keeps the whole area inside the bar: with width 0.25, p = 0 gives a centre of 0.125 and p = 1
// gives 0.875.
void AccuracyMechanicWidget::SetCorrectAreaPosition(float p) {
    const float w = math::Clamp01(correctAreaWidth);
    correctAreaPosition = w / 2 + math::Clamp01(p) * (1 - w);
    UpdateGradientColorImage();
}

void AccuracyMechanicWidget::SetRandomCorrectAreaPosition() {
    SetCorrectAreaPosition(core::Random::Value());
}

void AccuracyMechanicWidget::UpdateGradientColorImage() {
    GradientColorImage* g = gradientColorImage.get();
    if (!g) return;
    g->backColor = falseAreaColor;
    g->foreColor = correctAreaColor;
    g->foreColorPosition = correctAreaPosition;
    g->foreColorWidth = correctAreaWidth;
    g->foreColorSolidifyFactor = correctAreaSolidifyFactor;
    g->UpdateGradientMaterial();
}

void AccuracyMechanicWidget::OnEnable() {
    UpdateGradientColorImage();
    // Starting a quarter loop in the past puts the pin at the middle of the bar, moving towards
    // factor 1.
    _pinMovementTime = core::Time::time() - pinLoopDuration / 4;
    if (autoRandomPosition) SetRandomCorrectAreaPosition();
}

// b falls from 1 at the centre to 0 at the edge, and a width of 0 scores 0. With width 0.25 and
// solidify 0.5, a distance of 0.09375 gives b = 0.25 and a score of 0.5.
float AccuracyMechanicWidget::ScoreAt(float f) const {
    const float d = std::fabs(f - correctAreaPosition);
    const float s = math::Clamp01(correctAreaSolidifyFactor);
    const float half = correctAreaWidth / 2;
    const float b = 1 - math::Clamp01(half > 0 ? d / half : 1.0f);
    if (s + b > 1) return 1;
    if (b > 0) return b / (1 - s);
    return b;
}

void AccuracyMechanicWidget::Update() {
    if (pinLoopDuration > 0) {
        const float elapsed = core::Time::time() - _pinMovementTime;
        const float phase = math::Clamp01(std::fmod(elapsed, pinLoopDuration) / pinLoopDuration);
        // Folds the loop into a sweep there and back: phases 0.25, 0.5 and 0.75 give 0.5, 1 and
        // 0.5.
        const float f = phase < 0.5f ? 2 * phase : 2 * (1 - phase);
        _lastMovementFactor = f;
        if (ui::Image* pin = pinImage.get()) {
            ui::RectTransform* bar =
                gradientColorImage ? gradientColorImage->rectTransform() : pin->rectTransform()->parentRect();
            const float width = bar ? bar->size().x : 0.0f;
            ui::RectTransform* rt = pin->rectTransform();
            rt->SetAnchoredPosition({(f - 0.5f) * width, rt->anchoredPosition().y});
        }
    }
    if (!PrimaryPressedThisFrame()) return;
    // The score is raised before the area moves, so it is judged against the area that was in
    // place when the press came.
    OnUserClicked.Raise(ScoreAt(_lastMovementFactor));
    if (autoRandomPosition) SetRandomCorrectAreaPosition();
}

}  // namespace Tandrel::UI::Widgets
