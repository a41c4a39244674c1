// The game UI over the real game flow: loading, transitions, panels and their buttons.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"
#include "game/GameData.h"
#include "game/GameMarketing.h"
#include "game/GameSounds.h"
#include "game/GeneralSaveData.h"
#include "game/MiniGameController.h"
#include "game/TestMiniGame.h"
#include "marketing/core/GDPR/GDPRController.h"
#include "marketing/core/MarketingTypes.h"
#include "tests/support/GameUIFixture.h"
#include "ui/ToggleSwitch.h"
#include "ui/UIMarketing.h"

using namespace pw::engine;
using pw::engine::core::Time;

namespace {

class GameUIFlow : public pw::test::GameUITest {
protected:
    double StateTime(GameState to, int nth = 0) const {
        for (auto& r : Records("state"))
            if (r.value("to", "") == GameStateName(to) && nth-- == 0) return r.value("t", -1.0);
        return -1;
    }
    // Taps the test level's named object (Box wins, Decoy fails).
    void TapLevel(const std::string& name) {
        auto* level = dynamic_cast<MiniGame::TestMiniGame::TestMiniGame*>(
            flow.miniGameController->ActiveMiniGame.get());
        ASSERT_NE(level, nullptr);
        core::Transform* t = level->transform().Find(name);
        ASSERT_NE(t, nullptr);
        math::Vector3 p = level->miniGameCamera->WorldToScreenPoint(t->position());
        TapAt({p.x, p.y});
    }
    // From a fresh build to the running test level.
    void ToPlaying() {
        ASSERT_TRUE(StepUntilState(GameState::Gameplay));
        StepSeconds(1.2);   // the fade is over
        TapAt({540, 800});  // the invisible tap to start
        ASSERT_TRUE(flow.miniGameController->ActiveMiniGame->IsActive);
    }
};

TEST_F(GameUIFlow, LoadingEndsAfterTheFirstWaitWhenRemoteValuesArrived) {
    Build();
    EXPECT_EQ(Panels("shown"), std::vector<std::string>{"LoadingPanel"});
    ASSERT_TRUE(StepUntilState(GameState::Gameplay));
    EXPECT_NEAR(StateTime(GameState::Gameplay), 3.0, 0.05);
    // The HUD shows the balance once loading is over.
    auto* hud = ui->currencyHudWidget.get();
    ASSERT_TRUE(hud->gameObject().activeInHierarchy());
    EXPECT_EQ(hud->CurrencyAmount(), flow.gameData->Currency);
    EXPECT_EQ(hud->currencyAmountText->text, std::to_string(flow.gameData->Currency));
}

TEST_F(GameUIFlow, LoadingWaitsTheExtraTimeWithoutRemoteValues) {
    Build();
    RemoveMarketing();
    ASSERT_TRUE(StepUntilState(GameState::Gameplay, 8));
    EXPECT_NEAR(StateTime(GameState::Gameplay), 6.0, 0.05);
}

TEST_F(GameUIFlow, SkippedLoadingWaitEndsOnTheFrameRemoteValuesArrive) {
    Build();
    ui->skipLoadingWait = true;
    double fetchedAt = -1;
    for (int i = 0; i < 600 && gm().CurrentGameState() != GameState::Gameplay; ++i) {
        if (fetchedAt < 0 && UIMarketing::IsRemoteFetched()) fetchedAt = Time::timeAsDouble();
        Step();
    }
    ASSERT_GT(fetchedAt, 0);
    EXPECT_LT(fetchedAt, 2.5);
    EXPECT_NEAR(StateTime(GameState::Gameplay), fetchedAt, 1.5 / 60);
    Step();  // the screen stays under the fade with its bar full
    EXPECT_TRUE(ui->loadingPanel->IsShown);
    EXPECT_FLOAT_EQ(ui->loadingPanel->progressFill->fillAmount, 1.0f);
    // Ended once: the cut wait does not come back as a second hand-over.
    StepSeconds(6);
    EXPECT_EQ(CountStates(GameState::Gameplay), 1);
}

TEST_F(GameUIFlow, SkippedLoadingWaitStillWaitsWithoutRemoteValues) {
    Build();
    ui->skipLoadingWait = true;
    RemoveMarketing();
    ASSERT_TRUE(StepUntilState(GameState::Gameplay, 8));
    EXPECT_NEAR(StateTime(GameState::Gameplay), 6.0, 0.05);
}

TEST_F(GameUIFlow, StartOnGameplayCutsToTheFirstLevelWithoutWaitingForRemoteValues) {
    Build();
    ui->startOnGameplay = true;
    RemoveMarketing();
    Step();
    EXPECT_EQ(gm().CurrentGameState(), GameState::Gameplay);
    EXPECT_FALSE(ui->loadingPanel->IsShown);
    EXPECT_TRUE(ui->gameplayPanel->IsShown);
    ASSERT_NE(flow.miniGameController->ActiveMiniGame.get(), nullptr);
    EXPECT_TRUE(flow.miniGameController->ActiveMiniGame->IsPrepared);
    EXPECT_EQ(ui->transitionPanel->canvasGroup->alpha, 0.0f);  // no fade over the first frames
    StepSeconds(4);
    EXPECT_EQ(CountStates(GameState::Gameplay), 1);
}

TEST_F(GameUIFlow, FirstLevelFadesAndBuildsWhileCovered) {
    Build();
    ASSERT_TRUE(StepUntilState(GameState::Gameplay));
    const double entered = Time::timeAsDouble();
    // The old panel stays until the cover is up; the level is built exactly at the covered moment.
    EXPECT_EQ(flow.miniGameController->ActiveMiniGame.get(), nullptr);
    EXPECT_TRUE(ui->loadingPanel->IsShown);
    while (!flow.miniGameController->ActiveMiniGame) Step();
    EXPECT_NEAR(Time::timeAsDouble() - entered, 0.5, 1.5 / 60);
    EXPECT_NEAR(ui->transitionPanel->canvasGroup->alpha, 1.0f, 1e-4f);
    EXPECT_TRUE(ui->gameplayPanel->IsShown);
    // The loading panel was hidden before the gameplay panel was shown.
    EXPECT_EQ(Panels("hidden").back(), "LoadingPanel");
    EXPECT_EQ(Panels("shown").back(), "GameplayPanel");
    StepSeconds(0.55);
    EXPECT_FALSE(ui->transitionPanel->IsFading());
    EXPECT_FLOAT_EQ(ui->transitionPanel->canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(ui->transitionPanel->canvasGroup->blocksRaycasts);
    EXPECT_EQ(ui->gameplayPanel->levelText->text, "Level 1");
}

TEST_F(GameUIFlow, SuccessDoneActsOnceAndTheNextLevelSlidesIn) {
    Build();
    ToPlaying();
    TapLevel("Box");
    ASSERT_TRUE(StepUntilState(GameState::FinishSuccess));
    StepSeconds(0.3);
    ASSERT_TRUE(Target("DoneButton"));
    // Two clicks reaching the button before the screen changes (a double tap).
    ui->finishSuccessPanel->doneButton->onClick.Raise();
    ui->finishSuccessPanel->doneButton->onClick.Raise();
    Step();
    EXPECT_EQ(GeneralSaveData::PlayerLinearLevelIndex, 1);
    EXPECT_EQ(CountStates(GameState::Gameplay), 2);
    // A bar slide this time: the bars cover, the level is built, then they slide out.
    EXPECT_FALSE(ui->transitionPanel->IsFading());
    EXPECT_TRUE(ui->transitionPanel->barSlideTransition->IsPlaying());
    StepSeconds(1.0);
    EXPECT_FALSE(ui->transitionPanel->barSlideTransition->IsPlaying());
    EXPECT_FLOAT_EQ(ui->transitionPanel->barSlideTransition->_canvasGroup->alpha, 0.0f);
    EXPECT_TRUE(ui->gameplayPanel->IsShown);
    EXPECT_EQ(ui->gameplayPanel->levelText->text, "Level 2");
    EXPECT_EQ(Records("level").back().value("event", ""), "prepared");
}

TEST_F(GameUIFlow, RetryActsOnceWithoutInterstitialAndBuildsTheSameLevel) {
    RemoteConfigs::IsShowInterstitialBeforeOffer = true;
    Build();
    ToPlaying();
    TapLevel("Decoy");
    ASSERT_TRUE(StepUntilState(GameState::FinishFail));
    StepSeconds(0.3);
    const int interstitials = GameMarketing::InterstitialRequestCount();
    ASSERT_TRUE(Click("RetryButton"));
    ui->finishFailPanel->retryButton->onClick.Raise();
    EXPECT_EQ(GameMarketing::InterstitialRequestCount(), interstitials);
    EXPECT_EQ(CountStates(GameState::Gameplay), 2);
    EXPECT_TRUE(ui->transitionPanel->barSlideTransition->IsPlaying());
    StepSeconds(1.0);
    EXPECT_EQ(GeneralSaveData::PlayerLinearLevelIndex, 0);
    EXPECT_EQ(ui->gameplayPanel->levelText->text, "Level 1");
}

TEST_F(GameUIFlow, SettingsPopupShowsTheStoredSwitchAndStoresOnlyChanges) {
    Build();
    gm().SetIsVibrationEnabled(false);
    ASSERT_TRUE(StepUntilState(GameState::Gameplay));
    StepSeconds(1.2);
    records.clear();
    ASSERT_TRUE(Click("SettingsButton"));
    SettingsPopup* popup = ui->generalPanel->settingsPopup.get();
    EXPECT_TRUE(popup->IsShown);
    EXPECT_FALSE(popup->vibrationToggle->isOn);
    EXPECT_TRUE(Records("store").empty());
    EXPECT_EQ(Panels("shown"), std::vector<std::string>{"SettingsPopup"});
    // The popup covers the game: a tap on it does not start the level.
    EXPECT_FALSE(flow.miniGameController->ActiveMiniGame->IsActive);
    ASSERT_TRUE(Click("VibrationToggle"));
    EXPECT_TRUE(gm().IsVibrationEnabled());
    EXPECT_EQ(store.GetInt("IsVibrationEnabled", -1), 1);
    // The sound switch beside it: on by default, stored as "IsSoundEnabled" when switched.
    EXPECT_TRUE(popup->soundToggle->isOn);
    ASSERT_TRUE(Click("SoundToggle"));
    EXPECT_EQ(store.GetInt("IsSoundEnabled", -1), 0);
    EXPECT_FALSE(GameSounds::IsSoundEnabled());
    // One knob per switch, at the end its value names, once it has slid there.
    StepSeconds(0.6);
    for (pw::engine::ui::Toggle* t : {popup->soundToggle.get(), popup->vibrationToggle.get()}) {
        auto* look = t->gameObject().GetComponent<ToggleSwitch>();
        ASSERT_NE(look, nullptr);
        EXPECT_FLOAT_EQ(look->knob->anchoredPosition().x, t->isOn ? look->onX : look->offX);
        EXPECT_EQ(look->onMark->GetColor().a, t->isOn ? 1.0f : 0.0f);
        EXPECT_EQ(t->transform().Find("KnobOff"), nullptr);
    }
    ASSERT_TRUE(Click("CloseButton"));
    EXPECT_FALSE(popup->IsShown);
    EXPECT_FALSE(Target("CloseButton"));
    EXPECT_FALSE(flow.miniGameController->ActiveMiniGame->IsActive);
}

// The privacy choices re-open the consent panel, and a choice made there replaces the stored one.
TEST_F(GameUIFlow, PrivacyChoicesReopenTheConsentPanelToWithdrawConsent) {
    namespace Core = Tandrel::MarketingSDK::Core;
    Core::UseMarketingServices();
    store.SetInt(Core::GDPR::GDPRController::ConsentStatusPrefsKey,
                 static_cast<int64_t>(Core::GDPR::ConsentStatus::Accepted));
    Build();
    ASSERT_TRUE(StepUntilState(GameState::Gameplay));
    StepSeconds(1.2);
    auto consentShown = [this] {
        std::vector<std::string> shown = Panels("shown");
        return std::count(shown.begin(), shown.end(), "PrivacyPolicyPanel");
    };
    EXPECT_EQ(consentShown(), 0) << "the stored answer asks nothing at start";
    ASSERT_TRUE(Click("SettingsButton"));
    ASSERT_TRUE(Click("PrivacyChoicesButton"));
    Step();
    EXPECT_EQ(consentShown(), 1);
    ASSERT_TRUE(Click("RejectButton"));
    EXPECT_EQ(store.GetInt(Core::GDPR::GDPRController::ConsentStatusPrefsKey, 0),
              static_cast<int64_t>(Core::GDPR::ConsentStatus::Rejected));
    EXPECT_FALSE(Target("RejectButton")) << "the panel is closed";
}

}  // namespace
