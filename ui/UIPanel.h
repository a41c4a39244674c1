// The base of the game's full-screen panels: the show and hide contract (a canvas group on the
// panel's own object faded fully in or out, interactable and a pointer target only while shown),
// the panel events, and the game manager and UI camera handed over once loading has finished.
// Every change of visibility is recorded to the trace as kind "panel" {"name", "event"} with the
// panel's registered type name.
#pragma once
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/ui/CanvasGroup.h"
#include "game/GameState.h"

class GameManager;

class UIPanel : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::ui::CanvasGroup> _canvasGroup;  // this object's, found on first use
    bool IsShown = false;
    pw::engine::core::Ref<pw::engine::core::Camera> UICamera;
    GameManager* gameManager() const { return GameManager_; }

    pw::engine::core::Event<> OnPanelShown;
    pw::engine::core::Event<> OnPanelHidden;

    static void Reflect(pw::engine::core::Fields<UIPanel>& f);

    void Initialize(GameManager* gameManager, pw::engine::core::Camera* uiCamera);
    void ShowPanel();
    void HidePanel();

    // The name the trace uses: the registered type name (the C++ one when unregistered).
    std::string PanelTypeName() const;
    // Shown, and the game is in the panel's own state: a panel's buttons act only then (a panel
    // still fading out under a transition to the next state takes no press).
    bool CanAct() const;
    static void TracePanel(const std::string& name, bool shown);

protected:
    virtual void OnInitialize() {}
    // The game state the panel belongs to; None for a panel that follows no state.
    virtual GameState PanelState() const { return GameState::None; }
    virtual void OnHidePanel();
    virtual void OnShowPanel();
    pw::engine::ui::CanvasGroup& canvasGroup();

private:
    GameManager* GameManager_ = nullptr;
    bool traced_ = false;  // the last traced state was "shown"
};
