// The level-complete screen: a bouncing emoji, confetti and a done button that moves on to the next
// level. The done button acts once per showing: it is disabled by its first press.
#pragma once
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/UIPanel.h"
#include "widgets/UIParticleEffect.h"

class FinishSuccessPanel : public UIPanel {
public:
    pw::engine::core::Ref<pw::engine::ui::Button> doneButton;
    pw::engine::core::Ref<pw::engine::ui::Image> emojiImage;
    pw::engine::core::Ref<Tandrel::UI::Widgets::UIParticleEffect> confettiEffect;
    pw::engine::tween::Sequence _emojiSequence;
    pw::engine::math::Vector3 _emojiStartPos;

    static void Reflect(pw::engine::core::Fields<FinishSuccessPanel>& f);

    void OnCreate() override;
    void OnDestroy() override;

protected:
    GameState PanelState() const override { return GameState::FinishSuccess; }
    void OnShowPanel() override;
    void OnHidePanel() override;

private:
    void OnDoneClicked();
};
