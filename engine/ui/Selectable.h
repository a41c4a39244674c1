// Base of the controls (Button, Toggle, Slider): interactable, and a transition that shows the
// state (Normal, Highlighted under the pointer, Pressed, Disabled) on the target graphic as a colour
// tint (cross-faded over fadeDuration) or as a scale on this object (pressedScale while held, a
// short punch back after release). A control is interactable when its own flag and every canvas
// group above it allow.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"

namespace pw::engine::ui {

enum class Transition { None = 0, ColorTint = 1, Scale = 2 };
enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

struct ColorBlock {
    math::Color normalColor = math::Color::white();
    math::Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    math::Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    math::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
    static void Reflect(core::Fields<ColorBlock>& f);
};

class Selectable : public core::Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    core::Ref<Graphic> targetGraphic;  // the graphic on this object when not set
    float pressedScale = 0.92f;        // Scale transition
    float scaleDuration = 0.08f;

    static void Reflect(core::Fields<Selectable>& f);

    bool IsInteractable() const;
    void SetInteractable(bool value);
    SelectionState currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    Graphic* graphic() const;

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // Shows the current state; `instant` skips fades.
    void ApplyState(bool instant);
    // A short scale punch (Scale transition), e.g. after a click.
    void Punch();

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    SelectionState shown_ = SelectionState::Normal;
    bool shownValid_ = false;
    math::Vector3 baseScale_ = math::Vector3::one();
    bool baseScaleKnown_ = false;
    float scaleFrom_ = 1, scaleTo_ = 1, scaleTime_ = 0, scaleSpan_ = 0;
    bool punching_ = false;
};

}  // namespace pw::engine::ui

PW_ENUM_NAMES(pw::engine::ui::Transition, {"None", 0}, {"ColorTint", 1}, {"Scale", 2})
