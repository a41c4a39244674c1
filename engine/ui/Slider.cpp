/*
 * Keeps a number within limits and converts between it, a 0..1 fraction and anchor positions.
 * Pointer input runs through UpdateDrag, which measures the pointer in the click rect and passes a
 * fraction to SetNormalizedValue; that ends in Set, the one path that stores, redraws and
 * notifies. OnPointerDown must come before a drag, since it sets the grab offset that UpdateDrag
 * subtracts.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace pw::engine::ui {

using math::Vector2;
using math::Vector3;

void Slider::Reflect(core::Fields<Slider>& f) {
    f.Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_);
}

float Slider::Clamp(float v) const {
    // The limits may be given in either order. NaN and both infinities become the lower limit.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Clamped on reading too, because minValue and maxValue can be changed directly without value_
// being rewritten.
float Slider::value() const { return Clamp(value_); }

float Slider::normalizedValue() const {
    if (std::fabs(maxValue - minValue) < 1e-12f) return 0;
    // Swapped limits work as well: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25.
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
    const float next = Clamp(v);
    const bool changed = next != value_;
    value_ = next;
    UpdateVisuals();
    // Raised last, so a listener that reads the slider finds the new value and the moved handle.
    if (changed && notify) onValueChanged.Raise(value_);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = Vertical() ? 1 : 0;
    auto setAxis = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.get()) {
        // Full-size anchors are the starting point. A Filled image keeps them, as its fill amount
        // does the cropping; otherwise one edge moves, so n = 0.25 reversed spans 0.75 to 1.
        Vector2 amin{0, 0}, amax{1, 1};
        Image* image = fill->gameObject().GetComponent<Image>();
        if (image && image->type == ImageType::Filled) {
            image->SetFillAmount(n);
        } else if (Reversed()) {
            setAxis(amin, 1 - n);
        } else {
            setAxis(amax, n);
        }
        if (!(fill->anchorMin() == amin) || !(fill->anchorMax() == amax)) fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handleRect.get()) {
        // Starts from the present anchors so that those on the other axis are kept.
        Vector2 amin = handle->anchorMin(), amax = handle->anchorMax();
        const float a = Reversed() ? 1 - n : n;
        setAxis(amin, a);
        setAxis(amax, a);
        if (!(handle->anchorMin() == amin) || !(handle->anchorMax() == amax)) handle->SetAnchors(amin, amax);
    }
}

RectTransform* Slider::ClickRect() const {
    if (RectTransform* h = handleRect.get())
        if (auto* p = dynamic_cast<RectTransform*>(h->parent())) return p;
    if (RectTransform* f = fillRect.get())
        if (auto* p = dynamic_cast<RectTransform*>(f->parent())) return p;
    return dynamic_cast<RectTransform*>(&transform());
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* rt = ClickRect();
    if (!rt) return;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPoint(*rt, e.position, e.pressEventCamera, local)) return;
    local -= grabOffset_;
    const math::Rect r = rt->rect();
    const int axis = Vertical() ? 1 : 0;
    const float size = axis == 0 ? r.width : r.height;
    if (std::fabs(size) < 1e-6f) return;
    // With r.x = -100, width 200 and local.x = 50, n is 150 / 200 = 0.75, or 0.25 when reversed.
    float n = ((axis == 0 ? local.x : local.y) - (axis == 0 ? r.x : r.y)) / size;
    n = std::clamp(n, 0.0f, 1.0f);
    if (Reversed()) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    grabOffset_ = {};
    RectTransform* click = ClickRect();
    RectTransform* handle = handleRect.get();
    // A press on the handle leaves the value alone and stores the distance to the handle's centre.
    // With the centre at 40 and the press at 46 the offset is 6, so dragging to 66 puts the centre
    // at 60.
    if (handle && click && RectTransform::ContainsScreenPoint(*handle, e.position, e.pressEventCamera)) {
        Vector2 local;
        if (RectTransform::ScreenPointToLocalPoint(*click, e.position, e.pressEventCamera, local)) {
            const Vector2 c = handle->rect().center();
            const Vector3 centre = click->InverseTransformPoint(handle->TransformPoint({c.x, c.y, 0}));
            grabOffset_ = local - Vector2{centre.x, centre.y};
        }
        return;
    }
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Corrects the stored value without raising onValueChanged.
    value_ = Clamp(value_);
    UpdateVisuals();
}

}  // namespace pw::engine::ui
