/*
 * Runs level-change callbacks behind a cover. ShowPanel and ShowPanelBarSlide both add to the
 * shared _pending list, and RunPending empties it at the covered moment, which is a step of the
 * fade sequence or the bars' OnCovered event. When the cover it needs is not set, a transition
 * logs an error and runs the list at once, so the level change still happens.
 */
#include "ui/TransitionPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UITweens.h"

using namespace pw::engine;

void TransitionPanel::Reflect(core::Fields<TransitionPanel>& f) {
    f.Field("canvasGroup", &TransitionPanel::canvasGroup)
        .Field("barSlideTransition", &TransitionPanel::barSlideTransition);
}

void TransitionPanel::OnCreate() {
    SetActivePanel(false);
    if (BarSlideTransition* bars = barSlideTransition.get())
        _coveredListener = bars->OnCovered.Subscribe(*this, [this](bool out) { OnBarsCovered(out); });
}

void TransitionPanel::OnDestroy() {
    // The sequence's callbacks hold a bare this pointer.
    _fadeSequence.Kill();
    if (BarSlideTransition* bars = barSlideTransition.get()) bars->OnCovered.Unsubscribe(_coveredListener);
}

// Switches input only; the group's alpha is left to the fade.
void TransitionPanel::SetActivePanel(bool isActive) {
    if (ui::CanvasGroup* g = canvasGroup.get()) {
        g->interactable = isActive;
        g->blocksRaycasts = isActive;
    }
}

void TransitionPanel::RunPending() {
    // Taken first: a callback may start another transition, whose callback then waits for its own cover.
    std::vector<std::function<void()>> run;
    // The loop walks a local list, since a callback that adds to _pending could invalidate
    // iterators into it.
    run.swap(_pending);
    for (auto& fn : run)
        if (fn) fn();
}

void TransitionPanel::ShowPanel(std::function<void()> fadeAction) {
    ui::CanvasGroup* g = canvasGroup.get();
    _pending.push_back(std::move(fadeAction));
    if (!g) {
        core::Log::Error("Transition panel: no fade cover; the level is changed uncovered.");
        RunPending();
        return;
    }
    SetActivePanel(true);
    // A fade killed before its cover leaves its callback in _pending: after ShowPanel(A) and a
    // quick ShowPanel(B), the second fade runs A, then B.
    _fadeSequence.Kill();
    _fadeSequence = tween::Sequence::Create();
    _fadeSequence.Append(ui::UITweens::Fade(*g, 1, FadeDuration))
        .AppendCallback([this] { RunPending(); })
        .Append(ui::UITweens::Fade(*g, 0, FadeDuration))
        .OnComplete([this] { SetActivePanel(false); })
        .SetTarget(this);
}

void TransitionPanel::ShowPanelBarSlide(std::function<void()> fadeAction) {
    BarSlideTransition* bars = barSlideTransition.get();
    _pending.push_back(std::move(fadeAction));
    if (!bars) {
        core::Log::Error("Transition panel: no bar slide; the level is changed uncovered.");
        RunPending();
        return;
    }
    _barsRequested = true;
    ++_barsSerial;
    bars->PlayTransitionIn();
}

void TransitionPanel::OnBarsCovered(bool slidingOut) {
    const bool lift = _barsRequested && !slidingOut;
    // Cleared before RunPending, because a callback may request a new slide and set it again.
    if (slidingOut) _barsRequested = false;  // the cover is lifting already
    const uint64_t serial = _barsSerial;
    RunPending();
    // A callback that started another slide in leaves the cover to that one.
    if (lift && serial == _barsSerial) {
        _barsRequested = false;
        if (BarSlideTransition* bars = barSlideTransition.get()) bars->PlayTransitionOut();
    }
}
