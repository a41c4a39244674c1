/*
 * Draws a hand picture at the pointer and animates it on presses. PointerVisualComponent reads the
 * settings and mouse input and passes positions and presses to the controller it instantiated. The
 * controller forwards them to its active widget, which changes the rectangle and scale of its
 * image. The pointer style has to be set before the click style and size, because those two reach
 * only the widget active at that moment.
 */
#include "recording/PointerVisualComponent.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/tween/Transforms.h"
#include "engine/ui/RectTransform.h"
#include "recording/CreativeVideoRecording.h"
#include "recording/Overlay.h"

namespace Tandrel::Creative::VideoRecording {

using namespace pw::engine;
using input::Input;

// ---- widget

void PointerVisualWidget::Reflect(core::Fields<PointerVisualWidget>& f) {
    f.Field("pointerImage", &PointerVisualWidget::pointerImage);
}

// Makes size the picture's height and derives the width from its native proportions: a 200 by 400
// picture at size 100 becomes 50 by 100.
void PointerVisualWidget::SetSize(int size) {
    if (!pointerImage) return;
    // Going back to the native size first keeps the proportions from being measured on the result
    // of an earlier call.
    pointerImage->SetNativeSize();
    auto* rt = pointerImage->rectTransform();
    if (!rt) return;
    math::Vector2 native = rt->sizeDelta();
    // Guards the division below; a picture without height stays at its native size.
    if (native.y <= 0) return;
    float h = static_cast<float>(size);
    rt->SetSizeDelta({native.x / native.y * h, h});
}

void PointerVisualWidget::SetPosition(math::Vector3 screenSpacePos) {
    if (!pointerImage) return;
    auto* rt = pointerImage->rectTransform();
    // The position is set relative to the parent, so the screen point must be converted into the
    // parent's space; without a parent rectangle there is nothing to convert to.
    ui::RectTransform* parent = rt ? rt->parentRect() : nullptr;
    if (!parent) return;
    math::Vector2 local;
    // When the conversion fails the hand stays where it was.
    if (ui::RectTransform::ScreenPointToLocalPoint(*parent, {screenSpacePos.x, screenSpacePos.y}, nullptr,
                                                   local))
        rt->SetAnchoredPosition(local);
}

void PointerVisualWidget::StartClick(float targetScale) {
    // The earlier tween is stopped first, so a press and a quick release do not both drive the
    // same scale.
    if (_clickSequence.IsActive()) _clickSequence.Kill(false);
    _clickSequence = tween::Sequence();
    // With another click style or no image, the old tween is gone and no new one starts.
    if (_clickStyle != ClickStyle::Scale || !pointerImage) return;
    tween::Sequence s = tween::Sequence::Create();
    s.Append(tween::Transforms::Scale(pointerImage->transform(), targetScale, ClickScaleDuration));
    s.SetTarget(this);
    _clickSequence = s;
}

void PointerVisualWidget::SetPointerDown() {
    StartClick(ClickScaleAmount);
}

void PointerVisualWidget::SetPointerUp() {
    // Release aims for a fixed scale of 1.0, whatever scale the shrinking had reached.
    StartClick(1.0f);
}

void PointerVisualWidget::OnDestroy() {
    // The tween drives the image's transform, so it is stopped when the widget is destroyed.
    if (_clickSequence.IsActive()) _clickSequence.Kill(false);
}

// ---- controller

void PointerVisualController::Reflect(core::Fields<PointerVisualController>& f) {
    f.Field("handCartoonWhiteWidget", &PointerVisualController::handCartoonWhiteWidget)
        .Field("handCartoonSkinWidget", &PointerVisualController::handCartoonSkinWidget)
        .Field("handRealisticWomanWidget", &PointerVisualController::handRealisticWomanWidget);
}

void PointerVisualController::OnCreate() {
    // Keeps every hand hidden until SetPointerStyle chooses one.
    DeactivateAllPointerImages();
}

void PointerVisualController::DeactivateAllPointerImages() {
    for (auto* w :
         {handCartoonWhiteWidget.get(), handCartoonSkinWidget.get(), handRealisticWomanWidget.get()})
        if (w) w->gameObject().SetActive(false);
}

// Hides all hands, then shows the chosen one. A value outside the listed styles leaves the active
// reference unchanged, so the previous hand is shown again.
void PointerVisualController::SetPointerStyle(PointerStyle pointerStyle) {
    DeactivateAllPointerImages();
    switch (pointerStyle) {
        case PointerStyle::HandCartoonWhite:
            _activePointerWidget = handCartoonWhiteWidget;
            break;
        case PointerStyle::HandCartoonSkin:
            _activePointerWidget = handCartoonSkinWidget;
            break;
        case PointerStyle::HandRealisticWoman:
            _activePointerWidget = handRealisticWomanWidget;
            break;
        default:
            break;
    }
    if (_activePointerWidget) _activePointerWidget->gameObject().SetActive(true);
}

void PointerVisualController::SetClickStyle(ClickStyle clickStyle) {
    // The style is stored in the active widget alone; a hand chosen later keeps its own value
    // until this is called again.
    if (_activePointerWidget) _activePointerWidget->SetClickStyle(clickStyle);
}

void PointerVisualController::SetSize(int size) {
    if (_activePointerWidget) _activePointerWidget->SetSize(size);
}

void PointerVisualController::SetPointerDown() {
    if (_activePointerWidget) _activePointerWidget->SetPointerDown();
}

void PointerVisualController::SetPointerUp() {
    if (_activePointerWidget) _activePointerWidget->SetPointerUp();
}

void PointerVisualController::SetPosition(math::Vector3 screenSpacePos) {
    if (_activePointerWidget) _activePointerWidget->SetPosition(screenSpacePos);
}

// ---- component

void PointerVisualComponent::OnInitialize() {
    if (!Settings->enablePointerVisual || !HostComponent) return;
    auto* c = InstantiateOverlay<PointerVisualController>(
        *HostComponent, Settings->pointerVisualSettings.pointerVisualWidgetTemplate);
    // Without a controller the reference stays empty and Update does nothing.
    if (!c) return;
    _pointerVisualController = c;
    c->SetPointerStyle(Settings->pointerVisualStyle);
    c->SetClickStyle(Settings->pointerClickStyle);
    c->SetSize(Settings->pointerVisualSize);
}

void PointerVisualComponent::FullPointerFollowUpdate() {
    math::Vector2 p = Input::mousePosition();
    _pointerVisualController->SetPosition({p.x, p.y, 0});
}

// Moves the hand only in the frame where the button goes down, so during a drag it stays at the
// point of the press.
void PointerVisualComponent::ClickPointerFollowUpdate() {
    if (!Input::GetMouseButtonDown(0)) return;
    math::Vector2 p = Input::mousePosition();
    _pointerVisualController->SetPosition({p.x, p.y, 0});
}

void PointerVisualComponent::Update() {
    if (!Settings || !Settings->enablePointerVisual || !_pointerVisualController) return;
    // Position is updated before the press is handled, so the click animation starts at the new
    // point.
    if (Settings->pointerVisualMode == PointerMode::FullPointerFollow)
        FullPointerFollowUpdate();
    else
        ClickPointerFollowUpdate();
    if (Settings->pointerClickStyle == ClickStyle::None) return;
    // If press and release arrive in the same frame, release runs second and the hand ends up
    // heading back to full scale.
    if (Input::GetMouseButtonDown(0)) _pointerVisualController->SetPointerDown();
    if (Input::GetMouseButtonUp(0)) _pointerVisualController->SetPointerUp();
}

}  // namespace Tandrel::Creative::VideoRecording
