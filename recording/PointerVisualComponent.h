// The hand pointer: a hand picture (three styles) that follows the primary pointer, every frame or
// only to each new press, and shrinks while pressed (ClickStyle Scale).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "recording/ComponentBase.h"

namespace Tandrel::Creative::VideoRecording {

// One hand picture.
class PointerVisualWidget : public pw::engine::core::Component {
public:
    // Scale of the image while pressed: a hand 100 units high is drawn 75 high.
    static constexpr float ClickScaleAmount = 0.75f;
    // Used for each direction, so shrinking and growing back take 0.1 s apiece.
    static constexpr float ClickScaleDuration = 0.1f;

    // Filled in by field name through Reflect; SetSize and SetPosition do nothing while it is
    // unset.
    pw::engine::core::Ref<pw::engine::ui::Image> pointerImage;

    void SetSize(int size);
    // A screen point in pixels (z ignored).
    void SetPosition(pw::engine::math::Vector3 screenSpacePos);
    void SetPointerDown();
    void SetPointerUp();
    // Takes effect at the next press or release; a tween already running is left alone.
    void SetClickStyle(ClickStyle clickStyle) { _clickStyle = clickStyle; }
    ClickStyle clickStyle() const { return _clickStyle; }
    bool clickAnimating() const { return _clickSequence.IsActive(); }

    void OnDestroy() override;
    static void Reflect(pw::engine::core::Fields<PointerVisualWidget>& f);

private:
    // Common path for press and release: replaces the running tween with one toward targetScale.
    void StartClick(float targetScale);
    ClickStyle _clickStyle = ClickStyle::None;
    // Kept so that the next press, a release or destruction can stop it.
    pw::engine::tween::Sequence _clickSequence;
};

// The three hand pictures; one is active at a time.
class PointerVisualController : public pw::engine::core::Component {
public:
    // Each of the three references may be empty; choosing a style whose widget is missing leaves
    // no hand active.
    pw::engine::core::Ref<PointerVisualWidget> handCartoonWhiteWidget;
    pw::engine::core::Ref<PointerVisualWidget> handCartoonSkinWidget;
    pw::engine::core::Ref<PointerVisualWidget> handRealisticWomanWidget;

    void SetPointerStyle(PointerStyle pointerStyle);
    void SetClickStyle(ClickStyle clickStyle);
    void SetSize(int size);
    void SetPointerDown();
    void SetPointerUp();
    void SetPosition(pw::engine::math::Vector3 screenSpacePos);
    // Hides the pictures but does not clear the active reference, so forwarded calls still reach
    // the hidden widget.
    void DeactivateAllPointerImages();
    PointerVisualWidget* activeWidget() const { return _activePointerWidget.get(); }

    void OnCreate() override;
    static void Reflect(pw::engine::core::Fields<PointerVisualController>& f);

private:
    // Empty until SetPointerStyle picks an existing widget; the forwarding methods do nothing
    // until then.
    pw::engine::core::Ref<PointerVisualWidget> _activePointerWidget;
};

class PointerVisualComponent : public ComponentBase {
public:
    using PointerStyle = VideoRecording::PointerStyle;
    using PointerMode = VideoRecording::PointerMode;
    using ClickStyle = VideoRecording::ClickStyle;

    void OnInitialize() override;
    void Update() override;
    // Both follow methods use the controller without checking it; Update makes that check before
    // calling them.
    void FullPointerFollowUpdate();
    void ClickPointerFollowUpdate();
    PointerVisualController* controller() const { return _pointerVisualController.get(); }

private:
    // Stays empty when the feature is off or the template yields no controller.
    pw::engine::core::Ref<PointerVisualController> _pointerVisualController;
};

}  // namespace Tandrel::Creative::VideoRecording
