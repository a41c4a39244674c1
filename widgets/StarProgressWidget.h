// A row of stars that appear and fill in turn. Play(n) optionally pops every star in (scale 2 to 1,
// turning back from 60 degrees and fading in, one after another), then optionally fills the first
// n stars one after another, and raises OnPlayFinished at the end. Tweens use the default ease.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Tandrel::UI::Widgets {

struct StarItem {
    pw::engine::core::Ref<pw::engine::ui::RectTransform> parentTransform;
    pw::engine::core::Ref<pw::engine::ui::Image> fillImage;
    pw::engine::core::Ref<pw::engine::ui::CanvasGroup> canvasGroup;  // added at creation

    static void Reflect(pw::engine::core::Fields<StarItem>& f);
};

class StarProgressWidget : public pw::engine::core::Component {
public:
    std::vector<StarItem> starItems;
    bool useStartAnimation = false;
    float startAnimItemDuration = 0.2f;
    bool useFillAnimation = false;
    float fillAnimItemDuration = 0.75f;
    pw::engine::core::Event<> OnPlayFinished;

    static void Reflect(pw::engine::core::Fields<StarProgressWidget>& f);

    void Play(int filledStarCount);
    void SetStarsFilledInstant(int filledStarCount);
    void Reset();
    int FilledStarCount() const { return _filledStarCount; }

    void OnCreate() override;
    void OnDisable() override;

private:
    void PlayStartAnimation();
    void PlayFillAnimation();
    void KillTweens();
    int _filledStarCount = 0;
    std::vector<pw::engine::tween::TweenHandle> _tweens;
};

}  // namespace Tandrel::UI::Widgets
