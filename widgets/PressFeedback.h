// The kit's press feedback for the engine's controls, in place of their tint: the control shrinks
// smoothly to PressScaleFactor of its size while pressed (a fixed share per frame, all of it once a
// frame takes 0.05 s) and shows a disabled sprite when it cannot be used. The visual state step
// runs on every state change (pointer events, interactable changes) and, instantly, on enabling.
#pragma once
#include <memory>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "widgets/SpriteRef.h"

namespace Tandrel::UI::Widgets {

template <class Control>
class PressFeedback : public Control {
public:
    static constexpr float PressScaleFactor = 0.92f;

    SpriteRef disabledSprite;  // shown while the control cannot be used (none: keep the sprite)

    PressFeedback() { this->transition = pw::engine::ui::Transition::None; }

    void UpdateScaleFactor(float scaleFactor) {
        _currentScaleFactor = scaleFactor;
        this->transform().SetLocalScale(_originalScale * scaleFactor);
    }
    float CurrentScaleFactor() const { return _currentScaleFactor; }
    float TargetScaleFactor() const { return _targetScaleFactor; }

    void OnCreate() override {
        Control::OnCreate();
        _originalScale = this->transform().localScale();
        if (this->IsInteractable() && !_originalImageSprite)
            if (pw::engine::ui::Image* image = TargetImage()) _originalImageSprite = image->sprite();
    }
    void OnEnable() override {
        Control::OnEnable();
        ShowState(true);
    }
    void OnPointerEnter(pw::engine::ui::PointerEventData& e) override {
        Control::OnPointerEnter(e);
        ShowState(false);
    }
    void OnPointerExit(pw::engine::ui::PointerEventData& e) override {
        Control::OnPointerExit(e);
        ShowState(false);
    }
    void OnPointerDown(pw::engine::ui::PointerEventData& e) override {
        Control::OnPointerDown(e);
        ShowState(false);
    }
    void OnPointerUp(pw::engine::ui::PointerEventData& e) override {
        Control::OnPointerUp(e);
        ShowState(false);
    }
    void Update() override {
        Control::Update();
        if (this->currentState() != _shownState) ShowState(false);
        const float k = pw::engine::math::Clamp(pw::engine::core::Time::deltaTime() * 20.0f, 0.0f, 1.0f);
        UpdateScaleFactor(_currentScaleFactor + (_targetScaleFactor - _currentScaleFactor) * k);
    }

    // The visual state step: scale target and sprite for `state`.
    void DoStateTransition(pw::engine::ui::SelectionState state, bool instant) {
        pw::engine::ui::Image* image = TargetImage();
        if (!_originalImageSprite && image) _originalImageSprite = image->sprite();
        _targetScaleFactor = state == pw::engine::ui::SelectionState::Pressed ? PressScaleFactor : 1.0f;
        if (instant) UpdateScaleFactor(_targetScaleFactor);
        if (!image) return;
        if (state == pw::engine::ui::SelectionState::Disabled && disabledSprite)
            image->SetSprite(disabledSprite.get());
        else
            image->SetSprite(UsableSprite());
    }

protected:
    pw::engine::ui::Image* TargetImage() const {
        return dynamic_cast<pw::engine::ui::Image*>(this->graphic());
    }
    // The sprite shown while usable.
    virtual std::shared_ptr<pw::engine::ui::Sprite> UsableSprite() const { return _originalImageSprite; }
    void ShowState(bool instant) {
        _shownState = this->currentState();
        DoStateTransition(_shownState, instant);
    }

    std::shared_ptr<pw::engine::ui::Sprite> _originalImageSprite;
    pw::engine::math::Vector3 _originalScale = pw::engine::math::Vector3::one();
    float _targetScaleFactor = 1;
    float _currentScaleFactor = 1;

private:
    pw::engine::ui::SelectionState _shownState = pw::engine::ui::SelectionState::Normal;
};

}  // namespace Tandrel::UI::Widgets
