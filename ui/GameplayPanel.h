// The gameplay screen: the level number, the overlays of the mini-games (the one matching the
// level's class name is shown), an invisible tap to start, an optional interrupt overlay, and the
// rewarded balloon with its three availability rules (cooldown on panel time, once per session,
// once per level). After the interrupt overlay is hidden by a press, the pointer starts nothing
// until it is released. Overlay look-ups that find no overlay do nothing.
#pragma once
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Text.h"
#include "game/BaseMiniGameUI.h"
#include "ui/RewardedBalloon.h"
#include "ui/UIPanel.h"

class BaseMiniGame;
class GameData;
class MiniGameController;

class GameplayPanel : public UIPanel {
public:
    static constexpr float BalloonCheckInterval = 0.1f;
    static constexpr float ClickEventRearmSeconds = 2.0f;
    static constexpr const char* BalloonOrigin = "GameplayPanelRewardedBalloon";

    pw::engine::core::Ref<pw::engine::ui::Text> levelText;
    pw::engine::core::Ref<pw::engine::ui::Text> gameInfoText;
    pw::engine::core::Ref<pw::engine::ui::Text> instructionText;
    pw::engine::core::Ref<RewardedBalloon> rewardedBalloon;
    pw::engine::core::Ref<pw::engine::core::GameObject> interruptPanel;
    pw::engine::core::Ref<BaseMiniGameUI> ActiveMiniGameUI;
    std::map<std::string, pw::engine::core::Ref<BaseMiniGameUI>> _miniGameUIDict;
    float _rewardedBalloonCheckTimer = 0;
    bool _canShowRewardedBalloon = false;
    float _rewardedBalloonActivateTimer = 0;
    pw::engine::core::DelayedCallHandle _rewardedBalloonActivator = 0;
    bool _isShownRewardedFromBalloon = false;
    bool _canSendRewardedBalloonClickEvent = true;
    int _levelCount = 0;
    bool _isInvisibleTapToStartEnabled = false;

    static void Reflect(pw::engine::core::Fields<GameplayPanel>& f);

    void TapToStartButtonClicked();
    bool IsInvisibleTapToStartEnabled() const { return _isInvisibleTapToStartEnabled; }
    bool CanShowRewardedBalloon() const { return _canShowRewardedBalloon; }

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

protected:
    GameState PanelState() const override { return GameState::Gameplay; }
    void OnInitialize() override;
    void OnShowPanel() override;

private:
    MiniGameController* controller() const;
    GameData* data() const;
    BaseMiniGameUI* FindOverlay(BaseMiniGame* miniGame) const;
    void ShowOverlay(BaseMiniGameUI& overlay);
    void OnLevelPrepared(BaseMiniGame* miniGame);
    void OnLevelStarted(BaseMiniGame* miniGame);
    void OnLevelEnded(BaseMiniGame* miniGame);
    void OnBalloonClicked();
    void ScheduleBalloon(float seconds);
    void TryTapToStart();

    bool _ignorePointerUntilRelease = false;
    bool _initialized = false;
};
