// The rewarded balloon: a button that wanders over its parent's area at speed x 100 units per second
// (to one random point after another, 5 % to 95 % of the parent's width and height, measured from
// its lower-left corner) while its visual squashes and stretches in a loop. A speed of 0 or less
// wanders at the default speed.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

class RewardedBalloon : public pw::engine::core::Component {
public:
    static constexpr float DefaultSpeed = 2.0f;

    pw::engine::core::Ref<pw::engine::core::Transform> balloon;
    float speed = DefaultSpeed;
    bool IsActive = false;
    pw::engine::core::Ref<pw::engine::ui::Button> _button;
    pw::engine::math::Vector2 _targetAnchoredPos;
    pw::engine::core::Ref<pw::engine::ui::RectTransform> _rectTransform;
    pw::engine::math::Rect _parentRect;
    pw::engine::tween::Tween _movementTween;
    pw::engine::tween::Sequence _bouncySequence;

    pw::engine::core::Event<> OnButtonClicked;

    static void Reflect(pw::engine::core::Fields<RewardedBalloon>& f);

    void Show();
    void Hide();

    void OnCreate() override;
    void OnDestroy() override;

private:
    pw::engine::math::Vector2 RandomPoint();
    void Wander();
    void StopTweens();
};
