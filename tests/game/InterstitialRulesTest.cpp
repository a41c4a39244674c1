/*
 * Checks when the game asks for an interstitial and for a rating, first by calling the
 * InterstitialRules functions with tables of switches, then by playing levels through a built game
 * flow. In the flow tests Build must come first, because it sets the remote switches and the level
 * order before the flow exists; End then plays a level to a win or a loss, and Done leaves it.
 * Both return how far the GameMarketing request counter moved, so they count requests and not
 * screens. Whether a request led to a screen is told by CloseAd and by the ad records.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/GameMarketing.h"
#include "game/GameScene.h"
#include "game/MiniGameController.h"
#include "game/TestMiniGame.h"
#include "marketing/core/MarketingSDK.h"
#include "marketing/core/UI/DummyAdScreens.h"
#include "tests/support/GameFlowFixture.h"

namespace {

TEST(InterstitialRules, DecisionsFollowTheSwitchesAndTheNextPosition) {
    struct Case {
        bool S, B, G, block, nextSpecial;
        bool atFinish, atFail, atDone;
    } cases[] = {
        // S      B      G      block  next   finish fail   done
        {false, false, true, false, false, false, false, false},
        {true, false, true, false, false, true, false, true},
        {true, false, true, false, true, false, false, false},  // before an offer without B: none
        {true, true, true, false, true, true, true,
         false},  // B lets it through at finish; the done button never before an offer
        {true, true, false, false, false, false, false, false},  // balloon watched, gate shut
        {true, false, true, true, false, false, false, true},    // blocked after finish only
        {false, true, true, false, false, false, true, false},
        {false, true, false, false, false, false, false, false},
    };
    // The fail rule gets neither S nor the next position, and the done rule neither B nor block,
    // so rows that differ only there must agree in that column. The second and sixth rows differ
    // only in block: the finish answer turns from true to false, while fail and done stay as they
    // were.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "S" << c.S << " B" << c.B << " G" << c.G << " block" << c.block
                                        << " next" << c.nextSpecial);
        EXPECT_EQ(InterstitialRules::AtLevelFinished(c.S, c.B, c.G, c.block, c.nextSpecial), c.atFinish);
        EXPECT_EQ(InterstitialRules::AtLevelFailed(c.B, c.G), c.atFail);
        EXPECT_EQ(InterstitialRules::AtFullyFinishGameplay(c.S, c.G, c.nextSpecial), c.atDone);
    }
    // Of the pairs tried only (false, true) shuts the gate; with a false second argument it is
    // open even when the first is false too.
    EXPECT_TRUE(InterstitialRules::BalloonGate(true, true));
    EXPECT_TRUE(InterstitialRules::BalloonGate(false, false));
    EXPECT_FALSE(InterstitialRules::BalloonGate(false, true));
    // For a retry either argument alone is enough to refuse, so only (false, false) lets an
    // interstitial through.
    EXPECT_FALSE(InterstitialRules::CanShowAtRetry(false, true));
    EXPECT_TRUE(InterstitialRules::CanShowAtRetry(false, false));
    EXPECT_FALSE(InterstitialRules::CanShowAtRetry(true, false));
    EXPECT_FALSE(InterstitialRules::CanShowAtSpecialSkip(false, true));
    EXPECT_TRUE(InterstitialRules::CanShowAtSpecialSkip(false, false));
    EXPECT_TRUE(InterstitialRules::CanShowAfterNonRegular(false, false));
    EXPECT_FALSE(InterstitialRules::CanShowAfterNonRegular(true, false));
}

TEST(InterstitialRules, RateUsFromTheThresholdOnPassedLevelsOnly) {
    struct Case {
        bool pass, shown;
        int index, threshold;
        bool ask;
    } cases[] = {{true, false, 2, 3, false}, {true, false, 3, 3, true},   {true, false, 9, 3, true},
                 {true, true, 3, 3, false},  {false, false, 5, 3, false}, {true, false, 0, 0, true}};
    // The comparison includes the threshold itself: with a threshold of 3, index 2 doesn't ask, 3
    // and 9 do, and index 0 asks when the threshold is 0. A failed level or an earlier showing
    // refuses whatever the index is.
    for (const Case& c : cases)
        EXPECT_EQ(InterstitialRules::RequestRateUs(c.pass, c.shown, c.index, c.threshold), c.ask)
            << c.pass << c.shown << c.index << c.threshold;
}

// The same rules as the game manager applies them, counted at each moment of a played level.
class InterstitialFlow : public pw::test::GameFlowTest {
protected:
    GameFlow flow;
    // The pictures must be in place before LoadCatalogue, which builds the special level infos
    // from them; level 1 gets one so that an order such as "1,1:s" has a visual for its special
    // position.
    void Build(bool S, bool B, const std::string& order) {
        RemoteConfigs::IsShowAutomaticInterstitialAtSuccess = S;
        RemoteConfigs::IsShowInterstitialBeforeOffer = B;
        RemoteConfigs::LevelOrder = order;
        flow = BuildGameFlow(scene, GameSceneRefs{});
        flow.miniGameController->specialLevelData.levelIcons.keyData = {1};
        flow.miniGameController->specialLevelData.levelIcons.valueData = {"Icons/Test"};
        flow.miniGameController->LoadCatalogue(*MiniGamesInfo::Load());
        // The fade action is run on the spot, so the work a state change hands over in it is done
        // without waiting for a real fade. A change may come without one, hence the test for null.
        flow.gameManager->OnGameStateChanged.Subscribe(
            [](GameState, GameState, GameManager::FadeAction fade) {
                if (fade) fade();
            });
        Step();
        flow.gameManager->InitializeAfterLoading();
    }
    // Ends the active level through its own report (won or lost) and returns the interstitials asked for.
    int End(bool won) {
        int before = GameMarketing::InterstitialRequestCount();
        auto* level = flow.miniGameController->ActiveMiniGame.get();
        flow.miniGameController->StartLevel();
        auto* mg = dynamic_cast<MiniGame::TestMiniGame::TestMiniGame*>(level);
        // The press goes through the input system and not through a direct call: the object's
        // world position is projected to the screen point the pointer must hit. Box wins the level
        // and Decoy loses it.
        pw::engine::math::Vector3 target = mg->transform().Find(won ? "Box" : "Decoy")->position();
        pw::engine::math::Vector3 p = mg->miniGameCamera->WorldToScreenPoint(target);
        pw::engine::input::Input::FeedPointer(0, pw::engine::input::PointerAction::Down, {p.x, p.y});
        Step();
        // The release comes a frame after the press, and the 0.3 s give the level's delayed report
        // time to arrive before the counter is read again.
        pw::engine::input::Input::FeedPointer(0, pw::engine::input::PointerAction::Up, {p.x, p.y});
        StepSeconds(0.3);
        return GameMarketing::InterstitialRequestCount() - before;
    }
    // Closes the interstitial test screen when one is up; whether one was.
    bool CloseAd() {
        for (auto* ad : scene.FindObjectsOfType<Tandrel::MarketingSDK::Core::UI::DummyInterstitialAd>(true))
            if (ad->IsShown()) {
                ad->PressClose();
                Step();
                return true;
            }
        return false;
    }
    // Leaves the level as passed, with the success flag taken from the game data, and lets a frame
    // go by before counting the requests made on the way.
    int Done() {
        int before = GameMarketing::InterstitialRequestCount();
        flow.gameManager->FullyFinishGameplay(true, flow.gameData->isShowInterstitialAtSuccess);
        Step();
        return GameMarketing::InterstitialRequestCount() - before;
    }
};

TEST_F(InterstitialFlow, SuccessBeforeAnOfferWithoutB) {
    // Position 0 is a regular level and position 1 the offer. S alone doesn't allow an
    // interstitial before an offer, neither at the finish nor at the done button, so both counts
    // are 0.
    Build(true, false, "1,1:s");
    EXPECT_EQ(End(true), 0);  // next index is the offer
    EXPECT_EQ(Done(), 0);
    EXPECT_EQ(flow.gameManager->CurrentGameState(), GameState::SpecialLevel);
}

TEST_F(InterstitialFlow, SuccessBetweenRegularLevels) {
    // With the single entry "1" the next position is regular again, so the finish and the done
    // button each ask once.
    Build(true, false, "1");
    EXPECT_EQ(End(true), 1);
    EXPECT_EQ(Done(), 1);
    // A watched balloon with its own switch off shuts the gate, so the next win asks for nothing
    // although S is still on.
    flow.gameData->IsWatchedRewardedFromBalloon = true;
    flow.gameData->isShowInterstitialAfterRewardedBalloon = false;
    EXPECT_EQ(End(true), 0);
}

TEST_F(InterstitialFlow, FailWithBAndRetryFromRewardNever) {
    Build(false, true, "1");
    EXPECT_EQ(End(false), 1);
    // The state goes on to FinishFail only when no test screen is up, so the screen has to be
    // closed before the state is read.
    CloseAd();
    EXPECT_EQ(flow.gameManager->CurrentGameState(), GameState::FinishFail);
    int before = GameMarketing::InterstitialRequestCount();
    flow.gameManager->RetryGameplay(true);
    EXPECT_EQ(GameMarketing::InterstitialRequestCount(), before);
    flow.gameManager->RetryGameplay(false);  // B on: still none
    EXPECT_EQ(GameMarketing::InterstitialRequestCount(), before);
}

TEST_F(InterstitialFlow, RateUsOnceAfterTheThirdLevel) {
    // Both switches are off, so no interstitial comes between the levels. The third level is the
    // first to ask; the fourth and fifth are past the threshold as well but leave the count at 1,
    // because the stored flag marks the request as shown.
    Build(false, false, "1");
    int before = GameMarketing::RateUsRequestCount();
    for (int level = 1; level <= 5; ++level) {
        End(true);
        Done();
        EXPECT_EQ(GameMarketing::RateUsRequestCount() - before, level >= 3 ? 1 : 0) << level;
    }
    EXPECT_EQ(store.GetInt("IsShownRateUs"), 1);
}

// The ad manager's cooldown decides whether an asked-for interstitial shows: the state waits on
// the test screen only when one is up.
TEST_F(InterstitialFlow, TheCooldownLetsOneInterstitialThroughEveryThirtySeconds) {
    Build(true, false, "1");
    auto& ads = Tandrel::MarketingSDK::Core::MarketingSDK::Ads();
    // 40 s is longer than the default cooldown of 30 s, so the first win can show its
    // interstitial.
    StepSeconds(40);
    std::vector<bool> shown;
    for (int level = 0; level < 4; ++level) {
        End(true);
        bool up = CloseAd();
        shown.push_back(up);
        EXPECT_EQ(flow.gameManager->CurrentGameState(), GameState::FinishSuccess);
        Done();
        CloseAd();
        // Level 0 shows its ad and level 1 follows within the cooldown, so it gets none. The wait
        // after level 1 is one second longer than the cooldown, which lets level 2 show again.
        // Level 3 is played, but its entry isn't checked.
        if (level == 1) StepSeconds(ads.InterstitialCooldown() + 1);
    }
    auto adRecords = Records("ad");
    int shows = 0;
    for (auto& r : adRecords) shows += r["format"] == "interstitial" && r["event"] == "shown";
    EXPECT_GE(shows, 2);
    EXPECT_EQ(shown[0], true);
    EXPECT_EQ(shown[1], false);  // within the cooldown of the previous one
    EXPECT_EQ(shown[2], true);   // after the cooldown
}

}  // namespace
