/*
 * Shows and hides a level's overlay through its canvas group and keeps IsShown in step. Subclasses
 * may override the two hooks to change how that looks, while the flag and the events stay with
 * ShowPanel and HidePanel.
 */
#include "game/BaseMiniGameUI.h"

#include "engine/core/GameObject.h"

using namespace pw::engine::core;
using pw::engine::ui::CanvasGroup;

void BaseMiniGameUI::Reflect(Fields<BaseMiniGameUI>& f) {
    f.Field("_canvasGroup", &BaseMiniGameUI::_canvasGroup)
        .Field("miniGameClassName", &BaseMiniGameUI::miniGameClassName)
        .Field("localizedKey", &BaseMiniGameUI::localizedKey)
        .Field("gameInfoText", &BaseMiniGameUI::gameInfoText);
}

CanvasGroup& BaseMiniGameUI::canvasGroup() {
    // Looks the group up only while the Ref is empty, so one assigned through the reflected field
    // takes precedence over the object's own.
    if (!_canvasGroup) {
        CanvasGroup* group = gameObject().GetComponent<CanvasGroup>();
        if (!group) group = gameObject().AddComponent<CanvasGroup>();
        _canvasGroup = group;
    }
    return *_canvasGroup;
}

void BaseMiniGameUI::PrepareMiniGame(BaseMiniGame* miniGame, GameData* gameData) {
    GameData_ = gameData;
    OnPrepareMiniGame(miniGame);
}

void BaseMiniGameUI::ShowPanel() {
    IsShown = true;
    OnShowPanel();
    // Raised last, so listeners find the flag set and the hook already run.
    OnPanelShown.Raise();
}

void BaseMiniGameUI::HidePanel() {
    IsShown = false;
    OnHidePanel();
    OnPanelHidden.Raise();
}

void BaseMiniGameUI::OnHidePanel() {
    CanvasGroup& g = canvasGroup();
    g.alpha = 0;
    g.interactable = false;
    // Alpha 0 only makes the panel invisible; without this it would still catch clicks meant for
    // what lies beneath.
    g.blocksRaycasts = false;
}

void BaseMiniGameUI::OnShowPanel() {
    CanvasGroup& g = canvasGroup();
    g.alpha = 1;
    g.interactable = true;
    g.blocksRaycasts = true;
}
