// The special-level offer: play a special level for a rewarded ad, or decline. A level with an
// offer object shows it in 3D (the object is built under specialOfferVisual on the UI layer);
// otherwise its picture is shown. The decline buttons fade in after their delay. Accept and decline
// act once: the panel's buttons are disabled on the first press (accept comes back when the ad
// pays nothing, so the offer can be taken again).
#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIPanel.h"
#include "widgets/NoThanksButton.h"

class SpecialLevelPanel : public UIPanel {
public:
    static constexpr int UILayer = 5;
    static constexpr float ClickEventRearmSeconds = 2.0f;

    pw::engine::core::Ref<pw::engine::ui::Button> takeOnButton;
    pw::engine::core::Ref<pw::engine::ui::Button> noThanksButton;
    pw::engine::core::Ref<pw::engine::ui::Image> levelImage;
    pw::engine::core::Ref<pw::engine::ui::Text> rewardText;
    pw::engine::core::Ref<pw::engine::core::GameObject> specialLevelParent;
    pw::engine::core::Ref<pw::engine::core::GameObject> specialOfferParent;
    pw::engine::core::Ref<pw::engine::core::Transform> specialOfferVisual;
    pw::engine::core::Ref<pw::engine::ui::Button> takeOnOfferButton;
    pw::engine::core::Ref<pw::engine::ui::Button> noThanksOfferButton;
    pw::engine::core::Ref<Tandrel::UI::Widgets::NoThanksButton> _noThanksButtonScript;
    pw::engine::core::Ref<Tandrel::UI::Widgets::NoThanksButton> _noThanksOfferButtonScript;
    bool _canSendRewClickEvent = true;
    int _levelId = 0;
    bool _isSpecialOffer = false;
    float offerTurnSpeed = 30;  // degrees per second the 3D offer turns while shown

    static void Reflect(pw::engine::core::Fields<SpecialLevelPanel>& f);

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

protected:
    GameState PanelState() const override { return GameState::SpecialLevel; }
    void OnShowPanel() override;
    void OnHidePanel() override;

private:
    void OnAccept();
    void OnDecline();
    void ClearOfferVisual();
    void SetButtonsInteractable(bool accept, bool decline);
    bool _acting = false;  // an accept or decline is under way
};
