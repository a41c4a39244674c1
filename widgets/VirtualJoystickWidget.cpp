/*
 * Turns pointer events into a knob position and a stick value. A press may first move the content
 * container under the finger; press and drag then both go through UpdateKnob, which clamps the
 * offset, places the knob and raises OnValueChanged. Release optionally recentres the knob and
 * stamps the time from which PostUpdate fades the content. The pressed and first-input flags,
 * cleared in OnEnable, decide whether that fade may run.
 */
#include "widgets/VirtualJoystickWidget.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;
using math::Vector2;

void VirtualJoystickWidget::Reflect(core::Fields<VirtualJoystickWidget>& f) {
    f.Field("contentCanvasGroup", &VirtualJoystickWidget::contentCanvasGroup)
        .Field("knobImage", &VirtualJoystickWidget::knobImage)
        .Field("resetOnInputUp", &VirtualJoystickWidget::resetOnInputUp)
        .Field("knobMoveRadius", &VirtualJoystickWidget::knobMoveRadius)
        .Field("useDynamicPositioning", &VirtualJoystickWidget::useDynamicPositioning)
        .Field("autoHideAtDynamicPositioning", &VirtualJoystickWidget::autoHideAtDynamicPositioning)
        .Field("autoHideFadeDelay", &VirtualJoystickWidget::autoHideFadeDelay)
        .Field("autoHideFadeDuration", &VirtualJoystickWidget::autoHideFadeDuration)
        .Field("autoHideWaitInitialInput", &VirtualJoystickWidget::autoHideWaitInitialInput);
}

ui::RectTransform* VirtualJoystickWidget::KnobRect() const {
    ui::Image* knob = knobImage.get();
    return knob ? knob->rectTransform() : nullptr;
}

void VirtualJoystickWidget::OnCreate() {
    _canvas = gameObject().GetComponentInParent<ui::Canvas>();
    _rectTransform = dynamic_cast<ui::RectTransform*>(&transform());
    if (ui::CanvasGroup* g = contentCanvasGroup.get())
        _contentContainer = dynamic_cast<ui::RectTransform*>(&g->transform());
    // Centre anchors make anchored position (0, 0) the middle of the knob's parent, which Reset
    // and UpdateKnob both rely on.
    if (ui::RectTransform* knob = KnobRect()) knob->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (_rectTransform) _anchorDifference = _rectTransform->size() * 0.5f;
    // Makes the time since release huge before any touch, so when auto-hide applies without
    // waiting for a first input, the content starts out hidden.
    _lastPointerUpTime = std::numeric_limits<float>::lowest();
}

void VirtualJoystickWidget::OnEnable() {
    _isPointerDown = false;
    _isInitialInputDone = false;
}

void VirtualJoystickWidget::OnPointerDown(ui::PointerEventData& e) {
    // Set before the conversion below can fail, so the content is shown even when the press cannot
    // be placed.
    _isPointerDown = true;
    _isInitialInputDone = true;
    if (useDynamicPositioning && _rectTransform) {
        Vector2 local;
        if (!ui::RectTransform::ScreenPointToLocalPoint(*_rectTransform, e.position, e.pressEventCamera,
                                                        local))
            return;
        if (ui::RectTransform* content = _contentContainer.get()) {
            // The container is anchored at the widget's centre; place its pivot under the finger.
            const Vector2 centre = _rectTransform->rect().center();
            content->SetAnchoredPosition(local - centre);
        }
    }
    UpdateKnob(e);
}

void VirtualJoystickWidget::OnInitializePotentialDrag(ui::PointerEventData& e) {
    e.useDragThreshold = false;
}

void VirtualJoystickWidget::OnDrag(ui::PointerEventData& e) {
    _isPointerDown = true;
    UpdateKnob(e);
}

void VirtualJoystickWidget::UpdateKnob(const ui::PointerEventData& e) {
    ui::RectTransform* content = _contentContainer.get();
    ui::RectTransform* knob = KnobRect();
    if (!content || !knob) return;
    Vector2 local;
    core::Camera* cam = e.pressEventCamera ? e.pressEventCamera : e.enterEventCamera;
    if (!ui::RectTransform::ScreenPointToLocalPoint(*content, e.position, cam, local)) return;
    const Vector2 size = content->size(), pivot = content->pivot();
    // Turns the pivot-relative point into a corner-relative one, then measures it from half the
    // widget's size. With widget and content both 300 wide and a centred pivot, x = 210 gives 210
    // + 150 - 150 = 210, which the clamp cuts to 105, for a value of 1.
    Vector2 offset = local + Vector2{size.x * pivot.x, size.y * pivot.y} - _anchorDifference;
    offset = Vector2::ClampMagnitude(offset, knobMoveRadius);
    knob->SetAnchoredPosition(offset);
    if (offset.SqrMagnitude() > std::numeric_limits<float>::denorm_min() && knobMoveRadius > 0) {
        _value = offset / knobMoveRadius;
        OnValueChanged.Raise(_value);
    }
}

void VirtualJoystickWidget::Reset() {
    if (ui::RectTransform* knob = KnobRect()) knob->SetAnchoredPosition({0, 0});
    _value = {0, 0};
    OnValueChanged.Raise(_value);
}

void VirtualJoystickWidget::OnPointerUp(ui::PointerEventData&) {
    if (resetOnInputUp) Reset();
    _isPointerDown = false;
    _lastPointerUpTime = core::Time::time();
}

void VirtualJoystickWidget::PostUpdate() {
    ui::CanvasGroup* group = contentCanvasGroup.get();
    if (!group) return;
    const bool waiting = autoHideWaitInitialInput && !_isInitialInputDone;
    if (autoHideAtDynamicPositioning && useDynamicPositioning && !_isPointerDown && !waiting) {
        const float e = core::Time::time() - _lastPointerUpTime;
        // With the default times, 0.625 s after release gives 1 - 0.375 / 0.75 = 0.5, and from 1 s
        // on alpha is 0. During the delay alpha is left as it is.
        if (e >= autoHideFadeDelay)
            group->alpha = autoHideFadeDuration > 0
                               ? math::Clamp01(1 - (e - autoHideFadeDelay) / autoHideFadeDuration)
                               : 0.0f;
        // Skips the reset below, which would otherwise undo the fade in the same frame.
        return;
    }
    if (!math::Approximately(group->alpha, 1)) group->alpha = 1;
}

}  // namespace Tandrel::UI::Widgets
