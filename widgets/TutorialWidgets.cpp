/*
 * Plays looping touch gestures with a hand image and an optional marker under it. For the sequence
 * widgets, enabling runs the class's Build, which puts the images in their starting state and then
 * fills a tween sequence; the shared base makes that sequence endless and keeps it until disabling
 * kills it. Appended steps run one after another, joined ones alongside the last appended step.
 * The eight widget has no sequence and computes the hand's position in Update. In both kinds
 * PostUpdate copies the hand's position to the marker, so no gesture needs a move tween for it.
 */
#include "widgets/TutorialWidgets.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Transforms.h"
#include "widgets/Utilities.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;
using math::Vector3;
using tween::Ease;
using tween::Sequence;
using tween::Tween;
namespace T = tween::Transforms;

namespace {
// Registers the shared base for a concrete widget, so the two image fields come along with the
// widget's own.
template <class W>
void BaseFields(core::Fields<W>& f) {
    f.template Base<TutorialWidgetBase>();
}
Tween Scale(ui::Image& i, float to, float d) {
    return T::Scale(i.transform(), to, d);
}
Tween Alpha(ui::Image& i, float to, float d) {
    return Utilities::DOColorAlpha(i, to, d);
}
Tween Move(ui::Image& i, Vector3 to, float d) {
    return T::LocalMove(i.transform(), to, d);
}
void SetScale(ui::Image& i, float s) {
    i.transform().SetLocalScale(Vector3::one() * s);
}
// A tween of the marker; without a marker one that only takes the same time, so the hand keeps its
// timing.
Tween Idle(float d) {
    return Tween::Value(0, 0, d, [](float) {});
}
// Returns a tween in both cases, so callers can chain SetEase or SetLoops without checking for a
// marker.
Tween TapAlpha(ui::Image* tap, float to, float d) {
    return tap ? Alpha(*tap, to, d) : Idle(d);
}
Tween TapScale(ui::Image* tap, float to, float d) {
    return tap ? Scale(*tap, to, d) : Idle(d);
}
}  // namespace

void TutorialWidgetBase::Reflect(core::Fields<TutorialWidgetBase>& f) {
    f.Field("handImage", &TutorialWidgetBase::handImage).Field("tapImage", &TutorialWidgetBase::tapImage);
}

void TutorialWidgetBase::PostUpdate() {
    ui::Image* tap = tapImage.get();
    ui::Image* hand = handImage.get();
    if (tap && hand) tap->transform().SetLocalPosition(hand->transform().localPosition());
}

// Build runs anew on each activation because a killed sequence leaves the images in mid-gesture.
// Without a hand no sequence is stored, which OnDisable allows for.
void TutorialSequenceWidget::OnEnable() {
    ui::Image* hand = handImage.get();
    if (!hand) return;
    Sequence s = Sequence::Create();
    Build(s, *hand, tapImage.get());
    s.SetLoops(-1, tween::LoopType::Restart).SetTarget(this);
    _tutorialSequence = s;
}

void TutorialSequenceWidget::OnDisable() {
    if (_tutorialSequence) _tutorialSequence->Kill(false);
    _tutorialSequence.reset();
}

// Tap.

void TutorialTapWidget::Reflect(core::Fields<TutorialTapWidget>& f) {
    BaseFields(f);
    f.Field("pauseTime", &TutorialTapWidget::pauseTime)
        .Field("animationTime", &TutorialTapWidget::animationTime);
}

// With the defaults one pass lasts 2 s: 1.5 s of pause, 0.25 s pressing down and 0.25 s letting go
// while the marker grows and fades.
void TutorialTapWidget::Build(Sequence& s, ui::Image& hand, ui::Image* tap) {
    const float h = animationTime * 0.5f;
    SetScale(hand, 1);
    if (tap) SetScale(*tap, 1);
    if (tap) tap->SetAlpha(0);
    // Zero-length steps put the marker back to hidden and unscaled at the start of each pass,
    // since the previous pass ended with it at scale 2.
    s.Append(TapAlpha(tap, 0, 0)).Join(TapScale(tap, 1, 0));
    s.AppendInterval(pauseTime);
    s.Append(Scale(hand, 0.8f, h));
    // The marker appears at once when the press ends. This must come before the fade, which would
    // otherwise have nothing visible to fade from.
    s.Append(TapAlpha(tap, 1, 0));
    s.Join(TapAlpha(tap, 0, h).SetEase(Ease::InCubic));
    s.Join(TapScale(tap, 2, h));
    s.Join(Scale(hand, 1, h));
}

// Hold.

