/*
 * Loops an emoji animation and plays confetti while the panel is shown, and passes a done press on
 * to the game manager. OnCreate saves the emoji's resting place, which showing animates from and
 * hiding restores. The loop has no end of its own, so it is killed on hide and on destroy.
 */
#include "ui/FinishSuccessPanel.h"

#include "engine/tween/Transforms.h"
#include "game/GameData.h"
#include "game/GameManager.h"

using namespace pw::engine;
namespace T = tween::Transforms;

void FinishSuccessPanel::Reflect(core::Fields<FinishSuccessPanel>& f) {
    f.Base<UIPanel>()
        .Field("doneButton", &FinishSuccessPanel::doneButton)
        .Field("emojiImage", &FinishSuccessPanel::emojiImage)
        .Field("confettiEffect", &FinishSuccessPanel::confettiEffect);
}

void FinishSuccessPanel::OnCreate() {
    if (ui::Button* b = doneButton.get()) b->onClick.Subscribe(*this, [this] { OnDoneClicked(); });
    if (ui::Image* e = emojiImage.get()) _emojiStartPos = e->transform().localPosition();
}

void FinishSuccessPanel::OnDestroy() {
    _emojiSequence.Kill();
}

void FinishSuccessPanel::OnDoneClicked() {
    ui::Button* b = doneButton.get();
    if (!CanAct() || (b && !b->interactable)) return;
    if (b) b->SetInteractable(false);
    GameManager* gm = gameManager() ? gameManager() : GameManager::Instance();
    if (!gm) return;
    // Without game data the interstitial flag is false and finishing still goes ahead.
    gm->FullyFinishGameplay(true, gm->gameData && gm->gameData->isShowInterstitialAtSuccess, nullptr);
}

void FinishSuccessPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    if (ui::Button* b = doneButton.get()) b->SetInteractable(true);
    _emojiSequence.Kill();
    if (ui::Image* e = emojiImage.get()) {
        core::Transform& t = e->transform();
        const float y = _emojiStartPos.y;
        _emojiSequence = tween::Sequence::Create();
        // One cycle lasts 2 s: rise from 0 to 0.5, punch from 0.5 to 1.5, fall from 1.5 to 2. The
        // inserted scales, up to 1.3 and back to 1, exactly fill the punch's second; if a duration
        // changes, the insert times must move with it.
        _emojiSequence.Append(T::LocalMoveY(t, y + 100, 0.5f).SetEase(tween::Ease::InOutQuad))
            .Append(T::PunchRotation(t, math::Vector3(0, 0, 30), 1.0f, 7, 1.0f))
            .Insert(0.5f, T::Scale(t, 1.3f, 0.5f))
            .Insert(1.0f, T::Scale(t, 1.0f, 0.5f))
            .Append(T::LocalMoveY(t, y, 0.5f).SetEase(tween::Ease::InOutQuad))
            .SetLoops(-1)
            .SetTarget(this);
    }
    if (auto* c = confettiEffect.get()) c->Play();
}

void FinishSuccessPanel::OnHidePanel() {
    UIPanel::OnHidePanel();
    _emojiSequence.Kill();
    if (auto* c = confettiEffect.get()) c->Stop();
    if (ui::Image* e = emojiImage.get()) {
        // Killing the loop can leave the emoji raised, tilted or enlarged, so all three are reset
        // for the next showing.
        e->transform().SetLocalPosition(_emojiStartPos);
        e->transform().SetLocalRotation(math::Quaternion::identity());
        e->transform().SetLocalScale(math::Vector3::one());
    }
}
