/*
 * Shows an end card over the running game once game time reaches the configured moment.
 * EndCardComponent instantiates the widget from its template, initializes it, and then compares
 * the clock with the show time until it can call Play. The widget starts hidden through its canvas
 * group; playing reveals it and starts separate icon and button sequences. The widget's Update
 * also passes its blur radius and visibility to the shared post-process stack, and OnDestroy
 * resets them.
 */
#include "recording/EndCardComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/PostProcessStack.h"
#include "engine/tween/Transforms.h"
#include "engine/ui/Canvas.h"
#include "recording/CreativeVideoRecording.h"
#include "recording/Overlay.h"

namespace Tandrel::Creative::VideoRecording {

using namespace pw::engine;
using tween::Ease;
using tween::Sequence;
namespace T = tween::Transforms;

// ---- widgets

void EndCardWidgetBase::OnCreate() {
    // Hidden until it plays: invisible and letting every touch through to the game below.
    if (ui::CanvasGroup* g = canvasGroup()) {
        g->alpha = 0;
        g->blocksRaycasts = false;
    }
}

ui::CanvasGroup* EndCardWidgetBase::canvasGroup() {
    // An empty reference triggers the lookup, so the group is normally fetched once; an object
    // without one gets it added here.
    if (!_canvasGroup) {
        ui::CanvasGroup* g = gameObject().GetComponent<ui::CanvasGroup>();
        if (!g) g = gameObject().AddComponent<ui::CanvasGroup>();
        _canvasGroup = g;
    }
    return _canvasGroup.get();
}

void StandardEndCardWidget::Reflect(core::Fields<StandardEndCardWidget>& f) {
    f.Field("backgroundImage", &StandardEndCardWidget::backgroundImage)
        .Field("gameIconImage", &StandardEndCardWidget::gameIconImage)
        .Field("playNowButtonImage", &StandardEndCardWidget::playNowButtonImage)
        .Field("playNowButtonText", &StandardEndCardWidget::playNowButtonText);
}

// Initialize stores Settings and GameIcon before calling this, so both can be read here. Each
// template reference is optional and skipped when unset.
void StandardEndCardWidget::OnInitialize() {
    material_ = std::make_shared<render::Material>("UI/BlurredBackground");
    material_->SetColor("_Color", Settings->endCardBackgroundColor);
    // Update reads this radius back from the material, so the material holds the blur amount for
    // the card.
    material_->SetFloat("_Radius", Settings->endCardBackgroundBlur);
    if (backgroundImage) backgroundImage->SetColor(Settings->endCardBackgroundColor);
    // Without a game icon the image keeps the texture it already has.
    if (gameIconImage && GameIcon) gameIconImage->texture = GameIcon;
    if (playNowButtonImage) playNowButtonImage->SetColor(Settings->endCardPlayButtonColor);
    if (playNowButtonText) playNowButtonText->SetText(Settings->endCardPlayButtonText);
}

void StandardEndCardWidget::OnPlay() {
    if (ui::CanvasGroup* g = canvasGroup()) {
        g->alpha = 1;
        g->blocksRaycasts = true;
    }
    const math::Vector3 tiny{0.001f, 0.001f, 0.001f};
    if (gameIconImage) {
        core::Transform& icon = gameIconImage->transform();
        icon.SetLocalScale(tiny);
        // Read before the sequence runs, so the final move is relative to the resting place: from
        // y = 50 the icon ends at 250.
        float y = icon.localPosition().y;
        iconSequence_ = Sequence::Create();
        // Overshoots to 1.25 by 0.5 s, settles at full size by 0.8 s, waits until 0.95 s, then
        // rises until 1.25 s.
        iconSequence_.Append(T::Scale(icon, 1.25f, 0.5f).SetEase(Ease::InOutQuad))
            .Append(T::Scale(icon, 1.0f, 0.3f).SetEase(Ease::OutQuad))
            .AppendInterval(0.15f)
            .Append(T::LocalMoveY(icon, y + 200, 0.3f));
        iconSequence_.SetTarget(this);
    }
    if (playNowButtonImage) {
        core::Transform& button = playNowButtonImage->transform();
        button.SetLocalScale(tiny);
        buttonSequence_ = Sequence::Create();
        // Runs beside the icon sequence: the button starts growing at 1.1 s, while the icon is
        // still rising, reaches full size at 1.4 s, and the callback follows at 1.5 s.
        buttonSequence_.AppendInterval(1.1f)
            .Append(T::Scale(button, 1.0f, 0.3f).SetEase(Ease::OutQuad))
            .AppendInterval(0.1f)
            .AppendCallback([this] {
                // The image is checked again because the callback runs later than OnPlay. The -1
                // repeats the pulse without end, and Yoyo swings it between 1.0 and 1.2.
                if (playNowButtonImage)
                    T::Scale(playNowButtonImage->transform(), 1.2f, 1.0f)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1, tween::LoopType::Yoyo)
                        .SetTarget(this);
            });
        buttonSequence_.SetTarget(this);
    }
}

void StandardEndCardWidget::Update() {
    // The blurred background follows the card's visibility.
    float alpha = ui::CanvasGroup::EffectiveAlpha(gameObject());
    // Before OnInitialize has created the material, the radius is zero.
    float radius = material_ ? material_->GetFloat("_Radius", 0) : 0;
    // Everything under the card's canvas is blurred, the game's own UI included.
    const ui::Canvas* canvas = gameObject().GetComponentInParent<ui::Canvas>();
    // An inactive card reports zero visibility, and a card with no canvas above it uses sorting
    // order 0.
    render::PostProcessStack::Shared().SetBackdropBlur(radius, gameObject().activeInHierarchy() ? alpha : 0,
                                                       canvas ? canvas->sortingOrder : 0);
}

void StandardEndCardWidget::OnDestroy() {
    // The blur lives in the shared stack, not in the widget, so the last values from Update would
    // otherwise stay behind.
    render::PostProcessStack::Shared().SetBackdropBlur(0, 0);
}

// ---- component

void EndCardComponent::OnInitialize() {
    // Returning early leaves the widget reference empty, which Update takes as nothing to play.
    if (!Settings->enableEndCard || !HostComponent) return;
    auto* w = InstantiateOverlay<EndCardWidgetBase>(*HostComponent,
                                                    Settings->endCardSettings.standardEndCardWidget);
    if (!w) return;
    _endCardWidget = w;
    w->Initialize(Settings, _gameIcon);
}

void EndCardComponent::Update() {
    // Play sets the playing flag, so this check lets the card start only once.
    if (!Settings || !Settings->enableEndCard || !_endCardWidget || _endCardWidget->IsPlaying()) return;
    // The comparison accepts a late frame: with a show time of 10, a frame at 10.02 still starts
    // the card.
    if (core::Time::time() >= Settings->endCardShowTime) _endCardWidget->Play();
}

}  // namespace Tandrel::Creative::VideoRecording
