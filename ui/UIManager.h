// Owns the game's full-screen panels and shows the one that belongs to the game state; ends the
// loading screen (at once when remote values have arrived, otherwise after the extra wait),
// initialises the panels and hands over to the game manager; and drives the currency HUD from the
// game data's currency events. Entering gameplay goes through a transition (a fade after loading,
// a bar slide afterwards) whose covered moment builds the level and shows the gameplay panel.
// With skipLoadingWait (a test option) the loading screen ends on the first frame the remote
// values have arrived instead of after its wait; without them the usual waits still apply. With
// startOnGameplay (clip recording) it ends on the first frame whatever has arrived, and the first
// level is cut to at once instead of faded in.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "game/GameState.h"
#include "ui/FinishFailPanel.h"
#include "ui/FinishSuccessPanel.h"
#include "ui/GameplayPanel.h"
#include "ui/GeneralPanel.h"
#include "ui/LoadingPanel.h"
#include "ui/MenuPanel.h"
#include "ui/SpecialLevelPanel.h"
#include "ui/TransitionPanel.h"
#include "widgets/CurrencyHudWidget.h"

class GameManager;

class UIManager : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<GameManager> gameManager;
    pw::engine::core::Ref<pw::engine::core::Camera> uiCamera;  // none: overlay canvases
    pw::engine::core::Ref<Tandrel::UI::Widgets::CurrencyHudWidget> currencyHudWidget;
    pw::engine::core::Ref<LoadingPanel> loadingPanel;
    pw::engine::core::Ref<MenuPanel> menuPanel;
    pw::engine::core::Ref<GameplayPanel> gameplayPanel;
    pw::engine::core::Ref<FinishSuccessPanel> finishSuccessPanel;
    pw::engine::core::Ref<FinishFailPanel> finishFailPanel;
    pw::engine::core::Ref<SpecialLevelPanel> specialLevelPanel;
    pw::engine::core::Ref<TransitionPanel> transitionPanel;
    pw::engine::core::Ref<GeneralPanel> generalPanel;
    std::vector<pw::engine::core::Ref<UIPanel>> allPanels;
    bool skipLoadingWait = false;  // end loading as soon as the remote values have arrived
    bool startOnGameplay = false;  // end loading on the first frame and cut to the first level

    static void Reflect(pw::engine::core::Fields<UIManager>& f);

    void ShowPanel(UIPanel* panel);
    void HideAllPanels(bool forceHide);
    bool IsLoadingFinished() const { return _loadingFinished; }

    // After the panels (their creation reads their own fields first).
    int ExecutionOrder() const override { return 100; }
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnGameStateChanged(GameState oldState, GameState newState, std::function<void()> fadeAction);
    void OnLoadingFinished(bool extended);
    void FinishLoading();
    GameData* data() const;

    bool _loadingFinished = false;
    std::shared_ptr<GameData> _subscribedData;  // kept alive while subscribed
    std::vector<std::function<void()>> _unsubscribe;
};
