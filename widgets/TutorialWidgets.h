// Tutorial hints: a hand image (and a touch marker under its finger) looping a gesture while the
// widget's object is active. Tap, hold, swipe, slider and drag-and-drop build a looping tween
// sequence when they become active and kill it where it stands when they become inactive; the
// figure eight moves the hand itself every frame on the game clock. Late in every frame the marker
// follows the hand. Times are game seconds; positions are local to the images' parent.
#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Tandrel::UI::Widgets {

class TutorialWidgetBase : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::ui::Image> handImage;
    pw::engine::core::Ref<pw::engine::ui::Image> tapImage;

    static void Reflect(pw::engine::core::Fields<TutorialWidgetBase>& f);
    void PostUpdate() override;
};

// A tutorial that plays a looping sequence while active.
class TutorialSequenceWidget : public TutorialWidgetBase {
public:
    // The running sequence (none while inactive).
    const std::optional<pw::engine::tween::Sequence>& TutorialSequence() const { return _tutorialSequence; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Sets the starting state and fills the sequence; called with the hand present and the marker
    // when there is one (without it the hand plays the same gesture on the same timing).
    virtual void Build(pw::engine::tween::Sequence& sequence, pw::engine::ui::Image& hand,
                       pw::engine::ui::Image* tap) = 0;

private:
    std::optional<pw::engine::tween::Sequence> _tutorialSequence;
};

class TutorialTapWidget : public TutorialSequenceWidget {
public:
    float pauseTime = 1.5f;
    float animationTime = 0.5f;
    static void Reflect(pw::engine::core::Fields<TutorialTapWidget>& f);

protected:
    void Build(pw::engine::tween::Sequence& s, pw::engine::ui::Image& hand,
               pw::engine::ui::Image* tap) override;
};

class TutorialHoldWidget : public TutorialSequenceWidget {
public:
    float pauseTime = 1.5f;
    float tapAnimationTime = 0.25f;
    float holdAnimationTime = 2;
    static void Reflect(pw::engine::core::Fields<TutorialHoldWidget>& f);

protected:
    void Build(pw::engine::tween::Sequence& s, pw::engine::ui::Image& hand,
               pw::engine::ui::Image* tap) override;
};

class TutorialSwipeWidget : public TutorialSequenceWidget {
public:
    float swipeAngle = 0;
    float swipeDistance = 400;
    float pauseTime = 0.5f;
    float tapAnimationTime = 0.25f;
    float swipeAnimationTime = 0.75f;
    static void Reflect(pw::engine::core::Fields<TutorialSwipeWidget>& f);

protected:
    void Build(pw::engine::tween::Sequence& s, pw::engine::ui::Image& hand,
               pw::engine::ui::Image* tap) override;
};

class TutorialSliderWidget : public TutorialSequenceWidget {
public:
    float slideAngle = 0;
    float slideDistance = 400;
    float pauseTime = 1;
    float tapAnimationTime = 0.25f;
    float slideAnimationTime = 2;
    static void Reflect(pw::engine::core::Fields<TutorialSliderWidget>& f);

protected:
    void Build(pw::engine::tween::Sequence& s, pw::engine::ui::Image& hand,
               pw::engine::ui::Image* tap) override;
};

class TutorialDragDropWidget : public TutorialSequenceWidget {
public:
    pw::engine::core::Ref<pw::engine::ui::RectTransform> dropTarget;
    float pauseTime = 0.5f;
    float tapAnimationTime = 0.25f;
    float moveAnimationTime = 1.5f;
    static void Reflect(pw::engine::core::Fields<TutorialDragDropWidget>& f);

protected:
    void Build(pw::engine::tween::Sequence& s, pw::engine::ui::Image& hand,
               pw::engine::ui::Image* tap) override;
};

class TutorialEightWidget : public TutorialWidgetBase {
public:
    float animationTime = 2;
    pw::engine::math::Vector2 shapeSize{200, 70};
    static void Reflect(pw::engine::core::Fields<TutorialEightWidget>& f);

    void OnEnable() override;
    void Update() override;

private:
    pw::engine::math::Vector3 _handStartPosition{};
};

}  // namespace Tandrel::UI::Widgets
