// A slider: a value between minValue and maxValue (whole numbers when asked), shown by a fill rect
// (its anchors span the filled part; a Filled image there gets its fillAmount) and a handle rect
// (anchored at the value). Pressing on the slider jumps the value to the pointer; dragging moves it
// (grabbing the handle keeps the grab offset). onValueChanged(value) is raised whenever the value
// changes, except through SetValueWithoutNotify.
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace pw::engine::ui {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    core::Ref<RectTransform> fillRect;
    core::Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    core::Event<float> onValueChanged;

    static void Reflect(core::Fields<Slider>& f);

    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnEnable() override;

    // Places the fill and handle for the current value.
    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    bool Vertical() const { return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom; }
    bool Reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }
    // The rect that pointer positions are measured in (the handle's parent, else the fill's).
    RectTransform* ClickRect() const;
    void UpdateDrag(const PointerEventData& e);

    float value_ = 0;
    math::Vector2 grabOffset_{};
};

}  // namespace pw::engine::ui

PW_ENUM_NAMES(pw::engine::ui::SliderDirection, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2},
              {"TopToBottom", 3})
