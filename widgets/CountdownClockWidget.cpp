/*
 * Runs two countdown widgets that share one scheme. StartCountdown stores an absolute finish time
 * on the game clock, and PostUpdate derives the time left from it, refreshes the number and the
 * warning look, and raises OnCountdownFinished once. OnCreate has to record the normal colours
 * (and the text widget's scale) before any warning changes them, because ApplyWarning blends from
 * those values and restores them.
 */
#include "widgets/CountdownClockWidget.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

namespace {
// The width is a minimum: Padded(7, 2) gives "07", while Padded(120, 2) keeps all three digits.
std::string Padded(int value, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*d", digits, value);
    return buf;
}
// sin(frac(t) * pi): 0 on whole seconds, 1 half-way between.
float Pulse(float timeLeft) {
    return std::sin((timeLeft - std::floor(timeLeft)) * math::kPi);
}
bool IsZero(float v) {
    return std::fabs(v) < 1e-6f;
}
}  // namespace

std::string FormatCountdownSeconds(int n, int format, bool minuteFormats) {
    if (!minuteFormats && format > 2) return {};
    switch (format) {
        case 0:
            return std::to_string(n);
        case 1:
            return Padded(n, 2);
        case 2:
            return Padded(n, 3);
        case 3:
            // 75 seconds give "1:15" here and "01:15" in the next format. Minutes are not wrapped
            // into hours, so 3600 gives "60:00".
            return std::to_string(n / 60) + ":" + Padded(n % 60, 2);
        case 4:
            return Padded(n / 60, 2) + ":" + Padded(n % 60, 2);
        default:
            return {};
    }
}

// Clock.

void CountdownClockWidget::Reflect(core::Fields<CountdownClockWidget>& f) {
    f.Field("fillImage", &CountdownClockWidget::fillImage)
        .Field("timerText", &CountdownClockWidget::timerText)
        .Field("timerFormat", &CountdownClockWidget::timerFormat)
        .Field("useWarning", &CountdownClockWidget::useWarning)
        .Field("warningDuration", &CountdownClockWidget::warningDuration)
        .Field("warningColor", &CountdownClockWidget::warningColor);
}

void CountdownClockWidget::OnCreate() {
    if (ui::Image* fill = fillImage.get()) {
        _fillColor = fill->color;
        fill->SetFillAmount(0);
    }
    if (ui::Text* text = timerText.get()) _textColor = text->color;
    // _lastWrittenSeconds starts at -1, so this first call differs from it and writes the zero
    // text.
    ApplyTimeFormat(0);
}

void CountdownClockWidget::StartCountdown(float durationInSeconds) {
    _timeLeft = _timeLeftClamped = _durationInSeconds = durationInSeconds;
    _isCountdownActive = true;
    // PostUpdate passes a clamped time, which never rounds to -1, so this forces the first refresh
    // to write even if the same number is already on display.
    _lastWrittenSeconds = -1;
    // Keeping the end moment rather than subtracting frame times means that uneven frames add no
    // drift. A call during a running countdown simply replaces it.
    _finishTime = core::Time::time() + durationInSeconds;
}

void CountdownClockWidget::PostUpdate() {
    if (!_isCountdownActive) return;
    _timeLeft = _finishTime - core::Time::time();
    _timeLeftClamped = std::max(_timeLeft, 0.0f);
    // The fill is the share of the duration still left, for example 0.25 with 2.5 of 10 seconds to
    // go. A zero duration gives an empty fill instead of a division by zero.
    if (ui::Image* fill = fillImage.get())
        fill->SetFillAmount(_durationInSeconds > 0 ? math::Clamp01(_timeLeft / _durationInSeconds) : 0.0f);
    ApplyTimeFormat(_timeLeftClamped);
    ApplyWarning(_timeLeftClamped);
    if (_timeLeft <= 0) {
        // Cleared before raising, so a handler can start the next countdown and have it stay
        // active.
        _isCountdownActive = false;
        OnCountdownFinished.Raise();
    }
}

