// The level-failed screen: a floating emoji and a retry button that builds the level again (never
// with an interstitial). The retry button acts once per showing.
#pragma once
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/UIPanel.h"

class FinishFailPanel : public UIPanel {
public:
    pw::engine::core::Ref<pw::engine::ui::Button> retryButton;
    pw::engine::core::Ref<pw::engine::ui::Image> emojiImage;
    pw::engine::tween::Sequence _emojiSequence;
    pw::engine::math::Vector3 _emojiStartPos;

    static void Reflect(pw::engine::core::Fields<FinishFailPanel>& f);

    void OnCreate() override;
    void OnDestroy() override;

protected:
    GameState PanelState() const override { return GameState::FinishFail; }
    void OnShowPanel() override;
    void OnHidePanel() override;

private:
    void OnRetryClicked();
};
