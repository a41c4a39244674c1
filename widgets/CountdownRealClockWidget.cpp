/*
 * Counts down to a wall-clock moment and shows the hours and minutes left. StartCountdown only
 * stores the end and the period; PostUpdate compares the end with Now(), redraws when the whole
 * minute changes, and on expiry resets the widget before raising the event. The replaceable clock
 * is static, so one SetClock call affects all instances.
 */
#include "widgets/CountdownRealClockWidget.h"

#include <cstdio>

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

void CountdownRealClockWidget::Reflect(core::Fields<CountdownRealClockWidget>& f) {
    f.Field("fillImage", &CountdownRealClockWidget::fillImage)
        .Field("timerText", &CountdownRealClockWidget::timerText);
}

void CountdownRealClockWidget::SetClock(std::function<TimePoint()> now) {
    clock_ = std::move(now);
}

CountdownRealClockWidget::TimePoint CountdownRealClockWidget::Now() {
    return clock_ ? clock_() : Clock::now();
}

void CountdownRealClockWidget::OnCreate() {
    _lastShownSpan = Span{0};
    ResetCountdown();
}

// Also cancels a running countdown, without raising OnCountdownFinished.
void CountdownRealClockWidget::ResetCountdown() {
    if (ui::Text* text = timerText.get()) text->SetText("00:00");
    if (ui::Image* fill = fillImage.get()) fill->SetFillAmount(0);
    _isCountdownActive = false;
}

void CountdownRealClockWidget::StartCountdown(TimePoint endTime, Span timePeriod) {
    _isCountdownActive = true;
    _endTime = endTime;
    _timePeriod = timePeriod;
}

void CountdownRealClockWidget::PostUpdate() {
    if (!_isCountdownActive) return;
    const Span left = std::chrono::duration_cast<Span>(_endTime - Now());
    if (left.count() < 0) {
        // The reset comes first because it clears the active flag; after the event it would stop a
        // countdown started by a handler.
        ResetCountdown();
        OnCountdownFinished.Raise();
        return;
    }
    // Part minutes are cut off: 119 seconds count as 1 minute.
    const auto minutes = [](Span s) { return static_cast<long long>(s.count() / 60.0); };
    if (minutes(left) == minutes(_lastShownSpan)) return;
    _lastShownSpan = left;
    if (ui::Image* fill = fillImage.get())
        fill->SetFillAmount(_timePeriod.count() > 0 ? static_cast<float>(left / _timePeriod) : 0.0f);
    const long long totalMinutes = minutes(left);
    // 1500 minutes are 25 hours, which wrap to "01:00".
    const int hours = static_cast<int>((totalMinutes / 60) % 24);
    const int mins = static_cast<int>(totalMinutes % 60);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", hours, mins);
    if (ui::Text* text = timerText.get()) text->SetText(buf);
}

}  // namespace Tandrel::UI::Widgets
