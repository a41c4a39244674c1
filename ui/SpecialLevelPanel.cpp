/*
 * Turns a special level into a choice between watching a rewarded ad and skipping. OnShowPanel
 * reads the level from the game manager and stores _levelId and _isSpecialOffer, which the later
 * steps rely on: Update turns the offer, while OnAccept and OnDecline act on the stored id.
 * _acting bars both handlers after the first press; an ad that ends without a reward clears it,
 * otherwise the next OnShowPanel does. Accepting with a reward and declining both clear the offer
 * object before the game manager is told.
 */
#include "ui/SpecialLevelPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/json/Templates.h"
#include "engine/ui/Sprite.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "ui/UIMarketing.h"

using namespace pw::engine;
using Tandrel::MarketingSDK::Core::Analytics::AnalyticsEnum;
using Tandrel::UI::Widgets::NoThanksButton;

// The two NoThanksButton refs are not listed, as OnCreate looks them up from the buttons.
void SpecialLevelPanel::Reflect(core::Fields<SpecialLevelPanel>& f) {
    f.Base<UIPanel>()
        .Field("takeOnButton", &SpecialLevelPanel::takeOnButton)
        .Field("noThanksButton", &SpecialLevelPanel::noThanksButton)
        .Field("levelImage", &SpecialLevelPanel::levelImage)
        .Field("rewardText", &SpecialLevelPanel::rewardText)
        .Field("specialLevelParent", &SpecialLevelPanel::specialLevelParent)
        .Field("specialOfferParent", &SpecialLevelPanel::specialOfferParent)
        .Field("specialOfferVisual", &SpecialLevelPanel::specialOfferVisual)
        .Field("takeOnOfferButton", &SpecialLevelPanel::takeOnOfferButton)
        .Field("noThanksOfferButton", &SpecialLevelPanel::noThanksOfferButton)
        .Field("offerTurnSpeed", &SpecialLevelPanel::offerTurnSpeed);
}

namespace {

// Walks the whole tree, so that no child of a built offer stays on another layer.
void SetLayerRecursively(core::GameObject& go, int layer) {
    go.SetLayer(layer);
    for (core::Transform* c : go.transform().children()) SetLayerRecursively(c->gameObject(), layer);
}

// The script may sit on the button itself or on an object above it; the button's own is preferred.
// Null when the button is unset or no script is found.
NoThanksButton* NoThanksOf(ui::Button* b) {
    if (!b) return nullptr;
    NoThanksButton* n = b->gameObject().GetComponent<NoThanksButton>();
    return n ? n : b->gameObject().GetComponentInParent<NoThanksButton>();
}

}  // namespace

void SpecialLevelPanel::OnCreate() {
    // Both layouts share the same two handlers; _isSpecialOffer, not the button, tells them which
    // layout was pressed.
    for (auto* b : {takeOnButton.get(), takeOnOfferButton.get()})
        if (b) b->onClick.Subscribe(*this, [this] { OnAccept(); });
    for (auto* b : {noThanksButton.get(), noThanksOfferButton.get()})
        if (b) b->onClick.Subscribe(*this, [this] { OnDecline(); });
    _noThanksButtonScript = NoThanksOf(noThanksButton.get());
    _noThanksOfferButtonScript = NoThanksOf(noThanksOfferButton.get());
}

void SpecialLevelPanel::OnDestroy() {
    // The delayed call scheduled in OnAccept holds a bare this pointer, so it must not outlive the
    // panel.
    gameObject().scene().delayedCalls().CancelOwnedBy(this);
}

void SpecialLevelPanel::SetButtonsInteractable(bool accept, bool decline) {
    for (auto* b : {takeOnButton.get(), takeOnOfferButton.get()})
        if (b) b->SetInteractable(accept);
    for (auto* b : {noThanksButton.get(), noThanksOfferButton.get()})
        if (b) b->SetInteractable(decline);
}

void SpecialLevelPanel::ClearOfferVisual() {
    core::Transform* visual = specialOfferVisual.get();
    if (!visual) return;
    // Detached at once, so a level built in the same frame never sees the old offer.
    std::vector<core::Transform*> kids = visual->children();
    // The loop walks a copy, because SetParent(nullptr) takes each object out of the visual's own
    // child list.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        core::GameObject& go = (*it)->gameObject();
        // Switched off before it loses its parent, so that it does not stand in the scene as an
        // active root object.
        go.SetActive(false);
        go.transform().SetParent(nullptr, false);
        go.scene().Destroy(&go);
    }
}

void SpecialLevelPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    _canSendRewClickEvent = true;
    // An accepted or declined showing ends with _acting set and the buttons disabled, so both are
    // reset here.
    _acting = false;
    SetButtonsInteractable(true, true);
    GameManager* gm = gameManager() ? gameManager() : GameManager::Instance();
    SpecialLevelInfo info;
    // Cleared before the lookup, so that a failed one falls back to the picture layout and not to
    // the last showing's offer.
    _isSpecialOffer = false;
    if (gm && gm->TryGetSpecialLevel(info)) {
        if (ui::Image* img = levelImage.get(); img && !info.icon.empty())
            if (auto sprite = ui::Sprite::Named(info.icon)) img->SetSprite(sprite);
        _levelId = info.levelId;
        _isSpecialOffer = !info.levelObject.empty();
        if (_isSpecialOffer) {
            // Without this, showing the panel again with no hide in between would build a second
            // object beside the first.
            ClearOfferVisual();
            core::Transform* visual = specialOfferVisual.get();
            if (visual) {
                auto made = json::Templates::Instantiate(gameObject().scene(), info.levelObject, visual);
                if (made.root)
                    SetLayerRecursively(*made.root, UILayer);
                else
                    core::Log::Error("Special level panel: the offer object '" + info.levelObject +
                                     "' could not be built.");
            }
        }
    } else {
        core::Log::Error("Special level panel shown with no special level at the current index.");
    }
    if (core::GameObject* p = specialOfferParent.get()) p->SetActive(_isSpecialOffer);
    if (core::GameObject* p = specialLevelParent.get()) p->SetActive(!_isSpecialOffer);
    if (ui::Text* t = rewardText.get())
        t->SetText(std::to_string(gm && gm->gameData ? gm->gameData->currencyForSpecialLevel : 0));
    if (NoThanksButton* n = _noThanksButtonScript.get()) n->PlayFadeIn();
    if (NoThanksButton* n = _noThanksOfferButtonScript.get()) n->PlayFadeIn();
}

void SpecialLevelPanel::OnHidePanel() {
    UIPanel::OnHidePanel();
    ClearOfferVisual();
    if (core::GameObject* p = specialOfferParent.get()) p->SetActive(false);
    if (core::GameObject* p = specialLevelParent.get()) p->SetActive(false);
}

void SpecialLevelPanel::Update() {
    // A hidden panel is only made transparent and still gets updates, hence the IsShown test. At
    // 30 degrees per second, a frame of 1/60 s turns the offer by 0.5 degrees.
    if (!IsShown || !_isSpecialOffer) return;
    if (core::Transform* visual = specialOfferVisual.get())
        visual->Rotate(math::Vector3(0, offerTurnSpeed * core::Time::deltaTime(), 0), core::Space::Self);
}

void SpecialLevelPanel::OnAccept() {
    if (!CanAct() || _acting) return;
    // Set before the ad is requested, because ShowRewarded can call back before it returns, as it
    // does without a marketing SDK. Set afterwards, these would undo the callback's reset and
    // leave the buttons disabled.
    _acting = true;
    SetButtonsInteractable(false, false);
    const bool available = UIMarketing::IsRewardedAvailable();
    const bool offer = _isSpecialOffer;
    if (_canSendRewClickEvent) {
        UIMarketing::LogGenericEvent(offer ? "SLP_TakeOnOfferButtonClicked" : "SLP_TakeOnButtonClicked");
        // With no ad available the press may fail at once and be repeated, so the click event is
        // muted for 2 seconds: presses at 0, 0.5 and 1.9 s log one event, and a press at 2.1 s
        // logs again.
        if (!available) {
            _canSendRewClickEvent = false;
            gameObject().scene().delayedCalls().Schedule(
                ClickEventRearmSeconds, [this] { _canSendRewClickEvent = true; }, this, true);
        }
    }
    // The ad may end much later. The Ref gives null once the panel is gone, and the level id and
    // layout stay those of the press, whatever the fields hold by then.
    core::Ref<SpecialLevelPanel> self(this);
    const int levelId = _levelId;
    UIMarketing::ShowRewarded(
        [self, available, offer, levelId](bool hasReward) {
            SpecialLevelPanel* p = self.get();
            if (!p) return;
            if (hasReward) {
                p->ClearOfferVisual();
                GameManager* gm = p->gameManager() ? p->gameManager() : GameManager::Instance();
                if (gm) gm->StartSpecialLevel(levelId);
            } else if (p->IsShown) {
                // The offer stays: it may be taken (or declined) again.
                p->_acting = false;
                p->SetButtonsInteractable(true, true);
            }
            // Judged by the availability at the press, so a request made with no ad on hand logs
            // no result.
            if (available)
                UIMarketing::LogGenericEventWithParams(
                    offer ? "SLP_TakeOnOfferButtonRewShown" : "SLP_TakeOnButtonRewShown",
                    {{"RewardEarned", AnalyticsEnum{hasReward ? "True" : "False", hasReward ? 1 : 0}}});
        },
        offer ? "SpecialOfferTakeOn" : "SpecialLevelTakeOn");
}

void SpecialLevelPanel::OnDecline() {
    if (!CanAct() || _acting) return;
    // Nothing in the decline path clears this; the buttons stay disabled until the panel is shown
    // again.
    _acting = true;
    SetButtonsInteractable(false, false);
    ClearOfferVisual();
    GameManager* gm = gameManager() ? gameManager() : GameManager::Instance();
    if (gm) gm->SkipSpecialLevel(_levelId, false);
}
