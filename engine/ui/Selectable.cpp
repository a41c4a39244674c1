/*
 * Turns pointer events and the interactable flags into one selection state and shows it as a tint
 * or a scale. The pointer handlers only record a flag and call ApplyState, which derives the state
 * afresh, compares it with the one last shown and starts a fade or a scale tween. Update then
 * advances the tween or the punch, which share scaleTime_, and catches state changes that came
 * without an event. OnEnable must run before any scaling, because it captures the base scale that
 * the multipliers apply to.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace pw::engine::ui {

namespace {
constexpr float kPunchDuration = 0.25f;
constexpr float kPunchAmount = 0.1f;
}  // namespace

void ColorBlock::Reflect(core::Fields<ColorBlock>& f) {
    f.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
}

void Selectable::Reflect(core::Fields<Selectable>& f) {
    f.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("pressedScale", &Selectable::pressedScale)
        .Field("scaleDuration", &Selectable::scaleDuration);
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::IsInteractable(gameObject()); }

void Selectable::SetInteractable(bool value) {
    interactable = value;
    ApplyState(false);
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().GetComponent<Graphic>();
}

SelectionState Selectable::currentState() const {
    // The order of the tests is the priority: a disabled control ignores the pointer flags, and a
    // held one stays Pressed even after the pointer has left it.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyState(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyState(false);
}
void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown_ = true;
    ApplyState(false);
}
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyState(false);
}

void Selectable::OnEnable() {
    // Captured at the first enable only, so later enables keep the same reference scale.
    if (!baseScaleKnown_) {
        baseScale_ = transform().localScale();
        baseScaleKnown_ = true;
    }
    ApplyState(true);
}

void Selectable::OnDisable() {
    pointerDown_ = pointerInside_ = false;
    punching_ = false;
    // Forces the next ApplyState past its early return, even if the state is the same as before.
    shownValid_ = false;
    if (transition == Transition::Scale && baseScaleKnown_) transform().SetLocalScale(baseScale_);
    if (transition == Transition::ColorTint)
        if (Graphic* g = graphic()) g->SetTint(math::Color::white());
}

void Selectable::ApplyState(bool instant) {
    const SelectionState state = currentState();
    if (shownValid_ && state == shown_ && !instant) return;
    shown_ = state;
    shownValid_ = true;
    if (transition == Transition::ColorTint) {
        Graphic* g = graphic();
        if (!g) return;
        math::Color c = colors.normalColor;
        if (state == SelectionState::Highlighted) c = colors.highlightedColor;
        else if (state == SelectionState::Pressed) c = colors.pressedColor;
        else if (state == SelectionState::Disabled) c = colors.disabledColor;
        g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
    } else if (transition == Transition::Scale) {
        const float target = state == SelectionState::Pressed ? pressedScale : 1.0f;
        // Starts from the scale on screen, so an interrupted tween doesn't jump: with base 2 and a
        // current scale of 1.92, it starts at 0.96. Only x is measured; a zero base x counts as 1
        // to avoid dividing by zero.
        const float now = baseScale_.x != 0 ? transform().localScale().x / baseScale_.x : 1.0f;
        punching_ = false;
        scaleFrom_ = instant ? target : now;
        scaleTo_ = target;
        scaleTime_ = 0;
        scaleSpan_ = instant ? 0.0f : std::max(0.0f, scaleDuration);
        // Update skips tweens with no span, so an instant change has to be written here.
        if (scaleSpan_ <= 0) transform().SetLocalScale(baseScale_ * target);
    }
}

// Swings around scaleTo_, so call it after the state change: in Scale mode, ApplyState cancels a
// running punch whenever it applies a state.
void Selectable::Punch() {
    if (transition != Transition::Scale) return;
    punching_ = true;
    scaleTime_ = 0;
}

void Selectable::Update() {
    // A canvas group or a direct write to interactable can change the state without calling
    // ApplyState, so it is polled.
    if (currentState() != shown_) ApplyState(false);
    if (transition != Transition::Scale) return;
    const float dt = core::Time::unscaledDeltaTime();
    if (punching_) {
        scaleTime_ += dt;
        const float t = std::min(1.0f, scaleTime_ / kPunchDuration);
        // A half sine that fades out: with scaleTo_ 1, t = 0.25 gives about 1.053, and t = 1 lands
        // on scaleTo_.
        const float s = scaleTo_ + kPunchAmount * std::sin(math::kPi * t) * (1 - t);
        transform().SetLocalScale(baseScale_ * s);
        if (t >= 1) punching_ = false;
    } else if (scaleSpan_ > 0 && scaleTime_ < scaleSpan_) {
        scaleTime_ += dt;
        const float t = std::min(1.0f, scaleTime_ / scaleSpan_);
        transform().SetLocalScale(baseScale_ * (scaleFrom_ + (scaleTo_ - scaleFrom_) * t));
    }
}

}  // namespace pw::engine::ui