void TutorialHoldWidget::Reflect(core::Fields<TutorialHoldWidget>& f) {
    BaseFields(f);
    f.Field("pauseTime", &TutorialHoldWidget::pauseTime)
        .Field("tapAnimationTime", &TutorialHoldWidget::tapAnimationTime)
        .Field("holdAnimationTime", &TutorialHoldWidget::holdAnimationTime);
}

void TutorialHoldWidget::Build(Sequence& s, ui::Image& hand, ui::Image* tap) {
    const float H = holdAnimationTime;
    SetScale(hand, 1);
    if (tap) SetScale(*tap, 1);
    if (tap) tap->SetAlpha(0);
    s.Append(TapAlpha(tap, 0, 0));
    s.Append(TapScale(tap, 0.75f, 0));
    s.AppendInterval(pauseTime);
    s.Append(Scale(hand, 0.8f, tapAnimationTime));
    // Four yoyo legs of a quarter of the hold time give two full pulses and end at alpha 0. With
    // the default 2 s each pulse lasts 1 s, the same as one growth of the marker below, so the
    // marker is invisible when its scale jumps back from 1.25 to 0.75.
    s.Join(TapAlpha(tap, 1, H * 0.25f).SetEase(Ease::InSine).SetLoops(4, tween::LoopType::Yoyo));
    s.Join(TapScale(tap, 1.25f, H * 0.5f).SetEase(Ease::Linear).SetLoops(2, tween::LoopType::Restart));
    // Starts only after the longest joined tween, so the hand stays pressed for the whole hold as
    // long as the press is shorter than it.
    s.Append(Scale(hand, 1, tapAnimationTime));
}

// Swipe.

void TutorialSwipeWidget::Reflect(core::Fields<TutorialSwipeWidget>& f) {
    BaseFields(f);
    f.Field("swipeAngle", &TutorialSwipeWidget::swipeAngle)
        .Field("swipeDistance", &TutorialSwipeWidget::swipeDistance)
        .Field("pauseTime", &TutorialSwipeWidget::pauseTime)
        .Field("tapAnimationTime", &TutorialSwipeWidget::tapAnimationTime)
        .Field("swipeAnimationTime", &TutorialSwipeWidget::swipeAnimationTime);
}

// The gesture starts at the parent's origin, not where the hand was placed; only the hand's z is
// read, before the reset below. With angle 0 and distance 400 the end point is (400, 0, z), and an
// angle of 90 points along +y.
void TutorialSwipeWidget::Build(Sequence& s, ui::Image& hand, ui::Image* tap) {
    const float z = hand.transform().localPosition().z;
    const float a = swipeAngle * math::kDeg2Rad;
    const Vector3 end{swipeDistance * std::cos(a), swipeDistance * std::sin(a), z};
    hand.transform().SetLocalPosition({});
    if (tap) tap->transform().SetLocalPosition({});
    SetScale(hand, 1);
    if (tap) SetScale(*tap, 1);
    hand.SetAlpha(0);
    if (tap) tap->SetAlpha(0);
    s.Append(Alpha(hand, 1, 0)).Join(TapAlpha(tap, 0, 0)).Join(TapScale(tap, 1, 0));
    s.AppendInterval(pauseTime);
    s.Append(Scale(hand, 0.8f, tapAnimationTime));
    s.Join(TapAlpha(tap, 1, tapAnimationTime).SetEase(Ease::InCubic));
    s.Append(Move(hand, end, swipeAnimationTime));
    // InQuad keeps the hand visible for most of the way: halfway through the time its alpha is
    // still 0.75.
    s.Join(Alpha(hand, 0, swipeAnimationTime).SetEase(Ease::InQuad));
    s.Join(TapAlpha(tap, 0, swipeAnimationTime).SetEase(Ease::InQuad));
}

// Slider.

void TutorialSliderWidget::Reflect(core::Fields<TutorialSliderWidget>& f) {
    BaseFields(f);
    f.Field("slideAngle", &TutorialSliderWidget::slideAngle)
        .Field("slideDistance", &TutorialSliderWidget::slideDistance)
        .Field("pauseTime", &TutorialSliderWidget::pauseTime)
        .Field("tapAnimationTime", &TutorialSliderWidget::tapAnimationTime)
        .Field("slideAnimationTime", &TutorialSliderWidget::slideAnimationTime);
}

