/*
 * Drives the gameplay screen from the level controller's events. Preparing a level picks the
 * overlay that matches its type, shows it, arms the tap to start and sets up the balloon; starting
 * disarms the tap; finishing or failing puts the overlay away. While the panel is shown, Update
 * runs the balloon's timers, then the interrupt overlay, then the tap check. Timers and delayed
 * calls only raise _canShowRewardedBalloon; Update's periodic check is what shows the balloon.
 * OnCreate has to fill the overlay dictionary before OnInitialize passes the camera to its
 * entries.
 */
#include "ui/GameplayPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/BaseMiniGame.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/GeneralSaveData.h"
#include "game/MiniGameController.h"
#include "game/RemoteConfigs.h"
#include "ui/CustomStandaloneInputModule.h"
#include "ui/Helper.h"
#include "ui/UIMarketing.h"
#include "utility/SaveManager.h"

using namespace pw::engine;
using core::GameObject;
using Tandrel::MarketingSDK::Core::Analytics::AnalyticsEnum;

void GameplayPanel::Reflect(core::Fields<GameplayPanel>& f) {
    f.Base<UIPanel>()
        .Field("levelText", &GameplayPanel::levelText)
        .Field("gameInfoText", &GameplayPanel::gameInfoText)
        .Field("instructionText", &GameplayPanel::instructionText)
        .Field("rewardedBalloon", &GameplayPanel::rewardedBalloon)
        .Field("interruptPanel", &GameplayPanel::interruptPanel);
}

// Null when there is no game manager or it has no level controller, so callers test the result
// each time.
MiniGameController* GameplayPanel::controller() const {
    GameManager* gm = gameManager();
    return gm ? gm->miniGameController.get() : nullptr;
}

GameData* GameplayPanel::data() const {
    GameManager* gm = gameManager();
    return gm ? gm->gameData.get() : nullptr;
}

// Keys the overlays by miniGameClassName, the string FindOverlay later compares with the level's
// registered type name.
void GameplayPanel::OnCreate() {
    for (BaseMiniGameUI* overlay : gameObject().GetComponentsInChildren<BaseMiniGameUI>()) {
        // The check comes before the subscription, so a second overlay with the same name can't
        // write to the info text through this panel.
        if (_miniGameUIDict.count(overlay->miniGameClassName)) {
            core::Log::Error("Gameplay panel: two mini-game overlays for '" + overlay->miniGameClassName +
                             "'; the first is kept.");
            continue;
        }
        _miniGameUIDict[overlay->miniGameClassName] = overlay;
        overlay->OnChangeInfoTextRequested.Subscribe(*this, [this](const std::string& text) {
            if (ui::Text* t = gameInfoText.get()) t->SetText(text);
        });
    }
    if (RewardedBalloon* b = rewardedBalloon.get())
        b->OnButtonClicked.Subscribe(*this, [this] { OnBalloonClicked(); });
    // Starts with every listed overlay hidden and none active; ShowOverlay brings one up when a
    // level is prepared.
    for (auto& [name, overlay] : _miniGameUIDict)
        if (overlay) overlay->HidePanel();
    ActiveMiniGameUI.Reset();
}

void GameplayPanel::OnInitialize() {
    UIPanel::OnInitialize();
    // The base part above runs on every call, the rest once. A second set of subscriptions would
    // handle each event twice and, for example, raise _levelCount by 2 per level.
    if (_initialized) return;  // subscriptions are made once
    _initialized = true;
    if (MiniGameController* c = controller()) {
        c->OnMiniGamePrepared.Subscribe(*this, [this](BaseMiniGame* g) { OnLevelPrepared(g); });
        c->OnMiniGameStarted.Subscribe(*this, [this](BaseMiniGame* g) { OnLevelStarted(g); });
        // Success and failure share one handler, since the overlay is put away in the same manner
        // after both.
        c->OnMiniGameFinished.Subscribe(*this, [this](BaseMiniGame* g) { OnLevelEnded(g); });
        c->OnMiniGameFailed.Subscribe(*this, [this](BaseMiniGame* g) { OnLevelEnded(g); });
    } else {
        core::Log::Error("Gameplay panel: no level controller to follow.");
    }
    for (auto& [name, overlay] : _miniGameUIDict)
        if (overlay) overlay->Initialize(UICamera.get());
    _isInvisibleTapToStartEnabled = false;
}

void GameplayPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    // The interrupt overlay carries its own "Tap anywhere to continue"; the start hint waits for it.
    const bool interrupted = interruptPanel.get() && RemoteConfigs::IsGameplayInterruptPanelActive;
    if (ui::Text* t = instructionText.get()) t->gameObject().SetActive(!interrupted);
    if (ui::Text* t = levelText.get()) {
        MiniGameController* c = controller();
        // In level testing the label shows the test number in place of the one from the saved
        // level index.
        int number = c && c->enableLevelTesting
                         ? c->testLevelTextNumber
                         : GeneralSaveData::After(GeneralSaveData::PlayerLinearLevelIndex);
        t->SetText("Level " + std::to_string(number));
    }
    if (GameObject* overlay = interruptPanel.get())
        overlay->SetActive(RemoteConfigs::IsGameplayInterruptPanelActive);
    _ignorePointerUntilRelease = false;
    _canSendRewardedBalloonClickEvent = true;
}

// Gives null for a null level, a level without a type description, or a type name no overlay has
// claimed. The match is on the exact name, so a base class's overlay is not found for a derived
// level.
BaseMiniGameUI* GameplayPanel::FindOverlay(BaseMiniGame* miniGame) const {
    if (!miniGame) return nullptr;
    const core::TypeDesc* type = miniGame->Type();
    if (!type) return nullptr;
    auto it = _miniGameUIDict.find(type->name);
    return it == _miniGameUIDict.end() ? nullptr : it->second.get();
}

void GameplayPanel::ShowOverlay(BaseMiniGameUI& overlay) {
    // The loop doesn't leave out the requested overlay: if that one is already shown, it is hidden
    // first and then shown afresh.
    for (auto& [name, other] : _miniGameUIDict)
        if (other && other->IsShown) other->HidePanel();
    overlay.ShowPanel();
    if (ui::Text* t = gameInfoText.get()) t->SetText(overlay.gameInfoText);
    ActiveMiniGameUI = &overlay;
}

// Allows the balloon after a delay; a negative delay counts as 0. Cancelling the earlier call
// first keeps at most one pending, so a new level restarts the wait. Passing this as owner lets
// OnDestroy drop the call.
void GameplayPanel::ScheduleBalloon(float seconds) {
    core::DelayedCalls& calls = gameObject().scene().delayedCalls();
    calls.Cancel(_rewardedBalloonActivator);
    _rewardedBalloonActivator = calls.Schedule(
        seconds > 0 ? seconds : 0.0f,
        [this] {
            _rewardedBalloonActivator = 0;
            _canShowRewardedBalloon = true;
        },
        this, true);
}

void GameplayPanel::OnLevelPrepared(BaseMiniGame* miniGame) {
    if (!miniGame) return;
    if (BaseMiniGameUI* overlay = FindOverlay(miniGame)) {
        // Prepared before it is shown, because ShowOverlay copies the overlay's info text to the
        // label at that moment.
        overlay->PrepareMiniGame(miniGame, data());
        ShowOverlay(*overlay);
    }
    _isInvisibleTapToStartEnabled = true;
    RewardedBalloon* balloon = rewardedBalloon.get();
    switch (miniGame->miniGameType) {
        case MiniGameType::ChestRoom:
        case MiniGameType::FortuneWheel:
            // These two level types need no tap: the tap is disarmed and the level is started from
            // inside the prepared event.
            _isInvisibleTapToStartEnabled = false;
            TapToStartButtonClicked();
            if (balloon) balloon->Hide();
            break;
        // Bonus levels still wait for the tap but go without the balloon.
        case MiniGameType::Bonus:
            if (balloon) balloon->Hide();
            break;
        case MiniGameType::Regular: {
            GameData* d = data();
            // Missing game data falls back to None, which is why the cases below can use d without
            // a test.
            RewardedBalloonType type = d ? d->rewardedBalloonType : RewardedBalloonType::None;
            switch (type) {
                case RewardedBalloonType::EveryLevel:
                    ScheduleBalloon(static_cast<float>(d->rewardedBalloonFirstCooldown));
                    break;
                case RewardedBalloonType::EverySession:
                    // The flag is set by an earned reward, not by an opened ad, so after an ad
                    // without a reward the next regular level schedules the balloon again.
                    if (!_isShownRewardedFromBalloon)
                        ScheduleBalloon(static_cast<float>(d->rewardedBalloonFirstCooldown));
                    break;
                case RewardedBalloonType::Cooldown:
                    // Gives the first regular level a head start. With a cooldown of 60 and a
                    // first cooldown of 15, the timer starts at 45 and passes 60 after about 15
                    // seconds; later levels carry the timer on.
                    if (_levelCount == 0)
                        _rewardedBalloonActivateTimer =
                            static_cast<float>(d->rewardedBalloonCooldown - d->rewardedBalloonFirstCooldown);
                    break;
                case RewardedBalloonType::None:
                    break;
            }
            // Counts regular levels under every balloon rule; the other level types don't use up
            // the head start.
            ++_levelCount;
            break;
        }
    }
}

