/*
 * Counts frames between StartTest and StopTest and divides by the game time passed to get the
 * average rate. Initialize comes first, since it sets the minimum and the duration the test works
 * with; handlers of OnTestFinished must be attached before it, because a stored verdict is raised
 * from inside it. Update ends a timed test, while one without a positive duration runs until
 * StopTest is called.
 */
#include "utility/DynamicSettings.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"

namespace Tandrel::Utility::GenericUtilities {

using pw::engine::core::Log;
using pw::engine::core::Time;
using pw::engine::store::Store;

namespace {

int ReadInt(const char* key) {
    Store* s = Store::Current();
    // A missing store reads as 0, which is TestResult::None, so the test then counts as not yet
    // run.
    return s ? static_cast<int>(s->GetInt(key, 0)) : 0;
}

void WriteInt(const char* key, int value) {
    if (Store* s = Store::Current())
        s->SetInt(key, value);
    else
        Log::Error(std::string("DynamicSettings: no store to keep '") + key + "'.");
}

}  // namespace

bool DynamicSettings::IsSelfFinishedTest() const {
    return _testDuration > 0 && std::fabs(_testDuration) > 1e-6f;
}

bool DynamicSettings::IsTestNotRequired() const {
    // The check for None matters with a minimum of 0, which equals the value read when nothing was
    // saved.
    return _minRequiredFPS == SavedTestMinRequiredFPS() && SavedTestResult() != TestResult::None;
}

TestResult DynamicSettings::SavedTestResult() const {
    return static_cast<TestResult>(ReadInt(SavedTestResultKey));
}
void DynamicSettings::SetSavedTestResult(TestResult result) {
    WriteInt(SavedTestResultKey, static_cast<int>(result));
}
int DynamicSettings::SavedTestMinRequiredFPS() const {
    return ReadInt(SavedTestMinRequiredFPSKey);
}
void DynamicSettings::SetSavedTestMinRequiredFPS(int fps) {
    WriteInt(SavedTestMinRequiredFPSKey, fps);
}

void DynamicSettings::Initialize(int minRequiredFPS, float testDuration) {
    _minRequiredFPS = minRequiredFPS;
    _testDuration = testDuration;
    if (IsTestNotRequired()) {
        bool passed = SavedTestResult() == TestResult::Passed;
        Log::Info(std::string("DynamicSettings: stored frame-rate verdict for ") +
                  std::to_string(minRequiredFPS) + " fps: " + (passed ? "passed" : "failed"));
        OnTestFinished.Raise(passed);
    }
}

void DynamicSettings::StartTest() {
    if (IsTestNotRequired()) return;
    _frameCountAvg = 0;
    _testStartTime = Time::time();
    _isTestActive = true;
}

void DynamicSettings::Update() {
    if (!_isTestActive) return;
    ++_frameCountAvg;
    if (IsSelfFinishedTest() && Time::time() - _testStartTime >= _testDuration) StopTest();
}

void DynamicSettings::StopTest() {
    if (!_isTestActive) return;
    // With 1800 frames in 30 seconds the average is 60, which fails a minimum of 60 because the
    // comparison below is strict. Zero elapsed time gives infinity or NaN, which the finite test
    // catches.
    float average = static_cast<float>(_frameCountAvg) / (Time::time() - _testStartTime);
    bool finite = std::isfinite(average);
    Log::Info("AverageFPS:" + std::to_string(finite ? static_cast<long long>(average) : 0LL));
    if (!finite)
        Log::Error("DynamicSettings: no game time passed in the test window; the test counts as failed.");
    bool passed = finite && average > static_cast<float>(_minRequiredFPS);
    SetSavedTestResult(passed ? TestResult::Passed : TestResult::Failed);
    SetSavedTestMinRequiredFPS(_minRequiredFPS);
    OnTestFinished.Raise(passed);
    _isTestActive = false;
}

}  // namespace Tandrel::Utility::GenericUtilities
