// The frame-rate test: measures the average frame rate over a test window, judges it against a
// required minimum, stores the verdict with that minimum ("DynamicSettingsSavedTestResult",
// "DynamicSettingsSavedTestMinRequiredFPS") and reports it through OnTestFinished. Once a verdict is
// stored for a minimum, Initialize with that minimum reports it and no test runs again.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"

namespace Tandrel::Utility::GenericUtilities {

enum class TestResult { None = 0, Failed = 1, Passed = 2 };

class DynamicSettings : public pw::engine::core::Component {
public:
    static constexpr const char* SavedTestResultKey = "DynamicSettingsSavedTestResult";
    static constexpr const char* SavedTestMinRequiredFPSKey = "DynamicSettingsSavedTestMinRequiredFPS";

    using TestFinishedHandler = pw::engine::core::Event<bool>;
    TestFinishedHandler OnTestFinished;  // testPassed

    bool IsTestActive() const { return _isTestActive; }
    int MinRequiredFPS() const { return _minRequiredFPS; }
    float TestDuration() const { return _testDuration; }
    bool IsSelfFinishedTest() const;
    bool IsTestNotRequired() const;

    TestResult SavedTestResult() const;
    void SetSavedTestResult(TestResult result);
    int SavedTestMinRequiredFPS() const;
    void SetSavedTestMinRequiredFPS(int fps);

    void Initialize(int minRequiredFPS, float testDuration);
    void StartTest();
    void StopTest();
    void Update() override;

private:
    bool _isTestActive = false;
    int _minRequiredFPS = 0;
    float _testDuration = 0;
    float _testStartTime = 0;
    int _frameCountAvg = 0;
};

}  // namespace Tandrel::Utility::GenericUtilities

PW_ENUM_NAMES(Tandrel::Utility::GenericUtilities::TestResult, {"None", 0}, {"Failed", 1}, {"Passed", 2})