void GameplayPanel::OnLevelStarted(BaseMiniGame* miniGame) {
    // Disarmed here so that a press held or made during play can't ask for another start.
    _isInvisibleTapToStartEnabled = false;
    if (ui::Text* t = instructionText.get()) t->gameObject().SetActive(false);
    if (BaseMiniGameUI* overlay = FindOverlay(miniGame)) overlay->StartMiniGame(miniGame);
}

void GameplayPanel::OnLevelEnded(BaseMiniGame* miniGame) {
    BaseMiniGameUI* overlay = FindOverlay(miniGame);
    if (!overlay) return;
    overlay->FinishMiniGame(miniGame);
    overlay->HidePanel();
    if (ui::Text* t = gameInfoText.get()) t->SetText("");
    // Cleared only if this overlay is still the active one, so that ending a level can't drop an
    // overlay shown in the meantime.
    if (ActiveMiniGameUI.get() == overlay) ActiveMiniGameUI.Reset();
}

void GameplayPanel::TapToStartButtonClicked() {
    if (MiniGameController* c = controller()) c->StartLevel();
}

void GameplayPanel::Update() {
    if (!IsShown) return;
    const float dt = core::Time::deltaTime();
    RewardedBalloon* balloon = rewardedBalloon.get();

    _rewardedBalloonCheckTimer += dt;
    // Looks about ten times a second instead of every frame. Ad availability is the last
    // condition, so it is asked for only when a regular level is active, the balloon is hidden and
    // its rule allows it.
    if (_rewardedBalloonCheckTimer > BalloonCheckInterval) {
        _rewardedBalloonCheckTimer = 0;
        MiniGameController* c = controller();
        BaseMiniGame* level = c ? c->ActiveMiniGame.get() : nullptr;
        if (balloon && level && level->miniGameType == MiniGameType::Regular && !balloon->IsActive &&
            _canShowRewardedBalloon && UIMarketing::IsRewardedAvailable())
            balloon->Show();
    }

    GameData* d = data();
    // The cooldown advances only while the panel is shown and the balloon is not. Once it has
    // passed, the permission stays set until a reward is earned, so a balloon hidden without a
    // reward can come back at the next check.
    if (balloon && !balloon->IsActive && d && d->rewardedBalloonType == RewardedBalloonType::Cooldown) {
        _rewardedBalloonActivateTimer += dt;
        if (_rewardedBalloonActivateTimer > static_cast<float>(d->rewardedBalloonCooldown))
            _canShowRewardedBalloon = true;
    }

    GameObject* overlay = interruptPanel.get();
    // The press that closes the interrupt overlay is used up here. Since the tap check looks at a
    // held button, the same press would start the level on the next frame without the flag and the
    // early return.
    if (overlay && overlay->activeSelf() && input::Input::GetMouseButtonDown(0)) {
        overlay->SetActive(false);
        if (ui::Text* t = instructionText.get()) t->gameObject().SetActive(true);
        _ignorePointerUntilRelease = true;
        return;
    }
    TryTapToStart();
}

