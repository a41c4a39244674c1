// Seconds countdowns on the game clock: CountdownClockWidget (a radial fill and a number) and
// CountdownTextWidget (a number or minutes:seconds text that also swells while warning). Both show
// the whole seconds left rounded up, refresh late in the frame, may pulse towards warningColor once
// a second during the last warningDuration seconds, and raise OnCountdownFinished in the frame the
// time runs out.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tandrel::UI::Widgets {

// The whole-second texts of the countdowns (format values as in the widgets' TimerFormat); the two
// minute formats (3 and 4) only when `minuteFormats` is set (the text widget), else they give "".
std::string FormatCountdownSeconds(int seconds, int format, bool minuteFormats = true);

class CountdownClockWidget : public pw::engine::core::Component {
public:
    enum class TimerFormat { SecondMinDigit = 0, SecondTwoDigit = 1, SecondThreeDigit = 2 };

    pw::engine::core::Ref<pw::engine::ui::Image> fillImage;
    pw::engine::core::Ref<pw::engine::ui::Text> timerText;
    TimerFormat timerFormat = TimerFormat::SecondMinDigit;
    bool useWarning = false;
    float warningDuration = 3;
    pw::engine::math::Color warningColor{0.93f, 0.26f, 0.21f, 1};
    pw::engine::core::Event<> OnCountdownFinished;

    static void Reflect(pw::engine::core::Fields<CountdownClockWidget>& f);

    void StartCountdown(float durationInSeconds);
    bool IsCountdownActive() const { return _isCountdownActive; }
    float DurationInSeconds() const { return _durationInSeconds; }
    float TimeLeft() const { return _timeLeft; }
    float TimeLeftClamped() const { return _timeLeftClamped; }

    void ApplyTimeFormat(float timeLeft);
    void ApplyWarning(float timeLeft);

    void OnCreate() override;
    void PostUpdate() override;

private:
    bool _isCountdownActive = false;
    float _durationInSeconds = 0, _timeLeft = 0, _timeLeftClamped = 0;
    float _finishTime = 0;
    int _lastWrittenSeconds = -1;
    pw::engine::math::Color _fillColor, _textColor;
};

class CountdownTextWidget : public pw::engine::core::Component {
public:
    enum class TimerFormat {
        SecondMinDigit = 0,
        SecondTwoDigit = 1,
        SecondThreeDigit = 2,
        MinuteMinDigitSecondTwoDigit = 3,
        MinuteTwoDigitSecondTwoDigit = 4,
    };

    TimerFormat timerFormat = TimerFormat::SecondMinDigit;
    bool useWarning = false;
    float warningDuration = 3;
    pw::engine::math::Color warningColor{1, 0, 0, 1};
    float warningScale = 1.4f;
    pw::engine::core::Event<> OnCountdownFinished;

    static void Reflect(pw::engine::core::Fields<CountdownTextWidget>& f);

    void StartCountdown(float durationInSeconds);
    bool IsCountdownActive() const { return _isCountdownActive; }
    float DurationInSeconds() const { return _durationInSeconds; }
    float TimeLeft() const { return _timeLeft; }
    float TimeLeftClamped() const { return _timeLeftClamped; }

    void ApplyTimeFormat(float timeLeft);
    void ApplyWarning(float timeLeft);

    void OnCreate() override;
    void PostUpdate() override;

private:
    pw::engine::ui::Text* _text = nullptr;
    bool _isCountdownActive = false;
    float _durationInSeconds = 0, _timeLeft = 0, _timeLeftClamped = 0;
    float _finishTime = 0;
    int _lastWrittenSeconds = -1;
    pw::engine::math::Color _textColor;
    pw::engine::math::Vector3 _scale = pw::engine::math::Vector3::one();
};

}  // namespace Tandrel::UI::Widgets

PW_ENUM_NAMES(Tandrel::UI::Widgets::CountdownClockWidget::TimerFormat, {"SecondMinDigit", 0},
              {"SecondTwoDigit", 1}, {"SecondThreeDigit", 2})
PW_ENUM_NAMES(Tandrel::UI::Widgets::CountdownTextWidget::TimerFormat, {"SecondMinDigit", 0},
              {"SecondTwoDigit", 1}, {"SecondThreeDigit", 2}, {"MinuteMinDigitSecondTwoDigit", 3},
              {"MinuteTwoDigitSecondTwoDigit", 4})
