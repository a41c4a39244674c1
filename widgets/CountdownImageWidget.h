// A countdown of sprites (three, two, one, go): each number sprite pops for numberDuration, the
// last in the array first, then the optional final sprite for finalSpriteDuration; each stage
// animates the image's scale and alpha along the curves; the object hides in the first frame after
// the total duration. OnCountdownFinished comes when the final sprite first shows, or with
// waitFinalSprite (or without a final sprite) when the object hides.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/ui/Image.h"
#include "widgets/SpriteRef.h"
#include "widgets/WidgetCurve.h"

namespace Tandrel::UI::Widgets {

class CountdownImageWidget : public pw::engine::core::Component {
public:
    std::vector<SpriteRef> numberSprites;
    SpriteRef finalSprite;
    WidgetCurve scaleAnimationCurve;  // default: smooth 0 -> 1
    WidgetCurve alphaAnimationCurve;  // default: 0 until 0.55, then smooth up to 1
    float endScale = 1.5f;
    float endAlpha = 0;
    float numberDuration = 0.75f;
    float finalSpriteDuration = 0.75f;
    pw::engine::core::Event<> OnCountdownFinished;

    CountdownImageWidget();
    static void Reflect(pw::engine::core::Fields<CountdownImageWidget>& f);

    void StartCountdown(bool waitFinalSprite);
    bool IsCountingDown() const { return countdownStartTime >= 0; }
    pw::engine::ui::Image* image() const { return _image; }

    void UpdateSprite(const std::shared_ptr<pw::engine::ui::Sprite>& sprite);
    void ApplyScale(float factor);

    void OnCreate() override;
    void Update() override;

private:
    pw::engine::ui::Image* _image = nullptr;
    bool _starting = false;
    bool waitFinalSprite = false;
    float countdownStartTime = -1;
    float countdownTotalDuration = 0;
    int stageCount = 0;
};

}  // namespace Tandrel::UI::Widgets
