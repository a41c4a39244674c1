// A GenericButton for rewarded offers with a shine (UIShinyEffect on the same object) that sweeps
// across it once every two seconds while it is usable and rests at the start while it is not.
#pragma once
#include "engine/core/Types.h"
#include "widgets/GenericButton.h"
#include "widgets/UIShinyEffect.h"

namespace Tandrel::UI::Widgets {

class RewardedButton : public GenericButton {
public:
    static constexpr float ShinyEffectSpeed = 0.5f;  // sweeps per second

    static void Reflect(pw::engine::core::Fields<RewardedButton>& f);

    float ShinePosition() const { return _shinePosition; }

    void OnCreate() override;
    void Update() override;

private:
    pw::engine::core::Ref<UIShinyEffect> _shinyEffect;
    float _shinePosition = 0;
};

}  // namespace Tandrel::UI::Widgets
