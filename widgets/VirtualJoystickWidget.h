// An on-screen joystick on the UI event system: a knob inside the content container follows the
// finger up to knobMoveRadius from the centre and gives a value in the unit disc (OnValueChanged).
// With dynamic positioning the content jumps to where the finger lands and, with auto-hide, fades
// out after release (autoHideFadeDelay, then over autoHideFadeDuration; the fade runs late in the
// frame on the game clock).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Tandrel::UI::Widgets {

class VirtualJoystickWidget : public pw::engine::core::Component,
                              public pw::engine::ui::IPointerUpHandler,
                              public pw::engine::ui::IDragHandler,
                              public pw::engine::ui::IPointerDownHandler,
                              public pw::engine::ui::IInitializePotentialDragHandler {
public:
    pw::engine::core::Ref<pw::engine::ui::CanvasGroup> contentCanvasGroup;
    pw::engine::core::Ref<pw::engine::ui::Image> knobImage;
    bool resetOnInputUp = true;
    float knobMoveRadius = 105;
    bool useDynamicPositioning = false;
    bool autoHideAtDynamicPositioning = true;
    float autoHideFadeDelay = 0.25f;
    float autoHideFadeDuration = 0.75f;
    bool autoHideWaitInitialInput = true;
    pw::engine::core::Event<pw::engine::math::Vector2> OnValueChanged;

    static void Reflect(pw::engine::core::Fields<VirtualJoystickWidget>& f);

    pw::engine::math::Vector2 Value() const { return _value; }
    // Knob to the centre, value (0, 0), raised.
    void Reset();
    bool IsPointerDown() const { return _isPointerDown; }

    void OnPointerUp(pw::engine::ui::PointerEventData& e) override;
    void OnDrag(pw::engine::ui::PointerEventData& e) override;
    void OnPointerDown(pw::engine::ui::PointerEventData& e) override;
    void OnInitializePotentialDrag(pw::engine::ui::PointerEventData& e) override;

    void OnCreate() override;
    void OnEnable() override;
    void PostUpdate() override;

private:
    void UpdateKnob(const pw::engine::ui::PointerEventData& e);
    pw::engine::ui::RectTransform* KnobRect() const;

    pw::engine::core::Ref<pw::engine::ui::Canvas> _canvas;
    pw::engine::ui::RectTransform* _rectTransform = nullptr;
    pw::engine::core::Ref<pw::engine::ui::RectTransform> _contentContainer;
    pw::engine::math::Vector2 _anchorDifference{};
    pw::engine::math::Vector2 _value{};
    bool _isPointerDown = false;
    float _lastPointerUpTime = 0;
    bool _isInitialInputDone = false;
};

}  // namespace Tandrel::UI::Widgets
