// The bar-slide cover: pairs of bars slide across the screen, staggered quadratically, until every
// bar sits at its authored (covering) place, and slide on out afterwards. The first set travels
// along each bar's own +x axis, the second set along its -x axis, both ways.
// OnCovered(slidingOut) is raised at every covered moment: when a slide in completes (false, before
// its callback) and when a slide out starts (true). In debug runs the J and K keys slide in and out without a
// callback.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

class BarSlideTransition : public pw::engine::core::Component {
public:
    std::vector<pw::engine::core::Ref<pw::engine::ui::RectTransform>> topToMidBars;
    std::vector<pw::engine::core::Ref<pw::engine::ui::RectTransform>> bottomToMidBars;
    float barStartInterval = 0.01f;
    float barMoveDuration = 0.2f;
    pw::engine::core::Ref<pw::engine::ui::CanvasGroup> _canvasGroup;
    std::vector<pw::engine::math::Vector3> _topToMidBarOrigPositions;
    std::vector<pw::engine::math::Vector3> _bottomToMidBarOrigPositions;
    pw::engine::tween::Sequence _transitionSequence;

    pw::engine::core::Event<bool> OnCovered;  // slidingOut

    static void Reflect(pw::engine::core::Fields<BarSlideTransition>& f);

    void PlayTransitionIn(std::function<void()> completeCallback = nullptr);
    void PlayTransitionOut(std::function<void()> completeCallback = nullptr);
    void SetCanvasGroupEnabled(bool enabled);
    // Bar pairs a sequence moves: the shorter of the two sets.
    int PairCount() const;
    bool IsPlaying() const { return _transitionSequence.IsActive(); }

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    pw::engine::tween::Sequence Build(bool in);
};
