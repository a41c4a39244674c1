// The special-level offer over the real game flow: the layout by the level's offer content, accept
// and decline acting once, the 3D offer removed before the next level, and click reporting without
// an ad.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "game/GameData.h"
#include "game/GeneralSaveData.h"
#include "game/MiniGameController.h"
#include "game/MiniGamesInfo.h"
#include "tests/support/GameUIFixture.h"

using namespace pw::engine;

namespace {

// The tests bring the real flow to the SpecialLevel state, then read the panel's public parts and
// the recorded analytics and ad events. A press comes either through Click by button name or by
// raising onClick on the button itself, which reaches the handler whether or not the button can
// still be hit.
class SpecialLevelPanelTest : public pw::test::GameUITest {
protected:
    SpecialLevelPanel& panel() { return *ui->specialLevelPanel; }
    // The order "1,<special>:1": the player stands at index 1, and the offer is shown.
    void ToOffer(int specialId = 8) {
        // Starting at index 0 lets the flow enter Gameplay on plain level 1. The index moves to 1,
        // the special entry, just before the state is changed by hand. This first entry into
        // Gameplay is counted, which is why later tests expect a count of 2 after one more level
        // start.
        GeneralSaveData::PlayerLinearLevelIndex = 0;
        Build("1," + std::to_string(specialId) + ":1");
        ASSERT_TRUE(StepUntilState(GameState::Gameplay));
        StepSeconds(1.2);
        GeneralSaveData::PlayerLinearLevelIndex = 1;
        gm().ChangeCurrentGameState(GameState::SpecialLevel);
        StepSeconds(2.1);  // the decline buttons have faded in
    }
    // Counts analytics records by their key argument. A record without a key reads as an empty
    // string, so it is passed over instead of throwing.
    int Events(const std::string& key) const {
        int n = 0;
        for (auto& r : Records("analytics"))
            if (r["args"].value("key", "") == key) ++n;
        return n;
    }
};

TEST_F(SpecialLevelPanelTest, OfferObjectUsesTheThreeDLayoutOnTheUILayer) {
    ToOffer(8);
    ASSERT_TRUE(panel().IsShown);
    EXPECT_TRUE(panel().specialOfferParent->activeSelf());
    EXPECT_FALSE(panel().specialLevelParent->activeSelf());
    ASSERT_EQ(panel().specialOfferVisual->childCount(), 1);
    // The child count is asserted first, since GetChild(0) needs a child to return.
    core::GameObject& offer = panel().specialOfferVisual->GetChild(0)->gameObject();
    // A layer belongs to one object and is not inherited, so the first child is checked as well as
    // the root of the offer.
    EXPECT_EQ(offer.layer(), 5);
    EXPECT_EQ(offer.transform().GetChild(0)->gameObject().layer(), 5);
    EXPECT_EQ(panel().rewardText->text, std::to_string(flow.gameData->currencyForSpecialLevel));
    EXPECT_TRUE(Target("TakeOnOfferButton"));
    EXPECT_FALSE(Target("TakeOnButton"));
}

TEST_F(SpecialLevelPanelTest, PictureOnlyUsesThePictureLayout) {
    // Level 3 gets a picture and no offer object.
    RemoteConfigs::LevelOrder = "1,3:1";
    // The flow is put together by hand here because the icon lists have to be filled between
    // creating the flow and loading the catalogue; the UI is built last, on the finished data.
    GeneralSaveData::PlayerLinearLevelIndex = 0;
    flow = BuildGameFlow(scene, GameSceneRefs{});
    // Two parallel lists: the level at position 0 of keyData gets the sprite name at position 0 of
    // valueData.
    flow.miniGameController->specialLevelData.levelIcons.keyData = {3};
    flow.miniGameController->specialLevelData.levelIcons.valueData = {"Builtin/Circle"};
    flow.miniGameController->LoadCatalogue(*MiniGamesInfo::Load());
    ui = BuildGameUI(scene, flow);
    ASSERT_TRUE(StepUntilState(GameState::Gameplay));
    StepSeconds(1.2);
    GeneralSaveData::PlayerLinearLevelIndex = 1;
    gm().ChangeCurrentGameState(GameState::SpecialLevel);
    StepSeconds(2.1);
    EXPECT_TRUE(panel().specialLevelParent->activeSelf());
    EXPECT_FALSE(panel().specialOfferParent->activeSelf());
    EXPECT_EQ(panel().specialOfferVisual->childCount(), 0);
    EXPECT_EQ(panel().levelImage->sprite(), ui::Sprite::Named("Builtin/Circle"));
    EXPECT_TRUE(Target("TakeOnButton"));
    EXPECT_TRUE(Target("NoThanksButton"));
}

TEST_F(SpecialLevelPanelTest, DeclineButtonWaitsForItsFadeIn) {
    // ToOffer cannot serve here, as it returns after the fade-in has ended, and this test has to
    // look in the middle of it.
    GeneralSaveData::PlayerLinearLevelIndex = 0;
    Build("1,8:1");
    ASSERT_TRUE(StepUntilState(GameState::Gameplay));
    StepSeconds(1.2);
    GeneralSaveData::PlayerLinearLevelIndex = 1;
    gm().ChangeCurrentGameState(GameState::SpecialLevel);
    StepSeconds(0.5);
    EXPECT_FALSE(Target("NoThanksOfferButton"));
    // 0.5 s and 1.6 s add up to the 2.1 s that ToOffer waits.
    StepSeconds(1.6);
    EXPECT_TRUE(Target("NoThanksOfferButton"));
}

TEST_F(SpecialLevelPanelTest, DeclineActsOnceAndRemovesTheOfferBeforeTheNextLevel) {
    ToOffer(8);
    // A Ref turns false once its object is destroyed, so it can still be asked after the level
    // change, when a plain reference would dangle.
    core::Ref<core::GameObject> offer(&panel().specialOfferVisual->GetChild(0)->gameObject());
    bool offerGoneAtBuild = false;
    // The child count is read inside the callback because the moment matters: looking at the end
    // would not tell a removal before the level was prepared from one after it.
    flow.miniGameController->OnMiniGamePrepared.Subscribe(
        [&](BaseMiniGame*) { offerGoneAtBuild = panel().specialOfferVisual->childCount() == 0; });
    panel().noThanksOfferButton->onClick.Raise();
    // The second press comes with no frame in between. Were it acted on too, the index would go
    // from 1 to 3 instead of 2.
    panel().noThanksOfferButton->onClick.Raise();
    EXPECT_EQ(GeneralSaveData::PlayerLinearLevelIndex, 2);
    // The index has already moved within the click, while the destruction and the next level need
    // frames to run.
    StepSeconds(1);
    EXPECT_FALSE(offer) << "destroyed";
    EXPECT_TRUE(offerGoneAtBuild);
    EXPECT_EQ(gm().CurrentGameState(), GameState::Gameplay);
    EXPECT_EQ(CountStates(GameState::Gameplay), 2);
}

TEST_F(SpecialLevelPanelTest, AcceptWithTheRewardStartsTheSpecialLevelOnce) {
    ToOffer(8);
    ASSERT_TRUE(Click("TakeOnOfferButton"));
    // Raised on the button directly, so the handler itself has to turn the repeat down.
    panel().takeOnOfferButton->onClick.Raise();
    EXPECT_EQ(Events("SLP_TakeOnOfferButtonClicked"), 1);
    EXPECT_EQ(Events("SLP_TakeOnOfferButtonRewShown"), 1);
    EXPECT_EQ(CountStates(GameState::Gameplay), 2);
    StepSeconds(1);
    ASSERT_TRUE(flow.miniGameController->ActiveMiniGame);
    EXPECT_EQ(flow.miniGameController->ActiveMiniGame->ID, 8);
    EXPECT_EQ(GeneralSaveData::PlayerLinearLevelIndex, 1) << "played at the current index";
    bool origin = false;
    // Other ads may be recorded as well, so one record with this origin is enough.
    for (auto& r : Records("ad")) origin |= r.value("origin", "") == "SpecialOfferTakeOn";
    EXPECT_TRUE(origin);
}

TEST_F(SpecialLevelPanelTest, AcceptWithoutAnAdIsReportedOnceAndTheOfferStays) {
    ToOffer(8);
    // Without marketing the reward cannot be shown: the click is still reported, but no RewShown
    // event follows and the panel stays open.
    RemoveMarketing();
    ASSERT_TRUE(Click("TakeOnOfferButton"));
    EXPECT_EQ(Events("SLP_TakeOnOfferButtonClicked"), 1);
    EXPECT_EQ(Events("SLP_TakeOnOfferButtonRewShown"), 0);
    EXPECT_TRUE(panel().IsShown);
    EXPECT_EQ(panel().specialOfferVisual->childCount(), 1);
    ASSERT_TRUE(Click("TakeOnOfferButton")) << "the offer can be taken again";
    // The second press lands on the button but adds no event, as it follows the first at once.
    // After 2.1 s the third press is reported again, so three presses give two events.
    EXPECT_EQ(Events("SLP_TakeOnOfferButtonClicked"), 1);
    StepSeconds(2.1);
    ASSERT_TRUE(Click("TakeOnOfferButton"));
    EXPECT_EQ(Events("SLP_TakeOnOfferButtonClicked"), 2);
    EXPECT_EQ(gm().CurrentGameState(), GameState::SpecialLevel);
}

TEST_F(SpecialLevelPanelTest, ASpecialLevelSkippedAtLaunchCannotBeTakenWhileTheScreenFades) {
    // At launch the offer is shown and skipped at once; it stays on screen under the fade to the
    // next level, and a press on it in those frames must not take it.
    GeneralSaveData::PlayerLinearLevelIndex = 0;
    // Level 8 stands at index 0 and level 2 at index 1, so a skipped offer leads to level 2.
    Build("8:s,2,3");
    ASSERT_TRUE(StepUntilState(GameState::Gameplay));
    // If the offer had not been entered at launch, the checks below would prove nothing.
    ASSERT_EQ(CountStates(GameState::SpecialLevel), 1);
    ASSERT_TRUE(panel().IsShown) << "the offer is still on screen under the fade";
    // The click is asserted to land, so it is the panel that has to ignore it and not the button
    // that is out of reach.
    ASSERT_TRUE(Click("TakeOnOfferButton"));
    StepSeconds(1);
    ASSERT_TRUE(flow.miniGameController->ActiveMiniGame);
    // Level 2 at index 1 is the result of the skip alone; a press that was taken would have
    // started level 8.
    EXPECT_EQ(flow.miniGameController->ActiveMiniGame->ID, 2);
    EXPECT_EQ(GeneralSaveData::PlayerLinearLevelIndex, 1);
    EXPECT_EQ(Events("SLP_TakeOnOfferButtonClicked"), 0);
    for (auto& r : Records("ad")) EXPECT_NE(r.value("origin", ""), "SpecialOfferTakeOn");
}

}  // namespace
