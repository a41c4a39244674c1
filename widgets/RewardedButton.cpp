/*
 * Advances a looping shine position each frame and passes it to the effect found at creation;
 * without that effect only the position is kept.
 */
#include "widgets/RewardedButton.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

void RewardedButton::Reflect(core::Fields<RewardedButton>& f) {
    f.Base<GenericButton>();
}

void RewardedButton::OnCreate() {
    GenericButton::OnCreate();
    _shinyEffect = gameObject().GetComponent<UIShinyEffect>();
}

void RewardedButton::Update() {
    GenericButton::Update();
    // The fmod carries the remainder over: 0.98 plus a 0.1 s frame gives 0.03.
    if (currentState() != ui::SelectionState::Disabled)
        _shinePosition = std::fmod(_shinePosition + core::Time::deltaTime() * ShinyEffectSpeed, 1.0f);
    else
        _shinePosition = 0;
    if (UIShinyEffect* shine = _shinyEffect.get()) {
        shine->location = _shinePosition;
        shine->SetVerticesDirty();
    }
}

}  // namespace Tandrel::UI::Widgets
