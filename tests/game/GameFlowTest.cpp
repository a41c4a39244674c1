/*
 * Plays the game from loading through won, failed, special and skipped levels, with no real UI. A
 * test builds the flow, calls InitializeAfterLoading in place of the loading screen, starts a
 * level and taps one of its objects: "Box" wins and "Decoy" fails. The results are read from three
 * places: the state changes the listener collects, the save text in the store, and the records
 * traced by the game under names such as "analytics", "level" and "haptic". What must be in force
 * from the start, such as a stored save, is set before Build.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/DebugPanel.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/GameMarketing.h"
#include "game/GameScene.h"
#include "game/MiniGameController.h"
#include "game/RenderSettingsChangerBase.h"
#include "game/TestMiniGame.h"
#include "tests/support/GameFlowFixture.h"

using namespace pw::engine::core;
using pw::engine::input::Input;
using pw::engine::input::PointerAction;

namespace {

// Plays the UI manager's part: covers the screen at once for each change, then runs the fade action.
class GameFlowWalk : public pw::test::GameFlowTest {
protected:
    // Empty until Build fills it, so the helpers below that go through its pointers need Build
    // first.
    GameFlow flow;
    // Every state change since Build as a (from, to) pair, in the order the listener was told.
    std::vector<std::pair<GameState, GameState>> states;

    // The level order is set before the flow is built, so the controller starts with it. An order
    // repeats when the index runs past its end: with "1", level 1 is played at index 0 and again
    // at index 1.
    void Build(const std::string& levelOrder = "1", const GameSceneRefs& refs = {}) {
        RemoteConfigs::LevelOrder = levelOrder;
        flow = BuildGameFlow(scene, refs);
        // Subscribed before the first Step, because that step makes the change from None to
        // Loading, which the tests expect as the first entry.
        flow.gameManager->OnGameStateChanged.Subscribe(
            [this](GameState from, GameState to, GameManager::FadeAction fade) {
                // Noted before the fade runs, since a fade may itself change the state; the other
                // way round, the inner change would be listed first. A change may come without a
                // fade action, hence the check.
                states.emplace_back(from, to);
                if (fade) fade();
            });
        Step();
    }
    // Gives level 1 an entry in the special-level data; keyData and valueData are parallel lists,
    // matched by position. The catalogue is loaded again afterwards so that the controller takes
    // it with the new entry in place. Call it after Build and before InitializeAfterLoading.
    void MakeLevelOneSpecial() {
        flow.miniGameController->specialLevelData.levelIcons.keyData = {1};
        flow.miniGameController->specialLevelData.levelIcons.valueData = {"Icons/Test"};
        flow.miniGameController->LoadCatalogue(*MiniGamesInfo::Load());
    }
    GameManager& gm() { return *flow.gameManager; }
    // Null when no level is active, and also when the active level is of another kind, so a test
    // that needs the test level asserts on it.
    MiniGame::TestMiniGame::TestMiniGame* Level() {
        return dynamic_cast<MiniGame::TestMiniGame::TestMiniGame*>(
            flow.miniGameController->ActiveMiniGame.get());
    }
    // Taps the named object of the level at its place on screen.
    void Tap(const std::string& name) {
        // A failed ASSERT returns from this helper only; the calling test goes on with its next
        // line.
        auto* level = Level();
        ASSERT_NE(level, nullptr);
        Transform* target = level->transform().Find(name);
        ASSERT_NE(target, nullptr);
        // The place comes from the level's own camera, so the tap follows the object wherever the
        // level puts it.
        Vector3 p = level->miniGameCamera->WorldToScreenPoint(target->position());
        // Down and up each get a step of their own, so the game sees the press and the release in
        // different frames.
        Input::FeedPointer(0, PointerAction::Down, {p.x, p.y});
        Step();
        Input::FeedPointer(0, PointerAction::Up, {p.x, p.y});
        Step();
    }
    // The extra 0.2 seconds let the level's end play out, so the finish state, the save and the
    // analytics can be checked on return.
    void StartAndTap(const std::string& name) {
        flow.miniGameController->StartLevel();
        Tap(name);
        StepSeconds(0.2);
    }
    // Keeps just the LogLevelEvent calls, since other events and user properties are traced under
    // "analytics" too.
    std::vector<std::string> LevelStatuses() {
        std::vector<std::string> out;
        for (auto& r : Records("analytics"))
            if (r["call"] == "LogLevelEvent") out.push_back(r["args"]["status"].get<std::string>());
        return out;
    }
};

using pw::engine::math::Vector3;

// Records the blocks the game manager hands to the scene's look switcher.
class ProbeChanger : public RenderSettingsChangerBase {
public:
    std::vector<std::string> calls;
    // A copy of the last block, so it can be checked after the call that brought it has returned.
    CustomRenderSettings last;
    static void Reflect(Fields<ProbeChanger>& f) { (void)f; }
    void SetDefaultRenderSettings() override { calls.push_back("defaults"); }
    void ChangeRenderSettings(const CustomRenderSettings& s) override {
        calls.push_back("level");
        last = s;
    }
};

// The changer is made before Build because the flow takes it through the refs. Calls made while
// building are dropped, so the list shows what loading a level does: the defaults are set first,
// then the level's own block goes on top.
TEST_F(GameFlowWalk, ALevelOfAnyKindBringsItsLookToTheChanger) {
    GameSceneRefs refs;
    auto* changer = scene.CreateGameObject("Changer")->AddComponent<ProbeChanger>();
    refs.renderSettingsChanger = changer;
    Build("1", refs);
    changer->calls.clear();
    gm().InitializeAfterLoading();
    ASSERT_NE(Level(), nullptr) << "the test level, not an exploded puzzle";
    EXPECT_EQ(changer->calls, (std::vector<std::string>{"defaults", "level"}));
    EXPECT_TRUE(changer->last.enabled);
    EXPECT_TRUE(changer->last.customLightningColor.enabled);
    EXPECT_EQ(changer->last.customLightningColor.lightningSource, 3);
}

// Wins two levels in a row and compares every trace they leave. The stored index goes from 0 to 1
// to 2, and the done button leads straight back to Gameplay, as the order "1" holds no special
// level.
TEST_F(GameFlowWalk, LoadingGameplaySuccessAndOnAgain) {
    Build();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], std::make_pair(GameState::None, GameState::Loading));
    EXPECT_FALSE(gm().IsLoadingFinished());

    gm().InitializeAfterLoading();
    EXPECT_EQ(gm().CurrentGameState(), GameState::Gameplay);
    EXPECT_EQ(Time::targetFrameRate(), 60);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->ID, 1);
    EXPECT_TRUE(Level()->IsPrepared);

    StartAndTap("Box");
    EXPECT_EQ(gm().CurrentGameState(), GameState::FinishSuccess);
    EXPECT_EQ(GeneralSaveData::PlayerLinearLevelIndex, 1);

    gm().FullyFinishGameplay(true, flow.gameData->isShowInterstitialAtSuccess);
    EXPECT_EQ(gm().CurrentGameState(), GameState::Gameplay);
    Step();
    StartAndTap("Box");
    EXPECT_EQ(GeneralSaveData::PlayerLinearLevelIndex, 2);
    EXPECT_NE(store.GetString("GeneralSaveData").find("\"PlayerLinearLevelIndex\":2"), std::string::npos)
        << store.GetString("GeneralSaveData");
    int saves = 0;
    // The comparison adds 1 for each write of this key and 0 for any other.
    for (auto& r : Records("store")) saves += r["key"] == "GeneralSaveData";
    EXPECT_EQ(saves, 3);  // each success, and after the done button

    std::vector<std::pair<GameState, GameState>> expected = {{GameState::None, GameState::Loading},
                                                             {GameState::Loading, GameState::Gameplay},
                                                             {GameState::Gameplay, GameState::FinishSuccess},
                                                             {GameState::FinishSuccess, GameState::Gameplay},
                                                             {GameState::Gameplay, GameState::FinishSuccess}};
    EXPECT_EQ(states, expected);
    // The same changes are traced as "state" records, one for each, so entry 2 is the first win.
    auto stateRecords = Records("state");
    ASSERT_EQ(stateRecords.size(), expected.size());
    EXPECT_EQ(stateRecords[2]["from"], "Gameplay");
    EXPECT_EQ(stateRecords[2]["to"], "FinishSuccess");

    EXPECT_EQ(LevelStatuses(), (std::vector<std::string>{"Start", "Success", "Start", "Success"}));
    // The first four entries come in a fixed order: the generic event, the user property, then
    // Start and Success of the first level. That is why the success is read at 3.
    auto analytics = Records("analytics");
    EXPECT_EQ(analytics[0]["call"], "LogGenericEventWithParams");
    EXPECT_EQ(analytics[0]["args"]["parameters"]["LevelOrderID"], 1);
    EXPECT_EQ(analytics[1]["call"], "SetUserProperty");
    auto success = analytics[3]["args"];
    EXPECT_EQ(success["levelProgressIndex"], 1);
    EXPECT_EQ(success["levelID"], "1");
    EXPECT_GE(success["time"].get<double>(), 0.1);

    // Joins event and index into one word, such as "built0". The finish is traced before the win
    // raises the index and the clearing after it, so the first level ends as "finished0" but is
    // removed as "cleared1". The second level is not cleared, as the test stops at its win.
    std::vector<std::string> levelEvents;
    for (auto& r : Records("level"))
        levelEvents.push_back(r["event"].get<std::string>() + std::to_string(r["index"].get<int>()));
    EXPECT_EQ(levelEvents,
              (std::vector<std::string>{"built0", "prepared0", "started0", "finished0", "cleared1", "built1",
                                        "prepared1", "started1", "finished1"}));
    int haptics = 0;
    for (auto& r : Records("haptic")) haptics += r["type"] == "Success";
    EXPECT_EQ(haptics, 2);
}

// A fail leaves the index at 0, and the retry asks for no interstitial. The statuses end at Fail
// although the level is built again, because Start is logged by StartLevel, which is not called
// after the retry.
TEST_F(GameFlowWalk, FailShowsTheFailStateAndRetryRebuildsTheSameLevel) {
    Build();
    gm().InitializeAfterLoading();
    StartAndTap("Decoy");
    EXPECT_EQ(gm().CurrentGameState(), GameState::FinishFail);
    EXPECT_EQ(GeneralSaveData::PlayerLinearLevelIndex, 0);
    int before = GameMarketing::InterstitialRequestCount();
    gm().RetryGameplay(true);
    EXPECT_EQ(GameMarketing::InterstitialRequestCount(), before);
    EXPECT_EQ(gm().CurrentGameState(), GameState::Gameplay);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(LevelStatuses(), (std::vector<std::string>{"Start", "Fail"}));
    EXPECT_EQ(Records("haptic").back()["type"], "Failure");
}

// The order has two entries and repeats, so even indices give the plain level and odd ones the
// special offer. Index 0 is won, the offer at 1 is accepted and won, index 2 is won, and the offer
// at 3 is met at launch, where it is skipped and the index moves to 4.
TEST_F(GameFlowWalk, SpecialLevelOfferedAcceptedAndSkippedAtLaunch) {
    Build("1,1:s");
    MakeLevelOneSpecial();
    gm().InitializeAfterLoading();
    StartAndTap("Box");
    gm().FullyFinishGameplay(true, false);
    EXPECT_EQ(gm().CurrentGameState(), GameState::SpecialLevel);
    SpecialLevelInfo info;
    ASSERT_TRUE(gm().TryGetSpecialLevel(info));
    gm().StartSpecialLevel(info.levelId);
    EXPECT_EQ(gm().CurrentGameState(), GameState::Gameplay);
    Step();
    StartAndTap("Box");
    EXPECT_EQ(GeneralSaveData::PlayerLinearLevelIndex, 2);

    // Leaving on the offer at index 3 and coming back: Start and Skip logged, the next level built.
    gm().FullyFinishGameplay(true, false);
    Step();
    StartAndTap("Box");
    EXPECT_EQ(GeneralSaveData::PlayerLinearLevelIndex, 3);
    // Cleared so that the checks below see only what the second launch does.
    records.clear();
    states.clear();
    gm().InitializeAfterLoading();
    // Starts from FinishSuccess because the last win was not followed by FullyFinishGameplay.
    EXPECT_EQ(states, (std::vector<std::pair<GameState, GameState>>{
                          {GameState::FinishSuccess, GameState::SpecialLevel},
                          {GameState::SpecialLevel, GameState::Gameplay}}));
    EXPECT_EQ(LevelStatuses(), (std::vector<std::string>{"Start", "Skip"}));
    EXPECT_EQ(GeneralSaveData::PlayerLinearLevelIndex, 4);
}

TEST_F(GameFlowWalk, DebugPanelFreezesGameTimeButNotTheFinishReport) {
    Build();
    gm().InitializeAfterLoading();
    flow.miniGameController->StartLevel();
    StepSeconds(0.5);
    // Read while the level is still active, before the panel is shown and the tap ends the level.
    float startedAt = Level()->LevelStartTime;
    flow.debugPanel->Show();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Tap("Box");
    StepSeconds(0.2);
    EXPECT_EQ(gm().CurrentGameState(), GameState::FinishSuccess);
    // The level runs 0.5 seconds before the panel opens, and the tap adds about a frame: 0.5 +
    // 0.0167 = 0.5167. The tolerance of 0.02 is a little more than one frame either way.
    EXPECT_NEAR(Records("analytics").back()["args"]["time"].get<double>(), 0.5 + 1.0 / 60, 0.02);
    EXPECT_GT(startedAt, 0.0f);
    flow.debugPanel->Hide();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    auto panels = Records("panel");
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[0]["event"], "shown");
}

TEST_F(GameFlowWalk, NegativeStoredIndexPlaysFromTheStart) {
    // Set before Build, as the index is checked while the flow starts up: it is put back to 0 and
    // the error is logged once.
    GeneralSaveData::PlayerLinearLevelIndex = -7;
    Build();
    EXPECT_EQ(GeneralSaveData::PlayerLinearLevelIndex, 0);
    EXPECT_EQ(CountErrors("The stored PlayerLinearLevelIndex -7 is negative; playing from index 0."), 1);
    gm().InitializeAfterLoading();
    EXPECT_NE(Level(), nullptr);
}

// The index starts at 2147483647, where adding 1 would overflow a signed int. The win and the skip
// must both leave it there, in memory and in the save text, and the level events must report the
// same number.
TEST_F(GameFlowWalk, TheIndexStaysAtItsMaximumThroughSuccessAndSkip) {
    const int max = std::numeric_limits<int>::max();
    store.SetString("GeneralSaveData", "{\"PlayerLinearLevelIndex\":" + std::to_string(max) + "}");
    Build();
    gm().InitializeAfterLoading();
    StartAndTap("Box");
    EXPECT_EQ(gm().CurrentGameState(), GameState::FinishSuccess);
    EXPECT_EQ(GeneralSaveData::PlayerLinearLevelIndex, max);
    EXPECT_NE(store.GetString("GeneralSaveData").find(std::to_string(max)), std::string::npos)
        << store.GetString("GeneralSaveData");
    gm().FullyFinishGameplay(true, false);
    Step();
    gm().SkipGameplay();
    EXPECT_EQ(GeneralSaveData::PlayerLinearLevelIndex, max);
    for (auto& r : Records("analytics")) {
        if (r["call"] == "LogLevelEvent") {
            EXPECT_EQ(r["args"]["levelProgressIndex"], max) << r.dump();
        }
    }
}

// Neither 90 nor 91 is a known level, so the order as a whole is dropped, with one error for the
// text and not one per entry.
TEST_F(GameFlowWalk, UnknownOrderFallsBackToTheCatalogue) {
    Build("90, 91:s");
    gm().InitializeAfterLoading();
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->ID, 1);  // the first catalogue entry
    EXPECT_EQ(CountErrors("The level order '90, 91:s' names no known level; playing the catalogue's order."),
              1);
}

// The balance goes from the save text to the save data and on to the game data. Adding 300 to 1250
// gives 1550 in the save data at once; the store is checked after the win, which writes the save.
TEST_F(GameFlowWalk, CurrencyStartsFromTheStoredBalanceAndIsWrittenBack) {
    store.SetString("GeneralSaveData", R"({"PlayerLinearLevelIndex":4,"GamePoints":0,"Currency":1250})");
    Build();
    EXPECT_EQ(GeneralSaveData::PlayerLinearLevelIndex, 4);
    EXPECT_EQ(flow.gameData->Currency, 1250);
    flow.gameData->AddCurrency(300);
    EXPECT_EQ(GeneralSaveData::Currency, 1550);
    gm().InitializeAfterLoading();
    StartAndTap("Box");
    EXPECT_NE(store.GetString("GeneralSaveData").find("\"Currency\":1550"), std::string::npos)
        << store.GetString("GeneralSaveData");
    // The balance is not held at zero: 1550 - 2000 = -450.
    flow.gameData->RemoveCurrency(2000);
    EXPECT_EQ(GeneralSaveData::Currency, -450);
}

// The switch is on by default, so setting it to true again must not write to the store.
TEST_F(GameFlowWalk, VibrationSwitchIsStoredOnlyOnChange) {
    Build();
    records.clear();
    gm().SetIsVibrationEnabled(true);
    EXPECT_TRUE(Records("store").empty());
    gm().SetIsVibrationEnabled(false);
    // The fallback is 1, so a missing key would fail the check rather than pass as off.
    EXPECT_EQ(store.GetInt("IsVibrationEnabled", 1), 0);
    gm().Vibrate(HapticKind::HeavyImpact);
    EXPECT_TRUE(Records("haptic").empty());
    gm().SetIsVibrationEnabled(true);
    gm().Vibrate(HapticKind::HeavyImpact);
    // Exactly one record: the vibration asked for while the switch was off is dropped, not kept
    // for later, and turning the switch on makes none itself.
    ASSERT_EQ(Records("haptic").size(), 1u);
    EXPECT_EQ(Records("haptic")[0]["type"], "HeavyImpact");
}

}  // namespace
