// The covers that hide a level change: a fade of a full-screen canvas group (the first level after
// loading) and the bar slide (every later level). The callback given to a transition runs exactly
// once, while the screen is fully covered, and the cover then lifts. A transition that is cut short
// by another keeps its callback: every waiting callback runs, in the order given, at the next
// covered moment of whichever transition reaches it.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/BarSlideTransition.h"

class TransitionPanel : public pw::engine::core::Component {
public:
    static constexpr float FadeDuration = 0.5f;

    pw::engine::core::Ref<pw::engine::ui::CanvasGroup> canvasGroup;
    pw::engine::core::Ref<BarSlideTransition> barSlideTransition;

    static void Reflect(pw::engine::core::Fields<TransitionPanel>& f);

    void ShowPanel(std::function<void()> fadeAction);
    void ShowPanelBarSlide(std::function<void()> fadeAction);
    void SetActivePanel(bool isActive);
    int PendingCallbackCount() const { return static_cast<int>(_pending.size()); }
    bool IsFading() const { return _fadeSequence.IsActive(); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void RunPending();
    void OnBarsCovered(bool slidingOut);

    std::vector<std::function<void()>> _pending;
    pw::engine::tween::Sequence _fadeSequence;
    bool _barsRequested = false;  // a bar slide of ours is under way and must lift
    uint64_t _barsSerial = 0;     // bar slides requested so far
    pw::engine::core::Subscription _coveredListener = 0;
};
