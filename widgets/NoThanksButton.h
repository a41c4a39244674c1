// A decline button that fades in after a delay and stays unusable until it is fully visible.
// A fade duration of 0 or less shows the button at once when the delay is over.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/ui/CanvasGroup.h"

namespace Tandrel::UI::Widgets {

class NoThanksButton : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::ui::CanvasGroup> parentCanvasGroup;
    bool playFadeInOnActivate = false;
    float fadeInDelay = 1;
    float fadeInDuration = 1;

    static void Reflect(pw::engine::core::Fields<NoThanksButton>& f);

    void PlayFadeIn();
    bool IsFadeInAnimationActive() const { return isFadeInAnimationActive; }

    void OnCreate() override;
    void OnEnable() override;
    void Update() override;

private:
    void SetUsable(bool usable);
    bool isFadeInAnimationActive = false;
    float fadeInAnimationStartTime = 0;
};

}  // namespace Tandrel::UI::Widgets
