// Typewriter text on the text component of the same object: after startDelay one more character
// shows every timePerCharacter; endDelay + timePerCharacter after the last one the animation
// finishes (OnAnimationFinished) and starts over with `loop`, or stops with the full text shown.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/ui/Text.h"

namespace Tandrel::UI::Widgets {

class AnimatedTextWidget : public pw::engine::core::Component {
public:
    float timePerCharacter = 0.1f;
    float startDelay = 0;
    float endDelay = 0;
    bool loop = true;
    bool startOnActivate = true;
    pw::engine::core::Event<> OnAnimationFinished;

    static void Reflect(pw::engine::core::Fields<AnimatedTextWidget>& f);

    void StartAnimation();
    bool IsAnimating() const { return animationStartTime >= 0; }
    const std::string& FullText() const { return fullText; }

    void OnCreate() override;
    void OnEnable() override;
    void Update() override;

private:
    pw::engine::ui::Text* textMesh = nullptr;
    std::string fullText;
    int currentCharacterIndex = -1;
    float animationStartTime = -1;
};

}  // namespace Tandrel::UI::Widgets
