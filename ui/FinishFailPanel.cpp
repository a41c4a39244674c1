/*
 * Floats an emoji while the panel is shown and passes a retry press on to the game manager.
 * Showing starts an endless sequence, so hiding or destroying the panel has to kill it. The
 * emoji's resting place is read once in OnCreate and reused on show and hide, which keeps repeated
 * showings from drifting.
 */
#include "ui/FinishFailPanel.h"

#include "engine/tween/Transforms.h"
#include "game/GameManager.h"

using namespace pw::engine;
namespace T = tween::Transforms;

void FinishFailPanel::Reflect(core::Fields<FinishFailPanel>& f) {
    f.Base<UIPanel>()
        .Field("retryButton", &FinishFailPanel::retryButton)
        .Field("emojiImage", &FinishFailPanel::emojiImage);
}

void FinishFailPanel::OnCreate() {
    if (ui::Button* b = retryButton.get()) b->onClick.Subscribe(*this, [this] { OnRetryClicked(); });
    if (ui::Image* e = emojiImage.get()) _emojiStartPos = e->transform().localPosition();
}

void FinishFailPanel::OnDestroy() {
    _emojiSequence.Kill();
}

void FinishFailPanel::OnRetryClicked() {
    ui::Button* b = retryButton.get();
    if (!CanAct() || (b && !b->interactable)) return;
    // Disabled before the call, so a second press returns at the check above until OnShowPanel
    // enables the button again.
    if (b) b->SetInteractable(false);
    GameManager* gm = gameManager() ? gameManager() : GameManager::Instance();
    if (gm) gm->RetryGameplay(true, false);
}

void FinishFailPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    if (ui::Button* b = retryButton.get()) b->SetInteractable(true);
    _emojiSequence.Kill();
    if (ui::Image* e = emojiImage.get()) {
        core::Transform& t = e->transform();
        const float y = _emojiStartPos.y;
        _emojiSequence = tween::Sequence::Create();
        // Rises 100 units in 1.5 s and returns in 1.5 s; the 3 s cycle ends where it began, so it
        // loops without a jump.
        _emojiSequence.Append(T::LocalMoveY(t, y + 100, 1.5f).SetEase(tween::Ease::InOutQuad))
            .Append(T::LocalMoveY(t, y, 1.5f).SetEase(tween::Ease::InOutQuad))
            .SetLoops(-1)
            .SetTarget(this);
    }
}

void FinishFailPanel::OnHidePanel() {
    UIPanel::OnHidePanel();
    _emojiSequence.Kill();
    if (ui::Image* e = emojiImage.get()) {
        e->transform().SetLocalPosition(_emojiStartPos);
        e->transform().SetLocalRotation(math::Quaternion::identity());
        e->transform().SetLocalScale(math::Vector3::one());
    }
}
