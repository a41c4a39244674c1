/*
 * Runs a timed fade on the canvas group: PlayFadeIn hides and locks the button and stamps the
 * start, then Update derives the alpha from the elapsed time and unlocks the button at the end.
 */
#include "widgets/NoThanksButton.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

void NoThanksButton::Reflect(core::Fields<NoThanksButton>& f) {
    f.Field("parentCanvasGroup", &NoThanksButton::parentCanvasGroup)
        .Field("playFadeInOnActivate", &NoThanksButton::playFadeInOnActivate)
        .Field("fadeInDelay", &NoThanksButton::fadeInDelay)
        .Field("fadeInDuration", &NoThanksButton::fadeInDuration);
}

void NoThanksButton::SetUsable(bool usable) {
    if (ui::CanvasGroup* g = parentCanvasGroup.get()) g->interactable = usable;
}

void NoThanksButton::OnCreate() {
    // With a positive fade time the button starts hidden and locked until a fade has run; with 0
    // or less it stays as authored.
    if (fadeInDuration > std::numeric_limits<float>::denorm_min()) {
        if (ui::CanvasGroup* g = parentCanvasGroup.get()) g->alpha = 0;
        SetUsable(false);
    }
}

void NoThanksButton::OnEnable() {
    if (playFadeInOnActivate) PlayFadeIn();
}

void NoThanksButton::PlayFadeIn() {
    if (ui::CanvasGroup* g = parentCanvasGroup.get()) g->alpha = 0;
    SetUsable(false);
    isFadeInAnimationActive = true;
    fadeInAnimationStartTime = core::Time::time();
}

void NoThanksButton::Update() {
    if (!isFadeInAnimationActive) return;
    // Negative during the delay, which the clamp below turns into alpha 0. With delay 1 and
    // duration 2, t is 0.5 two seconds after the start.
    const float since = core::Time::time() - fadeInAnimationStartTime - fadeInDelay;
    float t;
    if (fadeInDuration > 0)
        t = since / fadeInDuration;
    else
        t = since >= 0 ? 1.0f : 0.0f;
    if (ui::CanvasGroup* g = parentCanvasGroup.get()) g->alpha = std::clamp(t, 0.0f, 1.0f);
    if (t >= 1) {
        SetUsable(true);
        isFadeInAnimationActive = false;
    }
}

}  // namespace Tandrel::UI::Widgets
