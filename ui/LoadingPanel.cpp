/*
 * Runs the loading waits as one routine at a time and raises OnLoadingFinished as each ends. _wait
 * holds the running routine, 0 meaning none, and each new wait stops the one before it. Update
 * works out the bar from the time since showing and the two state flags.
 */
#include "ui/LoadingPanel.h"

#include <algorithm>

#include "engine/core/Time.h"

using namespace pw::engine::core;

void LoadingPanel::Reflect(Fields<LoadingPanel>& f) {
    f.Base<UIPanel>()
        .Field("loadingDuration", &LoadingPanel::loadingDuration)
        .Field("extendedDuration", &LoadingPanel::extendedDuration)
        .Field("progressFill", &LoadingPanel::progressFill);
}

void LoadingPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    _shownAt = Time::time();
    _extending = false;
    _finished = false;
    if (_wait) StopRoutine(_wait);
    _wait = StartRoutine(Wait(loadingDuration, false));
}

void LoadingPanel::ExtendLoading() {
    _extending = true;
    _finished = false;
    if (_wait) StopRoutine(_wait);
    _wait = StartRoutine(Wait(extendedDuration, true));
}

void LoadingPanel::EndNow() {
    if (!IsShown || _finished) return;
    if (_wait) StopRoutine(_wait);
    _wait = 0;
    _extending = true;
    // Set before the event, so a listener that calls EndNow again gets no second event.
    _finished = true;
    OnLoadingFinished.Raise(true);
}

Routine LoadingPanel::Wait(float seconds, bool extended) {
    co_await WaitSeconds(seconds);
    // Cleared before the event: a listener may call ExtendLoading, which must not stop this
    // routine while it is running, and the handle stored there must survive.
    _wait = 0;
    _finished = true;  // ExtendLoading, called from the event, opens the extra wait
    OnLoadingFinished.Raise(extended);
}

void LoadingPanel::Update() {
    auto* fill = progressFill.get();
    if (!fill || !IsShown) return;
    // The bar runs to 80 % over the first wait and on to the end over the extra one.
    float elapsed = Time::time() - _shownAt;
    float first = std::max(loadingDuration, 0.0f), extra = std::max(extendedDuration, 0.0f);
    // With both waits at 3 seconds the bar stands at 0.4 after 1.5 seconds and at 0.9 after 4.5.
    float amount;
    if (_finished)
        amount = 1;
    else if (!_extending)
        amount = first > 0 ? 0.8f * std::min(elapsed / first, 1.0f) : 0.8f;
    else
        amount = 0.8f + (extra > 0 ? 0.2f * std::clamp((elapsed - first) / extra, 0.0f, 1.0f) : 0.2f);
    fill->SetFillAmount(amount);
}
