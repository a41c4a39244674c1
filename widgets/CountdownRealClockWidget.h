// A countdown to a wall-clock moment, shown as "HH:MM" (hours of the day part of the span left,
// whole days not shown) with a fill for the share of TimePeriod that is left. The display changes
// only when the whole minute count changes; once the moment has passed the widget resets and
// raises OnCountdownFinished. The clock is the device's local time; tools and tests may replace it.
#pragma once
#include <chrono>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tandrel::UI::Widgets {

class CountdownRealClockWidget : public pw::engine::core::Component {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;
    using Span = std::chrono::duration<double>;

    pw::engine::core::Ref<pw::engine::ui::Image> fillImage;
    pw::engine::core::Ref<pw::engine::ui::Text> timerText;
    pw::engine::core::Event<> OnCountdownFinished;

    static void Reflect(pw::engine::core::Fields<CountdownRealClockWidget>& f);

    void StartCountdown(TimePoint endTime, Span timePeriod);
    // "00:00", fill 0, inactive.
    void ResetCountdown();
    bool IsCountdownActive() const { return _isCountdownActive; }
    TimePoint EndTime() const { return _endTime; }
    Span TimePeriod() const { return _timePeriod; }

    // The current local time every widget reads; null restores the system clock.
    static void SetClock(std::function<TimePoint()> now);
    static TimePoint Now();

    void OnCreate() override;
    void PostUpdate() override;

private:
    bool _isCountdownActive = false;
    TimePoint _endTime{};
    Span _timePeriod{0};
    Span _lastShownSpan{0};
    static inline std::function<TimePoint()> clock_{};
};

}  // namespace Tandrel::UI::Widgets
