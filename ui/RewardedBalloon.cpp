/*
 * Keeps the balloon moving by a chain of tweens: Show puts it at a random point, and Wander starts
 * a leg whose completion calls Wander again. A separate endless sequence scales the visual.
 * IsActive and StopTweens together end the chain, and a click is only passed on as an event for
 * the owner to act on.
 */
#include "ui/RewardedBalloon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Transforms.h"
#include "engine/ui/UITweens.h"

using namespace pw::engine;
using math::Vector2;
using math::Vector3;

void RewardedBalloon::Reflect(core::Fields<RewardedBalloon>& f) {
    f.Field("balloon", &RewardedBalloon::balloon).Field("speed", &RewardedBalloon::speed);
}

void RewardedBalloon::OnCreate() {
    _button = gameObject().GetComponent<ui::Button>();
    if (ui::Button* b = _button.get()) b->onClick.Subscribe(*this, [this] { OnButtonClicked.Raise(); });
    _rectTransform = dynamic_cast<ui::RectTransform*>(&transform());
    if (auto* parent = dynamic_cast<ui::RectTransform*>(transform().parent())) _parentRect = parent->rect();
}

void RewardedBalloon::OnDestroy() {
    // The movement tween's callback captures this, so it must not outlive the component.
    StopTweens();
}

Vector2 RewardedBalloon::RandomPoint() {
    // The parent may have been laid out again since creation (another screen size).
    if (auto* parent = dynamic_cast<ui::RectTransform*>(transform().parent())) _parentRect = parent->rect();
    // For a parent of 1000 by 2000, x falls between 50 and 950 and y between 100 and 1900.
    return Vector2(core::Random::Range(0.05f, 0.95f) * _parentRect.width,
                   core::Random::Range(0.05f, 0.95f) * _parentRect.height);
}

void RewardedBalloon::StopTweens() {
    _movementTween.Kill();
    _bouncySequence.Kill();
}

void RewardedBalloon::Show() {
    IsActive = true;
    // Without this, showing a balloon that is already up would leave the old tweens running beside
    // the new ones.
    StopTweens();
    gameObject().SetActive(true);
    if (ui::RectTransform* rt = _rectTransform.get()) rt->SetAnchoredPosition(RandomPoint());
    Wander();
    if (core::Transform* visual = balloon.get()) {
        // The starting scale equals the scale at the loop's end, so the restart every 2.4 seconds
        // shows no jump.
        visual->SetLocalScale(Vector3(1.1f, 0.9f, 1));
        _bouncySequence = tween::Sequence::Create();
        _bouncySequence
            .Append(tween::Transforms::Scale(*visual, Vector3(0.9f, 1.1f, 1), 1.2f)
                        .SetEase(tween::Ease::InOutSine))
            .Append(tween::Transforms::Scale(*visual, Vector3(1.1f, 0.9f, 1), 1.2f)
                        .SetEase(tween::Ease::InOutSine))
            .SetLoops(-1)
            .SetTarget(this);
    }
}

void RewardedBalloon::Wander() {
    ui::RectTransform* rt = _rectTransform.get();
    if (!rt || !IsActive) return;
    _targetAnchoredPos = RandomPoint();
    // Speed 2 gives 200 units per second. SetSpeedBased makes the tween read this as a speed, so a
    // leg of 600 units takes 3 seconds.
    const float unitsPerSecond = (speed > 0 ? speed : DefaultSpeed) * 100.0f;
    _movementTween = ui::UITweens::AnchorPos(*rt, _targetAnchoredPos, unitsPerSecond);
    _movementTween.SetSpeedBased().SetEase(tween::Ease::Linear).OnComplete([this] { Wander(); });
}

void RewardedBalloon::Hide() {
    // Cleared first, so a completion that still reaches Wander starts no new leg.
    IsActive = false;
    StopTweens();
    gameObject().SetActive(false);
}
