/*
 * Keeps a panel's shown state and its canvas group in step. ShowPanel and HidePanel set IsShown,
 * call the overridable hook, record a trace and raise the event, in that order. The hooks here
 * change only alpha and input, so a hidden panel's object stays active.
 */
#include "ui/UIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "game/GameManager.h"

using namespace pw::engine::core;
using pw::engine::ui::CanvasGroup;

void UIPanel::Reflect(Fields<UIPanel>& f) {
    f.Field("_canvasGroup", &UIPanel::_canvasGroup);
}

void UIPanel::Initialize(GameManager* gameManager, Camera* uiCamera) {
    GameManager_ = gameManager;
    UICamera = uiCamera;
    OnInitialize();
}

void UIPanel::ShowPanel() {
    IsShown = true;
    OnShowPanel();
    // traced_ pairs the records: a repeated show adds none, nor does a hide with no show before
    // it, such as the forced one at start-up.
    if (!traced_) TracePanel(PanelTypeName(), true);
    traced_ = true;
    OnPanelShown.Raise();
}

void UIPanel::HidePanel() {
    IsShown = false;
    OnHidePanel();
    if (traced_) TracePanel(PanelTypeName(), false);
    traced_ = false;
    OnPanelHidden.Raise();
}

// A panel can stay visible after the game state has moved on, as while a transition closes over
// it, and presses are then refused. With a state of None or no game manager, being shown is
// enough.
bool UIPanel::CanAct() const {
    if (!IsShown) return false;
    const GameState own = PanelState();
    if (own == GameState::None) return true;
    const GameManager* gm = gameManager() ? gameManager() : GameManager::Instance();
    return !gm || gm->CurrentGameState() == own;
}

std::string UIPanel::PanelTypeName() const {
    if (const TypeDesc* t = Type()) return t->name;
    return detail::ReadableName(typeid(*this));
}

void UIPanel::TracePanel(const std::string& name, bool shown) {
    Trace::Record("panel", TraceFields{{"name", name}, {"event", shown ? "shown" : "hidden"}});
}

CanvasGroup& UIPanel::canvasGroup() {
    // Looked up once and kept; a group is added when the object has none, so the hooks can rely on
    // it.
    if (!_canvasGroup) {
        CanvasGroup* group = gameObject().GetComponent<CanvasGroup>();
        if (!group) group = gameObject().AddComponent<CanvasGroup>();
        _canvasGroup = group;
    }
    return *_canvasGroup;
}

void UIPanel::OnHidePanel() {
    CanvasGroup& g = canvasGroup();
    g.alpha = 0;
    g.interactable = false;
    // Otherwise the transparent panel would still catch touches meant for what lies behind it.
    g.blocksRaycasts = false;
}

void UIPanel::OnShowPanel() {
    CanvasGroup& g = canvasGroup();
    g.alpha = 1;
    g.interactable = true;
    g.blocksRaycasts = true;
}