void CountdownClockWidget::ApplyTimeFormat(float timeLeft) {
    // Rounding up keeps 1 on display through the whole last second: 0.2 shows 1, and 0 appears
    // only when the time is up. The text is rebuilt only when this number changes.
    const int n = static_cast<int>(std::ceil(timeLeft));
    if (n == _lastWrittenSeconds) return;
    if (ui::Text* text = timerText.get())
        text->SetText(FormatCountdownSeconds(n, static_cast<int>(timerFormat), false));
    _lastWrittenSeconds = n;
}

void CountdownClockWidget::ApplyWarning(float timeLeft) {
    if (!useWarning) return;
    ui::Image* fill = fillImage.get();
    ui::Text* text = timerText.get();
    // Outside the warning period the recorded colours are written back, which also undoes the
    // warning colour left over from an earlier countdown.
    if (timeLeft > warningDuration) {
        if (text) text->color = _textColor;
        if (fill) fill->color = _fillColor;
        return;
    }
    const float p = Pulse(timeLeft);
    // The pulse is 0 on whole seconds, so at time 0 the blend alone would give the normal colour.
    // The zero case is handled apart so that the finished countdown rests on warningColor.
    if (text) text->color = IsZero(timeLeft) ? warningColor : math::Color::Lerp(_textColor, warningColor, p);
    if (fill) fill->color = IsZero(timeLeft) ? warningColor : math::Color::Lerp(_fillColor, warningColor, p);
}

// Text.

void CountdownTextWidget::Reflect(core::Fields<CountdownTextWidget>& f) {
    f.Field("timerFormat", &CountdownTextWidget::timerFormat)
        .Field("useWarning", &CountdownTextWidget::useWarning)
        .Field("warningDuration", &CountdownTextWidget::warningDuration)
        .Field("warningColor", &CountdownTextWidget::warningColor)
        .Field("warningScale", &CountdownTextWidget::warningScale);
}

void CountdownTextWidget::OnCreate() {
    _text = gameObject().GetComponent<ui::Text>();
    if (_text) _textColor = _text->color;
    // The scale at creation is the base that every warning pulse multiplies, so pulses do not
    // build up on each other.
    _scale = transform().localScale();
    ApplyTimeFormat(0);
}

void CountdownTextWidget::StartCountdown(float durationInSeconds) {
    _timeLeft = _timeLeftClamped = _durationInSeconds = durationInSeconds;
    _isCountdownActive = true;
    // As in the clock widget, -1 makes the first refresh write its text.
    _lastWrittenSeconds = -1;
    _finishTime = core::Time::time() + durationInSeconds;
}

void CountdownTextWidget::PostUpdate() {
    if (!_isCountdownActive) return;
    _timeLeft = _finishTime - core::Time::time();
    _timeLeftClamped = std::max(_timeLeft, 0.0f);
    ApplyTimeFormat(_timeLeftClamped);
    ApplyWarning(_timeLeftClamped);
    if (_timeLeft <= 0) {
        // Inactive before the event, so that a restart from a handler survives.
        _isCountdownActive = false;
        OnCountdownFinished.Raise();
    }
}

void CountdownTextWidget::ApplyTimeFormat(float timeLeft) {
    const int n = static_cast<int>(std::ceil(timeLeft));
    if (n == _lastWrittenSeconds) return;
    if (_text) _text->SetText(FormatCountdownSeconds(n, static_cast<int>(timerFormat)));
    _lastWrittenSeconds = n;
}

void CountdownTextWidget::ApplyWarning(float timeLeft) {
    if (!useWarning) return;
    if (timeLeft > warningDuration) {
        if (_text) _text->color = _textColor;
        transform().SetLocalScale(_scale);
        return;
    }
    const float p = Pulse(timeLeft);
    // With warningScale 1.4 the text is 1.4 times its base size half-way through a second and back
    // to base on whole seconds. At time 0 the size is therefore normal while the colour below
    // stays at warningColor.
    const float s = math::Lerp(1.0f, warningScale, math::Clamp01(p));
    transform().SetLocalScale(_scale * s);
    if (_text)
        _text->color = IsZero(timeLeft) ? warningColor : math::Color::Lerp(_textColor, warningColor, p);
}

}  // namespace Tandrel::UI::Widgets