// Starts the level on a press that isn't meant for another control. It goes from the cheap tests
// to the ray casts, and a press clear of all UI starts at once.
void GameplayPanel::TryTapToStart() {
    if (_ignorePointerUntilRelease) {
        if (input::Input::GetMouseButton(0)) return;
        _ignorePointerUntilRelease = false;
    }
    // Tests for a held button, not a fresh press, so a finger already down when the level is
    // prepared also starts it.
    if (!_isInvisibleTapToStartEnabled || !input::Input::GetMouseButton(0)) return;
    math::Vector2 p = input::Input::mousePosition();
    // The upper edges are exclusive: on a screen 1080 wide, x = 1079 counts and x = 1080 does not.
    if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(core::Screen::width()) ||
        p.y >= static_cast<float>(core::Screen::height()))
        return;
    if (!Tandrel::Helper::IsPointerOverUIObject()) {
        TapToStartButtonClicked();
        return;
    }
    // The closer look at what was hit goes by the touch's pointer record, so a press over UI with
    // no touch reported starts nothing.
    if (input::Input::touchCount() == 0) return;
    const ui::PointerEventData* record =
        CustomStandaloneInputModule::GetPointerEventData(input::Input::GetTouch(0).fingerId);
    if (!record) return;
    GameObject* over = record->pointerCurrentRaycast.gameObject;
    BaseMiniGameUI* active = ActiveMiniGameUI.get();
    // A touch over UI still starts the level if its record names no object, an object on another
    // layer than this panel, or one inside the active overlay. Anything else on the panel's layer
    // keeps the press to itself.
    if (!over || over->layer() != gameObject().layer() ||
        (active && over->transform().IsChildOf(&active->transform())))
        TapToStartButtonClicked();
}

void GameplayPanel::OnBalloonClicked() {
    if (!CanAct()) return;
    // Read once, before the ad call, and captured: availability may differ by the time the
    // callback runs, and the shown event is logged according to the state at the click.
    const bool available = UIMarketing::IsRewardedAvailable();
    if (_canSendRewardedBalloonClickEvent) {
        UIMarketing::LogGenericEvent("InGameRewardedBalloonClicked");
        // With no ad ready, further click events are muted for ClickEventRearmSeconds, so repeated
        // presses don't each send one. Only the logging is muted; the ad is still requested on
        // each click.
        if (!available) {
            _canSendRewardedBalloonClickEvent = false;
            gameObject().scene().delayedCalls().Schedule(
                ClickEventRearmSeconds, [this] { _canSendRewardedBalloonClickEvent = true; }, this, true);
        }
    }
    // The callback may come after the panel is gone, so it holds a Ref and does nothing when that
    // yields null.
    core::Ref<GameplayPanel> self(this);
    UIMarketing::ShowRewarded(
        [self, available](bool rewardEarned) {
            GameplayPanel* p = self.get();
            if (!p) return;
            RewardedBalloon* balloon = p->rewardedBalloon.get();
            // The currency is credited at the balloon's position, or at zero when there is no
            // balloon.
            math::Vector3 at = balloon ? balloon->transform().position() : math::Vector3::zero();
            if (balloon) balloon->Hide();
            if (rewardEarned) {
                p->_isShownRewardedFromBalloon = true;
                // The cooldown restarts from 0, so the next balloon waits the full
                // rewardedBalloonCooldown without the first level's head start.
                p->_rewardedBalloonActivateTimer = 0;
                p->_canShowRewardedBalloon = false;
                if (GameData* d = p->data()) {
                    d->AddCurrencyWithWorldPos(d->rewardedBalloonCurrency, at);
                    Tandrel::Utility::GenericUtilities::SaveManager::SaveAllClasses();
                    d->IsWatchedRewardedFromBalloon = true;
                }
            }
            if (available)
                UIMarketing::LogGenericEventWithParams(
                    "InGameRewardedBalloonShown",
                    {{"RewardEarned", AnalyticsEnum{rewardEarned ? "True" : "False", rewardEarned ? 1 : 0}}});
        },
        BalloonOrigin);
}

// The scheduled calls capture this as a plain pointer; left pending, they would write to a
// destroyed panel.
void GameplayPanel::OnDestroy() {
    gameObject().scene().delayedCalls().CancelOwnedBy(this);
    pw::engine::tween::Tween::KillAll(this);
}
