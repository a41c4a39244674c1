// The base of a mini-game's own overlay on the gameplay screen. The gameplay panel picks the overlay
// whose miniGameClassName is the level's full class name and drives it in step with the level.
#pragma once
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/ui/CanvasGroup.h"

class BaseMiniGame;
class GameData;

class BaseMiniGameUI : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::ui::CanvasGroup> _canvasGroup;  // taken from this object on first use
    std::string miniGameClassName;
    std::string localizedKey;
    std::string gameInfoText;
    bool IsShown = false;
    GameData* gameData() const { return GameData_; }
    pw::engine::core::Ref<pw::engine::core::Camera> UICamera;

    pw::engine::core::Event<> OnPanelShown;
    pw::engine::core::Event<> OnPanelHidden;
    pw::engine::core::Event<const std::string&> OnChangeInfoTextRequested;

    static void Reflect(pw::engine::core::Fields<BaseMiniGameUI>& f);

    void Initialize(pw::engine::core::Camera* uiCamera) { UICamera = uiCamera; }
    void PrepareMiniGame(BaseMiniGame* miniGame, GameData* gameData);
    void StartMiniGame(BaseMiniGame* miniGame) { OnStartMiniGame(miniGame); }
    void FinishMiniGame(BaseMiniGame* miniGame) { OnFinishGame(miniGame); }
    void ShowPanel();
    void HidePanel();

protected:
    virtual void OnPrepareMiniGame(BaseMiniGame* miniGame) = 0;
    virtual void OnStartMiniGame(BaseMiniGame* miniGame) = 0;
    virtual void OnFinishGame(BaseMiniGame* miniGame) = 0;
    virtual void OnHidePanel();
    virtual void OnShowPanel();
    void RequestChangeInfoText(const std::string& text) { OnChangeInfoTextRequested.Raise(text); }
    // The overlay's canvas group (this object's, added when missing).
    pw::engine::ui::CanvasGroup& canvasGroup();

private:
    GameData* GameData_ = nullptr;
};