void TutorialSliderWidget::Build(Sequence& s, ui::Image& hand, ui::Image* tap) {
    const float z = hand.transform().localPosition().z;
    const float a = slideAngle * math::kDeg2Rad;
    auto point = [&](float d) { return Vector3{std::cos(a) * d, std::sin(a) * d, z}; };
    // The slide is centred on the origin: a distance of 400 at angle 0 runs between x = -200 and x
    // = 200.
    const Vector3 near = point(-slideDistance * 0.5f), far = point(slideDistance * 0.5f);
    hand.transform().SetLocalPosition({});
    if (tap) tap->transform().SetLocalPosition({});
    SetScale(hand, 1);
    if (tap) SetScale(*tap, 1);
    if (tap) tap->SetAlpha(0);
    // A tenth of the slide time is a rest at the end, and the remainder is split into four
    // quarters of travel. With 2 s the rest is 0.2 s and m is 0.45 s, so the moves take 0.45, 0.9
    // and 0.45 s.
    const float i = slideAnimationTime * 0.1f;
    const float m = (slideAnimationTime - i) * 0.25f;
    s.Append(TapAlpha(tap, 0, 0)).Join(TapScale(tap, 1, 0));
    s.AppendInterval(pauseTime);
    s.Append(Scale(hand, 0.8f, tapAnimationTime));
    s.Join(TapAlpha(tap, 1, tapAnimationTime).SetEase(Ease::InCubic));
    // The three eases join into one smooth sine swing: the speeds match where the hand crosses the
    // centre, and it comes to rest at both ends. Changing one ease or duration alone makes the
    // speed jump.
    s.Append(Move(hand, near, m).SetEase(Ease::OutSine));
    s.Append(Move(hand, far, 2 * m).SetEase(Ease::InOutSine));
    s.Append(Move(hand, {0, 0, 0}, m).SetEase(Ease::InSine));
    s.AppendInterval(i);
    s.Append(Scale(hand, 1, tapAnimationTime));
    s.Join(TapAlpha(tap, 0, tapAnimationTime).SetEase(Ease::InCubic));
}

// Drag and drop.

void TutorialDragDropWidget::Reflect(core::Fields<TutorialDragDropWidget>& f) {
    BaseFields(f);
    f.Field("dropTarget", &TutorialDragDropWidget::dropTarget)
        .Field("pauseTime", &TutorialDragDropWidget::pauseTime)
        .Field("tapAnimationTime", &TutorialDragDropWidget::tapAnimationTime)
        .Field("moveAnimationTime", &TutorialDragDropWidget::moveAnimationTime);
}

void TutorialDragDropWidget::Build(Sequence& s, ui::Image& hand, ui::Image* tap) {
    // The pause is shared out over four waits, a and b twice each, which add up to pauseTime: 0.5
    // s gives 0.175 s at either end of the pass and 0.075 s before and after the move.
    const float a = pauseTime * 0.35f, b = pauseTime * 0.15f;
    // Read once per activation, so a target that moves later is not followed until the widget is
    // enabled again. Its local position is used as the hand's, which fits only when both share a
    // parent space.
    const Vector3 target = dropTarget ? dropTarget->localPosition() : Vector3{};
    hand.transform().SetLocalPosition({});
    if (tap) tap->transform().SetLocalPosition({});
    SetScale(hand, 1);
    if (tap) SetScale(*tap, 1);
    hand.SetAlpha(0);
    if (tap) tap->SetAlpha(0);
    s.Append(Alpha(hand, 1, 0)).Join(TapAlpha(tap, 0, 0)).Join(TapScale(tap, 1, 0));
    s.AppendInterval(a);
    s.Append(Scale(hand, 0.8f, tapAnimationTime));
    s.Join(TapAlpha(tap, 1, tapAnimationTime).SetEase(Ease::InCubic));
    s.AppendInterval(b);
    s.Append(Move(hand, target, moveAnimationTime).SetEase(Ease::OutSine));
    s.AppendInterval(b);
    s.Append(Scale(hand, 1, tapAnimationTime));
    s.Join(TapAlpha(tap, 0, tapAnimationTime).SetEase(Ease::InCubic));
    s.AppendInterval(a);
}

// Figure eight.

void TutorialEightWidget::Reflect(core::Fields<TutorialEightWidget>& f) {
    BaseFields(f);
    f.Field("animationTime", &TutorialEightWidget::animationTime)
        .Field("shapeSize", &TutorialEightWidget::shapeSize);
}

void TutorialEightWidget::OnEnable() {
    if (ui::Image* hand = handImage.get()) _handStartPosition = hand->transform().localPosition();
}

// The vertical wave runs at twice the horizontal frequency, which draws the eight around the
// parent's origin; only z comes from the starting position. With the defaults, a quarter second
// into a cycle the hand is at about (141, -70). The phase follows the game clock, so enabling does
// not restart the figure.
void TutorialEightWidget::Update() {
    ui::Image* hand = handImage.get();
    if (!hand || animationTime <= 0) return;
    const float f = core::Time::time() / animationTime;
    hand->transform().SetLocalPosition({shapeSize.x * std::sin(2 * math::kPi * f),
                                        -shapeSize.y * std::sin(4 * math::kPi * f), _handStartPosition.z});
}

}  // namespace Tandrel::UI::Widgets
